#pragma once

#include "windows/options/optionshost.h"

namespace bw::shell {

class Program;

// What the options dialog changes in the rest of the program, carried out on its windows,
// skins and settings.
class ProgramOptions final : public options::OptionsHost {
public:
    explicit ProgramOptions(Program& program) : m_program(program) {}

    QString taskBarText() const override;
    void setTaskBarText(const QString& text) override;
    void applySkin(int entry) override;
    void setSkinFolder(const QString& folder) override;
    void openSkinDownloadPage() override;
    void chooseLyricsFolder() override;
    QString storedFileType(const QString& ext) override;
    bool setAssociations(const QStringList& exts, bool take) override;

private:
    Program& m_program;
};

} // namespace bw::shell
