/*
 * Exercises the skin loader. LoadSkin fills each SkinSlot sheet from a skin folder or .wsz archive
 * under a root path and falls back to builtInSheet slot by slot. The file also covers colour
 * parsing from profile text and from two pixels of text.bmp, and ReleaseSkin. SkinLoaderTest gives
 * each test a fresh temporary root, and makeFolder writes 6 x 5 bitmaps whose colour names their
 * file, so a loaded sheet can be traced to its file and told from a built-in one. Cases cover file
 * precedence, every bitmap depth and PNG, name case, unreadable, special or truncated files, names
 * leaving the root, and well-formed or hostile archives.
 */
#include "common/testsupport.h"
#include "skin/builtinsheets.h"
#include "skin/skinfiles.h"
#include "skin/skinloader.h"
#include "skinfixtures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

namespace bw::skin {
namespace {

using test::makeBmp;

constexpr QSize kSmall(6, 5); // unlike every built-in size, so a loaded sheet is recognisable
const QRgb kBuiltInPixel = builtInSheet(SkinSlot::MAIN).pixel(0, 0);

// A distinct colour per skin file.
const std::map<QString, QRgb> kFileColors = {
    {"main.bmp", qRgb(10, 0, 0)},     {"titlebar.bmp", qRgb(20, 0, 0)},
    {"playpaus.bmp", qRgb(30, 0, 0)}, {"nums_ex.bmp", qRgb(40, 0, 0)},
    {"numbers.bmp", qRgb(50, 0, 0)},  {"monoster.bmp", qRgb(60, 0, 0)},
    {"shufrep.bmp", qRgb(70, 0, 0)},  {"posbar.bmp", qRgb(80, 0, 0)},
    {"cbuttons.bmp", qRgb(90, 0, 0)}, {"volume.bmp", qRgb(100, 0, 0)},
    {"balance.bmp", qRgb(110, 0, 0)}, {"eqmain.bmp", qRgb(120, 0, 0)},
    {"pledit.bmp", qRgb(130, 0, 0)},  {"avs.bmp", qRgb(140, 0, 0)},
};

class SkinLoaderTest : public ::testing::Test {
protected:
    QString root() const { return m_dir.path() + QLatin1Char('/'); }
    // at() throws for any name missing from kFileColors, so only those names can be written here.
    QString makeFolder(const QString& name, const QStringList& files) {
        const QString folder = root() + name;
        QDir().mkpath(folder);
        for (const QString& file : files)
            bw::test::writeFile(folder + QLatin1Char('/') + file,
                                makeBmp(kSmall, 24, kFileColors.at(file.toLower())));
        return folder;
    }
    // LoadSkin takes the path by non-const reference and may rewrite it; the vanished-folder test
    // shows it gaining a trailing '/'.
    LoadedSkin load(const QString& name, const LoadedSkin& current = {}) {
        QString path = m_dir.path();
        return LoadSkin(current, false, path, name);
    }
    QTemporaryDir m_dir;
};

// Iteration follows std::map order, so the list is alphabetical.
QStringList allFiles() {
    QStringList files;
    for (const auto& [file, color] : kFileColors)
        files << file;
    return files;
}

QStringList without(QStringList files, const QStringList& drop) {
    for (const QString& d : drop)
        files.removeAll(d);
    return files;
}

// Checks both size and pixels against builtInSheet for every table row, so a loaded 6 x 5 sheet in
// any slot fails.
void expectAllBuiltIn(const LoadedSkin& skin) {
    for (const SlotInfo& info : kSlotTable) {
        SCOPED_TRACE(info.name);
        EXPECT_EQ(skin.sheet(info.slot).size(), QSize(info.width, info.height));
        EXPECT_EQ(skin.sheet(info.slot), builtInSheet(info.slot));
    }
}

TEST(SlotTable, IsIndexedBySlotAndBuiltInSheetsHaveItsSizes) {
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        // Each row's slot equals its index, which is what lets slotInfo index the table directly.
        EXPECT_EQ(static_cast<std::size_t>(kSlotTable[i].slot), i);
        EXPECT_EQ(builtInSheet(kSlotTable[i].slot).size(),
                  QSize(kSlotTable[i].width, kSlotTable[i].height));
    }
    EXPECT_EQ(slotInfo(SkinSlot::VOLUME).height, 433);
    EXPECT_EQ(slotInfo(SkinSlot::PL).width, 280);
}

// Loading the built-in skin keeps the remembered path and name and leaves the caller's path alone.
// It resets the text colours to the built-in constants and the playlist colours to their defaults.
TEST_F(SkinLoaderTest, BuiltInSkinKeepsRememberedFolderSkinAndCallerPath) {
    LoadedSkin current;
    current.SkinPath = QStringLiteral("/skins/");
    current.SkinName = QStringLiteral("Blue");
    current.text.ForeColor = Qt::red;
    QString path = QStringLiteral("/elsewhere");
    const LoadedSkin skin = LoadSkin(current, true, path, QStringLiteral("Other"));
    expectAllBuiltIn(skin);
    EXPECT_TRUE(skin.DefaultSkin);
    EXPECT_TRUE(skin.HasBalanceSheet);
    EXPECT_EQ(skin.SkinPath, QStringLiteral("/skins/"));
    EXPECT_EQ(skin.SkinName, QStringLiteral("Blue"));
    EXPECT_EQ(path, QStringLiteral("/elsewhere"));
    EXPECT_EQ(skin.text.ForeColor, QColor::fromRgb(kBuiltInTextFore));
    EXPECT_EQ(skin.text.BackColor, QColor::fromRgb(kBuiltInTextBack));
    EXPECT_EQ(skin.playlist, PlaylistColors{});
}

struct PrecedenceCase {
    const char* label;
    QStringList drop;
    std::map<SkinSlot, QString> expected; // slot -> winning file, "" for built-in
    bool hasBalance;
};

TEST_F(SkinLoaderTest, EverySlotComesFromItsFileInLoadOrder) {
    const std::map<SkinSlot, QString> full = {
        {SkinSlot::MAIN, "main.bmp"},          {SkinSlot::TITLE, "titlebar.bmp"},
        {SkinSlot::PLAYPAUSE, "playpaus.bmp"}, {SkinSlot::NUMBERS, "numbers.bmp"},
        {SkinSlot::MONO, "monoster.bmp"},      {SkinSlot::SHUFFLE, "shufrep.bmp"},
        {SkinSlot::POSBAR, "posbar.bmp"},      {SkinSlot::BUTTONS, "cbuttons.bmp"},
        {SkinSlot::VOLUME, "volume.bmp"},      {SkinSlot::BALANCE, "balance.bmp"},
        {SkinSlot::EQ, "eqmain.bmp"},          {SkinSlot::PL, "pledit.bmp"},
        {SkinSlot::LYRICS, "avs.bmp"},
    };
    auto with = [&](std::map<SkinSlot, QString> changes) {
        auto result = full;
        for (const auto& [slot, file] : changes)
            result[slot] = file;
        return result;
    };
    // Drop lists remove files from the folder. numbers.bmp wins over nums_ex.bmp when both exist,
    // and a missing balance.bmp makes the balance slot reuse volume.bmp. A missing volume.bmp
    // leaves the volume slot built-in while balance still loads. In "main only" the drop list is
    // every file but main.bmp.
    const PrecedenceCase cases[] = {
        {"all files", {}, full, true},
        {"only nums_ex", {"numbers.bmp"}, with({{SkinSlot::NUMBERS, "nums_ex.bmp"}}), true},
        {"only numbers", {"nums_ex.bmp"}, full, true},
        {"no balance", {"balance.bmp"}, with({{SkinSlot::BALANCE, "volume.bmp"}}), false},
        {"no volume", {"volume.bmp"}, with({{SkinSlot::VOLUME, ""}}), true},
        {"neither",
         {"volume.bmp", "balance.bmp"},
         with({{SkinSlot::VOLUME, ""}, {SkinSlot::BALANCE, ""}}),
         false},
        {"main only", without(allFiles(), {"main.bmp"}),
         [] {
             std::map<SkinSlot, QString> m;
             for (const SlotInfo& info : kSlotTable)
                 m[info.slot] = QString();
             m[SkinSlot::MAIN] = QStringLiteral("main.bmp");
             return m;
         }(),
         false},
    };
    int n = 0;
    for (const PrecedenceCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh folder per case, so files from an earlier case cannot leak into the next.
        const QString name = QStringLiteral("skin%1").arg(n++);
        makeFolder(name, without(allFiles(), c.drop));
        const LoadedSkin skin = load(name);
        EXPECT_FALSE(skin.DefaultSkin);
        EXPECT_EQ(skin.HasBalanceSheet, c.hasBalance);
        for (const auto& [slot, file] : c.expected) {
            SCOPED_TRACE(slotInfo(slot).name);
            if (file.isEmpty()) {
                EXPECT_EQ(skin.sheet(slot), builtInSheet(slot));
            } else {
                // The 6 x 5 size alone tells a loaded sheet from a built-in one.
                EXPECT_EQ(skin.sheet(slot).size(), kSmall);
                EXPECT_EQ(skin.sheet(slot).pixel(0, 0), kFileColors.at(file));
            }
        }
    }
}

TEST_F(SkinLoaderTest, ReadsEveryBitmapDepthAndPngWithCorrectPixels) {
    // Two colours in a known pattern, so row order and palette lookup are checked.
    const QRgb a = qRgb(255, 255, 255);
    const QRgb b = qRgb(0, 0, 0);
    // Only (1, 0) is white. Comparing it with (1, 2) catches a loader that reads rows in the wrong
    // order, and in palette depths black gets index 0 and white 1.
    const test::PixelFn pattern = [&](int x, int y) { return (x == 1 && y == 0) ? a : b; };
    struct Case {
        const char* fileName;
        int bits; // 0: PNG
    };
    const Case cases[] = {{"main.bmp", 1},  {"main.bmp", 4},  {"main.bmp", 8},
                          {"main.bmp", 24}, {"main.bmp", 32}, {"main.png", 0}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        const QString folder = root() + QStringLiteral("depth%1").arg(n++);
        QDir().mkpath(folder);
        // For PNG, a 24-bit BMP is decoded by QImage and saved again as main.png.
        QByteArray bytes = makeBmp(QSize(9, 3), c.bits ? c.bits : 24, pattern);
        if (c.bits == 0) {
            QImage image = QImage::fromData(bytes);
            image.save(folder + QStringLiteral("/main.png"), "PNG");
        } else {
            bw::test::writeFile(folder + QLatin1Char('/') + QLatin1String(c.fileName), bytes);
        }
        // The skin name is the folder's name relative to the root.
        const LoadedSkin skin = load(QFileInfo(folder).fileName());
        const QImage& main = skin.sheet(SkinSlot::MAIN);
        ASSERT_EQ(main.size(), QSize(9, 3));
        EXPECT_EQ(main.pixel(1, 0), a);
        EXPECT_EQ(main.pixel(0, 0), b);
        EXPECT_EQ(main.pixel(1, 2), b);
    }
}

TEST_F(SkinLoaderTest, FindsFilesWithoutRegardToCase) {
    const QString folder = makeFolder(QStringLiteral("Caps"), {});
    bw::test::writeFile(folder + "/MAIN.BMP", makeBmp(kSmall, 8, kFileColors.at("main.bmp")));
    bw::test::writeFile(folder + "/Numbers.Bmp", makeBmp(kSmall, 8, kFileColors.at("numbers.bmp")));
    bw::test::writeFile(folder + "/Balance.BMP", makeBmp(kSmall, 8, kFileColors.at("balance.bmp")));
    // The mixed-case section and key show profile lookups ignore case too.
    bw::test::writeFile(folder + "/PLEDIT.TXT", "[TEXT]\nNORMAL=#123456\n");
    const LoadedSkin skin = load(QStringLiteral("Caps"));
    EXPECT_EQ(skin.sheet(SkinSlot::MAIN).pixel(0, 0), kFileColors.at("main.bmp"));
    EXPECT_EQ(skin.sheet(SkinSlot::NUMBERS).pixel(0, 0), kFileColors.at("numbers.bmp"));
    EXPECT_TRUE(skin.HasBalanceSheet);
    EXPECT_EQ(skin.playlist.MainFore, qRgb(0x12, 0x34, 0x56));
}

// A BM header followed by junk, 100 bytes of 'x' and a JPEG under a .bmp name all leave their
// slots built-in. An unreadable balance.bmp also clears HasBalanceSheet.
TEST_F(SkinLoaderTest, UnreadableFileLeavesBuiltInSheet) {
    const QString folder = makeFolder(QStringLiteral("Broken"), {"main.bmp"});
    bw::test::writeFile(folder + "/cbuttons.bmp", "BM not really a bitmap");
    bw::test::writeFile(folder + "/balance.bmp", QByteArray(100, 'x'));
    // A picture of another format under a sheet's name is not read either: skins are BMP or PNG.
    QImage jpeg(23, 18, QImage::Format_RGB32);
    jpeg.fill(Qt::red);
    ASSERT_TRUE(jpeg.save(folder + "/shufrep.bmp", "JPEG"));
    const LoadedSkin skin = load(QStringLiteral("Broken"));
    EXPECT_EQ(skin.sheet(SkinSlot::BUTTONS), builtInSheet(SkinSlot::BUTTONS));
    EXPECT_EQ(skin.sheet(SkinSlot::BALANCE), builtInSheet(SkinSlot::BALANCE));
    EXPECT_EQ(skin.sheet(SkinSlot::SHUFFLE), builtInSheet(SkinSlot::SHUFFLE));
    EXPECT_FALSE(skin.HasBalanceSheet);
}

TEST_F(SkinLoaderTest, PipesAndDevicesUnderSheetNamesAreNotRead) {
    // Opening the pipe would wait for a writer forever; the device would never end.
    const QString folder = makeFolder(QStringLiteral("Special"), {"numbers.bmp"});
    // The upper-case name MAIN.BMP is still found by the case-insensitive lookup, so the loader
    // reaches this pipe and must decline it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + "/MAIN.BMP").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), folder + "/cbuttons.bmp"));
    // The test only finishes if this pipe is never opened.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + "/pledit.txt").constData(), 0600), 0);
    const LoadedSkin skin = load(QStringLiteral("Special"));
    EXPECT_EQ(skin.sheet(SkinSlot::MAIN), builtInSheet(SkinSlot::MAIN));
    EXPECT_EQ(skin.sheet(SkinSlot::BUTTONS), builtInSheet(SkinSlot::BUTTONS));
    // The ordinary file beside them still loads, so the loader skipped single entries rather than
    // giving up.
    EXPECT_EQ(skin.sheet(SkinSlot::NUMBERS).pixel(0, 0), kFileColors.at("numbers.bmp"));
}

TEST_F(SkinLoaderTest, APictureCutShortIsNotReadAndTheSlotKeepsItsSheet) {
    // Full-size pictures of every depth a skin uses, cut where a download or a copy stops.
    // Varied pixels, so the picture's data runs through the whole file.
    QImage png(275, 116, QImage::Format_RGB32);
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x)
            png.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x * y) % 256));
    QByteArray pngBytes;
    QBuffer pngBuffer(&pngBytes);
    ASSERT_TRUE(pngBuffer.open(QIODevice::WriteOnly) && png.save(&pngBuffer, "PNG"));
    const struct {
        const char* file;
        QByteArray whole;
        SkinSlot slot;
        qsizetype shortBy; // the second cut; a PNG ends in a checksum after its pixels
    } cases[] = {
        {"main.bmp", makeBmp(QSize(275, 116), 24, qRgb(10, 0, 0)), SkinSlot::MAIN, 1},
        {"main.bmp", makeBmp(QSize(275, 116), 8, qRgb(10, 0, 0)), SkinSlot::MAIN, 1},
        {"cbuttons.bmp", makeBmp(QSize(136, 36), 4, qRgb(90, 0, 0)), SkinSlot::BUTTONS, 1},
        {"main.png", pngBytes, SkinSlot::MAIN, 100},
    };
    for (const auto& c : cases) {
        // Each file is cut at half its size and at its size less shortBy.
        for (const qsizetype cut : {c.whole.size() / 2, c.whole.size() - c.shortBy}) {
            const QString name = QStringLiteral("Cut%1").arg(cut);
            const QString folder = root() + name;
            // Two cases can share a cut length and so a folder name, so the folder is cleared
            // before reuse.
            QDir(folder).removeRecursively();
            QDir().mkpath(folder);
            bw::test::writeFile(folder + QLatin1Char('/') + QLatin1String(c.file),
                                c.whole.left(cut));
            const LoadedSkin skin = load(name);
            EXPECT_EQ(skin.sheet(c.slot), builtInSheet(c.slot)) << c.file << " cut at " << cut;
        }
        // The whole file is read, so the fixture itself is sound.
        const QString folder = root() + QStringLiteral("Whole");
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        bw::test::writeFile(folder + QLatin1Char('/') + QLatin1String(c.file), c.whole);
        // The whole file must load, so the built-in results above come from the cut and not from
        // the fixture.
        EXPECT_NE(load(QStringLiteral("Whole")).sheet(c.slot), builtInSheet(c.slot)) << c.file;
    }
}

