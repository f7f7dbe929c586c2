#include "platform/keychords.h"

#include <QKeyEvent>

namespace bw::platform {

namespace {
// Only these count; the keypad flag belongs to the key itself and stays as the release has it.
constexpr Qt::KeyboardModifiers kChordModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

bool isModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}
} // namespace

void KeyChords::pressed(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
    if (autoRepeat || isModifierKey(key) || key == 0)
        return;
    m_down.insert(key, modifiers & kChordModifiers);
}

Qt::KeyboardModifiers KeyChords::released(int key, Qt::KeyboardModifiers modifiers,
                                          bool autoRepeat) {
    // A held key repeats release and press; it counts once, when really let go.
    if (autoRepeat)
        return modifiers;
    const auto it = m_down.constFind(key);
    if (it == m_down.cend())
        return modifiers;
    const Qt::KeyboardModifiers atPress = *it;
    m_down.erase(it);
    return (modifiers & ~kChordModifiers) | atPress;
}

bool KeyChordFilter::eventFilter(QObject* watched, QEvent* event) {
    // A key event travels from the window to the focused widget and up its parents as one
    // object, seen here at every step: a release takes its press's modifiers at the first
    // sight, and later sights find the key gone and leave them.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::KeyPress)
            m_chords.pressed(key->key(), key->modifiers(), key->isAutoRepeat());
        else
            key->setModifiers(m_chords.released(key->key(), key->modifiers(), key->isAutoRepeat()));
    }
    return QObject::eventFilter(watched, event);
}

} // namespace bw::platform
