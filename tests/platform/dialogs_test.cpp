/*
 * Tests the dialog layer in three tiers. Pure conversions come first: chosen paths to
 * FileDialogResult, packed filters to Qt name filters, ColorRef to QColor and QFont to
 * FontDialogResult. Then the real Qt dialogs are driven by WhenShown, which polls for the modal
 * dialog and answers it as a user would. Last comes ScriptedDialogs, which replays queued answers
 * and records each call. The message box tests check that boxes raised while one is open fold
 * their text into it, and that long paths are shortened. Real-dialog tests share a temporary
 * folder seeded by RealDialogs::SetUp and a private settings home for the whole suite.
 */
#include "common/printers.h"
#include "common/testsupport.h"
#include "platform/dialogs.h"
#include "platform/dialogs_fake.h"
#include "platform/dialogtexts.h"
#include "platform/messagebox.h"
#include "platform/qtdialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace bw::platform;
namespace texts = bw::platform::dialogtexts;

namespace bw::platform {
// gtest finds these printers by argument-dependent lookup, which is why they sit in the results'
// own namespace; a failing EXPECT_EQ then shows the fields instead of raw bytes.
void PrintTo(const FileDialogResult& r, std::ostream* os) {
    *os << "{Count " << r.Count << ", Files {" << r.Files.join(QStringLiteral(", ")).toStdString()
        << "}, Folder \"" << r.Folder.toStdString() << "\", Cancelled " << r.Cancelled << '}';
}
void PrintTo(const FontDialogResult& r, std::ostream* os) {
    *os << "{\"" << r.Name.toStdString() << "\", " << r.Size << (r.Bold ? ", bold" : "")
        << (r.Italic ? ", italic" : "") << (r.Underline ? ", underline" : "")
        << (r.Cancelled ? ", cancelled" : "") << '}';
}
} // namespace bw::platform

