/*
 * Builds the main window's pop-up menu and wires each entry to playback, the status model, the
 * layout or a window signal. Every action goes through add or addMenu, which names it from
 * kEntryNames and stores it in m_actions at its MenuEntry, so action() can find it later. The
 * toggle entries become checkable at the end of construction, and setChecked sets their marks
 * afterwards. The skin submenu is filled from the window's skin list once here and again before
 * each showing. SetMenuKeyTexts appends key names to the captions of keyboard-reachable entries.
 */
#include "windows/main/popupmenu.h"

#include "core/layoutmodel.h"
#include "core/programvalues.h"
#include "playback/addingmedia.h"
#include "playback/controller.h"
#include "playback/playback.h"
#include "playback/statusmodel.h"
#include "playback/transport.h"
#include "playlist/clist.h"
#include "skin/skinmenu.h"
#include "windows/main/frmmain.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace bw::mainwindow {

namespace {

// Entries the keyboard reaches and the key text shown beside them; the keys themselves are
// handled by the program's key commands.
struct KeyText {
    MenuEntry entry;
    const char* key;
};
// SetMenuKeyTexts walks this table. An entry listed twice would still get its key only once,
// because a caption that already holds a tab is skipped.
constexpr KeyText kKeyTexts[] = {
    {MenuEntry::About, "F1"},         {MenuEntry::OpenFiles, "L"},
    {MenuEntry::OpenURL, "Shift+L"},  {MenuEntry::OpenDirectory, "Ctrl+L"},
    {MenuEntry::ViewInfo, "Alt+3"},   {MenuEntry::ViewPL, "Alt+E"},
    {MenuEntry::ViewEQ, "Alt+G"},     {MenuEntry::Video, "Alt+V"},
    {MenuEntry::Lyrics, "Alt+Y"},     {MenuEntry::OptionsRepeat, "R"},
    {MenuEntry::OptionsShuffle, "S"}, {MenuEntry::PlayPrev, "Z"},
    {MenuEntry::PlayPlay, "X"},       {MenuEntry::PlayPause, "C"},
    {MenuEntry::PlayStop, "V"},       {MenuEntry::PlayNext, "B"},
};

// Indexed by the MenuEntry value, so the order must follow the enum. The static_assert checks only
// the count, so a reordering would misname entries without any error.
constexpr const char* kEntryNames[] = {
    "mnuAbout",     "mnuOpen",          "mnuOpenFiles",  "mnuOpenURL",       "mnuOpenDirectory",
    "mnuViewInfo",  "mnuViewPL",        "mnuViewEQ",     "mnuVideo",         "mnuLyrics",
    "mnuOptions",   "mnuOptionsDetail", "mnuOptionsTop", "mnuOptionsRepeat", "mnuOptionsShuffle",
    "mnuPlayBack",  "mnuPlayPrev",      "mnuPlayPlay",   "mnuPlayPause",     "mnuPlayStop",
    "mnuPlayNext",  "mnuChannel",       "mnuChannels0",  "mnuChannels1",     "mnuChannels2",
    "mnuChannels3", "mnuSkin",          "mnuExit",
};
static_assert(std::size(kEntryNames) == kMenuEntryCount, "a name for every menu entry");

// The playback submenu: its entries in order and their transport commands.
struct TransportEntry {
    MenuEntry entry;
    const char* caption;
    playback::Transport command;
};
// The submenu shows these entries in table order, and each runs its command through runTransport,
// as the window's transport buttons do.
constexpr TransportEntry kTransportEntries[] = {
    {MenuEntry::PlayPrev, "上一首(&V)", playback::Transport::Previous},
    {MenuEntry::PlayPlay, "播放(&P)", playback::Transport::Play},
    {MenuEntry::PlayPause, "暂停(&A)", playback::Transport::Pause},
    {MenuEntry::PlayStop, "停止(&S)", playback::Transport::Stop},
    {MenuEntry::PlayNext, "下一首(&N)", playback::Transport::Next},
};

} // namespace

// There is no range check here: entry must be a real enumerator below kMenuEntryCount.
const char* menuEntryName(MenuEntry entry) {
    return kEntryNames[int(entry)];
}