TEST_F(SkinLoaderTest, VanishedFolderLoadsBuiltInSheetsAndKeepsTextColors) {
    LoadedSkin current;
    current.text = TextColors{QColor(1, 2, 3), QColor(4, 5, 6)};
    current.playlist.MainFore = qRgb(9, 9, 9);
    QString path = m_dir.path();
    // With no such folder, every sheet is built-in but DefaultSkin stays false. The path gains a
    // trailing '/' and becomes SkinPath, the name is kept, text colours come from current and
    // playlist colours reset.
    const LoadedSkin skin = LoadSkin(current, false, path, QStringLiteral("Gone"));
    expectAllBuiltIn(skin);
    EXPECT_FALSE(skin.DefaultSkin);
    EXPECT_FALSE(skin.HasBalanceSheet);
    EXPECT_EQ(path, m_dir.path() + QLatin1Char('/'));
    EXPECT_EQ(skin.SkinPath, path);
    EXPECT_EQ(skin.SkinName, QStringLiteral("Gone"));
    EXPECT_EQ(skin.text, current.text);
    EXPECT_EQ(skin.playlist, PlaylistColors{});
}

TEST_F(SkinLoaderTest, SkinNameThatLeavesTheRootIsNotLoaded) {
    makeFolder(QStringLiteral("inner/Real"), {"main.bmp"});
    makeFolder(QStringLiteral("Outside"), {"main.bmp"});
    // Each name resolves outside the root or to the root itself. inner/Real exists but is never
    // named, so anything other than built-in sheets would have come from a wrong folder.
    const char* names[] = {"../Outside", "..", ".", ""};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        QString path = root() + QStringLiteral("inner");
        const LoadedSkin skin = LoadSkin({}, false, path, QString::fromLatin1(name));
        expectAllBuiltIn(skin);
    }
}

