/*
 * Reads and writes the program's settings through a cRegistry view over the program's
 * RegistryStore, in the sections Positions, Paths, Main and Lyrics under one root key.
 * LoadSettings clears leftover temporaries, loads the file, then reads LastIndex and runs
 * loadLyrics, loadPositions, loadPaths and loadMain in that order, pushing each value into the
 * layout, paths, options, status, equalizer and lyrics models that Program holds. SaveSettings
 * reads the same models back, writes each value with its registry type, restores the screen saver
 * state and ends in WriteSettingsFile. The order matters: loadPositions loads the default
 * playlist, and loadPaths scans and loads the skin.
 */
#include "shell/settings.h"

#include "core/cregistry.h"
#include "core/texthelpers.h"
#include "core/valueconversion.h"
#include "platform/appfolder.h"
#include "platform/atomicfile.h"
#include "playlist/clist.h"
#include "playlist/m3ufile.h"
#include "shell/program.h"
#include "skin/skinloader.h"
#include "skin/skinmenu.h"
#include "windows/docking.h"
#include "windows/equalizer/eqlayout.h"
#include "windows/lyrics/lyricslayout.h"
#include "windows/main/mainlayout.h"
#include "windows/playlist/pllayout.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace bw::shell {

using core::cRegistry;
using core::textToLong;
using core::textToShort;
using core::textToSwitch;
using core::WindowPlace;

