/*
 * Builds the main window's popup menu once and wires each entry's triggered signal to a lambda
 * that calls into the program: dialogs, the playback controller, or the main window's toggle
 * setters. Every entry, submenu action and separator added through add() or addSeparator() is
 * registered by object name in one hash, and action() finds entries there for check marks and key
 * texts. The skin submenu's entries are the exception: the submenu is cleared and refilled from
 * the program's skin menu model each time it is about to show, and those entries never enter the
 * hash. All lambdas reach the program by reference, so the program must outlive this menu.
 */
#include "mainwindow/popupmenu.h"

#include "mainwindow/frmmain.h"
#include "playback/addingmedia.h"
#include "playback/controller.h"
#include "playlist/clist.h"
#include "shell/program.h"
#include "shell/programvalues.h"
#include "shell/windowcommands.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace bw::mainwindow {

namespace {

// Entries the keyboard reaches and the key text shown beside them; the keys themselves are
// handled by the window, except the two real shortcuts.
struct KeyText {
    // Object name of a menu entry, looked up through action(); a name the menu lacks is skipped.
    const char* entry;
    const char* key;
};
// Only the window-handled keys are listed; the two real shortcuts, Ctrl+P and Ctrl+A, are set on
// their actions in the constructor instead.
constexpr KeyText kKeyTexts[] = {
    {"mnuAbout", "F1"},         {"mnuOpenFiles", "L"},
    {"mnuOpenURL", "Shift+L"},  {"mnuOpenDirectory", "Ctrl+L"},
    {"mnuViewInfo", "Alt+3"},   {"mnuViewPL", "Alt+E"},
    {"mnuViewEQ", "Alt+G"},     {"mnuVideo", "Alt+V"},
    {"mnuLyrics", "Alt+Y"},     {"mnuOptionsRepeat", "R"},
    {"mnuOptionsShuffle", "S"}, {"mnuPlayPrev", "Z"},
    {"mnuPlayPlay", "X"},       {"mnuPlayPause", "C"},
    {"mnuPlayStop", "V"},       {"mnuPlayNext", "B"},
};

// Play, next and previous from the menu start the title from its beginning.
void restartTitleScroll(frmMain& main) {
    main.scroller().ScrollOffset = -main.letterWidth();
}

} // namespace

