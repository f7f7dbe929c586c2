/*
 * Tests the options dialog by driving it the way a user or a key command would, then checking the
 * program's models, the registry store, the desktop's mime-apps list and the pixels that windows
 * paint. The fixture builds a Program over fake services, with its registry file under a scoped
 * XDG home, loads the settings and takes the program's options dialog, set non-modal so opening it
 * returns to the test. Answers for the fake dialogs are queued before the action that asks for
 * them, and the fakes record each call so its title, font or start folder can be checked
 * afterwards. The two OptionsTexts tests need no fixture and check the help tables and the
 * task-bar text rule directly.
 */
#include "common/programfakes.h"
#include "common/testsupport.h"
#include "core/fileassociations.h"
#include "core/programvalues.h"
#include "platform/mimeapps.h"
#include "platform/registrystore.h"
#include "shell/desktopassociations.h"
#include "shell/keycommands.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "skin/builtinsheets.h"
#include "windows/equalizer/frmeq.h"
#include "windows/lyrics/frmlyrics.h"
#include "windows/main/frmmain.h"
#include "windows/options/associationspage.h"
#include "windows/options/cbutton.h"
#include "windows/options/frmoptions.h"
#include "windows/options/generalpage.h"
#include "windows/options/lyricspage.h"
#include "windows/options/optionstexts.h"
#include "windows/options/pageselector.h"
#include "windows/options/skinpage.h"
#include "windows/playlist/frmpl.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace bw;
using options::frmOptions;

namespace {

struct OptionsFixture : ::testing::Test {
    test::ScopedXdgHome home;
    test::FakeServices fakes;
    std::unique_ptr<shell::Program> program;
    // Points at the dialog the program hands out, so it is only usable while program is alive.
    frmOptions* dialog = nullptr;

    OptionsFixture() {
        // The registry file sits under the scoped config home, so each test starts from an empty
        // store and never touches the user's real settings.
        program = std::make_unique<shell::Program>(
            fakes.make(), home.configHome() + QStringLiteral("/brindlewaves/registry.reg"),
            QStringList{});
        // AppFolder and VersionText are set before LoadSettings and before the dialog is fetched;
        // the window-title check expects the version text to appear there.
        program->values().AppFolder = home.dataHome() + QStringLiteral("/brindlewaves/");
        program->values().VersionText = core::VersionText();
        shell::LoadSettings(*program);
        dialog = &program->optionsDialog();
        // Without this, opening the dialog would not hand control back to the test.
        dialog->setShowsModally(false);
    }
    // The destructor body runs before the members are destroyed, so the dialog is hidden while
    // program, and therefore the dialog, still exists.
    ~OptionsFixture() override { dialog->hide(); }

    // Ends with a slash; chooseSkinFolder strips it again before handing the folder to the page.
    QString skinFolder() const { return home.dataHome() + QStringLiteral("/skins/"); }
    // A skin folder whose main, equalizer and playlist sheets are one colour each.
    void makeSkin(const QString& name, QRgb color) {
        // Writes three solid-colour BMP sheets at fixed sizes; the skin page is later expected to
        // list such a folder by name.
        QDir().mkpath(skinFolder() + name);
        for (const auto& [file, size] :
             {std::pair{"main.bmp", QSize(275, 116)}, std::pair{"eqmain.bmp", QSize(275, 293)},
              std::pair{"pledit.bmp", QSize(280, 167)}}) {
            QImage sheet(size, QImage::Format_RGB32);
            sheet.fill(color);
            // ASSERT_TRUE inside a void helper only returns from makeSkin, so a failed save ends
            // the helper but not the test.
            ASSERT_TRUE(sheet.save(skinFolder() + name + QLatin1Char('/') + file, "BMP"));
        }
    }
    void chooseSkinFolder() {
        // The answer is queued first because chooseFolder asks the fake folder dialog at once. The
        // trailing slash is dropped, and the page stores the path with a slash added back, as the
        // empty-folder check shows.
        fakes.dialogs->folderAnswers.push_back(skinFolder().chopped(1));
        dialog->skinPage().chooseFolder();
    }
};

// Gives the fraction of pixels that match color, with alpha ignored by forcing it to opaque on
// both sides. For example, 9570 matching pixels in a 275 by 116 image give 9570 / 31900 = 0.3.
double shareOf(const QImage& image, QRgb color) {
    qsizetype n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) | 0xff000000) == (color | 0xff000000);
    return double(n) / (image.width() * image.height());
}

} // namespace

