#pragma once

#include <QHash>
#include <QObject>

namespace bw::platform {

// A shortcut acts when its key is let go, and people let go of Ctrl+P in either order. X11 sends
// the letter's release with the modifiers still held at that moment, so a Ctrl let go first
// turned Ctrl+P into a plain P. This remembers the modifiers each key went down with and gives
// its release those, whatever was let go before it.
class KeyChords {
public:
    void pressed(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat);
    // The modifiers the released key counts with: those of its press when it was seen going
    // down, else the release's own (a key pressed before the program had the keyboard).
    Qt::KeyboardModifiers released(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat);

private:
    QHash<int, Qt::KeyboardModifiers> m_down;
};

// KeyChords as an application-wide event filter: key releases reach every window's handler with
// the modifiers of their press.
class KeyChordFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyChords m_chords;
};

} // namespace bw::platform
