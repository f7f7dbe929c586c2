#include "shell/settings.h"

#include "core/cregistry.h"
#include "core/texthelpers.h"
#include "core/valueconversion.h"
#include "platform/appfolder.h"
#include "platform/atomicfile.h"
#include "playlist/clist.h"
#include "playlist/m3ufile.h"
#include "shell/program.h"
#include "shell/windowcommands.h"
#include "skin/skinloader.h"
#include "skin/skinmenu.h"
#include "windows/docking.h"
#include "windows/equalizer/eqlayout.h"
#include "windows/equalizer/frmeq.h"
#include "windows/lyrics/frmlyrics.h"
#include "windows/lyrics/lyricslayout.h"
#include "windows/main/frmmain.h"
#include "windows/main/mainlayout.h"
#include "windows/playlist/frmpl.h"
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

void setSection(cRegistry& reg, const char* key) {
    reg.setClassKey(cRegistry::HKEY_CURRENT_USER);
    reg.setSectionKey(kRoot + QLatin1String(key));
}

// A text that does not convert leaves the setting as it was.
template <typename T, typename Convert>
void readInto(cRegistry& reg, const char* name, T& target, Convert convert) {
    reg.setValueKey(QLatin1String(name));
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
    reg.setValueKey(QLatin1String(name));
    target = reg.Value();
}

