/*
 * Builds and drives the options dialog: a column of page selectors on the left, one group box per
 * page on the right, and a close button that hides the dialog. Construction builds the selectors,
 * then the pages, then selects page 0. selectPage shows only the chosen frame and refreshes that
 * page from the running program; the about and key texts are filled only the first time. ShowPanel
 * is the entry point. It sets the stay-on-top flag while the dialog is hidden, selects the page,
 * then either raises a dialog that is already open or shows it, modally or not according to
 * m_showsModally.
 */
#include "windows/options/frmoptions.h"

#include "core/layoutmodel.h"
#include "core/programvalues.h"
#include "platform/screen.h"
#include "skin/skinfonts.h"
#include "windows/options/associationspage.h"
#include "windows/options/generalpage.h"
#include "windows/options/lyricspage.h"
#include "windows/options/optionshost.h"
#include "windows/options/pageselector.h"
#include "windows/options/skinpage.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

namespace bw::options {

namespace {
// Pixels.
const QSize kDialogSize(500, 400);
// Six 58-pixel selectors plus a 2-pixel margin above and below: 352 high.
const QRect kColumnRect(8, 8, 84, 6 * 58 + 4);
constexpr int kSelectorHeight = 58;
const QRect kPageRect(100, 8, 392, 352);
const QRect kPageContentRect(4, 20, 384, 328);
const QRect kCloseRect(417, 368, 75, 24);

QIcon selectorIcon(const QStyle& style, int page) {
    // One standard icon per page, in page order; page must lie in 0..kPageCount-1.
    static const QStyle::StandardPixmap icons[kPageCount] = {
        QStyle::SP_MessageBoxInformation, QStyle::SP_FileDialogDetailedView,
        QStyle::SP_DesktopIcon,           QStyle::SP_ComputerIcon,
        QStyle::SP_FileLinkIcon,          QStyle::SP_FileDialogContentsView,
    };
    return style.standardIcon(icons[page]);
}
} // namespace

frmOptions::frmOptions(const windows::WindowContext& context, OptionsHost& host,
                       const OptionsServices& services, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      m_context(context), m_host(host), m_services(services) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(context.values.VersionText);
    // The font comes from skin::normalFont for the screen's twips per pixel; child controls
    // inherit it.
    setFont(skin::normalFont(context.screen.twipsPerPixelX()));
    setFixedSize(kDialogSize);
    buildSelectors();
    buildPages();
    m_close = new QPushButton(QStringLiteral("关 闭"), this);
    m_close->setObjectName(QStringLiteral("cmdClose"));
    m_close->setGeometry(kCloseRect);
    m_close->setDefault(true);
    // Hiding a dialog run by exec also ends its modal loop.
    connect(m_close, &QPushButton::clicked, this, &QDialog::hide);
    // Comes last: selectPage uses the pages, which must be built first.
    selectPage(0);
}

frmOptions::~frmOptions() = default;

void frmOptions::buildSelectors() {
    m_column = new QWidget(this);
    m_column->setObjectName(QStringLiteral("SelectorColumn"));
    m_column->setGeometry(kColumnRect);
    m_column->setFocusPolicy(Qt::StrongFocus);
    for (int i = 0; i < kPageCount; ++i) {
        auto* s = new PageSelector(i, selectorIcon(*style(), i), selectorLabel(i), m_column);
        // Selector i sits at y = 2 + 58i in the column and is 84 - 4 = 80 pixels wide.
        s->setGeometry(2, 2 + i * kSelectorHeight, kColumnRect.width() - 4, kSelectorHeight);
        // A press only highlights; a click selects the page and gives the focus back to the
        // column, so the arrow keys keep working.
        connect(s, &PageSelector::pressed, this, [this](int page) { highlight(page); });
        connect(s, &PageSelector::clicked, this, [this](int page) {
            selectPage(page);
            m_column->setFocus();
        });
        m_selectors[std::size_t(i)] = s;
    }
}

QPlainTextEdit* frmOptions::textPage(int page) {
    auto* text = new QPlainTextEdit(m_frames[std::size_t(page)]);
    text->setGeometry(kPageContentRect.adjusted(4, 0, -4, -4));
    text->setReadOnly(true);
    // The key page keeps each line unbroken; the about text wraps to the box's width.
    text->setLineWrapMode(page == PageKeys ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    QFont f = font();
    // 9 points at 15 twips per pixel, scaled in proportion: 12 twips per pixel gives 7.2 points.
    f.setPointSizeF(9.0 * m_context.screen.twipsPerPixelX() / 15);
    text->setFont(f);
    return text;
}

void frmOptions::buildPages() {
    const OptionsServices& s = m_services;
    const bool modern = m_context.values.ModernOS;
    // All frames share one rectangle; selectPage leaves only one of them visible.
    for (int i = 0; i < kPageCount; ++i) {
        auto* frame = new QGroupBox(pageCaption(i), this);
        frame->setObjectName(QStringLiteral("Frame%1").arg(i));
        frame->setGeometry(kPageRect);
        m_frames[std::size_t(i)] = frame;
    }
    m_about = textPage(PageAbout);
    m_about->setObjectName(QStringLiteral("txtAbout"));
    m_keys = textPage(PageKeys);
    m_keys->setObjectName(QStringLiteral("txtKeys"));
    // Puts a page in the content area of its frame, below the caption.
    const auto placed = [](QWidget* page) {
        page->setGeometry(kPageContentRect);
        return page;
    };
    m_general =
        new GeneralPage(m_host, s.options, m_context.layout, s.status, m_frames[PageGeneral]);
    placed(m_general);
    m_skins = new SkinPage(m_host, s.skinMenu, s.paths, m_context.values, s.dialogs, modern,
                           m_frames[PageSkins]);
    placed(m_skins);
    m_associations = new AssociationsPage(m_host, modern, m_frames[PageAssociations]);
    placed(m_associations);
    m_lyrics = new LyricsPage(s.lyrics, m_host, s.paths, s.dialogs, modern, m_frames[PageLyrics]);
    placed(m_lyrics);
    // The lyrics page shows its schemes whenever it is chosen.
    m_general->showSettings();
    // The skin list is filled only here; selectPage does not refresh it.
    m_skins->fill();
}

void frmOptions::highlight(int page) {
    // A press highlights without changing m_page; the click's selectPage highlights again.
    for (PageSelector* s : m_selectors)
        s->setHighlighted(s->page() == page);
}

void frmOptions::selectPage(int page) {
    m_page = page;
    highlight(page);
    for (int i = 0; i < kPageCount; ++i)
        m_frames[std::size_t(i)]->setVisible(i == page);
    switch (page) {
    case PageAbout:
        // The texts are built the first time their page is shown, then kept.
        if (m_about->toPlainText().isEmpty())
            m_about->setPlainText(aboutText(m_context.values.VersionText, core::HomePageAddress));
        break;
    case PageKeys:
        if (m_keys->toPlainText().isEmpty())
            m_keys->setPlainText(keyHelpText(m_keys->fontMetrics()));
        break;
    case PageGeneral:
        m_general->showStates();
        break;
    case PageAssociations:
        m_associations->showTaken();
        break;
    case PageLyrics:
        m_lyrics->showSchemes();
        break;
    default:
        break;
    }
}

void frmOptions::ShowPanel(int page) {
    // A page out of range falls back to page 0.
    if (page < 0 || page >= kPageCount)
        page = 0;
    // Above the main window while it is kept above the others. A flag change re-creates the
    // window, so it is made only while the dialog is hidden.
    const bool topMost = m_context.layout.topMost();
    if (!isVisible() && bool(windowFlags() & Qt::WindowStaysOnTopHint) != topMost)
        setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
    selectPage(page);
    // The column takes the focus so that up and down turn the pages.
    m_column->setFocus();
    // Asked again while open (a media key's help command): the open dialog turns the page.
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    if (m_showsModally)
        exec();
    else
        show();
}

void frmOptions::keyPressEvent(QKeyEvent* event) {
    // Up and down walk the selector column while it has the focus.
    if (focusWidget() == m_column && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        const int step = event->key() == Qt::Key_Up ? -1 : 1;
        // The steps wrap around: with six pages, up from page 0 gives (0 - 1 + 6) % 6 = 5.
        selectPage((m_page + step + kPageCount) % kPageCount);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace bw::options