namespace {

// Builds a result that is not cancelled, in the field order Count, Files, Folder, Cancelled.
FileDialogResult chosen(int count, QStringList files, QString folder) {
    return FileDialogResult{count, std::move(files), std::move(folder), false};
}

// ---- Results of the open and save dialogs ----

TEST(OpenResult, FromTheChosenPaths) {
    // Count is the index of the last file: one file gives 0, three give 2. A single file's folder
    // keeps its trailing separator, but several files drop it, except at the root "/". Names
    // outside the first file's folder become relative to it, e.g. "/x.mp3" seen from "/m" is
    // "../x.mp3".
    const struct {
        const char* label;
        QStringList paths;
        FileDialogResult expected;
    } cases[] = {
        {"one file keeps the folder's trailing separator",
         {"/music/a.mp3"},
         chosen(0, {"a.mp3"}, "/music/")},
        {"three files: folder without it, Count is the last index",
         {"/music/a.mp3", "/music/b.mp3", "/music/c.mp3"},
         chosen(2, {"a.mp3", "b.mp3", "c.mp3"}, "/music")},
        {"order as chosen", {"/m/c.mp3", "/m/a.mp3"}, chosen(1, {"c.mp3", "a.mp3"}, "/m")},
        {"one file in the root", {"/a.mp3"}, chosen(0, {"a.mp3"}, "/")},
        {"several files in the root keep the root's only separator",
         {"/a.mp3", "/b.mp3"},
         chosen(1, {"a.mp3", "b.mp3"}, "/")},
        {"a name outside the first file's folder stays reachable from it",
         {"/m/a.mp3", "/m/sub/b.mp3", "/x.mp3"},
         chosen(2, {"a.mp3", "sub/b.mp3", "../x.mp3"}, "/m")},
        {"spaces and Chinese names untouched",
         {QStringLiteral("/音乐/我的 歌.mp3")},
         chosen(0, {QStringLiteral("我的 歌.mp3")}, QStringLiteral("/音乐/"))},
        {"nothing chosen is a cancel", {}, FileDialogResult{0, {}, {}, true}},
    };
    // The label goes into the failure message, so the failing row can be told apart within this
    // one test.
    for (const auto& c : cases)
        EXPECT_EQ(OpenResultFromPaths(c.paths), c.expected) << c.label;
}

// The save path is trimmed and cut at the first line break or NUL before it is split. A path that
// trims to nothing compares equal to a default-constructed result.
TEST(SaveResult, FromTheChosenPath) {
    const struct {
        const char* label;
        QString path;
        FileDialogResult expected;
    } cases[] = {
        {"plain", "/m/list.m3u", chosen(0, {"list.m3u"}, "/m/")},
        {"surrounding spaces removed", "  /m/list.m3u  ", chosen(0, {"list.m3u"}, "/m/")},
        {"cut at a line break", "/m/list.m3u\r\n/other", chosen(0, {"list.m3u"}, "/m/")},
        {"cut at a NUL", QStringLiteral("/m/a.ceq") + QChar(0) + QStringLiteral("junk"),
         chosen(0, {"a.ceq"}, "/m/")},
        {"empty is a cancel", "", FileDialogResult{}},
        {"only spaces is a cancel", "   ", FileDialogResult{}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SaveResultFromPath(c.path), c.expected) << c.label;
}

// ---- Filters, sizes, colours and fonts ----

TEST(NameFilters, FromThePackedFilter) {
    // A packed filter alternates description and pattern list, with NUL between them. Each pair
    // becomes "description (patterns)", with ';' turned into spaces and the trailing ';' dropped.
    // A description with no patterns, or an empty pattern list, ends the parse there.
    const QChar nul(0);
    const struct {
        const char* label;
        QString packed;
        QStringList expected;
    } cases[] = {
        {"playlist",
         texts::PlaylistLoadFilter(QStringLiteral("*.m3u")),
         {QStringLiteral("M3U 文件(*.m3u) (*.m3u)")}},
        {"two rows with ';'-ended lists",
         QStringLiteral("所有支持文件") + nul + "*.m3u;*.mp3;" + nul +
             QStringLiteral("MPEG 音频文件(*.mp2;*.mp3;)") + nul + "*.mp2;*.mp3;",
         {QStringLiteral("所有支持文件 (*.m3u *.mp3)"),
          QStringLiteral("MPEG 音频文件(*.mp2;*.mp3;) (*.mp2 *.mp3)")}},
        {"a description without patterns ends the filter",
         QStringLiteral("A") + nul + "*.a" + nul + "B",
         {"A (*.a)"}},
        {"an empty pattern list ends the filter",
         QStringLiteral("A") + nul + "" + nul + "B" + nul + "*.b",
         {}},
        {"empty", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QtNameFilters(c.packed), c.expected) << c.label;
}

// Only a single "*.ext" pattern, with an optional trailing ';' and one dot, yields an extension.
// Several patterns, wildcards, a plain name or a double extension all give an empty string.
// FilterExtensions gives one entry per row, empty where the row has no single extension.
TEST(NameFilters, SingleExtension) {
    const struct {
        QString patterns;
        QString expected;
    } cases[] = {
        {"*.m3u", "m3u"}, {"*.ceq;", "ceq"}, {"*.bmp;*.dib", ""}, {"*.*", ""},
        {"*", ""},        {"list.m3u", ""},  {"*.tar.gz", ""},    {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SingleExtension(c.patterns), c.expected) << c.patterns.toStdString();
    EXPECT_EQ(FilterExtensions(texts::LyricsPictureFilter), QStringList{QString()});
    EXPECT_EQ(FilterExtensions(texts::EqualizerFilter), QStringList{"ceq"});
}

// 562 x 346 is the largest size still enlarged: one more pixel in either direction, or any larger
// side, leaves the dialog alone.
TEST(FileDialogSize, OnlyADialogSmallerBothWaysIsEnlarged) {
    const struct {
        QSize opening;
        bool enlarge;
    } cases[] = {
        {{400, 300}, true},  {{562, 346}, true},  {{563, 346}, false}, {{562, 347}, false},
        {{600, 300}, false}, {{500, 400}, false}, {{600, 400}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileDialogNeedsEnlarging(c.opening), c.enlarge)
            << c.opening.width() << " x " << c.opening.height();
}

// A small dialog grows to kSmallestFileDialog and is centred on its screen. A 600 x 400 dialog is
// not smaller both ways, so even its position is kept.
TEST(FileDialogSize, EnlargedDialogIsCentredAndOthersLeftAlone) {
    QDialog small;
    small.resize(400, 300);
    EnlargeSmallFileDialog(small);
    EXPECT_EQ(small.size(), kSmallestFileDialog);
    const QRect screen = small.screen()->geometry();
    EXPECT_EQ(small.geometry().center(), screen.center());

    QDialog big;
    big.setGeometry(5, 6, 600, 400);
    EnlargeSmallFileDialog(big);
    EXPECT_EQ(big.geometry(), QRect(5, 6, 600, 400));
}

// Red is the lowest byte, green the next and blue the third: 0x00123456 maps to R 0x56, G 0x34, B
// 0x12. Each row checks both directions.
TEST(Colors, RedInTheLowestByte) {
    const struct {
        ColorRef ref;
        QColor color;
    } cases[] = {
        {0x000000FF, QColor(255, 0, 0)},
        {0x0000FF00, QColor(0, 255, 0)},
        {0x00FF0000, QColor(0, 0, 255)},
        {0x00123456, QColor(0x56, 0x34, 0x12)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColorFromRef(c.ref), c.color) << std::hex << c.ref;
        EXPECT_EQ(RefFromColor(c.color), c.ref) << std::hex << c.ref;
    }
}

// A weight of 600 or more counts as bold, and 599 does not. Fractional point sizes round half to
// even: 10.5 gives 10 and 11.5 gives 12.
TEST(Fonts, ResultFromTheChosenFont) {
    const auto font = [](double size, int weight, bool italic, bool underline) {
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPointSizeF(size);
        f.setWeight(static_cast<QFont::Weight>(weight));
        f.setItalic(italic);
        f.setUnderline(underline);
        return f;
    };
    const struct {
        const char* label;
        QFont font;
        FontDialogResult expected;
    } cases[] = {
        {"normal",
         font(12, 400, false, false),
         {"Liberation Sans", 12, false, false, false, false}},
        {"600 is bold",
         font(9, 600, true, false),
         {"Liberation Sans", 9, true, true, false, false}},
        {"599 is not",
         font(9, 599, false, true),
         {"Liberation Sans", 9, false, false, true, false}},
        {"10.5 to the even 10",
         font(10.5, 400, false, false),
         {"Liberation Sans", 10, false, false, false, false}},
        {"11.5 to the even 12",
         font(11.5, 400, false, false),
         {"Liberation Sans", 12, false, false, false, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FontResultFromFont(c.font), c.expected) << c.label;
}

// The dialog font lists family, size, weight and then the italic, underline and strike-out flags;
// weight 700 must map to QFont::Bold.
TEST(Fonts, DialogFontBecomesAQFont) {
    const QFont f =
        QFontFromDialogFont({QStringLiteral("Liberation Sans"), 14, 700, true, true, true});
    EXPECT_EQ(f.family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(f.pointSize(), 14);
    EXPECT_EQ(f.weight(), QFont::Bold);
    EXPECT_TRUE(f.italic());
    EXPECT_TRUE(f.underline());
    EXPECT_TRUE(f.strikeOut());
}

// ---- The real dialogs, answered the way a user would ----

// Runs `answer` on the first dialog of type T shown modally. A dialog the answer leaves open is
// rejected afterwards and noted, so a wrong answer fails the test instead of hanging it.
template <class T>
class WhenShown {
public:
    // A zero-interval timer fires on every pass of whatever event loop runs, including the nested
    // loop of a modal exec(), so the answer runs while the dialog call is still blocked.
    explicit WhenShown(std::function<void(T&)> answer) : m_answer(std::move(answer)) {
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] { poll(); });
        m_poll.start(0);
    }
    bool answered = false;
    bool leftOpen = false;

private:
    // Keeps polling until a T is the active modal widget and visible. The timer stops first, so
    // the answer runs only once. The queued check runs after the answer's events; a dialog still
    // visible then is noted and rejected, so its exec() returns instead of hanging. The dialog is
    // the singleShot's context, so the check is dropped if the dialog is deleted first.
    void poll() {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        m_poll.stop();
        answered = true;
        m_answer(*dialog);
        QTimer::singleShot(0, dialog, [this, dialog] {
            if (dialog->isVisible()) {
                leftOpen = true;
                dialog->reject();
            }
        });
    }

    std::function<void(T&)> m_answer;
    QTimer m_poll;
};

// Returns the first AcceptRole button of the first button box found, or nullptr when there is
// none.
QAbstractButton* acceptButton(QFileDialog& dialog) {
    for (QAbstractButton* b : dialog.findChild<QDialogButtonBox*>()->buttons()) {
        if (dialog.findChild<QDialogButtonBox*>()->buttonRole(b) == QDialogButtonBox::AcceptRole)
            return b;
    }
    return nullptr;
}

// Types into the file name box and presses the accepting button.
void typeAndAccept(QFileDialog& dialog, const QString& typed) {
    // Looks the line edit up by its object name, so this helper depends on Qt's widget-based file
    // dialog.
    dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(typed);
    QAbstractButton* ok = acceptButton(dialog);
    ASSERT_NE(ok, nullptr);
    // The accept button may only enable once the dialog has processed the typed text, so this
    // waits up to 5 seconds for that. An ASSERT here returns from this helper only, not from the
    // test.
    ASSERT_TRUE(bw::test::waitUntil([ok] { return ok->isEnabled(); }, 5000));
    ok->click();
}

class RealDialogs : public testing::Test {
protected:
    // Qt's file dialog remembers places in the user's settings: keep them in a folder of our own.
    static void SetUpTestSuite() { s_home = std::make_unique<bw::test::ScopedXdgHome>(); }
    static void TearDownTestSuite() { s_home.reset(); }

    // Seeds three .mp3 files, "list.m3u" and a "sub" folder. The save test relies on "list.m3u"
    // existing to trigger the replace question.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        for (const char* name : {"a.mp3", "b.mp3", "c.mp3", "list.m3u"})
            bw::test::writeFile(m_dir.filePath(QLatin1String(name)), "x");
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("sub")));
    }

    QString dir() const { return m_dir.path(); }

    // An owner away from the middle of the screen: Qt alone would centre a dialog over it.
    QWidget* owner() {
        // Created on first use and shown at the top-left corner, 200 x 150. Tests that pass it can
        // then tell centring on the screen apart from centring over the owner.
        if (!m_owner) {
            m_owner = std::make_unique<QWidget>();
            m_owner->setGeometry(0, 0, 200, 150);
            m_owner->show();
        }
        return m_owner.get();
    }

    // Centred on the screen, give or take the window frame.
    static bool centredOnScreen(const QWidget& w) {
        // Allows 8 pixels of Manhattan distance between the frame's centre and the screen's
        // centre.
        return (w.frameGeometry().center() - w.screen()->geometry().center()).manhattanLength() <=
               8;
    }

    QtDialogs m_dialogs;
    QTemporaryDir m_dir;
    std::unique_ptr<QWidget> m_owner;
    // One per suite: it exists from SetUpTestSuite to TearDownTestSuite, covering every
    // RealDialogs test.
    static inline std::unique_ptr<bw::test::ScopedXdgHome> s_home;
};

TEST_F(RealDialogs, OpenOneFile) {
    WhenShown<QFileDialog> user([&](QFileDialog& d) {
        EXPECT_EQ(d.windowTitle(), texts::PlaylistLoadTitle);
        EXPECT_EQ(d.fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(d.directory().absolutePath(), dir());
        // The description shows once, and Qt reads the pattern out of the converted filter.
        EXPECT_EQ(d.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))->currentText(),
                  QStringLiteral("M3U 文件(*.m3u)"));
        EXPECT_EQ(d.findChild<QFileSystemModel*>()->nameFilters(), QStringList{"*.m3u"});
        typeAndAccept(d, QStringLiteral("list.m3u"));
    });
    // OpenFileDialog blocks in the dialog's own event loop; WhenShown answers from that loop, so
    // `answered` is set by the time it returns.
    const FileDialogResult r =
        m_dialogs.OpenFileDialog(nullptr, texts::PlaylistLoadFilter(QStringLiteral("*.m3u")), dir(),
                                 texts::PlaylistLoadTitle, false);
    EXPECT_TRUE(user.answered);
    EXPECT_FALSE(user.leftOpen);
    EXPECT_EQ(r, chosen(0, {"list.m3u"}, dir() + "/"));
}

TEST_F(RealDialogs, OpenThreeFiles) {
    const QString filter = texts::packedFilter(QStringLiteral("MPEG 音频文件(*.mp3;)"), "*.mp3;");
    WhenShown<QFileDialog> user([&](QFileDialog& d) {
        EXPECT_EQ(d.fileMode(), QFileDialog::ExistingFiles);
        // Typing quoted names selects all three at once; since there are several, the folder has
        // no trailing separator.
        typeAndAccept(d, QStringLiteral("\"a.mp3\" \"b.mp3\" \"c.mp3\""));
    });
    const FileDialogResult r =
        m_dialogs.OpenFileDialog(nullptr, filter, dir(), texts::OpenFilesTitle, true);
    EXPECT_FALSE(user.leftOpen);
    EXPECT_EQ(r, chosen(2, {"a.mp3", "b.mp3", "c.mp3"}, dir()));
}

TEST_F(RealDialogs, OpenCancelled) {
    WhenShown<QFileDialog> user([](QFileDialog& d) { d.reject(); });
    const FileDialogResult r = m_dialogs.OpenFileDialog(
        nullptr, texts::PlaylistLoadFilter(QStringLiteral("*.m3u")), dir(), {}, true);
    EXPECT_TRUE(user.answered);
    EXPECT_EQ(r, FileDialogResult{});
}

TEST_F(RealDialogs, SaveAddsTheExtensionBeforeAskingToReplace) {
    QString question;
    WhenShown<QFileDialog> user([&](QFileDialog& d) {
        EXPECT_EQ(d.windowTitle(), texts::PlaylistSaveTitle);
        EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptSave);
        d.setDirectory(dir());
        // Created inside the answer, before the click that opens the replace box modally. Its
        // timer then runs in that box's loop, and it stays alive until the answer returns.
        WhenShown<QMessageBox> replace([&](QMessageBox& box) {
            question = box.text();
            box.button(QMessageBox::Yes)->click();
        });
        // "list " is trimmed and gets the filter's ".m3u" before the replace question, since the
        // question names "list.m3u".
        typeAndAccept(d, QStringLiteral("list "));
    });
    const FileDialogResult r =
        m_dialogs.SaveFileDialog(nullptr, texts::PlaylistSaveFilter, texts::PlaylistSaveTitle);
    EXPECT_TRUE(question.contains(QStringLiteral("list.m3u"))) << question.toStdString();
    EXPECT_FALSE(user.leftOpen);
    EXPECT_EQ(r, chosen(0, {"list.m3u"}, dir() + "/"));
}

TEST_F(RealDialogs, SaveKeepsAMatchingExtensionInAnyCase) {
    WhenShown<QFileDialog> user([&](QFileDialog& d) {
        d.setDirectory(dir());
        // ".CEQ" matches the filter's "ceq" regardless of case, so no second extension is
        // appended.
        typeAndAccept(d, QStringLiteral("Flat.CEQ"));
    });
    const FileDialogResult r =
        m_dialogs.SaveFileDialog(nullptr, texts::EqualizerFilter, texts::EqualizerSaveTitle);
    EXPECT_FALSE(user.leftOpen);
    EXPECT_EQ(r, chosen(0, {"Flat.CEQ"}, dir() + "/"));
}

TEST_F(RealDialogs, FolderStartsOnItsFolderCentred) {
    const QString start = dir() + "/sub";
    WhenShown<QFileDialog> user([&](QFileDialog& d) {
        EXPECT_EQ(d.windowTitle(), texts::PlaylistAddFolderTitle);
        // The dialog must be centred on the screen even though its owner sits in the corner, and
        // its accept button must read "确定".
        EXPECT_EQ(acceptButton(d)->text(), QStringLiteral("确定"));
        EXPECT_TRUE(centredOnScreen(d)) << d.frameGeometry().center().x();
        acceptButton(d)->click();
    });
    EXPECT_EQ(m_dialogs.BrowseFolderDialog(owner(), start, texts::PlaylistAddFolderTitle), start);
    EXPECT_FALSE(user.leftOpen);
}

TEST_F(RealDialogs, FolderCancelledIsEmpty) {
    WhenShown<QFileDialog> user([](QFileDialog& d) { d.reject(); });
    EXPECT_EQ(m_dialogs.BrowseFolderDialog(nullptr, dir(), texts::OpenFolderTitle), QString());
    EXPECT_TRUE(user.answered);
}

// Slot 3 must reach the dialog converted (0x00102030 shows as R 0x30, G 0x20, B 0x10). A slot the
// user fills must come back in `custom` as 0x00030201. The chosen 0x0A0B0C must return as
// 0x000C0B0A.
TEST_F(RealDialogs, ColorChosenAndCustomColoursKept) {
    CustomColors custom{};
    custom[3] = 0x00102030;
    WhenShown<QColorDialog> user([&](QColorDialog& d) {
        EXPECT_EQ(d.windowTitle(), texts::ColorTitle);
        EXPECT_EQ(d.currentColor(), QColor(0x99, 0x66, 0x33));
        EXPECT_EQ(QColorDialog::customColor(3), QColor(0x30, 0x20, 0x10));
        QColorDialog::setCustomColor(5, QColor(1, 2, 3)); // the user adds a custom colour
        d.setCurrentColor(QColor(0x0A, 0x0B, 0x0C));
        d.accept();
    });
    EXPECT_EQ(m_dialogs.ChooseColorDialog(nullptr, 0x00336699, custom, texts::ColorTitle),
              0x000C0B0Au);
    EXPECT_EQ(custom[3], 0x00102030u);
    EXPECT_EQ(custom[5], 0x00030201u);
}

// Changing the current colour and then rejecting must still return the colour passed in.
TEST_F(RealDialogs, ColorCancelledReturnsTheInitialColour) {
    CustomColors custom{};
    WhenShown<QColorDialog> user([](QColorDialog& d) {
        d.setCurrentColor(Qt::white);
        d.reject();
    });
    EXPECT_EQ(m_dialogs.ChooseColorDialog(nullptr, 0x00336699, custom, texts::ColorTitle),
              0x00336699u);
    EXPECT_TRUE(user.answered);
}

TEST_F(RealDialogs, FontStartsFromTheGivenFont) {
    WhenShown<QFontDialog> user([](QFontDialog& d) {
        EXPECT_EQ(d.windowTitle(), texts::LyricsFontTitle);
        d.accept();
    });
    // Weight 700 comes back as Bold true, and the italic flag is kept.
    const FontDialogResult r = m_dialogs.ChooseFontDialog(
        nullptr, {QStringLiteral("Liberation Sans"), 12, 700, true, false, false},
        texts::LyricsFontMinSize, texts::LyricsFontMaxSize, texts::LyricsFontTitle);
    EXPECT_FALSE(user.leftOpen);
    EXPECT_EQ(r, (FontDialogResult{"Liberation Sans", 12, true, true, false, false}));
}

// 40 points is above the maximum of 36. Accepting must show a message and leave the font dialog
// open, so the test then rejects it, and the result must be cancelled.
TEST_F(RealDialogs, FontSizeOutsideTheRangeIsRefused) {
    bool refused = false;
    WhenShown<QFontDialog> user([&](QFontDialog& d) {
        QFont big = d.currentFont();
        big.setPointSize(40);
        d.setCurrentFont(big);
        WhenShown<QMessageBox> message([&](QMessageBox& box) {
            refused = true;
            box.accept();
        });
        d.accept();
        EXPECT_TRUE(d.isVisible()) << "the dialog must stay open";
        d.reject(); // the user gives up
    });
    const FontDialogResult r = m_dialogs.ChooseFontDialog(
        nullptr, {QStringLiteral("Liberation Sans"), 12}, 8, 36, texts::LyricsFontTitle);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(r.Cancelled);
}

TEST_F(RealDialogs, AddressBoxLayoutAndAnswer) {
    WhenShown<QDialog> user([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), texts::AddressTitle);
        EXPECT_EQ(d.size(), QSize(500, 120));
        EXPECT_TRUE(centredOnScreen(d)) << d.frameGeometry().center().x();
        const auto* ok = d.findChild<QPushButton*>(QStringLiteral("ok"));
        const auto* cancel = d.findChild<QPushButton*>(QStringLiteral("cancel"));
        const auto* prompt = d.findChild<QLabel*>(QStringLiteral("prompt"));
        auto* input = d.findChild<QLineEdit*>(QStringLiteral("input"));
        ASSERT_TRUE(ok && cancel && prompt && input);
        EXPECT_EQ(ok->text(), QStringLiteral("打开(&O)"));
        EXPECT_EQ(ok->geometry(), QRect(425, 10, 60, 22));
        EXPECT_EQ(cancel->text(), QStringLiteral("取消(&C)"));
        EXPECT_EQ(cancel->geometry(), QRect(425, 35, 60, 22));
        EXPECT_EQ(prompt->geometry(), QRect(10, 10, 410, 90));
        EXPECT_EQ(prompt->text(), texts::AddressPrompt);
        EXPECT_EQ(input->geometry(), QRect(10, 65, 475, 20));
        EXPECT_EQ(input->text(), QStringLiteral("http://"));
        EXPECT_EQ(input->font().pixelSize(), 12);
        input->setText(QStringLiteral("http://example.com/a.mp3"));
        const_cast<QPushButton*>(ok)->click();
    });
    const auto reply = m_dialogs.AskText(owner(), texts::AddressTitle, texts::AddressPrompt,
                                         texts::AddressInitialText);
    EXPECT_FALSE(user.leftOpen);
    EXPECT_EQ(reply, std::optional<QString>(QStringLiteral("http://example.com/a.mp3")));
}