// Entries are added in display order. Submenus from addMenu are owned by their parent QMenu, and
// the top menu is owned by m_menu, so destroying m_menu frees the whole tree.
MainPopupMenu::MainPopupMenu(shell::Program& program, QWidget* owner)
    : m_program(program), m_menu(std::make_unique<QMenu>(QStringLiteral("弹出菜单"))) {
    // The lambdas capture p by reference, and p is itself a reference, so they refer to the
    // program object and not to this local; they stay valid after the constructor returns.
    shell::Program& p = m_program;
    QMenu& top = *m_menu;

    add(top, QStringLiteral("mnuAbout"), shell::VersionText() + QStringLiteral(" ..."));
    QObject::connect(action(QStringLiteral("mnuAbout")), &QAction::triggered,
                     [&p] { shell::ShowOptionsDialog(p, 0); });
    addSeparator(top, QStringLiteral("mnuBar1"));

    // The submenu's own action is named and hashed too, so it can be looked up like any other
    // entry.
    QMenu* open = top.addMenu(QStringLiteral("打开(&O)"));
    open->menuAction()->setObjectName(QStringLiteral("mnuOpen"));
    m_actions.insert(QStringLiteral("mnuOpen"), open->menuAction());
    QObject::connect(add(*open, QStringLiteral("mnuOpenFiles"), QStringLiteral("打开文件(&F)...")),
                     &QAction::triggered, [&p] { playback::OpenFilesAndPlay(p); });
    QObject::connect(add(*open, QStringLiteral("mnuOpenURL"), QStringLiteral("打开地址(&A)...")),
                     &QAction::triggered, [&p] { playback::OpenAddressAndPlay(p); });
    QObject::connect(
        add(*open, QStringLiteral("mnuOpenDirectory"), QStringLiteral("打开一个目录(&D)...")),
        &QAction::triggered, [&p] { playback::OpenFolder(p); });
    addSeparator(top, QStringLiteral("mnuBar2"));

    // The current playlist index is read when the entry is triggered, not when the menu is built.
    QObject::connect(add(top, QStringLiteral("mnuViewInfo"), QStringLiteral("查看文件信息(&I)")),
                     &QAction::triggered,
                     [&p] { shell::ShowFileInfo(p, p.values().PlaylistCurrentIndex); });
    addSeparator(top, QStringLiteral("mnuBar3"));

    QObject::connect(add(top, QStringLiteral("mnuViewPL"), QStringLiteral("播放列表(&L)")),
                     &QAction::triggered, [&p] {
                         frmMain& main = p.mainWindow();
                         main.setSShowPL(!main.sShowPL());
                     });
    QObject::connect(add(top, QStringLiteral("mnuViewEQ"), QStringLiteral("均衡器(&E)")),
                     &QAction::triggered, [&p] {
                         frmMain& main = p.mainWindow();
                         main.setSShowEQ(!main.sShowEQ());
                     });
    QAction* video = add(top, QStringLiteral("mnuVideo"), QStringLiteral("视频窗口(&V)"));
    // Nothing here enables the video entry, so it stays greyed until code holding the menu enables
    // it through action().
    video->setEnabled(false);
    QObject::connect(video, &QAction::triggered, [&p] {
        frmMain& main = p.mainWindow();
        main.setSShowVideo(!main.sShowVideo());
    });
    QAction* lyrics = add(top, QStringLiteral("mnuLyrics"), QStringLiteral("歌词窗口(&Y)"));
    lyrics->setEnabled(false);
    QObject::connect(lyrics, &QAction::triggered, [&p] {
        frmMain& main = p.mainWindow();
        main.setSShowLyrics(!main.sShowLyrics());
    });
    addSeparator(top, QStringLiteral("mnuBar4"));

    QMenu* options = top.addMenu(QStringLiteral("选项(&O)"));
    options->menuAction()->setObjectName(QStringLiteral("mnuOptions"));
    m_actions.insert(QStringLiteral("mnuOptions"), options->menuAction());
    QAction* detail =
        add(*options, QStringLiteral("mnuOptionsDetail"), QStringLiteral("高级(&P)..."));
    // A shortcut on an action fires only while a widget that contains the action is active, which
    // is why it is also added to the owner below.
    detail->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    QObject::connect(detail, &QAction::triggered, [&p] { shell::ShowOptionsDialog(p, 1); });
    addSeparator(*options, QStringLiteral("mnuOptionsBar1"));
    QAction* topMost =
        add(*options, QStringLiteral("mnuOptionsTop"), QStringLiteral("窗口最顶端(&T)"));
    topMost->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    QObject::connect(topMost, &QAction::triggered, [&p] {
        frmMain& main = p.mainWindow();
        main.setSTopMost(!main.sTopMost());
    });
    QObject::connect(
        add(*options, QStringLiteral("mnuOptionsRepeat"), QStringLiteral("重复播放(&R)")),
        &QAction::triggered, [&p] {
            frmMain& main = p.mainWindow();
            main.setSLoop(!main.sLoop());
        });
    QObject::connect(
        add(*options, QStringLiteral("mnuOptionsShuffle"), QStringLiteral("随机播放(&S)")),
        &QAction::triggered, [&p] {
            frmMain& main = p.mainWindow();
            main.setSShuffle(!main.sShuffle());
        });
    // The two real shortcuts work while the main window has the focus.
    owner->addAction(detail);
    owner->addAction(topMost);
    addSeparator(top, QStringLiteral("mnuBar5"));

    QMenu* playback = top.addMenu(QStringLiteral("控制(&P)"));
    playback->menuAction()->setObjectName(QStringLiteral("mnuPlayBack"));
    m_actions.insert(QStringLiteral("mnuPlayBack"), playback->menuAction());
    QObject::connect(add(*playback, QStringLiteral("mnuPlayPrev"), QStringLiteral("上一首(&V)")),
                     &QAction::triggered, [&p] {
                         // Previous, play and next reset the title scroll after the controller
                         // call; pause and stop leave it where it is.
                         p.controller().PlayPrevious();
                         restartTitleScroll(p.mainWindow());
                     });
    QObject::connect(add(*playback, QStringLiteral("mnuPlayPlay"), QStringLiteral("播放(&P)")),
                     &QAction::triggered, [&p] {
                         p.controller().PlayCurrent();
                         restartTitleScroll(p.mainWindow());
                     });
    QObject::connect(add(*playback, QStringLiteral("mnuPlayPause"), QStringLiteral("暂停(&A)")),
                     &QAction::triggered, [&p] { p.controller().TogglePause(); });
    QObject::connect(add(*playback, QStringLiteral("mnuPlayStop"), QStringLiteral("停止(&S)")),
                     &QAction::triggered, [&p] { p.controller().StopPlayback(true); });
    QObject::connect(add(*playback, QStringLiteral("mnuPlayNext"), QStringLiteral("下一首(&N)")),
                     &QAction::triggered, [&p] {
                         p.controller().PlayNext();
                         restartTitleScroll(p.mainWindow());
                     });

    QMenu* channel = top.addMenu(QStringLiteral("声道控制"));
    channel->menuAction()->setObjectName(QStringLiteral("mnuChannel"));
    m_actions.insert(QStringLiteral("mnuChannel"), channel->menuAction());
    const QString channelCaptions[4] = {QStringLiteral("立体声(&S)"), QStringLiteral("左声道(&L)"),
                                        QStringLiteral("右声道(&R)"),
                                        QStringLiteral("混合立体声(&J)")};
    // This creates four checkable entries, mnuChannels0 to mnuChannels3, and only the first starts
    // checked. They are not in a QActionGroup, so nothing here unchecks the other three when one
    // is chosen.
    for (int i = 0; i < 4; ++i) {
        QAction* entry = add(*channel, QStringLiteral("mnuChannels%1").arg(i), channelCaptions[i]);
        entry->setCheckable(true);
        entry->setChecked(i == 0);
        QObject::connect(entry, &QAction::triggered,
                         [&p, i] { p.mainWindow().setSOutputChannels(i); });
    }

    m_skinMenu = top.addMenu(QStringLiteral("面板(&K)"));
    m_skinMenu->menuAction()->setObjectName(QStringLiteral("mnuSkin"));
    m_actions.insert(QStringLiteral("mnuSkin"), m_skinMenu->menuAction());
    // Rebuilding on aboutToShow makes the skin list reflect the model at the moment the submenu
    // opens.
    QObject::connect(m_skinMenu, &QMenu::aboutToShow, [this] { rebuildSkinMenu(); });
    // This first build fills the submenu at construction, before it has ever been shown.
    rebuildSkinMenu();

    addSeparator(top, QStringLiteral("mnuBar9"));
    QObject::connect(add(top, QStringLiteral("mnuExit"), QStringLiteral("退出(&X)")),
                     &QAction::triggered, [&p] { p.mainWindow().close(); });

    // All seven names are added above, so action() cannot return null here. Each of these entries
    // toggles a setting.
    for (const char* name : {"mnuOptionsTop", "mnuOptionsRepeat", "mnuOptionsShuffle", "mnuViewPL",
                             "mnuViewEQ", "mnuVideo", "mnuLyrics"})
        action(QString::fromLatin1(name))->setCheckable(true);
}

