#include "common/id3v2fixtures.h"
#include "common/printers.h"
#include "common/testmedia.h"
#include "core/cuetrackref.h"
#include "core/programvalues.h"
#include "main/mainwindowfixture.h"
#include "playback/controller.h"
#include "playlist/clist.h"
#include "windows/lyrics/frmlyrics.h"
#include "windows/lyrics/lyricslayout.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

using namespace bw;
using skin::SkinSlot;

TEST(LyricsLayout, SizersGoInStepsOf29AndNotBelowTheLeast) {
    const struct {
        int from, travelPixels, want;
    } cases[] = {{290, 40, 319}, {290, 10, 290}, {290, -100, 275}, {275, 28, 290}, {275, 44, 319}};
    for (const auto& c : cases)
        EXPECT_EQ(lyrics::sizerLength(c.from * 15, c.travelPixels * 15.0, 15, 275, 100000), c.want)
            << c.from << " + " << c.travelPixels;
    // Within 300 twips of the work area's width it takes exactly that width.
    EXPECT_EQ(lyrics::sizerLength(290 * 15, 700 * 15.0, 15, 275, 1000 * 15), 1000);
}

namespace {
struct ShownLyrics {
    test::MainWindowFixture f;
    lyrics::frmLyrics& w = f.program->lyricsWindow();
    lyrics::LyricsModel& m = f.program->lyricsModel();
    QTemporaryDir folder, songs;
    QString song;
    ShownLyrics() {
        f.program->paths().LyricsPath = folder.path() + QLatin1Char('/');
        song = songs.filePath(QStringLiteral("song.mp3"));
        test::writeFile(song, QByteArray(500, 'x'));
        test::writeFile(folder.filePath(QStringLiteral("song.lrc")),
                        "[00:01]One\r\n[00:02]Two\r\n[00:03]Three\r\n");
        w.setPlace({0, 3000, 275 * 15, 116 * 15});
        w.applyPlace(QSize(275, 116));
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    }
    const QImage& image() const { return w.clientImage().image(); }
    // The mean height of the pixels near the outline colour (the default scheme's olive, smoothed
    // onto its dark green back) in the text area; -1 when there are none.
    double outlineRow() const {
        const QRect area = lyrics::textArea(w.size());
        double sum = 0;
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (const QRgb p = image().pixel(x, y); qRed(p) > 90 && qRed(p) < 170 &&
                                                        qGreen(p) > 90 && qGreen(p) < 170 &&
                                                        qBlue(p) < 60) {
                    sum += y;
                    ++n;
                }
        return n ? sum / n : -1;
    }
};
} // namespace

TEST(LyricsWindow, TheFrameAndTwoLinesThatSwapSlots) {
    ShownLyrics s;
    EXPECT_TRUE(test::copiedFrom(s.image(), QRect(0, 0, 50, 15), SkinSlot::LYRICS, {15, 0}));
    EXPECT_TRUE(test::copiedFrom(s.image(), QRect(0, 111, 50, 5), SkinSlot::LYRICS, {15, 16}));
    EXPECT_TRUE(test::copiedFrom(s.image(), QRect(264, 3, 9, 9), SkinSlot::LYRICS, {85, 3}));

    ASSERT_TRUE(s.m.GetLysFile(s.song, s.f.program->paths().LyricsPath));
    s.m.LoadLys(1);
    EXPECT_EQ(s.m.sLyrics(), QStringLiteral("One"));
    EXPECT_TRUE(s.m.CurrentOnLower());
    const double lower = s.outlineRow();
    s.m.LoadLys(2);
    EXPECT_EQ(s.m.sLyrics(), QStringLiteral("Two"));
    EXPECT_FALSE(s.m.CurrentOnLower());
    const double upper = s.outlineRow();
    EXPECT_GT(upper, 15);
    EXPECT_GT(lower, upper + 10) << "the outlined line moved up a slot";
    // A second without a line keeps the line and its slot; a seek never swaps.
    s.m.LoadLys(7);
    EXPECT_EQ(s.m.sLyrics(), QStringLiteral("Two"));
    EXPECT_FALSE(s.m.CurrentOnLower());
    s.m.ReadFile(9);
    EXPECT_EQ(s.m.sLyrics(), QStringLiteral("Three"));
    EXPECT_FALSE(s.m.CurrentOnLower());

    s.m.adjustOffset(+1);
    EXPECT_EQ(s.m.sLyrics(), QString()) << "an adjustment waits for the next tagged second";
    s.m.sClear();
    s.m.LoadLys(1);
    EXPECT_EQ(s.m.sLyrics(), QStringLiteral("(未找到相应歌词文件！)"));
}

