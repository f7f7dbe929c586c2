/*
 * Checks how shell::LoadSettings and shell::SaveSettings read and write the player's
 * registry-style settings file. SettingsFixture builds a new shell::Program on fake services at
 * each start and points its app folder into the test's data home before loading. saved() writes
 * the settings back and parses the file again with platform::RegistryStore, so single values can
 * be checked. Tests prepare a store, a damaged file or a blocked path first, then compare the
 * models, windows, stderr and leftover files with the expected rules. All values are looked up
 * under the current-user hive.
 */
#include "common/printers.h"
#include "common/programfakes.h"
#include "common/testsupport.h"
#include "platform/registrystore.h"
#include "playback/enginebinding.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "skin/loadedskin.h"
#include "windows/equalizer/frmeq.h"
#include "windows/lyrics/frmlyrics.h"
#include "windows/main/frmmain.h"
#include "windows/options/frmoptions.h"
#include "windows/options/generalpage.h"
#include "windows/playlist/frmpl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace bw;
using platform::Hive;
using platform::RegValue;

namespace {

// The four keys the settings are kept under, written with backslashes as they appear in the file.
const QString kMain = QStringLiteral("Software\\Brindlewaves\\Main");
const QString kPaths = QStringLiteral("Software\\Brindlewaves\\Paths");
const QString kPositions = QStringLiteral("Software\\Brindlewaves\\Positions");
const QString kLyrics = QStringLiteral("Software\\Brindlewaves\\Lyrics");

// A program on fake services whose settings file lives in the test's own folder.
struct SettingsFixture : ::testing::Test {
    test::ScopedXdgHome home;
    test::FakeServices fakes;
    // This line depends on home, which is declared above it. Members are initialised in
    // declaration order, so home must stay first. A test may change registryPath before calling
    // start.
    QString registryPath = home.configHome() + QStringLiteral("/brindlewaves/registry.reg");
    std::unique_ptr<shell::Program> program;

    void writeStore(const platform::RegistryStore& store) { ASSERT_TRUE(store.save(registryPath)); }

    // AppFolder is set after construction but before LoadSettings, so the defaults built from it
    // (the skin and lyrics paths and the Demo.m3u playlist) point into the test's folder. Calling
    // start again destroys the previous program.
    shell::Program& start() {
        program = std::make_unique<shell::Program>(fakes.make(), registryPath, QStringList{});
        program->values().AppFolder = home.dataHome() + QStringLiteral("/brindlewaves/");
        shell::LoadSettings(*program);
        return *program;
    }

    // Saves, then reads the file back. A parse failure is reported, and an empty store is returned
    // so later lookups read as missing.
    platform::RegistryStore saved() {
        shell::SaveSettings(*program);
        auto store = platform::RegistryStore::parse(test::readFile(registryPath));
        EXPECT_TRUE(store);
        return store ? *store : platform::RegistryStore{};
    }
};

// Returns std::nullopt when the value is absent, and otherwise whatever dwordValue gives for it.
std::optional<quint32> dword(const platform::RegistryStore& s, const QString& key,
                             const char* name) {
    const auto v = s.value(Hive::CurrentUser, key, QLatin1String(name));
    return v ? v->dwordValue() : std::nullopt;
}

// A missing value reads as "<missing>", which no expected text equals.
QString text(const platform::RegistryStore& s, const QString& key, const char* name) {
    const auto v = s.value(Hive::CurrentUser, key, QLatin1String(name));
    return v ? v->text() : QStringLiteral("<missing>");
}

} // namespace