// Every way of asking for the dialog must show it on its own page, with exactly that selector
// highlighted and that frame visible.
TEST_F(OptionsFixture, EachCommandOpensItsPageWithOnlyThatFrame) {
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const struct {
        const char* name;
        std::function<void()> open;
        int page;
    } cases[] = {
        {"F1", [&] { shell::RunKeyCommand(*program, Qt::Key_F1, none); }, 0},
        {"Ctrl+P", [&] { shell::RunKeyCommand(*program, Qt::Key_P, Qt::ControlModifier); }, 1},
        {"Alt+S", [&] { shell::RunKeyCommand(*program, Qt::Key_S, Qt::AltModifier); }, 2},
        {"the lyrics window's colour-scheme entry",
         [&] { Q_EMIT program->lyricsWindow().optionsRequested(5); }, 5},
        {"the main menu's options entry", [&] { Q_EMIT program->mainWindow().optionsRequested(1); },
         1},
        {"the help key", [&] { shell::RunAppCommand(*program, shell::AppCommand::Help); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a hidden dialog, so the check covers opening as well as turning
        // pages.
        dialog->hide();
        c.open();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->page(), c.page);
        // isVisibleTo(dialog) judges each frame relative to the dialog, so the check holds
        // whatever the dialog's own state.
        for (int i = 0; i < options::kPageCount; ++i) {
            EXPECT_EQ(dialog->selector(i).highlighted(), i == c.page) << i;
            EXPECT_EQ(dialog->frame(i).isVisibleTo(dialog), i == c.page) << i;
        }
    }
    EXPECT_EQ(dialog->selector(5).label().text(), QStringLiteral("歌 词"));
    EXPECT_EQ(dialog->frame(5).title(), QStringLiteral("歌词显示颜色方案"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Brindlewaves 2.0.5"));
    // The highlighted strip takes the highlight colour, the others the button face.
    EXPECT_EQ(dialog->selector(0).grab().toImage().pixelColor(2, 2),
              dialog->palette().color(QPalette::Highlight));
    EXPECT_EQ(dialog->selector(1).grab().toImage().pixelColor(2, 2),
              dialog->palette().color(QPalette::Button));

    // A press highlights at once, the click shows the page; the arrow keys walk the column.
    QTest::mousePress(&dialog->selector(3), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(dialog->selector(3).highlighted());
    EXPECT_EQ(dialog->page(), 0);
    QTest::mouseRelease(&dialog->selector(3), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(dialog->page(), 3);
    // Down steps from page 3 to page 4.
    QTest::keyClick(dialog, Qt::Key_Down);
    EXPECT_EQ(dialog->page(), 4);
    EXPECT_TRUE(dialog->frame(4).isVisibleTo(dialog));
    // Asked for again while it is open, the dialog only turns to the page.
    shell::RunAppCommand(*program, shell::AppCommand::Help);
    EXPECT_EQ(dialog->page(), 0);
    EXPECT_TRUE(dialog->isVisible());
}

// The lyrics page edits the model's schemes in place, with no apply step in between.
TEST_F(OptionsFixture, LyricsSchemesAlignFontAndColourGoStraightIntoTheLyricsModel) {
    lyrics::LyricsModel& lyricsModel = program->lyricsModel();
    // A copy of scheme 1 is changed and written back through setScheme, so the page starts from a
    // known font, size and alignment 2.
    lyrics::LyricsScheme arial = lyricsModel.schemes()[1];
    arial.Align = 2;
    arial.FontName = QStringLiteral("Arial");
    arial.FontSize = 14;
    arial.FontBold = true;
    arial.FontItalic = false;
    lyricsModel.setScheme(1, arial);
    // The checks below read through this binding after each click to see what the page wrote into
    // the model.
    const auto& schemes = lyricsModel.schemes();
    dialog->ShowPanel(5);
    options::LyricsPage& page = dialog->lyricsPage();
    EXPECT_EQ(page.nameButton(1).Caption(),
              QStringLiteral("名称:Arial; 大小:14; 粗体:True; 斜体:False"));
    EXPECT_EQ(page.alignButton(1).Caption(), QStringLiteral("右对齐"));

    // Alignment cycles on each click: 2 wraps to 0 (left), then 0 becomes 1 (centre), and the
    // caption follows.
    page.alignButton(1).button().click();
    EXPECT_EQ(page.alignButton(1).Caption(), QStringLiteral("左对齐"));
    EXPECT_EQ(schemes[1].Align, 0);
    page.alignButton(1).button().click();
    EXPECT_EQ(schemes[1].Align, 1);
    EXPECT_EQ(page.alignButton(1).Caption(), QStringLiteral("中对齐"));

    // The font dialog starts from the scheme's font within 8..36 points; a cancel keeps it.
    fakes.dialogs->fontAnswers.push_back({});
    page.nameButton(1).button().click();
    ASSERT_FALSE(fakes.dialogs->calls.isEmpty());
    const auto fontCall = fakes.dialogs->calls.back();
    EXPECT_EQ(fontCall.title, QStringLiteral("选择显示字体："));
    EXPECT_EQ(fontCall.font.name, QStringLiteral("Arial"));
    // The scheme is bold, so the dialog is opened at weight 700.
    EXPECT_EQ(fontCall.font.weight, 700);
    EXPECT_EQ(fontCall.minSize, 8);
    EXPECT_EQ(fontCall.maxSize, 36);
    EXPECT_EQ(schemes[1].FontName, QStringLiteral("Arial"));
    // Bold is never set here, so the caption shows False; Name, Size and Italic replace the
    // scheme's values.
    platform::FontDialogResult chosen;
    chosen.Name = QStringLiteral("宋体");
    chosen.Size = 20;
    chosen.Italic = true;
    chosen.Cancelled = false;
    fakes.dialogs->fontAnswers.push_back(chosen);
    page.nameButton(1).button().click();
    EXPECT_EQ(page.nameButton(1).Caption(),
              QStringLiteral("名称:宋体; 大小:20; 粗体:False; 斜体:True"));
    EXPECT_TRUE(schemes[1].FontItalic);

    // A colour chosen for the background swatch; choosing the scheme makes it the one in use.
    fakes.dialogs->colorAnswers.push_back(0x0000ff);
    page.swatch(1, options::LyricsPage::Back).click();
    EXPECT_EQ(fakes.dialogs->calls.back().title, QStringLiteral("颜色"));
    EXPECT_EQ(fakes.dialogs->calls.back().customColors, options::lyricsCustomColors());
    EXPECT_EQ(schemes[1].BackColor, 0x0000ff);
    EXPECT_EQ(page.swatch(1, options::LyricsPage::Back).palette().color(QPalette::Button),
              QColor(255, 0, 0));
    // Clicking the scheme's option button makes scheme 1 the current scheme.
    page.option(1).click();
    EXPECT_EQ(lyricsModel.CurrentScheme(), 1);
    // The first custom colour of the colour dialog is checked in its packed form.
    EXPECT_EQ(options::lyricsCustomColors()[0], platform::ColorRef(45 << 16 | 191 << 8 | 227));

    // The lyrics folder is the lyrics window's command.
    fakes.dialogs->folderAnswers.push_back(home.root());
    page.folderButton().button().click();
    EXPECT_EQ(page.folderText().text(), home.root() + QLatin1Char('/'));
}

// Only folders that hold a main sheet are listed, behind the built-in entry, and applying a skin
// repaints every window straight away.
TEST_F(OptionsFixture, SkinPageListsPreviewsAndAppliesToEveryWindowAtOnce) {
    makeSkin(QStringLiteral("Red"), qRgb(255, 0, 0));
    QDir().mkpath(skinFolder() + QStringLiteral("NoMain")); // not a skin: not listed
    makeSkin(QStringLiteral("Plain"), qRgb(0, 0, 255));
    // Plain keeps its blue sheets, but its main sheet becomes Red's copied as MAIN.BMP, so Plain
    // previews red only if the lookup ignores letter case.
    QFile::remove(skinFolder() + QStringLiteral("Plain/main.bmp"));
    QFile::copy(skinFolder() + QStringLiteral("Red/main.bmp"),
                skinFolder() + QStringLiteral("Plain/MAIN.BMP")); // any case of letters
    dialog->ShowPanel(2);
    chooseSkinFolder();
    options::SkinPage& page = dialog->skinPage();
    QStringList listed;
    for (int i = 0; i < page.list().count(); ++i)
        listed << page.list().item(i)->text();
    // The built-in entry comes first, then Plain and Red; NoMain is left out because it has no
    // main sheet.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("<缺省面板>"), QStringLiteral("Plain"),
                                   QStringLiteral("Red")}));
    EXPECT_EQ(page.list().currentRow(), 0);
    // Row 0 previews the built-in main sheet, and row 2 (Red) previews solid red.
    EXPECT_EQ(page.previewed(), skin::builtInSheet(skin::SkinSlot::MAIN));
    page.list().setCurrentRow(2);
    EXPECT_EQ(page.previewed().pixel(10, 10), qRgb(255, 0, 0));

    // Enter applies the skin: every window repaints from it at once.
    program->mainWindow().layout().setShowEQ(true);
    program->mainWindow().layout().setShowPL(true);
    program->mainWindow().show();
    ASSERT_TRUE(test::waitUntil([&] { return program->playlistWindow().isVisible(); }, 5000));
    // Return on the list applies the highlighted skin, Red, clears DefaultSkin and records its
    // name.
    QTest::keyClick(&page.list(), Qt::Key_Return);
    EXPECT_FALSE(program->paths().DefaultSkin);
    EXPECT_EQ(program->paths().SkinName, QStringLiteral("Red"));
    // Each window must come out at least this share red: 0.3 for the main and equalizer windows,
    // 0.1 for the playlist.
    EXPECT_GT(shareOf(program->mainWindow().clientImage().image(), qRgb(255, 0, 0)), 0.3);
    EXPECT_GT(shareOf(program->eqWindow().clientImage().image(), qRgb(255, 0, 0)), 0.3);
    EXPECT_GT(shareOf(program->playlistWindow().clientImage().image(), qRgb(255, 0, 0)), 0.1);
    EXPECT_TRUE(dialog->isVisible()) << "Enter applies the skin, it does not close the dialog";

    // A folder without main.bmp previews the built-in sheet; reopening selects the skin in use.
    QDir(skinFolder() + QStringLiteral("Red")).remove(QStringLiteral("main.bmp"));
    // Row 2 is already current, so the move to row 1 and back is what makes the page preview Red
    // again.
    page.list().setCurrentRow(2);
    page.list().setCurrentRow(1);
    // Row 1 is Plain, whose upper-case MAIN.BMP is Red's red sheet.
    EXPECT_EQ(page.previewed().pixel(10, 10), qRgb(255, 0, 0)) << "MAIN.BMP found in any case";
    page.list().setCurrentRow(2);
    // Red's folder now lacks a main sheet, so the built-in sheet is previewed.
    EXPECT_EQ(page.previewed(), skin::builtInSheet(skin::SkinSlot::MAIN));

    // A folder that holds no skins leaves only the built-in entry; a cancel changes nothing.
    const QString empty = home.dataHome() + QStringLiteral("/empty");
    QDir().mkpath(empty);
    // An empty answer is a cancel: the list keeps its three rows.
    fakes.dialogs->folderAnswers.push_back(QString());
    page.chooseFolder();
    EXPECT_EQ(page.list().count(), 3);
    // The dialog opens at the current skin folder without its slash; a folder with no skins leaves
    // only the built-in entry, and SkinPath is stored with a slash.
    fakes.dialogs->folderAnswers.push_back(empty);
    page.chooseFolder();
    EXPECT_EQ(fakes.dialogs->calls.back().title, QStringLiteral("选择面板文件路径"));
    EXPECT_EQ(fakes.dialogs->calls.back().startFolder, skinFolder().chopped(1));
    ASSERT_EQ(page.list().count(), 1);
    EXPECT_EQ(page.list().item(0)->text(), QStringLiteral("<缺省面板>"));
    EXPECT_EQ(program->paths().SkinPath, empty + QLatin1Char('/'));
}

// Every general switch writes its setting as soon as it is clicked, and the scroll switch also
// rewrites the main window's title.
TEST_F(OptionsFixture, GeneralSwitchesActAtOnceAndTheScrollSwitchResetsTheTaskBarText) {
    mainwindow::frmMain& main = program->mainWindow();
    options::GeneralPage& page = dialog->generalPage();
    // The page shows the playlist's switch as it is whenever it is chosen.
    for (const bool numbers : {false, true, false}) {
        program->layout().setShowNumbers(numbers);
        dialog->ShowPanel(1);
        EXPECT_EQ(page.box(options::GeneralPage::Numbers).isChecked(), numbers);
    }
    page.box(options::GeneralPage::Numbers).click();
    EXPECT_TRUE(program->layout().showNumbers());
    page.box(options::GeneralPage::Shuffle).click();
    EXPECT_EQ(main.status().sShuffle(), page.box(options::GeneralPage::Shuffle).isChecked());
    // TopMost starts off here, so the single click turns it on.
    page.box(options::GeneralPage::TopMost).click();
    EXPECT_TRUE(main.layout().topMost());
    page.box(options::GeneralPage::DisScr).click();
    EXPECT_EQ(program->options().DisableScreenSaver,
              page.box(options::GeneralPage::DisScr).isChecked());

    // With a title showing, the switch rebuilds the task-bar text from it.
    main.status().setSCaption(QStringLiteral("A Song *** "));
    main.setWindowTitle(QStringLiteral("ng - Brindlewaves *** A So"));
    // The option and the box both start on, so the click turns scrolling off.
    program->options().ScrollTitle = true;
    page.box(options::GeneralPage::ScrollTitle).setChecked(true);
    // Turning off drops the " *** " tail and gives "A Song - Brindlewaves", with ScrollHold set to
    // 4; turning back on appends " *** ".
    page.box(options::GeneralPage::ScrollTitle).click();
    EXPECT_FALSE(program->options().ScrollTitle);
    EXPECT_EQ(main.windowTitle(), QStringLiteral("A Song - Brindlewaves"));
    EXPECT_EQ(main.scroller().ScrollHold, 4);
    page.box(options::GeneralPage::ScrollTitle).click();
    EXPECT_EQ(main.windowTitle(), QStringLiteral("A Song - Brindlewaves *** "));
}

// The loudness switch takes the row under the others, its choice of track or album beside it;
// each acts at once, and the choice waits while the switch is off.
TEST_F(OptionsFixture, LoudnessSwitchAndItsChoiceActAtOnce) {
    using options::GeneralPage;
    dialog->ShowPanel(1);
    GeneralPage& page = dialog->generalPage();
    QCheckBox& box = page.box(GeneralPage::Loudness);
    QComboBox& choice = page.loudnessChoice();
    EXPECT_EQ(box.text(), QStringLiteral("音量均衡（按标签）"));
    EXPECT_EQ(choice.count(), 2);
    EXPECT_EQ(choice.itemText(GeneralPage::ByTrack), QStringLiteral("音轨"));
    EXPECT_EQ(choice.itemText(GeneralPage::ByAlbum), QStringLiteral("专辑"));
    EXPECT_TRUE(box.isVisibleTo(dialog));
    EXPECT_TRUE(choice.isVisibleTo(dialog));

    // One row further down at the same left; the choice on the same row after the caption.
    const QRect above = page.box(GeneralPage::DisScr).geometry();
    const QRect rowStep = page.box(GeneralPage::ScrollTitle).geometry();
    EXPECT_EQ(box.x(), above.x());
    EXPECT_EQ(box.y() - above.y(), above.y() - rowStep.y());
    EXPECT_EQ(choice.geometry().center().y(), box.geometry().center().y());
    // The combo must start past the check box's 22-pixel indicator allowance plus the width of its
    // caption.
    EXPECT_GT(choice.x(), box.x() + 22 + box.fontMetrics().horizontalAdvance(box.text()));
    EXPECT_TRUE(page.rect().contains(choice.geometry()));
    EXPECT_FALSE(choice.geometry().intersects(above));
    // Drawn where it stands: the page's picture differs from the bare page there.
    const QImage shown = page.grab().toImage();
    const QColor bare = page.palette().color(QPalette::Window);
    int drawn = 0;
    for (int y = choice.y(); y <= choice.geometry().bottom(); ++y)
        for (int x = choice.x(); x <= choice.geometry().right(); ++x)
            drawn += shown.pixelColor(x, y) != bare;
    EXPECT_GT(drawn, choice.width() * choice.height() / 4);

    // The switch starts off, and the choice stays disabled until it is on.
    EXPECT_FALSE(box.isChecked());
    EXPECT_FALSE(choice.isEnabled());
    box.click();
    EXPECT_TRUE(program->options().Loudness);
    EXPECT_TRUE(choice.isEnabled());
    // Down moves to the album item and Up back to the track item, each written to the options at
    // once.
    QTest::keyClick(&choice, Qt::Key_Down);
    EXPECT_TRUE(program->options().LoudnessByAlbum);
    QTest::keyClick(&choice, Qt::Key_Up);
    EXPECT_FALSE(program->options().LoudnessByAlbum);
    // Album is chosen again before switching off, so the kept value can be seen afterwards.
    QTest::keyClick(&choice, Qt::Key_Down);
    box.click();
    EXPECT_FALSE(program->options().Loudness);
    EXPECT_FALSE(choice.isEnabled());
    EXPECT_TRUE(program->options().LoudnessByAlbum) << "the choice is kept for the next time";
}

// When the task bar text is the bare program name in any letter case, there is nothing to rebuild;
// otherwise the text comes from the title, with the " *** " tail added when scrolling and removed
// when not.
TEST(OptionsTexts, TaskBarTextAfterTheScrollSwitch) {
    const struct {
        QString taskBar, title;
        bool scroll;
        std::optional<QString> want;
    } cases[] = {
        {"Brindlewaves", "anything", true, std::nullopt},
        {"BRINDLEWAVES", "anything", false, std::nullopt},
        {"x - Brindlewaves", "Song", true, "Song - Brindlewaves *** "},
        {"x - Brindlewaves *** ", "Long Song *** ", false, "Long Song - Brindlewaves"},
        // " *** " at the very start does not count as the scroller's separator.
        {"x", " *** abc", false, " *** abc - Brindlewaves"},
    };
    // The failure message prints the task-bar text and the title to show which case failed.
    for (const auto& c : cases)
        EXPECT_EQ(options::taskBarTextAfterScrollSwitch(c.taskBar, c.title, c.scroll), c.want)
            << qPrintable(c.taskBar + " | " + c.title);
}

// The page ticks only the extensions that hold the program's type, and ticking takes an extension
// while unticking gives back what was there before.
TEST_F(OptionsFixture, AssociationsPageTicksWhatIsTakenAndTicksTakeAndGiveBack) {
    platform::RegistryStore& store = program->registryStore();
    // Writes the default value of the extension's key under the classes root, which is where
    // StoredFileType reads the type from.
    const auto setType = [&](const char* ext, const char* type) {
        store.setValue(platform::Hive::ClassesRoot, QString::fromLatin1(ext), {},
                       platform::RegValue::string(QString::fromLatin1(type)));
    };
    // .m3u and .mp3 hold the program's types in other letter cases and must show ticked; .wav
    // holds the playlist type, which does not count for it; .ogg belongs to another program.
    setType(".m3u", "BRINDLEWAVES.PLAYLIST");
    setType(".mp3", "brindlewaves.file");
    setType(".wav", "Brindlewaves.PlayList"); // our type, but not the media one
    setType(".ogg", "vlc.ogg");
    dialog->ShowPanel(4);
    QListWidget& list = dialog->associationsPage().list();
    // The page lists 43 patterns.
    ASSERT_EQ(list.count(), 43);
    const auto ticked = [&](const QString& pattern) {
        return list.findItems(pattern, Qt::MatchExactly).value(0)->checkState() == Qt::Checked;
    };
    EXPECT_TRUE(ticked(QStringLiteral("*.m3u")));
    EXPECT_TRUE(ticked(QStringLiteral("*.mp3")));
    EXPECT_FALSE(ticked(QStringLiteral("*.wav")));
    EXPECT_FALSE(ticked(QStringLiteral("*.ogg")));
    // Marking the page took or gave back nothing.
    EXPECT_EQ(core::StoredFileType(store, QStringLiteral(".wav")),
              QStringLiteral("Brindlewaves.PlayList"));

    // A tick takes the extension, makes the program the desktop's default for its types and
    // writes the settings file at once, with the default it had before.
    const auto oggDefaults = [] {
        const auto apps = platform::MimeAppsList::load(platform::userMimeAppsPath());
        return apps ? apps->defaults(QStringLiteral("audio/ogg")) : QStringList{};
    };
    // A prior default is written so that giving .ogg back can be checked against it.
    test::writeFile(platform::userMimeAppsPath(),
                    "[Default Applications]\naudio/ogg=vlc.desktop;\n");
    // Setting the check state alone, with no button, is enough to make the page take the
    // extension.
    list.findItems(QStringLiteral("*.ogg"), Qt::MatchExactly)[0]->setCheckState(Qt::Checked);
    EXPECT_EQ(core::StoredFileType(store, QStringLiteral(".ogg")), core::FileTypeMedia);
    EXPECT_EQ(oggDefaults().value(0), shell::ProgramDesktopId());
    // Parsing the file on disk shows the registry was saved at once, not only changed in memory.
    auto onDisk = platform::RegistryStore::parse(test::readFile(program->registryPath()));
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(core::StoredFileType(*onDisk, QStringLiteral(".ogg")), core::FileTypeMedia);
    // All at once: the settings file and the desktop's list are each written once, not once
    // an extension (the writes rename a finished file into place).
    const int watcher = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watcher, 0);
    // The guard closes the inotify descriptor however the test leaves.
    const auto closeWatcher = qScopeGuard([watcher] { ::close(watcher); });
    for (const QString& folder : {QFileInfo(program->registryPath()).path(),
                                  QFileInfo(platform::userMimeAppsPath()).path()})
        ASSERT_GE(inotify_add_watch(watcher, QFile::encodeName(folder).constData(), IN_MOVED_TO),
                  0);
    // Reads until the non-blocking descriptor is empty, at which point read stops returning a
    // positive count; each record is sizeof(inotify_event) plus its name length.
    const auto replaced = [watcher] {
        std::map<std::string, int> count;
        // Aligned so that the reinterpret_cast to inotify_event is valid.
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(watcher, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                if (e->len)
                    ++count[e->name];
                p += sizeof(inotify_event) + e->len;
            }
        }
        return count;
    };
    // Unticking every box must write the settings file and the mime-apps list once each.
    dialog->associationsPage().tickAll(false);
    const std::map<std::string, int> writes = replaced();
    EXPECT_EQ(writes, (std::map<std::string, int>{{"mimeapps.list", 1}, {"registry.reg", 1}}));
    // Giving back restores vlc.ogg and the vlc.desktop default, and clears .m3u, which had no
    // earlier type recorded by a tick.
    EXPECT_EQ(core::StoredFileType(store, QStringLiteral(".ogg")), QStringLiteral("vlc.ogg"));
    EXPECT_EQ(oggDefaults(), QStringList{QStringLiteral("vlc.desktop")});
    EXPECT_EQ(core::StoredFileType(store, QStringLiteral(".m3u")), QString());
    // Ticking every box gives playlist extensions the playlist type and media extensions such as
    // .ogm the media type.
    dialog->associationsPage().tickAll(true);
    EXPECT_EQ(core::StoredFileType(store, QStringLiteral(".m3u")), core::FileTypePlaylist);
    EXPECT_EQ(core::StoredFileType(store, QStringLiteral(".ogm")), core::FileTypeMedia);

    // A desktop list that cannot be written: the user is told, and the boxes and the settings
    // show what is true (nothing changed).
    dialog->associationsPage().tickAll(false);
    QFile::remove(platform::userMimeAppsPath());
    // A named pipe now stands at the list's path, and the test expects writing the desktop's list
    // to fail there.
    ASSERT_EQ(::mkfifo(QFile::encodeName(platform::userMimeAppsPath()).constData(), 0600), 0);
    // The log is cleared so that the count below holds only the messages raised by this tick.
    fakes.messageBoxes->shown.clear();
    list.findItems(QStringLiteral("*.ogg"), Qt::MatchExactly)[0]->setCheckState(Qt::Checked);
    ASSERT_EQ(fakes.messageBoxes->shown.size(), 1);
    EXPECT_TRUE(
        fakes.messageBoxes->shown.first().startsWith(QStringLiteral("错误|不能更改文件关联！")));
    // After the failure the box goes back to unticked and the extension keeps the other program's
    // type.
    EXPECT_FALSE(ticked(QStringLiteral("*.ogg")));
    EXPECT_EQ(core::StoredFileType(store, QStringLiteral(".ogg")), QStringLiteral("vlc.ogg"));
    // Ticking everything raises one more message, not one per extension, and .mp3 stays unticked.
    dialog->associationsPage().tickAll(true);
    EXPECT_EQ(fakes.messageBoxes->shown.size(), 2);
    EXPECT_FALSE(ticked(QStringLiteral("*.mp3")));
}