TEST(LyricsWindow, WidensToTheTextAndNeverShrinksFromIt) {
    ShownLyrics s;
    const QString longLine = QStringLiteral("这是一行很长很长很长很长很长很长很长的歌词");
    s.m.setSLyrics(longLine);
    const int wide = s.w.width();
    EXPECT_GT(wide, 275);
    s.m.setSLyrics(QStringLiteral("短"));
    EXPECT_EQ(s.w.width(), wide);
    EXPECT_EQ(s.w.place().width, wide * 15);
}

// A line of a megabyte widens the window to the work area and no further, and is laid out as
// quickly as a short one (only what can be seen of it).
TEST(LyricsWindow, AHugeLineWidensTheWindowOnlyToTheWorkArea) {
    ShownLyrics s;
    s.m.setSLyrics(QString(1 << 20, QChar(u'长')));
    EXPECT_EQ(s.w.width(), 1024) << "the fake screen's work area";
    EXPECT_EQ(s.w.place().width, 1024 * 15);
    s.m.setSLyrics(QStringLiteral("短"));
    EXPECT_EQ(s.w.width(), 1024);
}

TEST(LyricsWindow, SizersCloseButtonMenuAndDocking) {
    ShownLyrics s;
    s.w.resize(290, 116);
    const QPoint sizer(290 - 3, 50);
    // The sizers show which way they resize.
    const struct {
        QPoint at;
        Qt::CursorShape shape;
    } hovers[] = {{sizer, Qt::SizeHorCursor},
                  {QPoint(100, 116 - 2), Qt::SizeVerCursor},
                  {QPoint(100, 50), Qt::ArrowCursor}};
    for (const auto& h : hovers) {
        QTest::mouseMove(&s.w, h.at);
        EXPECT_EQ(s.w.cursor().shape(), h.shape) << h.at.x() << "," << h.at.y();
    }
    QTest::mousePress(&s.w, Qt::LeftButton, Qt::NoModifier, sizer);
    QTest::mouseMove(&s.w, sizer + QPoint(40, 0));
    QTest::mouseRelease(&s.w, Qt::LeftButton, Qt::NoModifier, sizer + QPoint(40, 0));
    EXPECT_EQ(s.w.width(), 319);
    const QPoint bottom(100, 116 - 2);
    QTest::mousePress(&s.w, Qt::LeftButton, Qt::NoModifier, bottom);
    QTest::mouseMove(&s.w, bottom - QPoint(0, 60));
    QTest::mouseRelease(&s.w, Qt::LeftButton, Qt::NoModifier, bottom - QPoint(0, 60));
    EXPECT_EQ(s.w.height(), 116);

    // Schemes: the stored 3 means scheme 2; its item alone is checked and shows its number.
    s.m.setCurrentScheme(3);
    EXPECT_EQ(s.m.CurrentScheme(), 2);
    auto* scheme2 = s.w.findChild<QAction*>(QStringLiteral("mnuColors2"));
    ASSERT_NE(scheme2, nullptr);
    EXPECT_TRUE(scheme2->isChecked());
    EXPECT_EQ(scheme2->text(), QStringLiteral("颜色方案三(&3)\t3"));
    EXPECT_FALSE(s.w.findChild<QAction*>(QStringLiteral("mnuColors0"))->isChecked());

    // Dragged to 150 twips right of the main window's right edge it docks there; 250 does not.
    s.f.main->moveToTwips(0, 0);
    for (int gap : {150, 250}) {
        s.w.moveToTwips(10000, 0);
        const QPoint from(100, 50);
        const int dx = (4125 + gap - 10000) / 15;
        QTest::mousePress(&s.w, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(&s.w, from + QPoint(dx, 0));
        QTest::mouseRelease(&s.w, Qt::LeftButton, Qt::NoModifier, from + QPoint(dx, 0));
        EXPECT_EQ(s.w.place().left, gap == 150 ? 4125 : 10000 + dx * 15) << gap;
    }

    s.f.main->status().setSShowLyrics(true);
    const int closeX = s.w.width() - 7;
    QTest::mouseClick(&s.w, Qt::LeftButton, Qt::NoModifier, QPoint(closeX, 7));
    EXPECT_FALSE(s.w.isVisible());
    EXPECT_FALSE(s.f.main->status().sShowLyrics());
}

namespace {
// The paint events a widget gets: where each repaints.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget& w) { w.installEventFilter(this); }
    std::vector<QRect> rects;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                rects.push_back(r);
        return false;
    }
};

