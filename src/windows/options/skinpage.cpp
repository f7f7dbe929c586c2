/*
 * Shows the skin folder, a list with the built-in skin first and then each skin in the menu
 * model's list, and a preview of the selected skin's main picture. fill rebuilds the list and
 * selects the skin the menu has ticked; moving the selection redraws the preview, and a double
 * click or Return applies the row through the host. Row 0 stands for the built-in skin and row k
 * for the k-th listed skin, the numbering that applySkin and skinPreview both take.
 */
#include "windows/options/skinpage.h"

#include "core/programvalues.h"
#include "platform/dialogs.h"
#include "skin/builtinsheets.h"
#include "skin/skinfiles.h"
#include "skin/skinloader.h"
#include "skin/skinmenu.h"
#include "windows/options/cbutton.h"
#include "windows/options/optionshost.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <algorithm>

namespace bw::options {

namespace {
const QString kDefaultEntry = QStringLiteral("<缺省面板>");
const QRect kFolderRect(12, 4, 368, 16);
const QRect kSkinListRect(12, 24, 150, 226);
const QRect kPreviewRect(172, 24, 208, 88);
const QRect kFolderButtonRect(172, 126, 130, 24);
const QRect kDownloadButtonRect(172, 158, 130, 24);
const QRect kHintRect(12, 256, 368, 40);
} // namespace

QImage skinPreview(const QString& skinPath, const QStringList& skinList, int entry) {
    // Entry k names SkinList[k - 1]; 0 or any value past the list falls through to the built-in
    // main sheet, as does a skin whose main picture cannot be found, read or decoded.
    if (entry > 0 && entry <= skinList.size()) {
        const skin::SkinFiles files = skin::SkinFiles::open(skinPath + skinList[entry - 1]);
        const QString name = skin::pictureFileName(files, QStringLiteral("main.bmp"));
        if (!name.isEmpty()) {
            if (const auto bytes = files.read(name)) {
                if (const auto picture = skin::decodeSkinPicture(*bytes))
                    return *picture;
            }
        }
    }
    return skin::builtInSheet(skin::SkinSlot::MAIN);
}

SkinPage::SkinPage(OptionsHost& host, const skin::SkinMenuModel& menu, core::Paths& paths,
                   const core::ProgramValues& values, platform::Dialogs& dialogs, bool modernLook,
                   QWidget* parent)
    : QWidget(parent), m_host(host), m_menu(menu), m_paths(paths), m_values(values),
      m_dialogs(dialogs), m_folder(new QLabel(this)), m_list(new QListWidget(this)),
      m_preview(new QLabel(this)),
      m_folderButton(new cButton(QStringLiteral("设置面板文件路径"), modernLook, this)),
      m_downloadButton(new cButton(QStringLiteral("下载更多的面板"), modernLook, this)),
      m_hint(new QLabel(QStringLiteral("在上边的列表框中选取你喜欢的面板名称回车或双击可替换。"
                                       "右图为主窗口的预览。"),
                        this)) {
    m_folder->setObjectName(QStringLiteral("lblSkinPath"));
    m_folder->setGeometry(kFolderRect);
    m_list->setObjectName(QStringLiteral("lstSkins"));
    m_list->setGeometry(kSkinListRect);
    m_preview->setObjectName(QStringLiteral("picPreview"));
    m_preview->setGeometry(kPreviewRect);
    m_preview->setAlignment(Qt::AlignCenter);
    m_folderButton->setGeometry(kFolderButtonRect);
    m_downloadButton->setGeometry(kDownloadButtonRect);
    m_hint->setGeometry(kHintRect);
    m_hint->setWordWrap(true);
    m_list->installEventFilter(this);
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { showPreview(); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { applySelected(); });
    connect(m_folderButton, &cButton::Click, this, [this] { chooseFolder(); });
    connect(m_downloadButton, &cButton::Click, this, [this] { m_host.openSkinDownloadPage(); });
}

void SkinPage::fill() {
    // The folder is long: the label shows its end, where the names differ, and all of it as a tip.
    m_folder->setText(
        m_folder->fontMetrics().elidedText(m_paths.SkinPath, Qt::ElideLeft, kFolderRect.width()));
    m_folder->setToolTip(m_paths.SkinPath);
    int selected = 0;
    // The last ticked skin entry wins, its index shifted by one for the built-in row; with none
    // ticked the built-in row is chosen.
    for (const skin::SkinMenuEntry& e : m_menu.entries) {
        if (e.kind == skin::SkinMenuEntry::Kind::Skin && e.checked)
            selected = e.index + 1;
    }
    {
        // Signals are blocked while the list is emptied and refilled, so no preview is drawn for
        // the rows passed through on the way.
        const QSignalBlocker quiet(m_list);
        m_list->clear();
        m_list->addItem(kDefaultEntry);
        m_list->addItems(m_menu.SkinList);
    }
    // The list was emptied without a word: choosing the row always tells, and shows its preview.
    m_list->setCurrentRow(selected);
}

void SkinPage::showPreview() {
    // With no current row, -1 becomes 0 and the built-in picture is shown. The full image is kept
    // in m_previewed, and the label gets a copy scaled to fit the preview box with its proportions
    // kept.
    m_previewed = skinPreview(m_paths.SkinPath, m_menu.SkinList, std::max(0, m_list->currentRow()));
    m_preview->setPixmap(QPixmap::fromImage(
        m_previewed.scaled(kPreviewRect.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void SkinPage::applySelected() {
    const int entry = m_list->currentRow();
    // -1 means no row is chosen, and nothing is applied.
    if (entry >= 0)
        m_host.applySkin(entry);
}

void SkinPage::chooseFolder() {
    QString start = m_paths.SkinPath;
    // With no folder set, the dialog opens on the Skins folder under the program folder; otherwise
    // the trailing slash is dropped, unless the path is a lone '/'.
    if (start.isEmpty())
        start = m_values.AppFolder + QStringLiteral("Skins");
    else if (start.size() > 1 && start.endsWith(QLatin1Char('/')))
        start.chop(1);
    const QString chosen =
        m_dialogs.BrowseFolderDialog(window(), start, QStringLiteral("选择面板文件路径"));
    // An empty answer, as from cancelling, keeps the old folder.
    if (chosen.isEmpty())
        return;
    // The host takes the folder only with a trailing '/'; fill then rebuilds the page from m_paths
    // and the menu model.
    m_host.setSkinFolder(chosen.endsWith(QLatin1Char('/')) ? chosen : chosen + QLatin1Char('/'));
    fill();
}

bool SkinPage::eventFilter(QObject* watched, QEvent* event) {
    // Only the list's key presses are caught: Return and Enter apply the selected skin, and every
    // other event goes on as usual.
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            applySelected();
            return true; // not the dialog's default button
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace bw::options