MainPopupMenu::MainPopupMenu(frmMain& window)
    : m_window(window), m_menu(std::make_unique<QMenu>(QStringLiteral("弹出菜单"))) {
    frmMain& w = m_window;
    playback::Playback& p = w.playback();
    playback::StatusModel& s = p.status();
    QMenu& top = *m_menu;

    // The About entry carries the version text and asks for the options dialog with 0.
    QObject::connect(add(top, MenuEntry::About, core::VersionText() + QStringLiteral(" ...")),
                     &QAction::triggered, [&w] { Q_EMIT w.optionsRequested(0); });
    addSeparator(top, "mnuBar1");

    // addMenu stores the submenu's own action under Open, so action(MenuEntry::Open) returns that
    // action, not the QMenu.
    QMenu* open = addMenu(top, MenuEntry::Open, QStringLiteral("打开(&O)"));
    QObject::connect(add(*open, MenuEntry::OpenFiles, QStringLiteral("打开文件(&F)...")),
                     &QAction::triggered, [&p] { playback::OpenFilesAndPlay(p); });
    QObject::connect(add(*open, MenuEntry::OpenURL, QStringLiteral("打开地址(&A)...")),
                     &QAction::triggered, [&p] { playback::OpenAddressAndPlay(p); });
    QObject::connect(add(*open, MenuEntry::OpenDirectory, QStringLiteral("打开一个目录(&D)...")),
                     &QAction::triggered, [&p] { playback::OpenFolder(p); });
    addSeparator(top, "mnuBar2");

    QObject::connect(add(top, MenuEntry::ViewInfo, QStringLiteral("查看文件信息(&I)")),
                     &QAction::triggered,
                     [&w, &p] { Q_EMIT w.fileInfoRequested(p.playlist().CurrentIndex()); });
    addSeparator(top, "mnuBar3");

    QObject::connect(add(top, MenuEntry::ViewPL, QStringLiteral("播放列表(&L)")),
                     &QAction::triggered, [&w] { w.layout().setShowPL(!w.layout().showPL()); });
    QObject::connect(add(top, MenuEntry::ViewEQ, QStringLiteral("均衡器(&E)")), &QAction::triggered,
                     [&w] { w.layout().setShowEQ(!w.layout().showEQ()); });
    // Video and lyrics start disabled. A disabled QAction emits no triggered signal, so these
    // handlers stay idle until the entries are enabled.
    QAction* video = add(top, MenuEntry::Video, QStringLiteral("视频窗口(&V)"));
    video->setEnabled(false);
    QObject::connect(video, &QAction::triggered, [&s] { s.setSShowVideo(!s.sShowVideo()); });
    QAction* lyrics = add(top, MenuEntry::Lyrics, QStringLiteral("歌词窗口(&Y)"));
    lyrics->setEnabled(false);
    QObject::connect(lyrics, &QAction::triggered, [&s] { s.setSShowLyrics(!s.sShowLyrics()); });
    addSeparator(top, "mnuBar4");

    QMenu* options = addMenu(top, MenuEntry::Options, QStringLiteral("选项(&O)"));
    QAction* detail = add(*options, MenuEntry::OptionsDetail, QStringLiteral("高级(&P)..."));
    detail->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    QObject::connect(detail, &QAction::triggered, [&w] { Q_EMIT w.optionsRequested(1); });
    addSeparator(*options, "mnuOptionsBar1");
    QAction* topMost = add(*options, MenuEntry::OptionsTop, QStringLiteral("窗口最顶端(&T)"));
    topMost->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    QObject::connect(topMost, &QAction::triggered,
                     [&w] { w.layout().setTopMost(!w.layout().topMost()); });
    QObject::connect(add(*options, MenuEntry::OptionsRepeat, QStringLiteral("重复播放(&R)")),
                     &QAction::triggered, [&s] { s.setSLoop(!s.sLoop()); });
    QObject::connect(add(*options, MenuEntry::OptionsShuffle, QStringLiteral("随机播放(&S)")),
                     &QAction::triggered, [&s] { s.setSShuffle(!s.sShuffle()); });
    // The keys themselves arrive as released keys through the program's key commands, as in
    // every other window: here the two shortcuts only name them in the menu.
    detail->setShortcutContext(Qt::WidgetShortcut);
    topMost->setShortcutContext(Qt::WidgetShortcut);
    addSeparator(top, "mnuBar5");

    QMenu* playMenu = addMenu(top, MenuEntry::PlayBack, QStringLiteral("控制(&P)"));
    // Each handler captures its command by value, so every entry keeps its own command after the
    // loop ends.
    for (const TransportEntry& e : kTransportEntries) {
        QObject::connect(add(*playMenu, e.entry, QString::fromUtf8(e.caption)), &QAction::triggered,
                         [&p, command = e.command] {
                             playback::runTransport(p, command);
                             // Play, next and previous from the menu start the title from its
                             // beginning.
                             if (command != playback::Transport::Pause &&
                                 command != playback::Transport::Stop)
                                 p.status().restartTitle();
                         });
    }

    QMenu* channel = addMenu(top, MenuEntry::Channel, QStringLiteral("声道控制"));
    // There are four channel modes: entry i sets mode i in the status, and the first entry starts
    // checked.
    const QString channelCaptions[4] = {QStringLiteral("立体声(&S)"), QStringLiteral("左声道(&L)"),
                                        QStringLiteral("右声道(&R)"),
                                        QStringLiteral("混合立体声(&J)")};
    for (int i = 0; i < 4; ++i) {
        QAction* entry = add(*channel, channelEntry(i), channelCaptions[i]);
        entry->setCheckable(true);
        entry->setChecked(i == 0);
        QObject::connect(entry, &QAction::triggered, [&p, &s, i] {
            // The mode is stored first, so the controller is handed the value the status now
            // holds.
            s.setSOutputChannels(i);
            // The controller sets the balance in the status where the players have no channel
            // choice.
            p.controller().SetOutputChannels(s.sOutputChannels());
        });
    }

    // m_skinMenu keeps the submenu so that rebuildSkinMenu can clear and refill it.
    m_skinMenu = addMenu(top, MenuEntry::Skin, QStringLiteral("面板(&K)"));
    // The rebuild before each showing picks up the current skin list. The direct call fills the
    // submenu even before its first showing.
    QObject::connect(m_skinMenu, &QMenu::aboutToShow, [this] { rebuildSkinMenu(); });
    rebuildSkinMenu();

    addSeparator(top, "mnuBar9");
    QObject::connect(add(top, MenuEntry::Exit, QStringLiteral("退出(&X)")), &QAction::triggered,
                     [&w] { w.close(); });

    // These entries become checkable only after construction, so they start unchecked until
    // setChecked marks them. The channel entries are made checkable where they are created.
    for (MenuEntry e : {MenuEntry::OptionsTop, MenuEntry::OptionsRepeat, MenuEntry::OptionsShuffle,
                        MenuEntry::ViewPL, MenuEntry::ViewEQ, MenuEntry::Video, MenuEntry::Lyrics})
        action(e)->setCheckable(true);
}