TEST_F(OptionsFixture, EveryTextIsChineseOrNamedAndFitsItsControl) {
    // Each page is shown once so that its controls exist with their final sizes before they are
    // measured.
    for (int page = 0; page < options::kPageCount; ++page)
        dialog->ShowPanel(page);
    int checked = 0;
    // Skips empty texts, drops the '&' mnemonic markers, measures word-wrapped labels by height
    // within their width, and measures everything else by single-line width.
    const auto fits = [&](QWidget* w, const QString& text, int room) {
        if (text.isEmpty())
            return;
        ++checked;
        const QFontMetrics fm = w->fontMetrics();
        QString plain = text;
        plain.remove(QLatin1Char('&'));
        if (auto* label = qobject_cast<QLabel*>(w); label && label->wordWrap()) {
            const QRect needed = fm.boundingRect(QRect(0, 0, room, 10000), Qt::TextWordWrap, plain);
            EXPECT_LE(needed.height(), w->height()) << qPrintable(w->objectName() + ": " + text);
            return;
        }
        EXPECT_LE(fm.horizontalAdvance(plain), room) << qPrintable(w->objectName() + ": " + text);
    };
    for (QLabel* l : dialog->findChildren<QLabel*>())
        fits(l, l->text(), l->width());
    // This platform's words for the desktop's parts: no "Windows任务栏" or "Windows屏幕保护程序".
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
        EXPECT_FALSE(b->text().contains(QLatin1String("Windows"))) << qPrintable(b->text());
    // Check boxes and option buttons lose their indicator's width and its gap.
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
        const bool indicator = qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b);
        fits(b, b->text(), b->width() - (indicator ? 22 : 8));
    }
    for (QGroupBox* g : dialog->findChildren<QGroupBox*>())
        fits(g, g->title(), g->width() - 16);
    // Requiring more than 40 checked texts stops the test from passing while finding nothing to
    // measure.
    EXPECT_GT(checked, 40);
}