namespace {

const QString kRoot = QStringLiteral("Software\\Brindlewaves\\");

// Each section sits under HKEY_CURRENT_USER and kRoot, so "Main" becomes kRoot followed by Main;
// the section stays set on reg, so every read after this call goes to it until the next
// setSection.
void setSection(cRegistry& reg, const char* key) {
    reg.setClassKey(cRegistry::HKEY_CURRENT_USER);
    reg.setSectionKey(kRoot + QLatin1String(key));
}

// A text that does not convert leaves the setting as it was.
template <typename T, typename Convert>
void readInto(cRegistry& reg, const char* name, T& target, Convert convert) {
    reg.setValueKey(QLatin1String(name));
    // Convert returns an optional; only a value it yields is stored, so a text it rejects keeps
    // the target's current value.
    if (const auto v = convert(reg.Value()))
        target = *v;
}

void readSwitch(cRegistry& reg, const char* name, bool& target) {
    readInto(reg, name, target, textToSwitch);
}

void readNumber(cRegistry& reg, const char* name, qint32& target) {
    readInto(reg, name, target, textToLong);
}

void readText(cRegistry& reg, const char* name, QString& target) {
    // Unlike readInto, the text is always taken, so a missing name gives the target whatever
    // default the section last set with setDefault.
    reg.setValueKey(QLatin1String(name));
    target = reg.Value();
}

// Values with a separate first-run value: when the whole key is missing, that value applies.
void readSwitchOrFresh(cRegistry& reg, bool keyExists, const char* name, bool fresh, bool& target) {
    // keyExists is the whole section's existence, checked once by the caller; when the section is
    // missing nothing is read, so on a first run ScrollTitle, for example, becomes true.
    if (!keyExists)
        target = fresh;
    else
        readSwitch(reg, name, target);
}

void readNumberOrFresh(cRegistry& reg, bool keyExists, const char* name, qint32 fresh,
                       qint32& target) {
    if (!keyExists)
        target = fresh;
    else
        readNumber(reg, name, target);
}

// The main window's kept place with its corrections: off the left or top edge back to 0, beyond
// the right or bottom edge back onto the screen.
WindowPlace mainPlaceOnScreen(int left, int top, const platform::Screen& screen) {
    // Worked case with a screen 19200 twips wide: a kept left of -500 becomes 0, and a kept left
    // of 30000 becomes 19200 - 3000 = 16200.
    left = std::max(left, 0);
    top = std::max(top, 0);
    if (left > screen.widthTwips())
        left = screen.widthTwips() - 3000;
    if (top > screen.heightTwips())
        top = screen.heightTwips() - 1500;
    return {left, top, 0, 0};
}

// A window property fed by a switch: read over its current value, then set it.
void readProperty(cRegistry& reg, bool keyExists, const char* name, std::optional<bool> fresh,
                  bool current, const std::function<void(bool)>& set) {
    // Starting from the current value means a failed read leaves the model's state as it was; set
    // is called in every case, even when nothing changed.
    bool value = current;
    if (fresh)
        readSwitchOrFresh(reg, keyExists, name, *fresh, value);
    else
        readSwitch(reg, name, value);
    set(value);
}

void loadLyrics(cRegistry& reg, Program& program) {
    lyrics::LyricsModel& model = program.lyricsModel();
    setSection(reg, "Lyrics");
    // A missing scheme parses from DefaultSchemeText; the default is cleared again below so the
    // later texts do not fall back on a scheme.
    reg.setDefault(lyrics::DefaultSchemeText);
    // Keys 1Scheme to 3Scheme fill scheme indexes 0 to 2.
    for (int i = 0; i < 3; ++i) {
        reg.setValueKey(QStringLiteral("%1Scheme").arg(i + 1));
        model.setScheme(i, lyrics::parseLyricsScheme(reg.Value()));
    }
    reg.setDefault(QString());
    QString picture = model.LyricsPicture();
    readText(reg, "LyricsPicture", picture);
    model.setLyricsPicture(picture);
    bool showPicture = model.ShowPicture();
    readSwitch(reg, "ShowPicture", showPicture);
    model.setShowPicture(showPicture);
    qint16 scheme = model.CurrentScheme();
    // CurrentScheme is converted as a 16-bit number, matching the model's qint16.
    readInto(reg, "CurrentScheme", scheme, textToShort);
    model.setCurrentScheme(scheme);
    // The desktop lyrics: off, unlocked and at their first place unless kept otherwise.
    bool desktop = model.DesktopLyrics();
    readSwitch(reg, "DesktopLyrics", desktop);
    model.setDesktopLyrics(desktop);
    bool locked = model.DesktopLocked();
    readSwitch(reg, "DesktopLocked", locked);
    model.setDesktopLocked(locked);
    qint32 left = 0, top = 0;
    reg.setDefault(QStringLiteral("x")); // a missing place is no place, not 0
    bool placed = true;
    // Both coordinates must convert for a place to be set: with DesktopLeft present but DesktopTop
    // missing, the "x" default fails, placed turns false and the model keeps its own place.
    const std::pair<const char*, qint32*> place[] = {{"DesktopLeft", &left}, {"DesktopTop", &top}};
    for (const auto& [name, target] : place) {
        reg.setValueKey(QLatin1String(name));
        const std::optional<qint32> v = textToLong(reg.Value());
        placed = placed && v.has_value();
        *target = v.value_or(0);
    }
    if (placed)
        model.setDesktopPlace(QPoint(left, top));
}

void loadPositions(cRegistry& reg, Program& program) {
    const platform::Screen& screen = program.screen();
    const int px = screen.twipsPerPixelX();
    const int py = screen.twipsPerPixelY();
    setSection(reg, "Positions");
    // Checked once, so either every fresh value below applies or none does.
    const bool exists = reg.KeyExists();

    qint32 mainLeft = 0, mainTop = 0;
    // First-run centring, e.g. a 19200-twip screen at 15 twips per pixel: (19200 - 275 * 15) / 2 =
    // 7537.5, rounded half to even gives 7538.
    readNumberOrFresh(
        reg, exists, "MainLeft",
        static_cast<qint32>(core::roundHalfEven((screen.widthTwips() - 275.0 * px) / 2)), mainLeft);
    readNumberOrFresh(
        reg, exists, "MainTop",
        static_cast<qint32>(core::roundHalfEven((screen.heightTwips() - 348.0 * py) / 2)), mainTop);
    WindowPlace eq, pl, ls;
    readNumberOrFresh(reg, exists, "EQLeft", mainLeft, eq.left);
    // Fresh places stack the windows on the main window's left edge: the equalizer 116 pixels
    // down, the playlist 232 down, the lyrics 58 up.
    readNumberOrFresh(reg, exists, "EQTop", mainTop + 116 * py, eq.top);
    readNumberOrFresh(reg, exists, "PLLeft", mainLeft, pl.left);
    readNumberOrFresh(reg, exists, "PLTop", mainTop + 232 * py, pl.top);
    // No setDefault is made in this section, so the "x" left by loadLyrics makes a missing width
    // or height fail to convert and keep the WindowPlace's own value.
    readNumber(reg, "PLWidth", pl.width);
    readNumber(reg, "PLHeight", pl.height);
    // The kept place may belong to a larger screen; the corrected one is what is saved next.
    pl = windows::placeOnScreen(pl, screen.widthTwips(), screen.heightTwips(),
                                playlist::kMinWidth * px, playlist::kMinHeight * py);
    readNumberOrFresh(reg, exists, "LSLeft", mainLeft, ls.left);
    readNumberOrFresh(reg, exists, "LSTop", mainTop - 58 * py, ls.top);
    readNumberOrFresh(reg, exists, "LSWidth", 275 * px, ls.width);
    readNumberOrFresh(reg, exists, "LSHeight", 116 * py, ls.height);

    // The last run's playlist comes back with the places, as the playlist window brought it.
    program.loadDefaultPlaylist();
    core::LayoutModel& layout = program.layout();
    // The main window gets only the edge corrections, with a width and height of 0, not
    // placeOnScreen.
    const WindowPlace main = mainPlaceOnScreen(mainLeft, mainTop, screen);
    layout.setPlace(core::LayoutWindow::Main, main);
    // The equalizer's size is never read from the settings; it is set from kWindowSize, and that
    // size is also its minimum in placeOnScreen.
    eq.width = equalizer::kWindowSize.width() * px;
    eq.height = equalizer::kWindowSize.height() * py;
    eq = windows::placeOnScreen(eq, screen.widthTwips(), screen.heightTwips(), eq.width, eq.height);
    layout.setPlace(core::LayoutWindow::Equalizer, eq);
    layout.setPlace(core::LayoutWindow::Playlist, pl);
    ls = windows::placeOnScreen(ls, screen.widthTwips(), screen.heightTwips(),
                                lyrics::kMinWidth * px, lyrics::kMinHeight * py);
    // The first place (and a kept one that would) covers the main window's title and time.
    WindowPlace mainPlace = main;
    // The main window is given its full size in twips only for the overlap test; the stored main
    // place keeps its zero size.
    mainPlace.width = mainwindow::kMainWidth * px;
    mainPlace.height = mainwindow::kNormalHeight * py;
    layout.setPlace(core::LayoutWindow::Lyrics,
                    windows::placeClearOfGroup(ls, {mainPlace, eq, pl}, screen.workArea()));
}

void loadPaths(cRegistry& reg, Program& program) {
    core::Paths& paths = program.paths();
    const QString appFolder = program.values().AppFolder;
    setSection(reg, "Paths");
    reg.setDefault(QString());
    QString defaultSkin;
    readText(reg, "DefaultSkin", defaultSkin);
    // Any text but FALSE, in any letter case, counts as true, so a missing value turns the default
    // skin on; SaveSettings writes it as the text True or False.
    paths.DefaultSkin = defaultSkin.toUpper() != QLatin1String("FALSE");
    readText(reg, "SkinName", paths.SkinName);
    readText(reg, "SkinPath", paths.SkinPath);
    // An empty skin folder falls back on the application folder's Skins, and the trailing slash is
    // added to both kinds of path.
    if (paths.SkinPath.isEmpty())
        paths.SkinPath = appFolder + QStringLiteral("Skins");
    paths.SkinPath = core::WithTrailingSlash(paths.SkinPath);
    // The menu scan and the skin load both need SkinPath, SkinName and DefaultSkin already settled
    // above.
    program.skinMenu() = skin::ScanSkinFolder(paths.SkinPath, paths.SkinName, paths.DefaultSkin);
    program.skin() =
        skin::LoadSkin(program.skin(), paths.DefaultSkin, paths.SkinPath, paths.SkinName);
    readText(reg, "SongsPath", paths.SongsPath);
    // The open dialogs first start where people keep music; later where they last opened one.
    if (paths.SongsPath.isEmpty())
        paths.SongsPath = core::WithTrailingSlash(platform::musicFolder());
    readText(reg, "LyricsPath", paths.LyricsPath);
    if (paths.LyricsPath.isEmpty())
        paths.LyricsPath = appFolder;
}

void loadMain(cRegistry& reg, Program& program) {
    setSection(reg, "Main");
    // With "0" as the default, a missing switch in an existing Main section reads through
    // textToSwitch of that text instead of keeping the model's value.
    reg.setDefault(QStringLiteral("0"));
    const bool exists = reg.KeyExists();
    core::Options& options = program.options();
    core::LayoutModel& layout = program.layout();
    playback::StatusModel& status = program.status();

    readSwitchOrFresh(reg, exists, "sScrollTitle", true, options.ScrollTitle);
    readProperty(reg, exists, "sTopMost", std::nullopt, layout.topMost(),
                 [&](bool v) { layout.setTopMost(v); });
    readProperty(reg, exists, "sShadeMode", std::nullopt, layout.shadeMode(),
                 [&](bool v) { layout.setShadeMode(v); });
    readProperty(reg, exists, "sShowEQ", true, layout.showEQ(),
                 [&](bool v) { layout.setShowEQ(v); });
    readProperty(reg, exists, "sShowPL", true, layout.showPL(),
                 [&](bool v) { layout.setShowPL(v); });
    readProperty(reg, exists, "sShuffle", std::nullopt, status.sShuffle(),
                 [&](bool v) { status.setSShuffle(v); });
    readProperty(reg, exists, "sLoop", true, status.sLoop(), [&](bool v) { status.setSLoop(v); });
    equalizer::EqualizerModel& eq = program.equalizer();
    readProperty(reg, exists, "sEQAuto", std::nullopt, eq.sAuto(), [&](bool v) { eq.setSAuto(v); });
    readProperty(reg, exists, "sEQOn", std::nullopt, eq.sEQOn(), [&](bool v) { eq.setSEQOn(v); });
    readProperty(reg, exists, "sShowNumbers", true, layout.showNumbers(),
                 [&](bool v) { layout.setShowNumbers(v); });
    readSwitchOrFresh(reg, exists, "sShowVideo", true, options.ShowVideo);
    readSwitchOrFresh(reg, exists, "sShowLyrics", false, options.ShowLyrics);
    // Taken before DisableScreenSaver can change the screen saver, so SaveSettings can put back
    // the state the session began with.
    options.ScreenSaverWasActive = program.screenSaver().isActive();
    readSwitchOrFresh(reg, exists, "sDisableScreenSaver", true, options.DisableScreenSaver);
    readSwitch(reg, "sLoudness", options.Loudness);
    readSwitch(reg, "sLoudnessAlbum", options.LoudnessByAlbum);
}

// Writing: each value with its type; a value that cannot be written is skipped.
void write(cRegistry& reg, const char* name, int type, const QVariant& value) {
    reg.setValueKey(QLatin1String(name));
    // The type is set before the value, so setValue writes it with this type.
    reg.setValueType(type);
    reg.setValue(value);
}

void writeSwitch(cRegistry& reg, const char* name, bool on) {
    // Switches are stored as numbers 1 and 0 of REG_DWORD type.
    write(reg, name, cRegistry::REG_DWORD, on ? 1 : 0);
}

} // namespace