MainPopupMenu::~MainPopupMenu() = default;

QAction* MainPopupMenu::add(QMenu& menu, const QString& name, const QString& caption) {
    QAction* entry = menu.addAction(caption);
    entry->setObjectName(name);
    // QHash::insert replaces any earlier action with the same name, so names must stay unique for
    // every entry to stay reachable.
    m_actions.insert(name, entry);
    return entry;
}

void MainPopupMenu::addSeparator(QMenu& menu, const QString& name) {
    QAction* bar = menu.addSeparator();
    bar->setObjectName(name);
    m_actions.insert(name, bar);
}

QAction* MainPopupMenu::action(const QString& name) const {
    // value() returns a null pointer for a missing name.
    return m_actions.value(name);
}

void MainPopupMenu::setChecked(const QString& name, bool checked) {
    // An unknown name is ignored rather than dereferenced.
    if (QAction* entry = action(name))
        entry->setChecked(checked);
}

void MainPopupMenu::SetMenuKeyTexts() {
    for (const KeyText& k : kKeyTexts) {
        QAction* entry = action(QString::fromLatin1(k.entry));
        // Text after a tab is drawn in Qt's shortcut column. The tab check makes repeated calls
        // harmless: "播放(&P)" becomes "播放(&P)\tX" once and is left alone after that.
        if (entry && !entry->text().contains(QLatin1Char('\t')))
            entry->setText(entry->text() + QLatin1Char('\t') + QString::fromLatin1(k.key));
    }
}

void MainPopupMenu::rebuildSkinMenu() {
    shell::Program& p = m_program;
    // clear() deletes the actions the menu owns, and their lambda connections go with them, so
    // each rebuild starts with no stale handlers.
    m_skinMenu->clear();
    for (const skin::SkinMenuEntry& e : p.skinMenu().entries) {
        if (e.separator) {
            m_skinMenu->addSeparator()->setObjectName(e.name);
            continue;
        }
        QString caption = e.caption;
        if (!e.keyText.isEmpty())
            caption += QLatin1Char('\t') + e.keyText;
        QAction* entry = m_skinMenu->addAction(caption);
        // An entry with an index gets it appended to its name. An entry named N with index 2
        // becomes N2; an entry with a negative index keeps N.
        entry->setObjectName(e.index >= 0 ? e.name + QString::number(e.index) : e.name);
        entry->setVisible(e.visible);
        if (e.name == QLatin1String("mnuSkinBrowser")) {
            QObject::connect(entry, &QAction::triggered, [&p] { shell::ShowOptionsDialog(p, 2); });
        } else if (e.name == QLatin1String("mnuSkinDefault")) {
            entry->setCheckable(true);
            entry->setChecked(e.checked);
            // The default skin always loads index 0, which is why the listed skins are shifted up
            // by one below.
            QObject::connect(entry, &QAction::triggered, [&p] { shell::LoadSkinFromIndex(p, 0); });
        } else if (e.name == QLatin1String("mnuSkinDownload")) {
            QObject::connect(entry, &QAction::triggered, [&p] { shell::OpenSkinDownloadPage(p); });
        } else {
            entry->setCheckable(true);
            entry->setChecked(e.checked);
            // The model's index is shifted past the default's slot: an entry with e.index 2 loads
            // skin 3. The value is computed first so the lambda captures it by value.
            const int index = e.index + 1;
            QObject::connect(entry, &QAction::triggered,
                             [&p, index] { shell::LoadSkinFromIndex(p, index); });
        }
    }
}

void MainPopupMenu::popup(const QPoint& globalPos) {
    // QMenu::popup returns at once without waiting for a choice; the chosen entry acts later
    // through its triggered signal.
    m_menu->popup(globalPos);
}

} // namespace bw::mainwindow