TEST(OptionsTexts, KeyHelpRowsNameKeysThatDoWhatTheySay) {
    // All three flags are set, so rows whose keys depend on them still resolve.
    const shell::KeyState menus{true, true, true};
    for (const options::KeyHelpRow& row : options::keyHelpRows())
        EXPECT_NE(shell::keyCommandFor(row.key, row.modifiers, menus), shell::KeyCommand::None)
            << qPrintable(row.keyText);
    // Each media-key row must map to an app command.
    for (const options::KeyHelpRow& row : options::mediaKeyHelpRows()) {
        shell::AppCommand command{};
        EXPECT_TRUE(shell::appCommandForKey(row.key, &command)) << qPrintable(row.keyText);
    }
    // Gives the command of the row whose key text matches exactly, or None when no row matches.
    const auto commandOf = [&](const QString& keyText) {
        for (const options::KeyHelpRow& row : options::keyHelpRows())
            if (row.keyText == keyText)
                return shell::keyCommandFor(row.key, row.modifiers, menus);
        return shell::KeyCommand::None;
    };
    EXPECT_EQ(commandOf(QStringLiteral("Shift+L")), shell::KeyCommand::OpenAddress);
    EXPECT_EQ(commandOf(QStringLiteral("Ctrl+L")), shell::KeyCommand::OpenFolder);
    EXPECT_EQ(commandOf(QStringLiteral("S")), shell::KeyCommand::ToggleShuffle);
}

