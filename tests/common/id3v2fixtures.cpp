/*
 * Builds ID3v2 tag bytes for tests: id3v2Tag writes each frame's header in the layout of the
 * requested version, then puts the ten-byte tag header in front, using syncsafe and bigEndian for
 * the size fields.
 */
#include "common/id3v2fixtures.h"

namespace bw::test {

namespace {
// Seven bits a byte, as the header's size (and version 2.4's frame sizes) are stored.
QByteArray syncsafe(quint32 n) {
    // Fills from the last byte back, seven bits at a time: 200 gives 00 00 01 48, since 200 & 0x7f
    // is 0x48 and 200 >> 7 is 1.
    QByteArray out(4, '\0');
    for (int i = 3; i >= 0; --i, n >>= 7)
        out[i] = char(n & 0x7f);
    return out;
}
QByteArray bigEndian(quint32 n, int bytes) {
    QByteArray out(bytes, '\0');
    for (int i = bytes - 1; i >= 0; --i, n >>= 8)
        out[i] = char(n & 0xff);
    return out;
}
} // namespace

QByteArray id3v2Tag(int version, const std::vector<Id3v2Frame>& frames, int padding) {
    QByteArray body;
    for (const Id3v2Frame& f : frames) {
        const QByteArray data = f.encoding + f.text;
        body += f.id;
        if (version == 2) {
            body += bigEndian(quint32(data.size()), 3);
        } else {
            body +=
                version == 4 ? syncsafe(quint32(data.size())) : bigEndian(quint32(data.size()), 4);
            body += QByteArray(2, '\0'); // flags
        }
        body += data;
    }
    body += QByteArray(padding, '\0');
    // The size counts the frames and the padding but not the ten header bytes: one TIT2 frame with
    // a 2-byte UTF-8 text and padding 64 gives 4+4+2+3+64 = 77.
    return QByteArray("ID3") + char(version) + char(0) + char(0) + syncsafe(quint32(body.size())) +
           body;
}

QByteArray utf16WithBom(const QString& text) {
    QByteArray out("\xff\xfe");
    for (const QChar c : text) {
        out += char(c.unicode() & 0xff);
        out += char(c.unicode() >> 8);
    }
    return out;
}

} // namespace bw::test
