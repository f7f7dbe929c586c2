/*
 * Tests the file information dialog. First come its text helpers: size text, byte counts in the
 * legacy code page, genre index, MPEG header labels and kind-named tag notes. Then comes the
 * dialog, opened through shell::ShowFileInfo for playlist rows as the menu entry opens it.
 * InfoFixture builds the program, turns the dialog's modal loop off, writes media into a temporary
 * folder, and on teardown hides the dialog and stops playback. Tests type or click into child
 * widgets found by object name. They then check the widgets, the file's bytes after a save, the
 * messages the fake message boxes record, and the main window's title.
 */
#include "common/id3v2fixtures.h"
#include "common/printers.h"
#include "common/testmedia.h"
#include "core/texthelpers.h"
#include "main/mainwindowfixture.h"
#include "mediainfo/id3v1.h"
#include "mediainfo/mpeginfo.h"
#include "playback/controller.h"
#include "playlist/clist.h"
#include "shell/windowcommands.h"
#include "windows/info/frminfo.h"
#include "windows/info/infotexts.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace bw;
using playback::PlayStatus;

// The plain rules.

TEST(FileInfoTexts, SizesInKilobytesUpTo1024BytesThenMegabytes) {
    // Up to 1024 bytes the size is shown in kilobytes with two decimals; from 1025 it switches to
    // megabytes. For example 128 / 1024 = 0.125 gives 0.13, and 1025 bytes is about 0.00098 MB, so
    // 0.00. 5237638 is just above 4.995 MB and rounds to 5.00, while 5237637 is just below and
    // gives 4.99. A negative size shows as 0.00 KB.
    const struct {
        qint64 bytes;
        const char* text;
    } cases[] = {
        {0, "0.00 KB."},       {128, "0.13 KB."}, // a half rounds away from zero
        {1000, "0.98 KB."},    {1024, "1.00 KB."},    {1025, "0.00 MB."},    {2000, "0.00 MB."},
        {5242880, "5.00 MB."}, {5237638, "5.00 MB."}, {5237637, "4.99 MB."}, {-1, "0.00 KB."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(info::fileSizeText(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}

// ASCII counts one byte and each Han character two, so "a中" is 3.
TEST(FileInfoTexts, BytesOfTheLegacyCodePageGenresAndHeaderLabels) {
    const struct {
        const char* text;
        int bytes;
    } counts[] = {{"", 0}, {"abc", 3}, {"中文", 4}, {"a中", 3}};
    for (const auto& c : counts)
        EXPECT_EQ(info::legacyByteCount(QString::fromUtf8(c.text)), c.bytes) << c.text;

    // Genre bytes 0..125 index the list directly. 126 and above fall on entry 12, which the dialog
    // test shows as "Other" for genre 255.
    for (const auto& [byte, index] : {std::pair{0, 0}, {17, 17}, {125, 125}, {126, 12}, {255, 12}})
        EXPECT_EQ(info::genreListIndex(byte), index) << byte;

    mediainfo::MpegInfo header;
    header.BitRate = 128;
    header.SampleRate = 44;
    header.Mode = QStringLiteral("单声道");
    header.Emphasis = QStringLiteral("50/15");
    header.Version = 1;
    header.Layer = 3;
    header.Crc = QStringLiteral("是");
    header.Duration = 250;
    header.Copyright = QStringLiteral("无");
    header.Original = QStringLiteral("是");
    // Bit rate, sample rate and duration gain their units. The other fields pass through
    // unchanged.
    const info::MpegLabelTexts want{QStringLiteral("128 Kbps"), QStringLiteral("44 KHz"),
                                    QStringLiteral("单声道"),   QStringLiteral("1"),
                                    QStringLiteral("3"),        QStringLiteral("是"),
                                    QStringLiteral("是"),       QStringLiteral("无"),
                                    QStringLiteral("50/15"),    QStringLiteral("250 秒")};
    EXPECT_TRUE(info::mpegLabelTexts(header) == want);
}

TEST(FileInfoTexts, TagTextsNamedByTheirKindEachOnce) {
    using mediainfo::ShownTexts;
    using mediainfo::TagKind;
    const std::vector<mediainfo::TagTexts> tags = {
        {TagKind::Vorbis, {QStringLiteral("稻香"), QStringLiteral("周杰伦"), {}}},
        {TagKind::Id3v2,
         {QStringLiteral("夜曲 "), QStringLiteral("周杰伦"), QStringLiteral("专辑")}},
        {TagKind::Ape, {QStringLiteral("稻香"), {}, {}}},
    };
    // ShownTexts is matched by member pointer so one table can test every field.
    const struct {
        QString ShownTexts::*field;
        const char* shown;
        const char* text;
    } cases[] = {
        {&ShownTexts::Title, "", "Vorbis：稻香  ID3v2：夜曲"},
        {&ShownTexts::Title, " 稻香", "ID3v2：夜曲"},
        {&ShownTexts::Artist, "", "Vorbis：周杰伦"},
        {&ShownTexts::Album, "专辑", ""},
        {&ShownTexts::Album, "x", "ID3v2：专辑"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(info::tagFieldText(tags, c.field, QString::fromUtf8(c.shown)),
                  QString::fromUtf8(c.text))
            << c.shown;
    // With no tags the result is empty, using the shown text's default.
    EXPECT_EQ(info::tagFieldText({}, &ShownTexts::Title), QString());
}

// The dialog, made by the program as the menu entries make it.

namespace {

// The ID3v1 record as an old tagger leaves it.
QByteArray tagRecord(const QByteArray& title, const QByteArray& artist, quint8 genre) {
    // The record is 3 + 30 + 30 + 64 + 1 = 128 bytes: the marker, title, artist, zeroed album,
    // year and comment, and the genre. leftJustified pads but does not cut, so titles and artists
    // must be at most 30 bytes.
    return "TAG" + title.leftJustified(30, '\0') + artist.leftJustified(30, '\0') +
           QByteArray(30 + 4 + 30, '\0') + char(genre);
}

// program and dialog bind into f, so f must stay declared first.
struct InfoFixture {
    test::MainWindowFixture f;
    shell::Program& program = *f.program;
    info::frmInfo& dialog = program.infoDialog();
    QTemporaryDir media;

    // The dialog is worked without its modal loop, unless a test wants the loop.
    InfoFixture() { dialog.setShowsModally(false); }
    // Hiding first and then stopping playback leaves no open dialog or playing file behind for the
    // next test.
    ~InfoFixture() {
        dialog.hide();
        program.controller().StopPlayback(true);
    }

    // A missing child records a failure that names the object, and null is returned.
    template <typename T = QWidget>
    T* child(const char* name) {
        T* w = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // A line edit is preferred. Any other name is read as a label.
    QString text(const char* name) {
        if (auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(name)))
            return edit->text();
        return child<QLabel>(name)->text();
    }
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = media.filePath(name);
        test::writeFile(path, bytes);
        return path;
    }
    // A real MP3, made once per test and copied for each use.
    QByteArray toneBytes() {
        if (m_tone.isEmpty()) {
            const QString path = media.filePath(QStringLiteral("tone-source.mp3"));
            EXPECT_TRUE(test::makeToneMp3(path, 2));
            m_tone = test::readFile(path);
        }
        return m_tone;
    }
    // The new row's index is the last one, ListCount() - 1.
    int add(const QString& path) {
        program.playlist().AddItem(path);
        return program.playlist().ListCount() - 1;
    }
    // Shows the dialog for a new entry, as the menu entry does for the current one.
    int open(const QString& path) {
        const int index = add(path);
        shell::ShowFileInfo(program, index);
        return index;
    }
    void save() { QTest::mouseClick(child<QPushButton>("cmdSave"), Qt::LeftButton); }

private:
    QByteArray m_tone;
};

// Types text into a box a character at a time, as the keyboard would.
void type(QWidget* box, const QString& text) {
    // Each character is sent as its own key event, so a box's byte limit is applied to every
    // keystroke.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Keeps the process from growing any file past a size: a write that would is refused even for
// root, who passes every permission check.
class FileSizeLimit {
public:
    // Only the soft limit is lowered; the hard limit stays as it was. set() reports whether
    // setrlimit succeeded, and tests assert it before relying on the limit.
    explicit FileSizeLimit(rlim_t bytes) {
        // SIGXFSZ's default action ends the process, so it is ignored while the limit is in force.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN); // the refusal comes back as EFBIG instead
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limited = m_old;
        limited.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    // The limit is restored before the handler, so a write between the two cannot raise SIGXFSZ
    // with the default action back.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // Copying is deleted so the saved limit and handler are restored exactly once.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool set() const { return m_set; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_set = false;
};

} // namespace

TEST(FileInfoDialog, OtherEntriesShowTheirSizeOrThatTheyAreAddresses) {
    InfoFixture s;
    const struct {
        QString path;
        qint64 size; // -1: no file
        const char* shown;
        Qt::Key closeKey;
    } cases[] = {
        {s.media.filePath(QStringLiteral("a.avi")), 1000, "文件大小：0.98 KB.", Qt::Key_Return},
        {s.media.filePath(QStringLiteral("b.txt")), 2000, "文件大小：0.00 MB.", Qt::Key_Escape},
        {s.media.filePath(QStringLiteral("c.wav")), 5242880, "文件大小：5.00 MB.", Qt::Key_Enter},
        {QStringLiteral("http://example.com/live/song.mp3"), -1, "网络协议。", Qt::Key_Escape},
        {QStringLiteral("mms://example.com/clip.asf"), -1, "网络协议。", Qt::Key_Return},
    };
    for (const auto& c : cases) {
        if (c.size >= 0) {
            QFile out(c.path);
            // Resizing an empty file gives one of exactly the wanted size without writing its
            // bytes.
            ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.resize(c.size));
        }
        const int index = s.open(c.path);
        ASSERT_TRUE(s.dialog.isVisible()) << c.path.toStdString();
        EXPECT_EQ(s.text("lblFileSize"), QString::fromUtf8(c.shown));
        EXPECT_TRUE(s.child("PicOther")->isVisible());
        EXPECT_FALSE(s.child("PicMpeg")->isVisible());
        EXPECT_EQ(s.dialog.windowTitle(), QStringLiteral("文件信息"));
        EXPECT_EQ(s.text("TextFile"), c.path);
        EXPECT_EQ(s.dialog.itemIndex(), index);
        // Focus starts on the path box in every case.
        EXPECT_EQ(s.dialog.focusWidget(), s.child("TextFile"));
        // Nothing to confirm here: Enter closes as Escape does.
        QTest::keyClick(s.child("TextFile"), c.closeKey);
        EXPECT_FALSE(s.dialog.isVisible()) << c.closeKey;
    }
}

TEST(FileInfoDialog, ThePathCanBeCopiedButNotEdited) {
    InfoFixture s;
    const QString path = QStringLiteral("http://example.com/a.mp3");
    s.open(path);
    auto* textFile = s.child<QLineEdit>("TextFile");
    // The path box is read-only, so the typed x leaves the text unchanged.
    type(textFile, QStringLiteral("x"));
    EXPECT_EQ(textFile->text(), path);
    QApplication::clipboard()->clear();
    textFile->setSelection(7, 11);
    QTest::keyClick(textFile, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("example.com"));
}

TEST(FileInfoDialog, AnMp3ShowsItsTagAndFrameHeader) {
    InfoFixture s;
    const QString path = s.file(QStringLiteral("tagged.mp3"), s.toneBytes());
    // The arguments go artist, title, album, comment, year, genre. The artist's surrounding spaces
    // are dropped when shown, and genre 17 shows as "Rock".
    ASSERT_TRUE(mediainfo::WriteId3v1(*s.f.fakes.messageBoxes, path, QStringLiteral(" 歌手 "),
                                      QStringLiteral("标题"), QStringLiteral("专辑"),
                                      QStringLiteral("备注"), QStringLiteral("1999"), 17));
    s.open(path);
    ASSERT_TRUE(s.dialog.isVisible());
    EXPECT_EQ(s.dialog.windowTitle(), QStringLiteral("MPEG 文件信息 & ID3 编辑器"));
    EXPECT_TRUE(s.child("PicMpeg")->isVisible());
    EXPECT_FALSE(s.child("PicOther")->isVisible());
    EXPECT_EQ(s.dialog.focusWidget(), s.child("TextFile"));

    const std::pair<const char*, QString> shown[] = {
        {"MpegSongname", QStringLiteral("标题")},    {"MpegArtist", QStringLiteral("歌手")},
        {"MpegAlbum", QStringLiteral("专辑")},       {"MpegComment", QStringLiteral("备注")},
        {"MpegYear", QStringLiteral("1999")},        {"MpegBitrate", QStringLiteral("128 Kbps")},
        {"MpegFrequency", QStringLiteral("44 KHz")}, {"MpegVersion", QStringLiteral("1")},
        {"MpegLayer", QStringLiteral("3")},
    };
    for (const auto& [name, text] : shown)
        EXPECT_EQ(s.text(name), text) << name;
    // The remaining header labels are computed from the file itself, so the test does not depend
    // on the encoder's mode or flags.
    const info::MpegLabelTexts header = info::mpegLabelTexts(mediainfo::ReadMpegInfo(path));
    EXPECT_EQ(header.duration, QStringLiteral("2 秒"));
    for (const auto& [name, text] : {std::pair{"MpegMode", header.mode},
                                     {"MpegCRC", header.crc},
                                     {"MpegOriginal", header.original},
                                     {"MpegCopyright", header.copyright},
                                     {"MpegEmphasis", header.emphasis},
                                     {"MpegDuration", header.duration}})
        EXPECT_EQ(s.text(name), text) << name;

    auto* genre = s.child<QComboBox>("MpegGenre");
    // The list holds 126 named genres, 0..125. Nothing is added for other bytes.
    EXPECT_EQ(genre->count(), 126);
    EXPECT_EQ(genre->itemText(125), QStringLiteral("Dance Hall"));
    EXPECT_EQ(genre->currentText(), QStringLiteral("Rock"));
    EXPECT_FALSE(genre->isEditable());
    EXPECT_TRUE(s.child<QPushButton>("cmdSave")->isDefault());
    EXPECT_EQ(s.child("MpegYear")->toolTip(), QStringLiteral("(≤4字节)"));
    EXPECT_EQ(s.child("MpegComment")->toolTip(), QStringLiteral("(≤30字节)"));
    EXPECT_FALSE(s.child("MpegSongnameV2")->isVisible()) << "no ID3v2 reader, no notes";
}

// A genre without a name shows as "Other" and stays the number it was unless another is chosen.
TEST(FileInfoDialog, GenresWithoutANameShowOtherAndStayAsTheyWere) {
    InfoFixture s;
    const struct {
        const char* name;
        QByteArray tag; // empty: none
        const char* shown;
        const char* chosen; // null: left as shown
        quint8 saved;
        bool byEnter; // Enter goes to the default button
    } cases[] = {
        {"g255.mp3", tagRecord("Old", "Band", 255), "Other", nullptr, 255, false},
        {"g200.mp3", tagRecord("Old", "Band", 200), "Other", "Rock", 17, false},
        {"g17.mp3", tagRecord("Old", "Band", 17), "Rock", nullptr, 17, true},
        {"none.mp3", {}, "Blues", nullptr, 0, false},
    };
    // Each case appends its tag, if any, to fresh audio. A save must either replace that tag or
    // append one, so the file always grows to audio + 128.
    for (const auto& c : cases) {
        const QByteArray audio = s.toneBytes();
        const QString path = s.file(QString::fromLatin1(c.name), audio + c.tag);
        const int index = s.open(path);
        ASSERT_TRUE(s.dialog.isVisible()) << c.name;
        EXPECT_EQ(s.child<QComboBox>("MpegGenre")->currentText(), QString::fromLatin1(c.shown));
        if (c.tag.isEmpty()) {
            for (const char* box :
                 {"MpegSongname", "MpegArtist", "MpegAlbum", "MpegComment", "MpegYear"})
                EXPECT_EQ(s.text(box), QString()) << box;
        }
        // Only when a genre is chosen does the saved byte change. Otherwise 255 stays 255, and the
        // missing tag saves 0, shown as Blues.
        if (c.chosen)
            s.child<QComboBox>("MpegGenre")->setCurrentText(QString::fromLatin1(c.chosen));
        // The typed character lands after any existing title, so "Old" becomes "Old新".
        type(s.child("MpegSongname"), QStringLiteral("新"));
        if (c.byEnter)
            QTest::keyClick(s.child("MpegSongname"), Qt::Key_Return);
        else
            s.save();
        EXPECT_FALSE(s.dialog.isVisible()) << c.name;
        const QByteArray written = test::readFile(path);
        ASSERT_EQ(written.size(), audio.size() + 128) << "the tag replaced or appended";
        const mediainfo::Id3v1Tag tag = mediainfo::ReadId3v1(path);
        EXPECT_EQ(tag.Genre, c.saved) << c.name;
        const QString title = c.tag.isEmpty() ? QStringLiteral("新") : QStringLiteral("Old新");
        EXPECT_EQ(core::CleanText(tag.Title), title);
        // The row's display text must end with the new title, so the playlist read the file again
        // after the save.
        EXPECT_TRUE(s.program.playlist().DisplayText(index).endsWith(title))
            << "the row is read again: " << s.program.playlist().DisplayText(index).toStdString();
    }
}

TEST(FileInfoDialog, BoxesRefuseWhatWouldPassTheirByteWidth) {
    InfoFixture s;
    const QString path = s.file(QStringLiteral("limits.mp3"), QByteArray(1000, '\0'));
    const QString han = QStringLiteral("中");
    const struct {
        const char* box;
        QString typed, kept;
    } cases[] = {
        {"MpegSongname", han.repeated(16), han.repeated(15)},
        {"MpegArtist", han.repeated(14) + QStringLiteral("abc"),
         han.repeated(14) + QStringLiteral("ab")},
        {"MpegAlbum", QStringLiteral("a") + han.repeated(15),
         QStringLiteral("a") + han.repeated(14)},
        {"MpegComment", QString(31, QLatin1Char('x')), QString(30, QLatin1Char('x'))},
        {"MpegYear", QStringLiteral("20245"), QStringLiteral("2024")},
        {"MpegYear", QStringLiteral("年代"), QStringLiteral("年代")},
    };
    for (const auto& c : cases) {
        s.open(path);
        ASSERT_TRUE(s.dialog.isVisible());
        auto* box = s.child<QLineEdit>(c.box);
        type(box, c.typed);
        EXPECT_EQ(box->text(), c.kept) << c.box;
        s.dialog.hide();
    }
    // A paste that would not fit is cut at the width, on a character boundary, where it was
    // put in; what the box held stays.
    s.open(path);
    auto* title = s.child<QLineEdit>("MpegSongname");
    // "ab" uses 2 of the 30 bytes, leaving 28, room for 14 Han characters. They go in between a
    // and b, and the cursor ends after them at 1 + 14 = 15.
    title->setText(QStringLiteral("ab"));
    title->setCursorPosition(1);
    QApplication::clipboard()->setText(han.repeated(20) + QStringLiteral("尾"));
    title->paste();
    EXPECT_EQ(title->text(), QStringLiteral("a") + han.repeated(14) + QStringLiteral("b"));
    EXPECT_EQ(title->cursorPosition(), 15);
    // A long paste costs no more than a short one.
    title->clear();
    QApplication::clipboard()->setText(QString(1'000'000, QLatin1Char('x')));
    title->paste();
    EXPECT_EQ(title->text(), QString(30, QLatin1Char('x')));
    // An emoji (two UTF-16 units, four bytes in GB18030) is kept whole or not at all.
    title->setText(QString(27, QLatin1Char('x')));
    title->setCursorPosition(27);
    QApplication::clipboard()->setText(QStringLiteral("\U0001F3B5\U0001F3B5"));
    title->paste();
    EXPECT_EQ(title->text(), QString(27, QLatin1Char('x')));
}

// A file deleted while its dialog is open: the update says so and the dialog keeps the edits.
TEST(FileInfoDialog, AFileGoneMeanwhileIsToldOnUpdate) {
    InfoFixture s;
    const QString path = s.file(QStringLiteral("soon-gone.mp3"), s.toneBytes());
    s.open(path);
    ASSERT_TRUE(s.dialog.isVisible());
    type(s.child("MpegSongname"), QStringLiteral("新"));
    // The file is removed after the dialog was filled, so the save is where its absence is first
    // met.
    ASSERT_TRUE(QFile::remove(path));
    s.save();
    EXPECT_EQ(s.f.fakes.messageBoxes->shown,
              QStringList{QStringLiteral("信息|文件“") + path + QStringLiteral("”不存在。")});
    EXPECT_TRUE(s.dialog.isVisible());
    EXPECT_EQ(s.text("MpegSongname"), QStringLiteral("新"));
    EXPECT_FALSE(QFileInfo::exists(path)) << "nothing was written in its place";
}

TEST(FileInfoDialog, AMissingFileIsToldAndNoEntryDoesNothing) {
    InfoFixture s;
    const QString gone = s.media.filePath(QStringLiteral("gone.mp3"));
    const struct {
        int index;
        QStringList messages;
    } cases[] = {
        {s.add(gone), {QStringLiteral("信息|文件“") + gone + QStringLiteral("”不存在。")}},
        {7, {}},
        {-1, {}},
    };
    for (const auto& c : cases) {
        s.f.fakes.messageBoxes->shown.clear();
        shell::ShowFileInfo(s.program, c.index);
        EXPECT_EQ(s.f.fakes.messageBoxes->shown, c.messages) << c.index;
        EXPECT_FALSE(s.dialog.isVisible()) << c.index;
    }
}

TEST(FileInfoDialog, SavingThePlayingEntryRetitlesTheMainWindowAtOnce) {
    InfoFixture s;
    const QString other = s.file(QStringLiteral("other.mp3"), s.toneBytes());
    const QString playing = s.file(QStringLiteral("tone.mp3"), s.toneBytes());
    s.add(other);
    const int index = s.add(playing);
    s.program.playlist().setCurrentIndex(index);
    s.program.controller().PlayCurrent();
    ASSERT_TRUE(test::waitUntil(
        [&] { return s.f.main->status().sPlayStatus() == PlayStatus::Playing; }, 10000));
    // The title is the row number, 2, then the file's base name.
    ASSERT_EQ(s.program.status().title(), QStringLiteral("2．tone"));

    // Another entry's tag leaves the title alone.
    shell::ShowFileInfo(s.program, 0);
    type(s.child("MpegSongname"), QStringLiteral("别的"));
    s.save();
    EXPECT_EQ(s.program.status().title(), QStringLiteral("2．tone"));

    const struct {
        QString title, artist, shown;
    } cases[] = {
        {QStringLiteral("新歌"), QStringLiteral("歌手"), QStringLiteral("2．歌手：新歌")},
        {QStringLiteral("新歌"), QString(), QStringLiteral("2．佚名：新歌")},
        {QString(), QStringLiteral("歌手"), QStringLiteral("2．歌手：标题未知")},
        {QString(), QStringLiteral(" "), QStringLiteral("2．tone")},
    };
    for (const auto& c : cases) {
        shell::ShowFileInfo(s.program, index);
        ASSERT_TRUE(s.dialog.isVisible());
        for (auto [box, text] : {std::pair{"MpegSongname", c.title}, {"MpegArtist", c.artist}}) {
            s.child<QLineEdit>(box)->clear();
            type(s.child(box), text);
        }
        // The offset is set before each save so resetting it to 0 is observable.
        s.f.main->scroller().ScrollOffset = 40;
        s.save();
        EXPECT_EQ(s.program.status().title(), c.shown);
        EXPECT_EQ(s.f.main->windowTitle(), c.shown + QStringLiteral(" - Brindlewaves *** "));
        EXPECT_EQ(s.f.main->status().sCaption(), c.shown);
        EXPECT_EQ(s.f.main->scroller().ScrollOffset, 0) << "the title starts again";
    }
}

TEST(FileInfoDialog, AFailedWriteKeepsTheDialogOpenWithTheEdits) {
    InfoFixture s;
    const QByteArray audio(1000, '\0');
    const QString path = s.file(QStringLiteral("full.mp3"), audio);
    s.open(path);
    type(s.child("MpegSongname"), QStringLiteral("留下"));
    {
        // The new tag would grow the file past what the process may write.
        FileSizeLimit limit(rlim_t(audio.size()));
        ASSERT_TRUE(limit.set());
        s.save();
    }
    EXPECT_TRUE(s.dialog.isVisible());
    EXPECT_EQ(s.text("MpegSongname"), QStringLiteral("留下"));
    ASSERT_EQ(s.f.fakes.messageBoxes->shown.size(), 1);
    EXPECT_TRUE(
        s.f.fakes.messageBoxes->shown.front().startsWith(QStringLiteral("写入文件错误！|")));
    // The file keeps exactly its old bytes after the refused write.
    EXPECT_EQ(test::readFile(path), audio);
}

TEST(FileInfoDialog, ModalCentredOnTheMainWindowAndOnTopWithIt) {
    InfoFixture s;
    s.dialog.setShowsModally(true);
    s.f.main->moveToTwips(300 * 15, 200 * 15);
    const QString path = s.file(QStringLiteral("modal.mp3"), QByteArray(1000, '\0'));
    const int index = s.add(path);
    enum class Close { Button, Window, Escape };
    const struct {
        bool topMost;
        Close close;
    } cases[] = {{true, Close::Button}, {false, Close::Window}, {true, Close::Escape}};
    for (const auto& c : cases) {
        s.f.main->layout().setTopMost(c.topMost);
        bool ran = false;
        // ShowFileInfo blocks in the dialog's own loop, so the checks and the close are posted to
        // run inside that loop.
        QTimer::singleShot(0, &s.dialog, [&] {
            ran = true;
            EXPECT_EQ(QApplication::activeModalWidget(), &s.dialog);
            // The stay-on-top flag follows the main layout's top-most setting.
            EXPECT_EQ(bool(s.dialog.windowFlags() & Qt::WindowStaysOnTopHint), c.topMost);
            EXPECT_EQ(s.dialog.size(), QSize(418, 200));
            // Equal minimum and maximum sizes make the 418 by 200 dialog fixed.
            EXPECT_EQ(s.dialog.minimumSize(), s.dialog.maximumSize());
            const QPoint off = s.dialog.geometry().center() - s.f.main->geometry().center();
            EXPECT_LE(std::abs(off.x()), 1) << off.x();
            EXPECT_LE(std::abs(off.y()), 1) << off.y();
            switch (c.close) {
            case Close::Button:
                QTest::mouseClick(s.child<QPushButton>("cmdClose"), Qt::LeftButton);
                break;
            case Close::Window:
                s.dialog.close();
                break;
            case Close::Escape:
                QTest::keyClick(s.child("MpegArtist"), Qt::Key_Escape);
                break;
            }
            EXPECT_FALSE(s.dialog.isVisible());
            s.dialog.hide(); // never leave the loop running on a failure
        });
        // QPointer turns null if the dialog is deleted, which tells a hidden dialog apart from a
        // destroyed one.
        QPointer<info::frmInfo> alive(&s.dialog);
        shell::ShowFileInfo(s.program, index); // returns when the dialog closes
        EXPECT_TRUE(ran) << "the dialog ran its own loop";
        ASSERT_FALSE(alive.isNull()) << "closing only hides it";
        EXPECT_FALSE(s.dialog.isVisible());
    }
}

TEST(FileInfoDialog, Id3v2TextsShowUnderTheBoxesWhereTheyDiffer) {
    InfoFixture s;
    const QByteArray audio(1000, '\0');
    const QByteArray id3v1 = tagRecord("Same", "Band", 0);
    // The ID3v2.4 frames carry title, artist and album with encoding 3, UTF-8.
    const QByteArray id3v2 = test::id3v2Tag(4, {{"TIT2", 3, "Same"},
                                                {"TPE1", 3, "The Whole Band Name"},
                                                {"TALB", 3, QStringLiteral("专辑").toUtf8()}});
    const struct {
        const char* name;
        QByteArray bytes;
        bool reader;
        // A note is shown only where the ID3v2 text differs from the box's. Title "Same" matches,
        // artist "Band" differs, and the ID3v1 album is empty.
        const char *title, *artist, *album; // the notes; empty: hidden
    } cases[] = {
        {"both.mp3", id3v2 + audio + id3v1, true, "", "ID3v2：The Whole Band Name", "ID3v2：专辑"},
        {"old.mp3", audio + id3v1, true, "", "", ""},
        {"unread.mp3", id3v2 + audio + id3v1, false, "", "", ""},
    };
    for (const auto& c : cases) {
        // The reader is not restored afterwards, so this case must stay last.
        if (!c.reader)
            s.dialog.setTagReader({});
        s.open(s.file(QString::fromLatin1(c.name), c.bytes));
        ASSERT_TRUE(s.dialog.isVisible());
        for (const auto& [name, note] : {std::pair{"MpegSongnameV2", c.title},
                                         {"MpegArtistV2", c.artist},
                                         {"MpegAlbumV2", c.album}}) {
            auto* label = s.child<QLabel>(name);
            EXPECT_EQ(label->isVisible(), *note != '\0') << c.name << " " << name;
            if (*note) {
                EXPECT_EQ(label->text(), QString::fromUtf8(note)) << name;
            }
        }
        s.dialog.hide();
    }
}

TEST(FileInfoDialog, OtherMediaShowTheirTagsReadOnly) {
    InfoFixture s;
    const struct {
        QString path;
        const char* kind; // null: no tags shown
    } cases[] = {
        {test::mediaPath(test::Media::TaggedFlac), "Vorbis"},
        {test::mediaPath(test::Media::TaggedM4a), "MP4"},
        {test::mediaPath(test::Media::TaggedWavPack), "APE"},
        {test::mediaPath(test::Media::StereoWav), nullptr},
        {QStringLiteral("http://example.com/live/song.ogg"), nullptr},
    };
    for (const auto& c : cases) {
        s.open(c.path);
        ASSERT_TRUE(s.dialog.isVisible()) << c.path.toStdString();
        EXPECT_TRUE(s.child("PicOther")->isVisible());
        auto* rows = s.child("OtherTags");
        // WAV and the address carry no tags, so the rows stay hidden.
        EXPECT_EQ(rows->isVisible(), c.kind != nullptr) << c.path.toStdString();
        if (c.kind) {
            const QString kind = QString::fromLatin1(c.kind) + QStringLiteral("：");
            EXPECT_EQ(s.text("OtherSongname"), kind + test::kTagTitle);
            EXPECT_EQ(s.text("OtherArtist"), kind + test::kTagArtist);
            EXPECT_EQ(s.text("OtherAlbum"), kind + test::kTagAlbum);
            // The rows lie below the size, inside the dialog, and their texts are drawn.
            auto* title = s.child<QLabel>("OtherSongname");
            // The title row must lie below the size label and within the dialog's rect.
            const QRect titleRect(title->mapTo(&s.dialog, QPoint()), title->size());
            const QLabel* size = s.child<QLabel>("lblFileSize");
            EXPECT_GE(titleRect.top(), size->mapTo(&s.dialog, QPoint()).y() + size->height());
            EXPECT_TRUE(s.dialog.rect().contains(titleRect));
            // The top-right pixel stands for the background. More than 20 pixels that differ from
            // it mean the text was drawn.
            const QImage drawn = title->grab().toImage();
            int inked = 0;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x)
                    inked += drawn.pixel(x, y) != drawn.pixel(drawn.width() - 1, 0) ? 1 : 0;
            EXPECT_GT(inked, 20) << c.kind;
        }
        s.dialog.hide();
    }
}