MainPopupMenu::~MainPopupMenu() = default;

// If the same entry were added twice, m_actions would keep only the later action.
QAction* MainPopupMenu::add(QMenu& menu, MenuEntry entry, const QString& caption) {
    QAction* a = menu.addAction(caption);
    a->setObjectName(QString::fromLatin1(menuEntryName(entry)));
    m_actions[size_t(entry)] = a;
    return a;
}

QMenu* MainPopupMenu::addMenu(QMenu& menu, MenuEntry entry, const QString& caption) {
    QMenu* sub = menu.addMenu(caption);
    sub->menuAction()->setObjectName(QString::fromLatin1(menuEntryName(entry)));
    m_actions[size_t(entry)] = sub->menuAction();
    return sub;
}

// Separators get a name for lookup by object name but no slot in m_actions.
void MainPopupMenu::addSeparator(QMenu& menu, const char* name) {
    menu.addSeparator()->setObjectName(QString::fromLatin1(name));
}

void MainPopupMenu::setChecked(MenuEntry entry, bool checked) {
    action(entry)->setChecked(checked);
}

void MainPopupMenu::SetMenuKeyTexts() {
    for (const KeyText& k : kKeyTexts) {
        QAction* entry = action(k.entry);
        // A caption that already holds a tab is left alone, so repeated calls add nothing. For
        // example, OpenFiles gets a tab and L once, and a later call sees the tab and skips it.
        if (!entry->text().contains(QLatin1Char('\t')))
            entry->setText(entry->text() + QLatin1Char('\t') + QString::fromLatin1(k.key));
    }
}

void MainPopupMenu::rebuildSkinMenu() {
    frmMain& w = m_window;
    // QMenu::clear removes the submenu's actions and deletes those it owns, along with their
    // connections, so each rebuild starts from an empty submenu.
    m_skinMenu->clear();
    for (const skin::SkinMenuEntry& e : w.skinMenu().entries) {
        // Separator entries get only a name; the Kind switch below never sees them.
        if (e.separator) {
            m_skinMenu->addSeparator()->setObjectName(e.name);
            continue;
        }
        QString caption = e.caption;
        // The key text goes after a tab, which is how the menu shows it beside the caption.
        if (!e.keyText.isEmpty())
            caption += QLatin1Char('\t') + e.keyText;
        QAction* entry = m_skinMenu->addAction(caption);
        // A non-negative index is appended to the name (index 2 appends 2), so several entries
        // that share one name stay distinct.
        entry->setObjectName(e.index >= 0 ? e.name + QString::number(e.index) : e.name);
        // Hidden entries are still created; they are only not shown.
        entry->setVisible(e.visible);
        using Kind = skin::SkinMenuEntry::Kind;
        switch (e.kind) {
        case Kind::Browser:
            // The skin browser asks for the options dialog with 2, the same request marker 3 makes
            // in the mouse handling.
            QObject::connect(entry, &QAction::triggered, [&w] { Q_EMIT w.optionsRequested(2); });
            break;
        case Kind::BuiltIn:
            entry->setCheckable(true);
            entry->setChecked(e.checked);
            // Skin number 0 is the built-in one; listed skins request their index plus one, so the
            // entry at index 0 asks for 1.
            QObject::connect(entry, &QAction::triggered, [&w] { Q_EMIT w.skinRequested(0); });
            break;
        case Kind::Download:
            QObject::connect(entry, &QAction::triggered,
                             [&w] { Q_EMIT w.skinDownloadRequested(); });
            break;
        case Kind::Skin: {
            entry->setCheckable(true);
            entry->setChecked(e.checked);
            const int index = e.index + 1;
            QObject::connect(entry, &QAction::triggered,
                             [&w, index] { Q_EMIT w.skinRequested(index); });
            break;
        }
        // The Separator kind has nothing to connect.
        case Kind::Separator:
            break;
        }
    }
}

void MainPopupMenu::popup(const QPoint& globalPos) {
    // QMenu::popup shows the menu without blocking, and the entries act afterwards through their
    // triggered connections.
    m_menu->popup(globalPos);
}

} // namespace bw::mainwindow