TEST_F(SettingsFixture, FirstRunWritesEveryFreshValue) {
    shell::Program& p = start();
    const platform::RegistryStore s = saved();
    // 1024 x 768 px at 15 twips: (15360 - 4125) / 2 = 5617.5 -> 5618 (half to even),
    // (11520 - 5220) / 2 = 3150.
    const struct {
        const char* name;
        qint32 twips;
    } positions[] = {
        {"MainLeft", 5618},
        {"MainTop", 3150},
        {"EQLeft", 5618},
        {"EQTop", 3150 + 1740},
        {"PLLeft", 5618},
        {"PLTop", 3150 + 3480},
        {"PLWidth", 4125},
        {"PLHeight", 1740},
        // The lyrics window opens below the three, not over the main window's title and time.
        {"LSLeft", 5618},
        {"LSTop", 3150 + 5220},
        {"LSWidth", 4125},
        {"LSHeight", 1740},
    };
    for (const auto& pos : positions)
        EXPECT_EQ(dword(s, kPositions, pos.name), quint32(pos.twips)) << pos.name;
    EXPECT_EQ(p.mainWindow().pos(), QPoint(375, 210)); // 5618 twips are 374.53 px

    // The first-run switches as saved: 1 is on and 0 is off.
    const struct {
        const char* name;
        quint32 on;
    } switches[] = {
        {"sTopMost", 0},
        {"sScrollTitle", 1},
        {"sShadeMode", 0},
        {"sShowEQ", 1},
        {"sShowPL", 1},
        {"sShuffle", 0},
        {"sLoop", 1},
        {"sEQAuto", 0},
        {"sEQOn", 0},
        {"sShowNumbers", 1},
        {"sShowVideo", 1},
        {"sShowLyrics", 0},
        {"sDisableScreenSaver", 1},
        {"sLoudness", 0},
        {"sLoudnessAlbum", 0},
    };
    for (const auto& sw : switches)
        EXPECT_EQ(dword(s, kMain, sw.name), sw.on) << sw.name;

    // The path defaults come from the AppFolder set in start(). LastIndex is stored as text, not
    // as a DWORD.
    const QString app = p.values().AppFolder;
    EXPECT_EQ(text(s, kPaths, "DefaultSkin"), QStringLiteral("True"));
    EXPECT_EQ(text(s, kPaths, "SkinPath"), app + QStringLiteral("Skins/"));
    EXPECT_EQ(text(s, kPaths, "SkinName"), QString());
    EXPECT_EQ(text(s, kPaths, "LyricsPath"), app);
    EXPECT_EQ(text(s, kPaths, "LastIndex"), QStringLiteral("-1"));

    // All three schemes start from the same default text, and CurrentScheme 0 picks the first.
    for (const char* scheme : {"1Scheme", "2Scheme", "3Scheme"})
        EXPECT_EQ(text(s, kLyrics, scheme),
                  QStringLiteral("宋体,12,Normal,Normal,0,32896,12640511,9216"));
    EXPECT_EQ(text(s, kLyrics, "LyricsPicture"), QString());
    EXPECT_EQ(dword(s, kLyrics, "ShowPicture"), 0u);
    EXPECT_EQ(dword(s, kLyrics, "CurrentScheme"), 0u);
}

// The open dialogs first start in the user's music folder when the desktop names one.
// The open dialogs first start in the user's music folder when the desktop names one that
// exists, else in the home folder.
TEST_F(SettingsFixture, SongsAreFirstLookedForInTheMusicFolder) {
    const QString music = home.dataHome() + QStringLiteral("/我的音乐");
    // One user-dirs.dirs file names the music folder in both passes. The folder exists in the
    // first pass and is removed in the second, so the fallback to the home folder is checked.
    for (const bool exists : {true, false}) {
        if (exists)
            ASSERT_TRUE(QDir().mkpath(music));
        else
            ASSERT_TRUE(QDir(music).removeRecursively());
        test::writeFile(home.configHome() + QStringLiteral("/user-dirs.dirs"),
                        "XDG_MUSIC_DIR=\"" + music.toUtf8() + "\"\n");
        QFile::remove(registryPath); // a first start each time
        start();
        // SongsPath ends with '/' in both cases, and the saved text matches it.
        EXPECT_EQ(program->paths().SongsPath, (exists ? music : QDir::homePath()) + u'/');
        EXPECT_EQ(text(saved(), kPaths, "SongsPath"), program->paths().SongsPath);
    }
}