TEST(ParseSkinColor, RepairsAndRejectsValues) {
    struct Case {
        const char* value;
        const char* defaultString;
        std::optional<QRgb> expected;
    };
    // The '#' is optional, and short values are padded with zeros on the right: "#F" becomes
    // F00000, red 240. Values longer than six digits are cut to six. Empty text takes the default,
    // yet "#" alone gives black, and any non-hex character rejects the value.
    const Case cases[] = {
        {"FF0000", "#000000", qRgb(255, 0, 0)},
        {"#F", "#000000", qRgb(240, 0, 0)},
        {"#ABCDEF12", "#000000", qRgb(0xab, 0xcd, 0xef)},
        {"#00ff0", "#000000", qRgb(0, 255, 0)},
        {"#aBcDeF", "#000000", qRgb(0xab, 0xcd, 0xef)},
        {"", "#0000FF", qRgb(0, 0, 255)},
        {"#", "#FFFFFF", qRgb(0, 0, 0)},
        {"#GG0000", "#000000", std::nullopt},
        {"#00 000", "#000000", std::nullopt},
        {"#0000-1", "#000000", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(
            ParseSkinColor(QString::fromLatin1(c.value), QString::fromLatin1(c.defaultString)),
            c.expected);
    }
}

TEST(PlaylistColors, FollowProfileFileRules) {
    const PlaylistColors builtIn;
    auto colors = [](QRgb mainFore, QRgb selectFore, QRgb mainBack, QRgb selectBack) {
        return PlaylistColors{mainFore, selectFore, mainBack, selectBack};
    };
    struct Case {
        const char* label;
        const char* text;
        PlaylistColors expected;
    };
    // Only the first [Text] section counts, and keys before any section are ignored. One bad
    // value, as in "bad NormalBG", discards all four colours. A key is split at its first '=', and
    // the value "#112233=9" is then cut to six digits.
    const Case cases[] = {
        {"all four",
         "[Text]\nNormal=#010203\nCurrent=#040506\nNormalBG=#070809\nSelectedBG=#0A0B0C\n",
         colors(0x010203, 0x040506, 0x070809, 0x0a0b0c)},
        {"empty Normal", "[Text]\nNormal=\nCurrent=#040506\n",
         colors(kBuiltInMainFore, 0x040506, kBuiltInMainBack, kBuiltInSelectBack)},
        {"bad NormalBG", "[Text]\nNormal=#010203\nCurrent=#040506\nNormalBG=#GG0000\n", builtIn},
        {"case, blanks, quotes, CRLF", "; comment\r\n [ text ] \r\n  normal  =  \"#112233\"  \r\n",
         colors(0x112233, kBuiltInSelectFore, kBuiltInMainBack, kBuiltInSelectBack)},
        {"first equals sign", "[Text]\nNormal=#112233=9\n",
         colors(0x112233, kBuiltInSelectFore, kBuiltInMainBack, kBuiltInSelectBack)},
        {"other section only", "[Colors]\nNormal=#112233\n", builtIn},
        {"key before any section", "Normal=#112233\n[Text]\n", builtIn},
        {"first section wins", "[Text]\nCurrent=#010101\n[Other]\n[TEXT]\nNormal=#112233\n",
         colors(kBuiltInMainFore, 0x010101, kBuiltInMainBack, kBuiltInSelectBack)},
        {"empty file", "", builtIn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PlaylistColors got = playlistColorsFromText(QByteArray(c.text));
        // Compare as 24-bit values.
        EXPECT_EQ(got.MainFore & 0xffffff, c.expected.MainFore & 0xffffff);
        EXPECT_EQ(got.SelectFore & 0xffffff, c.expected.SelectFore & 0xffffff);
        EXPECT_EQ(got.MainBack & 0xffffff, c.expected.MainBack & 0xffffff);
        EXPECT_EQ(got.SelectBack & 0xffffff, c.expected.SelectBack & 0xffffff);
    }
}

TEST(ProfileString, ValueIsCutTo254Characters) {
    const QString text = QStringLiteral("[Text]\nNormal=") + QString(300, QLatin1Char('A'));
    // 300 characters are read back as 254; a missing key gives the default.
    EXPECT_EQ(readProfileString(text, "Text", "Normal", "x").size(), 254);
    EXPECT_EQ(readProfileString(text, "Text", "Missing", "x"), QStringLiteral("x"));
}

TEST_F(SkinLoaderTest, TextColorsFromTwoPixelsWithFallbacks) {
    const QRgb fore = qRgb(1, 100, 2);
    const QRgb back = qRgb(3, 4, 200);
    const test::PixelFn pixels = [&](int x, int y) {
        if (x == 0 && y == 3)
            return fore;
        if (x == 154 && y == 17)
            return back;
        return qRgb(50, 50, 50);
    };
    struct Case {
        QSize size;
        QRgb fore;
        QRgb back;
    };
    // The fore colour comes from pixel (0, 3) and the back colour from (154, 17); each needs the
    // bitmap to contain that pixel. A 154-wide or 17-high bitmap loses the back colour, and a 1 x
    // 3 bitmap loses both. Missing pixels give the built-in constants, not the current colours.
    const Case cases[] = {
        {{155, 18}, fore, back},
        {{154, 18}, fore, kBuiltInTextBack},
        {{155, 17}, fore, kBuiltInTextBack},
        {{1, 4}, fore, kBuiltInTextBack},
        {{1, 3}, kBuiltInTextFore, kBuiltInTextBack},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1x%2").arg(c.size.width()).arg(c.size.height()).toStdString());
        const QString name = QStringLiteral("text%1").arg(n++);
        const QString folder = makeFolder(name, {"main.bmp"});
        bw::test::writeFile(folder + "/text.bmp", makeBmp(c.size, 24, pixels));
        const LoadedSkin skin = load(name);
        EXPECT_EQ(skin.text.ForeColor, QColor::fromRgb(c.fore));
        EXPECT_EQ(skin.text.BackColor, QColor::fromRgb(c.back));
    }
}

TEST_F(SkinLoaderTest, MissingOrUnreadableTextBitmapKeepsCurrentTextColors) {
    const QString folder = makeFolder(QStringLiteral("NoText"), {"main.bmp"});
    makeFolder(QStringLiteral("BadText"), {"main.bmp"});
    bw::test::writeFile(root() + "BadText/text.bmp", "garbage");
    for (const char* name : {"NoText", "BadText"}) {
        SCOPED_TRACE(name);
        // A default LoadedSkin's BackColor is invalid, and keeping it shows the current colours
        // pass through unchanged.
        const LoadedSkin start; // at start-up: no background yet, the window keeps its own
        const LoadedSkin skin = load(QString::fromLatin1(name), start);
        EXPECT_EQ(skin.text, start.text);
        EXPECT_FALSE(skin.text.BackColor.isValid());
    }
}

TEST_F(SkinLoaderTest, ArchiveLoadsLikeItsFolder) {
    const QString folder =
        makeFolder(QStringLiteral("Folder"), without(allFiles(), {"nums_ex.bmp"}));
    bw::test::writeFile(folder + "/pledit.txt", "[Text]\nNormal=#102030\nSelectedBG=#405060\n");
    const QSize textSize(155, 18);
    bw::test::writeFile(folder + "/text.bmp", makeBmp(textSize, 24, qRgb(7, 8, 9)));
    const LoadedSkin expected = load(QStringLiteral("Folder"));

    struct Case {
        const char* archive;
        const char* prefix;
    };
    // Entries sit at the top level, under one folder, or under a backslash-separated folder; the
    // upper-case .WSZ extension is accepted too.
    const Case cases[] = {{"Top.wsz", ""}, {"Nested.WSZ", "Nested/"}, {"Backslash.wsz", "Win\\"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive);
        auto entries = test::folderEntries(folder, QString::fromLatin1(c.prefix));
        // An extra entry outside any skin file name must not change the result.
        entries.emplace_back(QStringLiteral("readme.txt"), "not part of the skin");
        test::writeZip(root() + QLatin1String(c.archive), entries);
        const LoadedSkin skin = load(QString::fromLatin1(c.archive));
        EXPECT_EQ(skin.SkinName, QString::fromLatin1(c.archive));
        for (const SlotInfo& info : kSlotTable) {
            SCOPED_TRACE(info.name);
            EXPECT_EQ(skin.sheet(info.slot), expected.sheet(info.slot));
        }
        EXPECT_EQ(skin.HasBalanceSheet, expected.HasBalanceSheet);
        EXPECT_EQ(skin.playlist, expected.playlist);
        EXPECT_EQ(skin.text, expected.text);
        EXPECT_EQ(skin.playlist.MainFore & 0xffffff, 0x102030u);
        EXPECT_EQ(skin.sheet(SkinSlot::MAIN).pixel(0, 0), kFileColors.at("main.bmp"));
    }
}

TEST_F(SkinLoaderTest, BadArchivesLoadLikeAMissingSkin) {
    const QByteArray main = makeBmp(kSmall, 24, kFileColors.at("main.bmp"));
    const QByteArray pledit = "[Text]\nNormal=#102030\n";
    using Entries = std::vector<std::pair<QString, QByteArray>>;
    struct Case {
        const char* label;
        Entries entries;
    };
    // Each layout makes the whole archive rejected: a name leaving the archive, an oversized
    // entry, two candidate folders, or main.bmp two levels down.
    const Case cases[] = {
        {"parent folder", {{"main.bmp", main}, {"pledit.txt", pledit}, {"../evil.txt", "x"}}},
        {"absolute path", {{"main.bmp", main}, {"pledit.txt", pledit}, {"/etc/evil", "x"}}},
        {"drive letter", {{"main.bmp", main}, {"pledit.txt", pledit}, {"C:\\evil", "x"}}},
        {"absurd size",
         {{"main.bmp", main},
          {"pledit.txt", pledit},
          {"avs.bmp", QByteArray(int(kMaxSkinFileBytes) + 1, '\0')}}},
        {"two sub-folders", {{"a/main.bmp", main}, {"b/main.bmp", main}, {"a/pledit.txt", pledit}}},
        {"main too deep", {{"a/b/main.bmp", main}, {"a/b/pledit.txt", pledit}}},
    };
    LoadedSkin current;
    current.text = TextColors{QColor(1, 2, 3), QColor(4, 5, 6)};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString name = QStringLiteral("bad%1.wsz").arg(n++);
        test::writeZip(root() + name, c.entries);
        // A rejected archive leaves built-in sheets, default playlist colours and the current text
        // colours.
        const LoadedSkin skin = load(name, current);
        expectAllBuiltIn(skin);
        EXPECT_EQ(skin.playlist, PlaylistColors{});
        EXPECT_EQ(skin.text, current.text);
    }
    // Data that is not a zip archive at all.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("PK\x03\x04 truncated"), main}) {
        bw::test::writeFile(root() + "junk.wsz", bytes);
        expectAllBuiltIn(load(QStringLiteral("junk.wsz"), current));
    }
}

TEST(ReleaseSkin, EmptiesEverySlot) {
    QString path;
    LoadedSkin skin = LoadSkin({}, true, path, {});
    ReleaseSkin(skin);
    // After ReleaseSkin, every sheet is null, not just reset to a built-in one.
    for (const QImage& sheet : skin.sheets)
        EXPECT_TRUE(sheet.isNull());
}

} // namespace
} // namespace bw::skin
