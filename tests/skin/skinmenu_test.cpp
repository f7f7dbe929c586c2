/*
 * Tests the skin menu model that ScanSkinFolder builds from a temporary skins folder. The folder
 * holds directories and archives, only some of which qualify as skins. The tests check which names
 * are listed and in what order, which entry is checked, which fixed entries lead the menu, and how
 * checkSkinMenuIndex moves the check mark. A last test checks that archives are listed from their
 * directories without being unpacked, and that SkinFiles::openArchive refuses damaged or oversized
 * ones. skinRows reduces a model to its mnuSkins rows so that whole rows compare in one
 * expectation.
 */
#include "common/testsupport.h"
#include "skin/skinfiles.h"
#include "skin/skinmenu.h"
#include "skinfixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace bw::skin {
namespace {

// One skin row as the menu shows it; operator== and PrintTo let gtest compare and print vectors of
// these.
struct Row {
    QString caption;
    bool checked;
    bool visible;
};

// Keeps only entries named mnuSkins, in model order, dropping the fixed entries.
std::vector<Row> skinRows(const SkinMenuModel& menu) {
    std::vector<Row> rows;
    for (const SkinMenuEntry& entry : menu.entries)
        if (entry.name == QLatin1String("mnuSkins"))
            rows.push_back({entry.caption, entry.checked, entry.visible});
    return rows;
}

bool operator==(const Row& a, const Row& b) {
    return a.caption == b.caption && a.checked == b.checked && a.visible == b.visible;
}

// Found by gtest through argument-dependent lookup, so a failing row comparison prints its caption
// with " checked" or " hidden" flags.
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.caption.toStdString() << (row.checked ? " checked" : "")
        << (row.visible ? "" : " hidden");
}

class SkinMenuTest : public ::testing::Test {
protected:
    // Only alpha, Beta and gamma.wsz are expected to be listed. NoMain has no main image,
    // MainIsFolder's main.bmp is a directory, broken.wsz is not a zip, and nomain.wsz lacks
    // main.bmp. The loose main.bmp is a plain file, and archive.zip has a .zip extension.
    void SetUp() override {
        const QByteArray bmp = test::makeBmp(QSize(2, 2), 8, qRgb(1, 2, 3));
        const QString r = root();
        QDir().mkpath(r + "Beta");
        bw::test::writeFile(r + "Beta/main.bmp", bmp);
        QDir().mkpath(r + "alpha");
        bw::test::writeFile(r + "alpha/MAIN.PNG", bmp); // content decides, name allows png
        QDir().mkpath(r + "NoMain");
        bw::test::writeFile(r + "NoMain/numbers.bmp", bmp);
        QDir().mkpath(r + "MainIsFolder/main.bmp");
        // The archive stores main.bmp under a gamma/ folder inside it, yet gamma.wsz is still
        // expected in the list.
        test::writeZip(r + "gamma.wsz", {{"gamma/main.bmp", bmp}});
        bw::test::writeFile(r + "broken.wsz", "not a zip");
        test::writeZip(r + "nomain.wsz", {{"numbers.bmp", bmp}});
        bw::test::writeFile(r + "main.bmp", bmp);
        test::writeZip(r + "archive.zip", {{"main.bmp", bmp}});
    }
    // Ends in a slash because the fixture joins names to it by plain concatenation; ScanSkinFolder
    // receives the same form.
    QString root() const { return m_dir.path() + QLatin1Char('/'); }
    QTemporaryDir m_dir;
};

TEST_F(SkinMenuTest, ListsSkinsAndChecksTheOneInUse) {
    struct Case {
        const char* skinName;
        bool defaultSkin;
        const char* checkedSkin; // nullptr: none
    };
    // A matching name with defaultSkin true checks no skin, "beta" fails to match the folder
    // "Beta", and NoMain matches nothing because it is not listed.
    const Case cases[] = {
        {"Beta", false, "Beta"},    {"gamma.wsz", false, "gamma.wsz"},
        {"Beta", true, nullptr},    {"beta", false, nullptr}, // exact comparison
        {"NoMain", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skinName);
        const SkinMenuModel menu =
            ScanSkinFolder(root(), QString::fromLatin1(c.skinName), c.defaultSkin);
        // The expected order is not byte order, where "B" sorts before "a", so the listing must
        // sort without regard to case.
        EXPECT_EQ(menu.SkinList, QStringList({"alpha", "Beta", "gamma.wsz"}));
        std::vector<Row> expected;
        for (const QString& name : menu.SkinList)
            expected.push_back({name, name == QLatin1String(c.checkedSkin), true});
        EXPECT_EQ(skinRows(menu), expected);
        ASSERT_NE(menu.find("mnuSkinDefault"), nullptr);
        EXPECT_EQ(menu.find("mnuSkinDefault")->checked, c.defaultSkin);
    }
}

