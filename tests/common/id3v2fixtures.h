#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace bw::test {

// One text frame of a test's ID3v2 tag: its id ("TIT2", or "TT2" in version 2.2), the encoding
// byte (0 ISO-8859-1, 1 UTF-16 with a byte-order mark, 3 UTF-8) and the text's bytes as stored.
struct Id3v2Frame {
    QByteArray id;
    char encoding;
    QByteArray text;
};

// An ID3v2 tag of the given minor version (2, 3 or 4) holding the frames, with `padding` zero
// bytes after them, as taggers leave room.
QByteArray id3v2Tag(int version, const std::vector<Id3v2Frame>& frames, int padding = 64);
// A text as a UTF-16 frame stores it: little-endian with its byte-order mark.
QByteArray utf16WithBom(const QString& text);

} // namespace bw::test
