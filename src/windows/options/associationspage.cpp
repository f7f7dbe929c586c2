/*
 * Builds the file-associations page: a checkable list with one entry per extension from
 * core::AssociationExtensions, and select-all and select-none buttons. List row i stands for
 * extension i, and the handlers rely on this when they look an extension up by row. A tick by hand
 * asks the host to take or give back that one extension. If the host reports failure, showTaken
 * redraws every tick from the stored file types. m_marking is set while the page changes ticks
 * itself, so itemChanged ignores those changes.
 */
#include "windows/options/associationspage.h"

#include "core/fileassociations.h"
#include "windows/options/cbutton.h"
#include "windows/options/optionshost.h"

#include <QLabel>
#include <QListWidget>

namespace bw::options {

namespace {
constexpr int kColumns = 4;
constexpr int kRowHeight = 20;
constexpr int kRows = 11;
// Room for eleven 20-pixel rows plus 8 pixels: 228 high.
const QRect kListRect(12, 8, 368, kRows* kRowHeight + 8);
const QRect kAllRect(12, 248, 90, 24);
const QRect kNoneRect(110, 248, 90, 24);
const QRect kNoteRect(12, 284, 368, 18);
} // namespace

AssociationsPage::AssociationsPage(OptionsHost& host, bool modernLook, QWidget* parent)
    : QWidget(parent), m_host(host), m_list(new QListWidget(this)),
      m_all(new cButton(QStringLiteral("全选(&A)"), modernLook, this)),
      m_none(new cButton(QStringLiteral("全否(&N)"), modernLook, this)),
      m_note(new QLabel(QStringLiteral("注：使用 RealOne 请取消所有关联。"), this)) {
    m_list->setObjectName(QStringLiteral("lstExtensions"));
    m_list->setGeometry(kListRect);
    // Entries run down the first column, then the next: four columns of eleven, all in view.
    m_list->setFlow(QListView::TopToBottom);
    m_list->setWrapping(true);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Each column is (368 - 4) / 4 = 91 pixels wide.
    m_list->setGridSize(QSize((kListRect.width() - 4) / kColumns, kRowHeight));
    for (const QString& ext : core::AssociationExtensions()) {
        auto* item = new QListWidgetItem(QLatin1Char('*') + ext, m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    m_all->setGeometry(kAllRect);
    m_none->setGeometry(kNoneRect);
    m_note->setGeometry(kNoteRect);
    // itemChanged also fires for the page's own setCheckState calls; m_marking turns those away
    // before they reach the host.
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (m_marking)
            return;
        // value gives an empty string for a row past the list of extensions, and such a row is
        // skipped.
        const QString ext = core::AssociationExtensions().value(m_list->row(item));
        if (!ext.isEmpty() && !m_host.setAssociations({ext}, item->checkState() == Qt::Checked))
            showTaken();
    });
    connect(m_all, &cButton::Click, this, [this] { tickAll(true); });
    connect(m_none, &cButton::Click, this, [this] { tickAll(false); });
}

void AssociationsPage::showTaken() {
    m_marking = true;
    const QStringList& exts = core::AssociationExtensions();
    for (int i = 0; i < exts.size(); ++i) {
        // The tick comes from core::ShownAsTaken with the host's stored file type, not from the
        // list's previous state.
        const bool taken = core::ShownAsTaken(exts[i], m_host.storedFileType(exts[i]));
        m_list->item(i)->setCheckState(taken ? Qt::Checked : Qt::Unchecked);
    }
    m_marking = false;
}

void AssociationsPage::tickAll(bool on) {
    // Every entry that changes takes or gives back its extension as a tick by hand would, all
    // in one go: the settings and the desktop's list are written once, not once an entry.
    const Qt::CheckState state = on ? Qt::Checked : Qt::Unchecked;
    const QStringList& exts = core::AssociationExtensions();
    QStringList changed;
    m_marking = true;
    for (int i = 0; i < m_list->count(); ++i) {
        if (m_list->item(i)->checkState() == state)
            continue;
        m_list->item(i)->setCheckState(state);
        changed << exts.value(i);
    }
    m_marking = false;
    // On failure the whole list is read back from the host, undoing the ticks just set.
    if (!changed.isEmpty() && !m_host.setAssociations(changed, on))
        showTaken();
}

} // namespace bw::options