void LoadSettings(Program& program) {
    const QString& path = program.registryPath();
    // A write the last run was killed in the middle of leaves its temporary file behind.
    platform::removeLeftoverTemporaries(path);
    // The default playlist is written the same way, so its leftover temporaries are cleared too.
    platform::removeLeftoverTemporaries(playlist::DemoPlaylistPath(program.values().AppFolder));
    QString setAside, reason;
    std::vector<platform::RegistryStore::SkippedLine> skipped;
    using Outcome = platform::RegistryStore::LoadOutcome;
    // Only Unavailable stops the file from being written at exit; the other failures go on from
    // the defaults and let the next save replace the file.
    switch (program.registryStore().load(path, &setAside, &reason, &skipped)) {
    case Outcome::Loaded:
        // The rest of the file was read; the user may want to mend these lines.
        for (const auto& line : skipped)
            std::fprintf(stderr, "brindlewaves: settings file %s line %d skipped: %s\n",
                         qPrintable(path), line.line, qPrintable(line.reason));
        break;
    case Outcome::Missing:
        break;
    case Outcome::SetAside:
        std::fprintf(stderr,
                     "brindlewaves: cannot read the settings file %s (%s); kept as %s, "
                     "starting from the defaults\n",
                     qPrintable(path), qPrintable(reason), qPrintable(setAside));
        break;
    case Outcome::Unavailable:
        program.setRegistryWritable(false);
        std::fprintf(stderr,
                     "brindlewaves: cannot read the settings file %s (%s); starting from the "
                     "defaults, and leaving the file as it is at exit\n",
                     qPrintable(path), qPrintable(reason));
        break;
    case Outcome::Unreadable:
        std::fprintf(stderr,
                     "brindlewaves: cannot read the settings file %s (%s); starting from "
                     "the defaults\n",
                     qPrintable(path), qPrintable(reason));
        break;
    }
    // Made after the load, so every read below sees the file's contents.
    cRegistry reg(program.registryStore());

    setSection(reg, "Paths");
    // LastIndex is read before loadPositions, which loads the playlist at the kept index.
    reg.setDefault(QStringLiteral("0"));
    readNumber(reg, "LastIndex", program.paths().LastIndex);
    loadLyrics(reg, program);
    loadPositions(reg, program);
    loadPaths(reg, program);
    loadMain(reg, program);
}