// Cancelling yields nullopt even after text was typed.
TEST_F(RealDialogs, AddressBoxCancelled) {
    WhenShown<QDialog> user([](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("input"))->setText(QStringLiteral("http://x/y"));
        d.findChild<QPushButton*>(QStringLiteral("cancel"))->click();
    });
    EXPECT_EQ(m_dialogs.AskText(nullptr, texts::AddressTitle, texts::AddressPrompt, "http://"),
              std::nullopt);
    EXPECT_TRUE(user.answered);
}

// ---- The scripted stand-in other tests use ----

TEST(ScriptedDialogs, AnswersInOrderThenCancels) {
    // Answers are used up in order. Once a queue is empty, Open returns a cancelled result, colour
    // returns the initial value and AskText returns nullopt. Every call is recorded, so five calls
    // give five entries.
    ScriptedDialogs dialogs;
    dialogs.answerOpen({"/m/a.mp3", "/m/b.mp3"});
    dialogs.colorAnswers.push_back(0x00ABCDEF);
    CustomColors custom{};

    EXPECT_EQ(dialogs.OpenFileDialog(nullptr, "f", "/m/", "t", true),
              chosen(1, {"a.mp3", "b.mp3"}, "/m"));
    EXPECT_TRUE(dialogs.OpenFileDialog(nullptr, "f", "/m/", "t", true).Cancelled);
    EXPECT_EQ(dialogs.ChooseColorDialog(nullptr, 1, custom, {}), 0x00ABCDEFu);
    EXPECT_EQ(dialogs.ChooseColorDialog(nullptr, 7, custom, {}), 7u);
    EXPECT_EQ(dialogs.AskText(nullptr, texts::AddressTitle, {}, {}), std::nullopt);

    ASSERT_EQ(dialogs.calls.size(), 5);
    EXPECT_EQ(dialogs.calls[0].kind, ScriptedDialogs::Kind::Open);
    EXPECT_EQ(dialogs.calls[0].startFolder, QStringLiteral("/m/"));
    EXPECT_TRUE(dialogs.calls[0].multiSelect);
    EXPECT_EQ(dialogs.calls[4].title, texts::AddressTitle);
}

} // namespace