TEST_F(SettingsFixture, StoredValuesComeBackWithTheirRules) {
    platform::RegistryStore store;
    // An existing Main key without sLoop: repeat is off, not the first-run on.
    store.setValue(Hive::CurrentUser, kMain, QStringLiteral("sShuffle"), RegValue::dword(1));
    store.setValue(Hive::CurrentUser, kMain, QStringLiteral("sEQOn"), RegValue::dword(1));
    // An existing Positions key: missing values are 0, sizes are raised to their minimum.
    store.setValue(Hive::CurrentUser, kPositions, QStringLiteral("MainLeft"),
                   RegValue::dword(1500));
    store.setValue(Hive::CurrentUser, kPositions, QStringLiteral("PLWidth"),
                   RegValue::dword(100 * 15));
    store.setValue(Hive::CurrentUser, kPositions, QStringLiteral("PLHeight"),
                   RegValue::dword(500 * 15));
    // A mixed-case "fAlSe" still reads as false.
    store.setValue(Hive::CurrentUser, kPaths, QStringLiteral("DefaultSkin"),
                   RegValue::string(QStringLiteral("fAlSe")));
    // SkinPath is stored without a trailing slash. The expected value gains one when read.
    store.setValue(Hive::CurrentUser, kPaths, QStringLiteral("SkinPath"),
                   RegValue::string(QStringLiteral("/skins")));
    store.setValue(Hive::CurrentUser, kPaths, QStringLiteral("LastIndex"),
                   RegValue::string(QStringLiteral("4")));
    // 7 is above the highest scheme index, 2, and is read back as 2.
    store.setValue(Hive::CurrentUser, kLyrics, QStringLiteral("CurrentScheme"), RegValue::dword(7));
    // One scheme text has no comma at all, and the other has a size that is not a number.
    store.setValue(Hive::CurrentUser, kLyrics, QStringLiteral("1Scheme"),
                   RegValue::string(QStringLiteral("NoCommaHere")));
    store.setValue(Hive::CurrentUser, kLyrics, QStringLiteral("2Scheme"),
                   RegValue::string(QStringLiteral("Arial,abc,bold,Normal")));
    writeStore(store);

    shell::Program& p = start();
    EXPECT_FALSE(p.mainWindow().status().sLoop());
    EXPECT_TRUE(p.mainWindow().status().sShuffle());
    // The Main key exists without sShowEQ, so it reads 0 instead of the first-run 1. ScrollTitle
    // below follows the same rule.
    EXPECT_FALSE(p.mainWindow().layout().showEQ());
    // The equalizer switched on is what the engine is given from the start.
    EXPECT_TRUE(p.equalizer().sEQOn());
    EXPECT_EQ(p.binding().equalizer(), p.equalizer().record());
    EXPECT_EQ(p.binding().equalizer()[0], 1);
    EXPECT_FALSE(p.options().ScrollTitle);
    EXPECT_EQ(p.mainWindow().place().left, 1500);
    EXPECT_EQ(p.mainWindow().place().top, 0);
    // A stored width of 100 px is raised to the 275 px minimum (4125 twips). The 500 px height is
    // above its minimum and is kept.
    EXPECT_EQ(p.playlistWindow().place().width, 275 * 15);
    EXPECT_EQ(p.playlistWindow().place().height, 500 * 15);
    EXPECT_EQ(p.lyricsWindow().place().width, 275 * 15)
        << "a missing width is 0, raised to the least";
    EXPECT_FALSE(p.paths().DefaultSkin);
    EXPECT_EQ(p.paths().SkinPath, QStringLiteral("/skins/"));
    EXPECT_EQ(p.paths().LastIndex, 4);
    EXPECT_EQ(p.lyricsModel().CurrentScheme(), 2);

    const auto& schemes = p.lyricsModel().schemes();
    // A text with no comma falls back to the whole default scheme.
    EXPECT_EQ(schemes[0], lyrics::parseLyricsScheme(lyrics::DefaultSchemeText));
    EXPECT_EQ(schemes[1].FontName, QStringLiteral("Arial"));
    // The size "abc" cannot be read and becomes 9. "bold" sets FontBold. The fields not given,
    // Align and CurrentColor, are 0.
    EXPECT_EQ(schemes[1].FontSize, 9);
    EXPECT_TRUE(schemes[1].FontBold);
    EXPECT_FALSE(schemes[1].FontItalic);
    EXPECT_EQ(schemes[1].Align, 0);
    EXPECT_EQ(schemes[1].CurrentColor, 0);
}

