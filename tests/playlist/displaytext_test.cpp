#include "common/printers.h"
#include "common/testsupport.h"
#include "playlist/clist.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using bw::playlist::DisplayTextOf;

namespace {
// A tiny "MPEG" file: some bytes and, when asked, an ID3v1 tag with the given fields.
QByteArray withTag(const QByteArray& artist, const QByteArray& title) {
    QByteArray tag = "TAG";
    tag += title.leftJustified(30, '\0');
    tag += artist.leftJustified(30, '\0');
    tag += QByteArray(30 + 4 + 30, '\0');
    tag += char(12);
    return QByteArray(400, '\x55') + tag;
}
} // namespace

TEST(DisplayText, FromAddressFileNameOrTag) {
    QTemporaryDir dir;
    auto file = [&](const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        bw::test::writeFile(path, bytes);
        return path;
    };
    const struct {
        QString path;
        QString display;
    } cases[] = {
        {QStringLiteral("http://h.example/My%20Song.mp3"),
         QStringLiteral("http://h.example/My Song.mp3")},
        {QStringLiteral("http://h.example/it\\'s.mp3"),
         QStringLiteral("http://h.example/it's.mp3")},
        {dir.filePath(QStringLiteral("gone.mp3")), QStringLiteral("* gone.mp3 *")},
        {QStringLiteral("C:\\Music\\win.mp3"), QStringLiteral("* win.mp3 *")},
        {file("clip.ogg", "x"), QStringLiteral("clip.ogg")},
        {file("untagged.mp3", QByteArray(300, 'x')), QStringLiteral("untagged.mp3")},
        {file("both.mp3", withTag("X", "Y")), QStringLiteral("X - Y")},
        {file("artist.mp3", withTag("X", "")), QStringLiteral("X - 标题未知")},
        {file("title.mp3", withTag("", "Y")), QStringLiteral("佚名 - Y")},
        {file("blank.mp3", withTag("  ", "")), QStringLiteral("blank.mp3")},
        {file("chinese.mp3", withTag("\xb8\xe8\xca\xd6", "\xb8\xe8")), QStringLiteral("歌手 - 歌")},
        {QStringLiteral("   "), QString()},
        // A path is its text up to a NUL, as the row shows it; one with no name shows whole.
        {file("plain.mp3", QByteArray(300, 'x')) + QChar(0) + QStringLiteral("x/share/"),
         QStringLiteral("plain.mp3")},
        {QStringLiteral("///"), QStringLiteral("* /// *")},
        {QStringLiteral("\\\\"), QStringLiteral("* \\\\ *")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DisplayTextOf(c.path), c.display) << c.path.toStdString();
}