void SaveSettings(Program& program) {
    cRegistry reg(program.registryStore());

    setSection(reg, "Positions");
    const core::LayoutModel& layout = program.layout();
    const WindowPlace main = layout.place(core::LayoutWindow::Main);
    const WindowPlace eq = layout.place(core::LayoutWindow::Equalizer);
    const WindowPlace pl = layout.place(core::LayoutWindow::Playlist);
    const WindowPlace ls = layout.place(core::LayoutWindow::Lyrics);
    // Written as plain numbers straight from the layout, which already holds the corrected places
    // from loading or from use.
    const std::pair<const char*, int> positions[] = {
        {"MainLeft", main.left}, {"MainTop", main.top},   {"EQLeft", eq.left},
        {"EQTop", eq.top},       {"PLLeft", pl.left},     {"PLTop", pl.top},
        {"PLWidth", pl.width},   {"PLHeight", pl.height}, {"LSLeft", ls.left},
        {"LSTop", ls.top},       {"LSWidth", ls.width},   {"LSHeight", ls.height},
    };
    for (const auto& [name, value] : positions)
        write(reg, name, cRegistry::REG_DWORD, value);

    setSection(reg, "Paths");
    const core::Paths& paths = program.paths();
    write(reg, "DefaultSkin", cRegistry::REG_SZ,
          paths.DefaultSkin ? QStringLiteral("True") : QStringLiteral("False"));
    write(reg, "SkinPath", cRegistry::REG_SZ, paths.SkinPath);
    write(reg, "SkinName", cRegistry::REG_SZ, paths.SkinName);
    write(reg, "SongsPath", cRegistry::REG_SZ, paths.SongsPath);
    // Stored as text, though LoadSettings reads it as a number; it comes from the playlist's
    // current entry, not from paths.LastIndex.
    write(reg, "LastIndex", cRegistry::REG_SZ, QString::number(program.playlist().CurrentIndex()));
    write(reg, "LyricsPath", cRegistry::REG_SZ, paths.LyricsPath);

    setSection(reg, "Main");
    const core::Options& options = program.options();
    writeSwitch(reg, "sTopMost", layout.topMost());
    writeSwitch(reg, "sScrollTitle", options.ScrollTitle);
    writeSwitch(reg, "sShadeMode", layout.shadeMode());
    writeSwitch(reg, "sShowEQ", layout.showEQ());
    writeSwitch(reg, "sShowPL", layout.showPL());
    writeSwitch(reg, "sShuffle", program.status().sShuffle());
    writeSwitch(reg, "sLoop", program.status().sLoop());
    writeSwitch(reg, "sEQAuto", program.equalizer().sAuto());
    writeSwitch(reg, "sEQOn", program.equalizer().sEQOn());
    writeSwitch(reg, "sShowNumbers", layout.showNumbers());
    writeSwitch(reg, "sShowVideo", options.ShowVideo);
    writeSwitch(reg, "sShowLyrics", options.ShowLyrics);
    writeSwitch(reg, "sDisableScreenSaver", options.DisableScreenSaver);
    writeSwitch(reg, "sLoudness", options.Loudness);
    writeSwitch(reg, "sLoudnessAlbum", options.LoudnessByAlbum);

    // Puts back the screen saver state captured in loadMain, whatever the run did to it.
    program.screenSaver().setActive(options.ScreenSaverWasActive);

    setSection(reg, "Lyrics");
    const lyrics::LyricsModel& lyricsModel = program.lyricsModel();
    for (int i = 0; i < 3; ++i) {
        reg.setValueKey(QStringLiteral("%1Scheme").arg(i + 1));
        reg.setValueType(cRegistry::REG_SZ);
        reg.setValue(lyrics::formatLyricsScheme(lyricsModel.schemes()[static_cast<size_t>(i)]));
    }
    write(reg, "LyricsPicture", cRegistry::REG_SZ, lyricsModel.LyricsPicture());
    writeSwitch(reg, "ShowPicture", lyricsModel.ShowPicture());
    write(reg, "CurrentScheme", cRegistry::REG_DWORD, int(lyricsModel.CurrentScheme()));
    writeSwitch(reg, "DesktopLyrics", lyricsModel.DesktopLyrics());
    writeSwitch(reg, "DesktopLocked", lyricsModel.DesktopLocked());
    // The desktop lyrics place is only written when the model has one, matching the load, which
    // sets one only when both values convert.
    if (const std::optional<QPoint> place = lyricsModel.DesktopPlace()) {
        write(reg, "DesktopLeft", cRegistry::REG_DWORD, place->x());
        write(reg, "DesktopTop", cRegistry::REG_DWORD, place->y());
    }
    // Called last, after every section was written into the store, so the file is stored only once
    // and in full.
    WriteSettingsFile(program);
}

void WriteSettingsFile(Program& program) {
    // Set false by LoadSettings when the file was Unavailable, so the user's file is not
    // overwritten with this run's defaults.
    if (!program.registryWritable())
        return;
    QString error;
    // A failed save is only reported on stderr; the program goes on and the store still holds the
    // values.
    if (!program.registryStore().save(program.registryPath(), &error))
        std::fprintf(stderr, "brindlewaves: cannot write the settings file %s (%s)\n",
                     qPrintable(program.registryPath()), qPrintable(error));
}

} // namespace bw::shell