// --- Message boxes ----------------------------------------------------------------------------

// Messages that come while a box is open join its text (the first few in full, the rest counted)
// instead of opening boxes inside the box; the box closes with one answer.
TEST(MessageBoxes, OnlyOneBoxAtATime) {
    // The outer show() blocks in its box. The singleShot runs inside that loop, and each of its
    // eight show() calls must return Ok at once without a box of its own. Messages join with a
    // blank line; the first five nested ones appear in full, and the other three are counted in
    // the closing line.
    QtMessageBoxes boxes;
    QString shownText;
    int nestedAnswers = 0;
    QTimer::singleShot(0, [&] {
        for (int i = 1; i <= 8; ++i) {
            const auto answer =
                boxes.show(nullptr, QStringLiteral("第 %1 个错误").arg(i), QStringLiteral("错误"),
                           MessageIcon::Exclamation, MessageButtons::Ok);
            nestedAnswers += answer == MessageResult::Ok;
        }
        // The active modal widget is still the first box, since the nested calls opened none.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shownText = box->text();
        box->accept();
    });
    EXPECT_EQ(boxes.show(nullptr, QStringLiteral("第 0 个错误"), QStringLiteral("错误"),
                         MessageIcon::Exclamation, MessageButtons::Ok),
              MessageResult::Ok);
    EXPECT_EQ(nestedAnswers, 8) << "answered at once, without a box of their own";
    EXPECT_TRUE(shownText.startsWith(QStringLiteral("第 0 个错误\n\n第 1 个错误")))
        << qPrintable(shownText);
    EXPECT_TRUE(shownText.contains(QStringLiteral("第 5 个错误")));
    EXPECT_FALSE(shownText.contains(QStringLiteral("第 6 个错误")));
    EXPECT_TRUE(shownText.endsWith(QStringLiteral("……另有 3 条消息。"))) << qPrintable(shownText);
}

// A path of thousands of characters keeps its start and end; the box fits on the screen.
TEST(MessageBoxes, ALongPathIsShortenedInTheMiddle) {
    // A 10000-character folder name: boxText must keep the first line and shorten the path line to
    // 160 characters or fewer. The ellipsis U+2026 goes in the middle, keeping both the start and
    // the file name.
    const QString path =
        QStringLiteral("/music/") + QString(10000, u'x') + QStringLiteral("/尾.mp3");
    const QString text = boxText(QStringLiteral("找不到文件。\n") + path);
    const QStringList lines = text.split(u'\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("找不到文件。"));
    EXPECT_LE(lines[1].size(), 160);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("/music/xxx")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("xxx/尾.mp3")));
    EXPECT_TRUE(lines[1].contains(QChar(0x2026)));
    // The box is built directly and shown modelessly, so its laid-out width can be measured
    // against the screen's available width.
    const auto box = QtMessageBoxes::makeBox(nullptr, QStringLiteral("找不到文件。\n") + path,
                                             QStringLiteral("错误"), MessageIcon::Exclamation,
                                             MessageButtons::Ok);
    box->show();
    EXPECT_LE(box->width(), box->screen()->availableGeometry().width());
    box->hide();
}