TEST_F(SkinMenuTest, FixedEntriesComeFirst) {
    // Built with no skin name and the built-in skin in use; only the menu's structure is checked.
    const SkinMenuModel menu = ScanSkinFolder(root(), {}, true);
    using Kind = SkinMenuEntry::Kind;
    const struct {
        const char* name;
        Kind kind;
    } fixed[] = {{"mnuSkinBrowser", Kind::Browser},
                 {"mnuSkinBar1", Kind::Separator},
                 {"mnuSkinDefault", Kind::BuiltIn},
                 {"mnuSkinDownload", Kind::Download}};
    // The first four entries are fixed; every entry after them must be a skin row.
    ASSERT_GE(menu.entries.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(menu.entries[i].name, QLatin1String(fixed[i].name));
        EXPECT_EQ(menu.entries[i].kind, fixed[i].kind) << fixed[i].name;
    }
    for (std::size_t i = 4; i < menu.entries.size(); ++i)
        EXPECT_EQ(menu.entries[i].kind, Kind::Skin);
    EXPECT_EQ(menu.entries[0].keyText, QStringLiteral("Alt+S"));
    EXPECT_TRUE(menu.entries[1].separator);
    EXPECT_EQ(menu.entries[2].caption, QStringLiteral("<< 标准面板 >>"));
}

// An empty folder, a missing subfolder and an empty path all give no skins. Even so, the menu
// keeps exactly one hidden mnuSkins row with an empty caption, and "Any" checks nothing.
TEST(SkinMenu, EmptyOrMissingRootKeepsOneHiddenEntry) {
    QTemporaryDir empty;
    for (const QString& path : {empty.path() + "/", empty.path() + "/missing/", QString()}) {
        SCOPED_TRACE(path.toStdString());
        const SkinMenuModel menu = ScanSkinFolder(path, QStringLiteral("Any"), false);
        EXPECT_TRUE(menu.SkinList.isEmpty());
        EXPECT_EQ(skinRows(menu), std::vector<Row>({{QString(), false, false}}));
        EXPECT_FALSE(menu.find("mnuSkinDefault")->checked);
    }
}

TEST_F(SkinMenuTest, ChoosingAnIndexMovesTheCheckMark) {
    struct Case {
        int index;
        bool defaultChecked;
        int checkedEntry; // -1: none
    };
    // Index 0 is the built-in entry, and index n from 1 up checks skin row n-1: 1 checks row 0, 3
    // checks row 2. Each case starts with Beta checked, so the old mark must be cleared.
    const Case cases[] = {{0, true, -1}, {1, false, 0}, {3, false, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        SkinMenuModel menu = ScanSkinFolder(root(), QStringLiteral("Beta"), false);
        checkSkinMenuIndex(menu, c.index);
        EXPECT_EQ(menu.find("mnuSkinDefault")->checked, c.defaultChecked);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(menu.find("mnuSkins", i)->checked, i == c.checkedEntry) << i;
    }
}

} // namespace
} // namespace bw::skin

namespace bw::skin {

// The menu is made from the archives' directories: nothing is unpacked at start. An archive
// whose sheets are damaged inside is listed (it is opened, and refused, only when chosen), and
// one whose sheets would unpack past the skins' budget is refused when opened.
TEST(SkinMenu, ArchivesAreListedFromTheirDirectoryAndOpenedWithinABudget) {
    QTemporaryDir dir;
    const QString root = dir.path() + QLatin1Char('/');
    const QByteArray bmp = test::makeBmp(QSize(32, 32), 24, qRgb(10, 20, 30));
    test::writeZip(root + "damaged.wsz", {{"main.bmp", bmp}});
    QByteArray zip = bw::test::readFile(root + "damaged.wsz");
    const qsizetype data = 30 + 8; // the first local header and its name
    // Inverting 16 bytes just past the first entry's header and name spoils its stored data but
    // leaves the archive directory readable, so the scan can still list it.
    for (qsizetype i = data; i < data + 16; ++i)
        zip[i] = char(~zip[i]);
    bw::test::writeFile(root + "damaged.wsz", zip);
    // Five entries of kMaxSkinFileBytes each make the unpacked total five times that constant.
    const QByteArray huge(kMaxSkinFileBytes, '\0');
    test::writeZip(root + "heavy.wsz", {{"main.bmp", huge},
                                        {"cbuttons.bmp", huge},
                                        {"titlebar.bmp", huge},
                                        {"numbers.bmp", huge},
                                        {"posbar.bmp", huge}});
    test::writeZip(root + "fine.wsz", {{"main.bmp", bmp}});

    // All three archives are listed, damaged and heavy ones included, because listing reads only
    // their directories.
    EXPECT_EQ(ScanSkinFolder(root, {}, true).SkinList,
              QStringList({"damaged.wsz", "fine.wsz", "heavy.wsz"}));
    // The damaged and heavy archives are refused only when opened, so main.bmp reads as absent.
    // The fine archive returns its bytes unchanged.
    EXPECT_FALSE(SkinFiles::openArchive(root + "damaged.wsz").exists("main.bmp"));
    EXPECT_FALSE(SkinFiles::openArchive(root + "heavy.wsz").exists("main.bmp"));
    EXPECT_EQ(SkinFiles::openArchive(root + "fine.wsz").read("main.bmp"), bmp);
}

} // namespace bw::skin