bool near(QRgb p, QColor c) {
    return std::abs(qRed(p) - c.red()) + std::abs(qGreen(p) - c.green()) +
               std::abs(qBlue(p) - c.blue()) <
           40;
}
} // namespace

// A line with word times: at a time inside its third word the first two words are all in the
// current colour (the default scheme's olive) and the fourth is drawn in the normal colour, and
// each step of the sweep repaints the line and nothing else.
TEST(LyricsWindow, WordTimesSweepTheCurrentColourThroughTheLine) {
    ShownLyrics s;
    s.f.fakes.clock->autoAdvanceMs = 0; // the sweep steps only as the test moves the clock
    test::writeFile(s.folder.filePath(QStringLiteral("song.lrc")),
                    QStringLiteral("[00:12.00]<00:12.00>晨<00:12.50>曦<00:13.10>微<00:13.80>光"
                                   "<00:14.50>\r\n")
                        .toUtf8());
    ASSERT_TRUE(s.m.GetLysFile(s.song, s.f.program->paths().LyricsPath));
    s.f.main->status().setSPlayStatus(playback::PlayStatus::Playing);
    s.m.LoadLys(12);
    s.m.LoadLys(13); // no line of its own: the time goes on in the line of 12
    ASSERT_EQ(s.m.sLyrics(), QStringLiteral("晨曦微光"));
    QCoreApplication::processEvents();
    const QImage before = s.image().copy();

    PaintRecorder paints(s.w);
    s.f.fakes.clock->advance(450); // 13.45 s: half of the third word
    QCoreApplication::processEvents();
    ASSERT_FALSE(paints.rects.empty()) << "the sweep moved on";
    const QRect area = lyrics::textArea(s.w.size());
    QRect repainted;
    for (const QRect& r : paints.rects) {
        EXPECT_TRUE(area.contains(r))
            << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        EXPECT_LT(r.height(), area.height() / 2) << "one line, not the text area";
        repainted |= r;
    }
    QRect changed;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != s.image().pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_TRUE(repainted.contains(changed)) << "every changed pixel was repainted";

    // The four characters are full width: the ink splits into four equal cells. The olive and
    // the dark green back have no blue: blue in a pixel is the normal colour's (255, 224, 192)
    // ink, however smoothed.
    const auto olive = [](QRgb p) { return near(p, QColor(128, 128, 0)); };
    const auto normal = [](QRgb p) { return qBlue(p) > 60; };
    int left = area.right(), right = area.left();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (olive(s.image().pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_LT(left, right);
    const double cell = (right - left + 1) / 4.0;
    const auto count = [&](int word, const auto& colored) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = int(left + (word + 0.2) * cell); x < int(left + (word + 0.8) * cell); ++x)
                n += colored(s.image().pixel(x, y)) ? 1 : 0;
        return n;
    };
    for (int word : {0, 1}) {
        EXPECT_GT(count(word, olive), 20) << "word " << word + 1;
        EXPECT_EQ(count(word, normal), 0) << "word " << word + 1 << " is sung";
    }
    EXPECT_GT(count(3, normal), 20) << "word 4 is not sung yet";

    // Paused, the sweep stands still: the clock moving on repaints nothing.
    s.f.main->status().setSPlayStatus(playback::PlayStatus::Paused);
    QCoreApplication::processEvents();
    paints.rects.clear();
    s.f.fakes.clock->advance(400);
    QCoreApplication::processEvents();
    EXPECT_TRUE(paints.rects.empty());
}