// The loudness switch and its choice come back from the file, into the options page too, and
// go back into it.
TEST_F(SettingsFixture, LoudnessSettingsComeBackAndAreShownAndSaved) {
    platform::RegistryStore store;
    store.setValue(Hive::CurrentUser, kMain, QStringLiteral("sLoudness"), RegValue::dword(1));
    store.setValue(Hive::CurrentUser, kMain, QStringLiteral("sLoudnessAlbum"), RegValue::dword(1));
    writeStore(store);
    shell::Program& p = start();
    EXPECT_TRUE(p.options().Loudness);
    EXPECT_TRUE(p.options().LoudnessByAlbum);
    options::GeneralPage& page = p.optionsDialog().generalPage();
    // The general page shows what the model holds: the box is checked, and the choice is ByAlbum
    // and enabled.
    EXPECT_TRUE(page.box(options::GeneralPage::Loudness).isChecked());
    EXPECT_EQ(page.loudnessChoice().currentIndex(), options::GeneralPage::ByAlbum);
    EXPECT_TRUE(page.loudnessChoice().isEnabled());

    // Clicking the box switches loudness off. The album choice is still saved as 1.
    page.box(options::GeneralPage::Loudness).click();
    const platform::RegistryStore s = saved();
    EXPECT_EQ(dword(s, kMain, "sLoudness"), 0u);
    EXPECT_EQ(dword(s, kMain, "sLoudnessAlbum"), 1u);
}

TEST_F(SettingsFixture, DefaultSkinAndCurrentSchemeTables) {
    const struct {
        QString defaultSkin;
        bool builtIn;
        qint32 scheme;
        qint16 schemeRead;
    } cases[] = {
        {QStringLiteral("false"), false, -2, 0}, {QStringLiteral("FALSE"), false, 1, 1},
        {QStringLiteral("0"), true, 7, 2},       {QStringLiteral("no"), true, 2, 2},
        {QStringLiteral("True"), true, 0, 0},
    };
    for (const auto& c : cases) {
        platform::RegistryStore store;
        store.setValue(Hive::CurrentUser, kPaths, QStringLiteral("DefaultSkin"),
                       RegValue::string(c.defaultSkin));
        store.setValue(Hive::CurrentUser, kLyrics, QStringLiteral("CurrentScheme"),
                       RegValue::dword(static_cast<quint32>(c.scheme)));
        writeStore(store);
        shell::Program& p = start();
        EXPECT_EQ(p.paths().DefaultSkin, c.builtIn) << c.defaultSkin.toStdString();
        EXPECT_EQ(p.lyricsModel().CurrentScheme(), c.schemeRead) << c.scheme;
        // Destroys the program before the next row writes the file, so every row starts fresh.
        program.reset();
    }
}

TEST_F(SettingsFixture, ChangedValuesSurviveARoundTripAndUnreadableTextsKeepDefaults) {
    {
        platform::RegistryStore store;
        // A switch that is no number keeps its initial value; the rest of the key reads on.
        store.setValue(Hive::CurrentUser, kMain, QStringLiteral("sTopMost"),
                       RegValue::string(QStringLiteral("maybe")));
        store.setValue(Hive::CurrentUser, kMain, QStringLiteral("sShowNumbers"),
                       RegValue::string(QStringLiteral("True")));
        store.setValue(Hive::CurrentUser, kPaths, QStringLiteral("SongsPath"),
                       RegValue::expandString(QStringLiteral("%BW_SONGS%/Music")));
        writeStore(store);
    }
    // The variable is set before start, so the expandable string reads as /home/listener/Music.
    qputenv("BW_SONGS", "/home/listener");
    shell::Program& p = start();
    EXPECT_FALSE(p.mainWindow().layout().topMost());
    // "True" is also not a number, so showNumbers keeps its initial on value.
    EXPECT_TRUE(p.layout().showNumbers());
    EXPECT_EQ(p.paths().SongsPath, QStringLiteral("/home/listener/Music"));

    p.mainWindow().layout().setTopMost(true);
    // SongsPath is given with the variable still unexpanded. The saved value keeps the
    // ExpandString type, and the next start expands it again.
    p.paths().SongsPath = QStringLiteral("%BW_SONGS%/Other");
    p.lyricsModel().setCurrentScheme(1);
    const platform::RegistryStore s = saved();
    EXPECT_EQ(dword(s, kMain, "sTopMost"), 1u);
    const auto songs = s.value(Hive::CurrentUser, kPaths, QStringLiteral("SongsPath"));
    ASSERT_TRUE(songs);
    EXPECT_EQ(songs->type, platform::RegType::ExpandString);

    // The next start reads the file that saved() just wrote.
    program.reset();
    shell::Program& again = start();
    EXPECT_TRUE(again.mainWindow().layout().topMost());
    EXPECT_EQ(again.paths().SongsPath, QStringLiteral("/home/listener/Other"));
    EXPECT_EQ(again.lyricsModel().CurrentScheme(), 1);
}