// Values with a separate first-run value: when the whole key is missing, that value applies.
void readSwitchOrFresh(cRegistry& reg, bool keyExists, const char* name, bool fresh, bool& target) {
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

// A window property fed by a switch: read over its current value, then set it.
void readProperty(cRegistry& reg, bool keyExists, const char* name, std::optional<bool> fresh,
                  bool current, const std::function<void(bool)>& set) {
    bool value = current;
    if (fresh)
        readSwitchOrFresh(reg, keyExists, name, *fresh, value);
    else
        readSwitch(reg, name, value);
    set(value);
}

void loadLyrics(cRegistry& reg, Program& program) {
    lyrics::frmLyrics& window = program.lyricsWindow();
    setSection(reg, "Lyrics");
    reg.setDefault(lyrics::DefaultSchemeText);
    for (int i = 0; i < 3; ++i) {
        reg.setValueKey(QStringLiteral("%1Scheme").arg(i + 1));
        window.schemes()[static_cast<size_t>(i)] = lyrics::parseLyricsScheme(reg.Value());
    }
    reg.setDefault(QString());
    QString picture = window.LyricsPicture();
    readText(reg, "LyricsPicture", picture);
    window.setLyricsPicture(picture);
    bool showPicture = window.ShowPicture();
    readSwitch(reg, "ShowPicture", showPicture);
    window.setShowPicture(showPicture);
    qint16 scheme = window.CurrentScheme();
    readInto(reg, "CurrentScheme", scheme, textToShort);
    window.setCurrentScheme(std::clamp<qint16>(scheme, 0, 2));
}

void loadPositions(cRegistry& reg, Program& program) {
    const platform::Screen& screen = program.screen();
    const int px = screen.twipsPerPixelX();
    const int py = screen.twipsPerPixelY();
    setSection(reg, "Positions");
    const bool exists = reg.KeyExists();

    qint32 mainLeft = 0, mainTop = 0;
    readNumberOrFresh(
        reg, exists, "MainLeft",
        static_cast<qint32>(core::roundHalfEven((screen.widthTwips() - 275.0 * px) / 2)), mainLeft);
    readNumberOrFresh(
        reg, exists, "MainTop",
        static_cast<qint32>(core::roundHalfEven((screen.heightTwips() - 348.0 * py) / 2)), mainTop);
    WindowPlace eq, pl, ls;
    readNumberOrFresh(reg, exists, "EQLeft", mainLeft, eq.left);
    readNumberOrFresh(reg, exists, "EQTop", mainTop + 116 * py, eq.top);
    readNumberOrFresh(reg, exists, "PLLeft", mainLeft, pl.left);
    readNumberOrFresh(reg, exists, "PLTop", mainTop + 232 * py, pl.top);
    readNumber(reg, "PLWidth", pl.width);
    readNumber(reg, "PLHeight", pl.height);
    // The kept place may belong to a larger screen; the corrected one is what is saved next.
    pl = windows::placeOnScreen(pl, screen.widthTwips(), screen.heightTwips(),
                                playlist::kMinWidth * px, playlist::kMinHeight * py);
    readNumberOrFresh(reg, exists, "LSLeft", mainLeft, ls.left);
    readNumberOrFresh(reg, exists, "LSTop", mainTop - 58 * py, ls.top);
    readNumberOrFresh(reg, exists, "LSWidth", 275 * px, ls.width);
    readNumberOrFresh(reg, exists, "LSHeight", 116 * py, ls.height);

    // The playlist window brought the last run's playlist back as it was made.
    program.loadDefaultPlaylist();
    program.mainWindow().placeFromSettings(mainLeft, mainTop);
    eq.width = equalizer::kWindowSize.width() * px;
    eq.height = equalizer::kWindowSize.height() * py;
    program.eqWindow().setPlace(
        windows::placeOnScreen(eq, screen.widthTwips(), screen.heightTwips(), eq.width, eq.height));
    program.playlistWindow().setPlace(pl);
    lyrics::frmLyrics& lyricsWindow = program.lyricsWindow();
    ls = windows::placeOnScreen(ls, screen.widthTwips(), screen.heightTwips(),
                                lyrics::kMinWidth * px, lyrics::kMinHeight * py);
    // The first place (and a kept one that would) covers the main window's title and time.
    WindowPlace mainPlace = program.mainWindow().place();
    mainPlace.width = mainwindow::kMainWidth * px;
    mainPlace.height = mainwindow::kNormalHeight * py;
    lyricsWindow.setPlace(windows::placeClearOfGroup(
        ls, {mainPlace, program.eqWindow().place(), pl}, screen.workArea()));
    lyricsWindow.applyPlace(QSize(lyrics::kMinWidth, lyrics::kMinHeight));
}

void loadPaths(cRegistry& reg, Program& program) {
    core::Paths& paths = program.paths();
    const QString appFolder = program.values().AppFolder;
    setSection(reg, "Paths");
    reg.setDefault(QString());
    QString defaultSkin;
    readText(reg, "DefaultSkin", defaultSkin);
    paths.DefaultSkin = defaultSkin.toUpper() != QLatin1String("FALSE");
    readText(reg, "SkinName", paths.SkinName);
    readText(reg, "SkinPath", paths.SkinPath);
    if (paths.SkinPath.isEmpty())
        paths.SkinPath = appFolder + QStringLiteral("Skins");
    paths.SkinPath = core::WithTrailingSlash(paths.SkinPath);
    program.skinMenu() = skin::ScanSkinFolder(paths.SkinPath, paths.SkinName, paths.DefaultSkin);
    program.skin() =
        skin::LoadSkin(program.skin(), paths.DefaultSkin, paths.SkinPath, paths.SkinName);
    RepaintSkinnedWindows(program);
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
    reg.setDefault(QStringLiteral("0"));
    const bool exists = reg.KeyExists();
    core::Options& options = program.options();
    mainwindow::frmMain& main = program.mainWindow();

    readSwitchOrFresh(reg, exists, "sScrollTitle", true, options.ScrollTitle);
    readProperty(reg, exists, "sTopMost", std::nullopt, main.sTopMost(),
                 [&](bool v) { main.setSTopMost(v); });
    readProperty(reg, exists, "sShadeMode", std::nullopt, main.sShadeMode(),
                 [&](bool v) { main.setSShadeMode(v); });
    readProperty(reg, exists, "sShowEQ", true, main.sShowEQ(), [&](bool v) { main.setSShowEQ(v); });
    readProperty(reg, exists, "sShowPL", true, main.sShowPL(), [&](bool v) { main.setSShowPL(v); });
    readProperty(reg, exists, "sShuffle", std::nullopt, main.sShuffle(),
                 [&](bool v) { main.setSShuffle(v); });
    readProperty(reg, exists, "sLoop", true, main.sLoop(), [&](bool v) { main.setSLoop(v); });
    equalizer::EqualizerModel& eq = program.equalizer();
    readProperty(reg, exists, "sEQAuto", std::nullopt, eq.sAuto(), [&](bool v) { eq.setSAuto(v); });
    readProperty(reg, exists, "sEQOn", std::nullopt, eq.sEQOn(), [&](bool v) { eq.setSEQOn(v); });
    playlist::frmPL& pl = program.playlistWindow();
    readProperty(reg, exists, "sShowNumbers", true, pl.sShowNumbers(),
                 [&](bool v) { pl.setSShowNumbers(v); });
    readSwitchOrFresh(reg, exists, "sShowVideo", true, options.ShowVideo);
    readSwitchOrFresh(reg, exists, "sShowLyrics", false, options.ShowLyrics);
    options.ScreenSaverWasActive = program.screenSaver().isActive();
    readSwitchOrFresh(reg, exists, "sDisableScreenSaver", true, options.DisableScreenSaver);
}

// Writing: each value with its type; a value that cannot be written is skipped.
void write(cRegistry& reg, const char* name, int type, const QVariant& value) {
    reg.setValueKey(QLatin1String(name));
    reg.setValueType(type);
    reg.setValue(value);
}

void writeSwitch(cRegistry& reg, const char* name, bool on) {
    write(reg, name, cRegistry::REG_DWORD, on ? 1 : 0);
}

} // namespace

