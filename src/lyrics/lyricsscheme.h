#pragma once

#include <QColor>
#include <QString>

namespace bw::lyrics {

// One of the lyrics window's three colour schemes. Colours are 0x00BBGGRR values.
struct LyricsScheme {
    QString FontName;
    qint32 FontSize = 0;
    bool FontBold = false;
    bool FontItalic = false;
    qint16 Align = 0; // 0 left, 1 centred, 2 right
    qint32 CurrentColor = 0;
    qint32 NormalColor = 0;
    qint32 BackColor = 0;
    bool operator==(const LyricsScheme&) const = default;
};

inline const QString DefaultSchemeText =
    QStringLiteral("宋体,12,Normal,Normal,0,32896,12640511,9216");

// Reads a stored scheme: fewer than two fields fall back to the default scheme; fields that
// are not numbers take fixed fallbacks; missing fields stay zero.
LyricsScheme parseLyricsScheme(const QString& stored);
// The stored form: eight fields joined by ",".
QString formatLyricsScheme(const LyricsScheme& scheme);

// A scheme colour (0x00BBGGRR) to draw with.
inline QColor colorFromRef(qint32 value) {
    const auto v = quint32(value);
    return QColor(int(v & 0xff), int((v >> 8) & 0xff), int((v >> 16) & 0xff));
}

} // namespace bw::lyrics
