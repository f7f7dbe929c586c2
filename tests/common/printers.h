#pragma once

// Readable gtest failure messages for the Qt and registry types the tests compare.
#include "mediainfo/tags.h"
#include "platform/registrystore.h"
#include "playback/playstatus.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <iterator>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QByteArray& b, std::ostream* os) {
    *os << '"' << b.toStdString() << "\" (" << b.toHex(' ').toStdString() << ')';
}
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{' << list.join(QStringLiteral(", ")).toStdString() << '}';
}

namespace bw::mediainfo {
inline void PrintTo(const ShownTexts& t, std::ostream* os) {
    *os << "{title \"" << t.Title.toStdString() << "\", artist \"" << t.Artist.toStdString()
        << "\", album \"" << t.Album.toStdString() << "\"}";
}
inline void PrintTo(const TagTexts& t, std::ostream* os) {
    *os << "TagKind(" << int(t.Kind) << ") ";
    PrintTo(t.Texts, os);
}
} // namespace bw::mediainfo

namespace bw::platform {
inline void PrintTo(const RegValue& v, std::ostream* os) {
    *os << "RegValue{type " << int(v.type) << ", " << v.data.toHex(',').toStdString() << '}';
}
} // namespace bw::platform

namespace bw::playback {
inline void PrintTo(PlayStatus s, std::ostream* os) {
    constexpr const char* kNames[] = {"Stopped", "Playing", "Paused", "Waiting"};
    const int i = playStatusIndex(s);
    if (i >= 0 && i < int(std::size(kNames)))
        *os << "PlayStatus::" << kNames[i];
    else
        *os << "PlayStatus(" << i << ')';
}
} // namespace bw::playback

namespace bw::test {
// Parameterised cases print as their label in test listings (and so in CTest's names).
// Bring it in with `using bw::test::PrintTo;` in the namespace of the case structs.
template <typename Case>
requires requires(const Case& c) {
    c.label;
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.label;
}
} // namespace bw::test