void LoadSettings(Program& program) {
    const QString& path = program.registryPath();
    // A write the last run was killed in the middle of leaves its temporary file behind.
    platform::removeLeftoverTemporaries(path);
    platform::removeLeftoverTemporaries(playlist::DemoPlaylistPath(program.values().AppFolder));
    QString setAside, reason;
    std::vector<platform::RegistryStore::SkippedLine> skipped;
    using Outcome = platform::RegistryStore::LoadOutcome;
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
    cRegistry reg(program.registryStore());

    setSection(reg, "Paths");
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
    const WindowPlace main = program.mainWindow().savedPlace();
    const WindowPlace eq = program.eqWindow().savedPlace();
    const WindowPlace pl = program.playlistWindow().savedPlace();
    const WindowPlace ls = program.lyricsWindow().savedPlace();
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
    write(reg, "LastIndex", cRegistry::REG_SZ, QString::number(program.playlist().CurrentIndex()));
    write(reg, "LyricsPath", cRegistry::REG_SZ, paths.LyricsPath);

    setSection(reg, "Main");
    const mainwindow::frmMain& mainWindow = program.mainWindow();
    const core::Options& options = program.options();
    writeSwitch(reg, "sTopMost", mainWindow.sTopMost());
    writeSwitch(reg, "sScrollTitle", options.ScrollTitle);
    writeSwitch(reg, "sShadeMode", mainWindow.sShadeMode());
    writeSwitch(reg, "sShowEQ", mainWindow.sShowEQ());
    writeSwitch(reg, "sShowPL", mainWindow.sShowPL());
    writeSwitch(reg, "sShuffle", mainWindow.sShuffle());
    writeSwitch(reg, "sLoop", mainWindow.sLoop());
    writeSwitch(reg, "sEQAuto", program.equalizer().sAuto());
    writeSwitch(reg, "sEQOn", program.equalizer().sEQOn());
    writeSwitch(reg, "sShowNumbers", program.playlistWindow().sShowNumbers());
    writeSwitch(reg, "sShowVideo", options.ShowVideo);
    writeSwitch(reg, "sShowLyrics", options.ShowLyrics);
    writeSwitch(reg, "sDisableScreenSaver", options.DisableScreenSaver);

    program.screenSaver().setActive(options.ScreenSaverWasActive);

    setSection(reg, "Lyrics");
    const lyrics::frmLyrics& lyricsWindow = program.lyricsWindow();
    for (int i = 0; i < 3; ++i) {
        reg.setValueKey(QStringLiteral("%1Scheme").arg(i + 1));
        reg.setValueType(cRegistry::REG_SZ);
        reg.setValue(lyrics::formatLyricsScheme(lyricsWindow.schemes()[static_cast<size_t>(i)]));
    }
    write(reg, "LyricsPicture", cRegistry::REG_SZ, lyricsWindow.LyricsPicture());
    writeSwitch(reg, "ShowPicture", lyricsWindow.ShowPicture());
    write(reg, "CurrentScheme", cRegistry::REG_DWORD, int(lyricsWindow.CurrentScheme()));
    WriteSettingsFile(program);
}

void WriteSettingsFile(Program& program) {
    if (!program.registryWritable())
        return;
    QString error;
    if (!program.registryStore().save(program.registryPath(), &error))
        std::fprintf(stderr, "brindlewaves: cannot write the settings file %s (%s)\n",
                     qPrintable(program.registryPath()), qPrintable(error));
}

} // namespace bw::shell