TEST_F(SettingsFixture, SettingsGoThroughTheModelsBeforeAnyWindowIsMade) {
    shell::Program& p = start();
    EXPECT_EQ(p.mainWindowIfMade(), nullptr) << "loading made a window";
    using core::LayoutWindow;
    core::LayoutModel& layout = p.layout();
    layout.setShadeMode(true);
    layout.setShowEQ(false);
    // Places are {left, top, width, height} in twips. The main window's zero size is stored as
    // given.
    layout.setPlace(LayoutWindow::Main, {3000, 1500, 0, 0});
    layout.setPlace(LayoutWindow::Playlist, {3000, 6000, 300 * 15, 400 * 15});
    p.status().setSShuffle(true);
    p.equalizer().setSEQOn(true);
    p.lyricsModel().setShowPicture(true);
    saved();
    EXPECT_EQ(p.mainWindowIfMade(), nullptr) << "saving made a window";

    // A two-entry playlist with CRLF line ends in the app folder. It is expected in the playlist
    // at the next start, before any window exists.
    test::writeFile(home.dataHome() + QStringLiteral("/brindlewaves/Demo.m3u"),
                    "/music/a.mp3\r\n/music/b.mp3\r\n");
    program.reset();
    shell::Program& again = start();
    EXPECT_EQ(again.mainWindowIfMade(), nullptr);
    EXPECT_EQ(again.playlist().ListCount(), 2);
    EXPECT_TRUE(again.layout().shadeMode());
    EXPECT_FALSE(again.layout().showEQ());
    // showPL was never changed, so the first-run on value comes back through the saved file.
    EXPECT_TRUE(again.layout().showPL());
    EXPECT_EQ(again.layout().place(LayoutWindow::Main), (core::WindowPlace{3000, 1500, 0, 0}));
    EXPECT_EQ(again.layout().place(LayoutWindow::Playlist),
              (core::WindowPlace{3000, 6000, 300 * 15, 400 * 15}));
    EXPECT_TRUE(again.status().sShuffle());
    EXPECT_TRUE(again.equalizer().sEQOn());
    EXPECT_TRUE(again.lyricsModel().ShowPicture());

    // The windows made afterwards stand where the models say and show what they hold.
    mainwindow::frmMain& main = again.mainWindow();
    // 3000 / 15 = 200 and 1500 / 15 = 100 px. In shade mode the main window is 14 px high.
    EXPECT_EQ(main.pos(), QPoint(200, 100));
    EXPECT_EQ(main.height(), 14) << "shade mode";
    EXPECT_EQ(again.playlistWindow().place(), again.layout().place(LayoutWindow::Playlist));
    main.show();
    // The playlist window shows together with the main window because showPL is on. The equalizer
    // stays hidden.
    EXPECT_TRUE(test::waitUntil([&] { return again.playlistWindow().isVisible(); }, 5000));
    // 3000, 6000, 4500 and 6000 twips divided by 15 give 200, 400, 300 and 400 px.
    EXPECT_EQ(again.playlistWindow().geometry(), QRect(200, 400, 300, 400));
    EXPECT_FALSE(again.eqWindow().isVisible());
    EXPECT_EQ(again.playlistWindow().sLength(), QStringLiteral("2 file(s)."))
        << "counted when made";
}