// Every line of the key table's frame must be the same width in the box's own font, so the borders
// line up.
TEST_F(OptionsFixture, TheKeyTablesFrameLinesUpInTheBoxFont) {
    dialog->ShowPanel(3);
    const QPlainTextEdit& box = dialog->keyBox();
    const QStringList lines = box.toPlainText().split(QLatin1Char('\n'));
    const QFontMetrics fm = box.fontMetrics();
    // The first frame line fixes the width that every later one must equal.
    int width = -1, rows = 0;
    // Only lines that begin with a frame character are measured; headings and the media-key text
    // are skipped.
    for (const QString& line : lines) {
        if (!line.startsWith(QStringLiteral("│")) && !line.startsWith(QStringLiteral("┌")) &&
            !line.startsWith(QStringLiteral("└")))
            continue;
        ++rows;
        if (width < 0)
            width = fm.horizontalAdvance(line);
        EXPECT_EQ(fm.horizontalAdvance(line), width) << qPrintable(line);
    }
    // One framed line per help row, plus the top and bottom borders.
    EXPECT_EQ(rows, options::keyHelpRows().size() + 2);
    EXPECT_TRUE(box.toPlainText().contains(QStringLiteral("Brindlewaves ≡≡ 常用快捷键")));
    EXPECT_TRUE(box.toPlainText().contains(
        QStringLiteral("以下为多媒体键盘/遥控器适用之控制键及对应功能：")));
    // Page 0 carries the read-only about text.
    dialog->ShowPanel(0);
    EXPECT_TRUE(dialog->aboutBox().toPlainText().startsWith(QStringLiteral("★ 完全中文版本")));
    EXPECT_TRUE(dialog->aboutBox().isReadOnly());
}
