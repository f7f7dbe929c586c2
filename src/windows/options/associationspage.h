#pragma once

#include <QWidget>

class QLabel;
class QListWidget;

namespace bw::options {

class OptionsHost;
class cButton;

// The associations page: the extensions in four columns, ticked where the program has taken
// them; a tick takes an extension, clearing it gives it back. The select-all and select-none
// buttons tick every entry and take or give back all that changed at once.
class AssociationsPage : public QWidget {
    Q_OBJECT

public:
    AssociationsPage(OptionsHost& host, bool modernLook, QWidget* parent);

    // Ticks each extension the program has taken, without taking or giving back anything.
    void showTaken();
    QListWidget& list() { return *m_list; }
    void tickAll(bool on);

private:
    OptionsHost& m_host;
    bool m_marking = false;
    // Children; Qt owns them.
    QListWidget* m_list;
    cButton* m_all;
    cButton* m_none;
    QLabel* m_note;
};

} // namespace bw::options
