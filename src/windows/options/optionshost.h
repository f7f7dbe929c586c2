#pragma once

#include <QString>
#include <QStringList>

namespace bw::options {

// What the options dialog reaches outside itself: the other windows' states and commands,
// the skins and the file associations. The program implements it; the dialog never includes
// another window. (The lyrics schemes are edited in their model, not through here.)
class OptionsHost {
public:
    virtual ~OptionsHost() = default;

    // The main window's task-bar text; setting it holds the title's scrolling for a moment.
    virtual QString taskBarText() const = 0;
    virtual void setTaskBarText(const QString& text) = 0;

    // Applies a skin by its list entry: 0 the built-in skin, k > 0 the k-th listed skin.
    virtual void applySkin(int entry) = 0;
    // A new skin folder (ending in "/"): the skin menu lists its skins.
    virtual void setSkinFolder(const QString& folder) = 0;
    virtual void openSkinDownloadPage() = 0;

    // The lyrics window's command that chooses the lyrics folder.
    virtual void chooseLyricsFolder() = 0;

    // The file type stored for an extension (".mp3"), and taking or giving back extensions
    // (one ticked by hand, or all at once); false when that failed (the user has been told) and
    // nothing changed.
    virtual QString storedFileType(const QString& ext) = 0;
    virtual bool setAssociations(const QStringList& exts, bool take) = 0;
};

} // namespace bw::options