TEST_F(SettingsFixture, ScreenSaverStateIsPutBackAtSave) {
    shell::Program& p = start();
    EXPECT_TRUE(p.options().ScreenSaverWasActive);
    fakes.screenSaver->active = false; // video playback held it off
    saved();
    // SaveSettings turns the screen saver back to the state read at start.
    EXPECT_TRUE(fakes.screenSaver->active);
}

TEST_F(SettingsFixture, UnreadableFileIsSetAsideAndDefaultsApply) {
    // Not text: nothing in it can be trusted.
    const QByteArray garbage(
        "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Brindlewaves\\Main]\n\"sLoop\"=dword:00000000\n"
        "\"x\"=\"\xff\xfe\"\n");
    // The last value holds bytes that are not valid UTF-8.
    test::writeFile(registryPath, garbage);
    // stderr is captured before start so the load's message is caught.
    const test::CapturedStderr err;
    shell::Program& p = start();
    // Even the readable sLoop=0 line is ignored, because the whole file is rejected.
    EXPECT_TRUE(p.mainWindow().status().sLoop()); // the first-run value
    EXPECT_TRUE(err.text().contains(registryPath)) << err.text().toStdString();
    EXPECT_TRUE(err.text().contains(QStringLiteral("UTF-8")))
        << "the reason is given: " << err.text().toStdString();
    const QDir dir(QFileInfo(registryPath).absolutePath());
    // The file is renamed to a name beginning "registry.reg." with its bytes unchanged, and the
    // original path no longer exists.
    const QStringList aside = dir.entryList({QStringLiteral("registry.reg.*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(test::readFile(dir.filePath(aside.first())), garbage);
    EXPECT_FALSE(QFileInfo::exists(registryPath));
}

TEST_F(SettingsFixture, ABadLineIsSkippedAndReportedAndEveryOtherSettingKept) {
    const QByteArray file("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Brindlewaves\\Main]\n"
                          "\"sShuffle\"=dword:00000001\n"
                          "\"sLoop\"=\"abc\n" // line 5: the quote is never closed
                          "\"sShowNumbers\"=dword:00000000\n");
    test::writeFile(registryPath, file);
    const test::CapturedStderr err;
    shell::Program& p = start();
    // The value before the bad line is read as usual.
    EXPECT_TRUE(p.mainWindow().status().sShuffle());
    EXPECT_FALSE(p.layout().showNumbers()) << "a value after the bad line is kept";
    EXPECT_TRUE(err.text().contains(QStringLiteral("settings file ") + registryPath +
                                    QStringLiteral(" line 5 skipped")))
        << err.text().toStdString();
    const QDir dir(QFileInfo(registryPath).absolutePath());
    // A skipped line is only reported. The file is not set aside.
    EXPECT_TRUE(dir.entryList({QStringLiteral("registry.reg.*")}, QDir::Files).isEmpty());
    EXPECT_TRUE(test::readFile(registryPath).contains("\"sLoop\"=\"abc\n"))
        << "the file is left as it was until the settings are saved";
    // SaveSettings writes the unreadable line back as it was.
    EXPECT_TRUE(saved().serialize().contains("\"sLoop\"=\"abc\n")) << "the bad line is kept";
}

TEST_F(SettingsFixture, TheSkinNamedInTheSettingsIsListedAndLoaded) {
    const QString skins = home.root() + QStringLiteral("/skins");
    // The Green folder gets a MAIN.BMP image. NotASkin stays an empty folder, which the skin list
    // is expected to leave out.
    QImage main(275, 116, QImage::Format_RGB32);
    main.fill(QColor(10, 200, 30));
    QDir().mkpath(skins + QStringLiteral("/Green"));
    QDir().mkpath(skins + QStringLiteral("/NotASkin"));
    ASSERT_TRUE(main.save(skins + QStringLiteral("/Green/MAIN.BMP"), "BMP"));
    platform::RegistryStore store;
    store.setValue(Hive::CurrentUser, kPaths, QStringLiteral("DefaultSkin"),
                   RegValue::string(QStringLiteral("False")));
    store.setValue(Hive::CurrentUser, kPaths, QStringLiteral("SkinPath"), RegValue::string(skins));
    store.setValue(Hive::CurrentUser, kPaths, QStringLiteral("SkinName"),
                   RegValue::string(QStringLiteral("Green")));
    writeStore(store);

    shell::Program& p = start();
    EXPECT_EQ(p.skinMenu().SkinList, QStringList{QStringLiteral("Green")});
    EXPECT_FALSE(p.skin().DefaultSkin);
    // A pixel of the MAIN sheet shows the chosen skin's image was loaded, not the built-in skin.
    EXPECT_EQ(p.skin().sheet(skin::SkinSlot::MAIN).pixelColor(5, 5), QColor(10, 200, 30));
}

TEST_F(SettingsFixture, ASettingsFileThatCannotBeWrittenIsReportedAndThePlayerGoesOn) {
    // The settings folder is taken by a file: nothing can be written there.
    test::writeFile(home.configHome() + QStringLiteral("/blocked"), "x");
    // The path is changed before start, so the program is given the path that cannot be created.
    registryPath = home.configHome() + QStringLiteral("/blocked/registry.reg");
    shell::Program& p = start();
    const test::CapturedStderr err;
    shell::SaveSettings(p);
    EXPECT_TRUE(
        err.text().contains(QStringLiteral("cannot write the settings file ") + registryPath))
        << err.text().toStdString();
    // The failed save leaves nothing at the path.
    EXPECT_FALSE(QFileInfo::exists(registryPath));
}

TEST_F(SettingsFixture, TemporaryFilesOfAKilledRunAreRemovedAtTheNextStart) {
    const QString app = home.dataHome() + QStringLiteral("/brindlewaves/");
    const QString config = QFileInfo(registryPath).absolutePath() + QLatin1Char('/');
    // These names are a settings or playlist file followed by ".tmp-" and eight lowercase letters
    // or digits.
    const QStringList leftovers = {config + QStringLiteral("registry.reg.tmp-a1b2c3d4"),
                                   app + QStringLiteral("Demo.m3u.tmp-zz99xx00")};
    // Files that only look alike are the user's own.
    const QStringList others = {config + QStringLiteral("registry.reg.tmp-mine"),
                                app + QStringLiteral("Demo.m3u.tmp-ABCDEFGH"),
                                app + QStringLiteral("Other.m3u.tmp-a1b2c3d4")};
    for (const QString& path : leftovers + others)
        test::writeFile(path, "half written");
    // The clean-up happens during start; nothing else runs between writing the files and the
    // checks.
    start();
    for (const QString& path : leftovers)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    for (const QString& path : others)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
}

TEST_F(SettingsFixture, ASettingsFileThatCannotBeReadNowIsNeitherSetAsideNorOverwritten) {
    // A loop of links cannot be opened, even by root: it stands in for a file of mode 000 or an
    // I/O error, which pass and leave the user's settings as they were.
    QDir().mkpath(QFileInfo(registryPath).absolutePath());
    // A link named registry.reg that points to its own name, so opening it fails.
    ASSERT_EQ(::symlink("registry.reg", QFile::encodeName(registryPath).constData()), 0);
    const test::CapturedStderr err;
    shell::Program& p = start();
    EXPECT_TRUE(p.mainWindow().status().sLoop()); // the first-run value
    EXPECT_TRUE(
        err.text().contains(QStringLiteral("cannot read the settings file ") + registryPath))
        << err.text().toStdString();
    // The save after the failed read must leave the link as it is.
    shell::SaveSettings(p);
    EXPECT_TRUE(QFileInfo(registryPath).isSymLink()) << "neither renamed nor written over";
    const QDir dir(QFileInfo(registryPath).absolutePath());
    // The folder holds only the link: no copy set aside and no temporary file.
    EXPECT_EQ(dir.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("registry.reg")});
}