namespace {
// The height of a line in the default scheme's font ("宋体", 12 points).
int defaultRowHeight() {
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(12);
    return QFontMetrics(font).height();
}
// Rows of the text area as images, one per line of the scheme's font below the first (the
// mark's), of the window as it shows now.
std::vector<QImage> pageRows(const lyrics::frmLyrics& w, int rows) {
    const QRect area = lyrics::textArea(w.size());
    const int row = defaultRowHeight();
    std::vector<QImage> out;
    for (int i = 1; i <= rows; ++i)
        out.push_back(w.clientImage().image().copy(
            QRect(area.left(), area.top() + row * i, area.width(), row)));
    return out;
}
// Whether the default scheme's olive outline colour shows within the rectangle.
bool showsOlive(const QImage& image, const QRect& rect) {
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (const QRgb p = image.pixel(x, y);
                qRed(p) > 90 && qRed(p) < 170 && qGreen(p) > 90 && qGreen(p) < 170 && qBlue(p) < 60)
                return true;
    return false;
}
} // namespace

// Lyrics without times show as a page under the mark, which the wheel scrolls three lines a
// notch and the arrow keys one line.
TEST(LyricsWindow, UntimedLyricsShowAsAPageThatScrolls) {
    ShownLyrics s;
    QString page;
    for (int i = 0; i < 30; ++i)
        page += QStringLiteral("第%1行 %2\n").arg(i).arg(QString(i % 7 + 1, QChar(u'字')));
    test::writeFile(s.folder.filePath(QStringLiteral("song.lrc")), page.toUtf8());
    ASSERT_TRUE(s.m.GetLysFile(s.song, s.f.program->paths().LyricsPath));
    s.m.LoadLys(1);
    const QRect area = lyrics::textArea(s.w.size());
    const int row = defaultRowHeight();
    EXPECT_TRUE(showsOlive(s.image(), QRect(area.left(), area.top(), area.width(), row)))
        << "the mark, in the outline colour";
    EXPECT_FALSE(showsOlive(s.image(), area.adjusted(0, row, 0, 0))) << "plain lines below it";
    const std::vector<QImage> before = pageRows(s.w, 4);
    EXPECT_NE(before[0], before[1]);

    QWheelEvent down(QPointF(100, 50), s.w.mapToGlobal(QPointF(100, 50)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&s.w, &down);
    EXPECT_EQ(pageRows(s.w, 1)[0], before[3]) << "three lines down";
    QTest::keyPress(&s.w, Qt::Key_Up);
    EXPECT_EQ(pageRows(s.w, 1)[0], before[2]) << "one line up";
    QCoreApplication::processEvents(); // the scrolls' repaints
    PaintRecorder paints(s.w);
    s.m.LoadLys(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(pageRows(s.w, 1)[0], before[2]) << "the seconds leave the page where it is";
    EXPECT_TRUE(paints.rects.empty()) << "and draw nothing again";
}

// Edit on lyrics from the song's tags writes them to a file beside the song and opens that.
TEST(LyricsWindow, EditOnLyricsFromTagsWritesAFileBesideTheSong) {
    ShownLyrics s;
    const QString song = s.songs.filePath(QStringLiteral("tagged.mp3"));
    const QByteArray uslt = QByteArray("eng") + '\0' + QStringLiteral("一行歌词").toUtf8();
    test::writeFile(song, test::id3v2Tag(4, {{"USLT", 3, uslt}}) + QByteArray(400, '\x55'));
    ASSERT_TRUE(s.m.GetLysFile(song, s.f.program->paths().LyricsPath));
    QObject::disconnect(&s.w, &lyrics::frmLyrics::editRequested, nullptr, nullptr);
    QStringList opened;
    QObject::connect(&s.w, &lyrics::frmLyrics::editRequested, &s.w,
                     [&](const QString& path) { opened << path; });
    s.w.popupMenu().findChild<QAction*>(QStringLiteral("mnuEdit"))->trigger();
    const QString beside = s.songs.filePath(QStringLiteral("tagged.lrc"));
    EXPECT_EQ(opened, QStringList{beside});
    EXPECT_EQ(QString::fromUtf8(test::readFile(beside)), QStringLiteral("一行歌词"));
    EXPECT_EQ(s.m.sLyricsFile(), beside);
}

namespace {
// The lines the model showed, in order, each once, until the condition holds.
QStringList linesUntil(lyrics::LyricsModel& model, const std::function<bool()>& done) {
    QStringList lines;
    QObject::connect(&model, &lyrics::LyricsModel::lineChanged, &model, [&] {
        const QString line = model.sLyrics();
        if (!line.isEmpty() && (lines.isEmpty() || lines.back() != line))
            lines << line;
    });
    EXPECT_TRUE(test::eventually(done));
    QObject::disconnect(&model, &lyrics::LyricsModel::lineChanged, &model, nullptr);
    return lines;
}
} // namespace

// Audio of other formats is timed by the general player's seconds as MPEG audio is by the
// engine's; an album's track by the seconds of the track, found by its title and performer.
TEST(LyricsWindow, OtherAudioAndAlbumTracksAreTimedByWhatPlays) {
    QTemporaryDir songs;
    const QString tone = songs.filePath(QStringLiteral("tone.wav"));
    test::writeFile(tone, test::readFile(test::mediaPath(test::Media::StereoWav)));
    test::writeFile(songs.filePath(QStringLiteral("tone.lrc")),
                    "[00:01]第一秒\r\n[00:02]第二秒\r\n");
    test::writeFile(songs.filePath(QStringLiteral("album.wav")),
                    test::readFile(test::mediaPath(test::Media::AlbumWav)));
    const QString sheet = songs.filePath(QStringLiteral("album.cue"));
    test::writeFile(sheet, test::kAlbumSheet.toUtf8());
    // Track 2 starts a second into the image: timed from the image, its first line would be
    // the one at second 1.
    test::writeFile(songs.filePath(QStringLiteral("小雨-正午.lrc")),
                    "[00:00]正午开始\r\n[00:01]一秒以后\r\n");
    const struct {
        QString entry, lyricsFile;
        QStringList lines;
    } cases[] = {
        {tone, QStringLiteral("tone.lrc"), {QStringLiteral("第一秒"), QStringLiteral("第二秒")}},
        {core::CueTrackRefText(sheet, 2),
         QStringLiteral("小雨-正午.lrc"),
         {QStringLiteral("正午开始"), QStringLiteral("一秒以后")}},
    };
    for (const auto& c : cases) {
        test::MainWindowFixture f;
        shell::Program& program = *f.program;
        QTemporaryDir folder;
        program.paths().LyricsPath = folder.path() + QLatin1Char('/');
        lyrics::LyricsModel& model = program.lyricsModel();
        program.playlist().AddItem(c.entry);
        program.playlist().setCurrentIndex(0);
        program.controller().PlayCurrent();
        EXPECT_TRUE(program.status().lyricsAvailable()) << c.entry.toStdString();
        EXPECT_EQ(model.sLyricsFile(), songs.filePath(c.lyricsFile));
        EXPECT_EQ(linesUntil(model, [&] { return model.sLyrics() == c.lines.back(); }), c.lines);
    }
}
