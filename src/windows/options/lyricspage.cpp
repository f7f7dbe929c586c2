/*
 * Builds the lyrics page from fixed rectangles: three scheme rows stacked 70 pixels apart, the
 * folder group under them and the desktop box below that. Each swatch, alignment and font button
 * copies its scheme from the model, changes the copy and hands it back through edited, which
 * stores it and redraws just that row from the model. Construction only builds the widgets, so
 * showSchemes must run to fill every row, tick the current scheme and show the folder. The folder
 * and desktop controls go through the host and the model and read their results back.
 */
#include "windows/options/lyricspage.h"

#include "core/programvalues.h"
#include "lyrics/lyricsmodel.h"
#include "windows/options/cbutton.h"
#include "windows/options/optionshost.h"
#include "windows/options/optionstexts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace bw::options {

namespace {
// Rows sit at y 0, 70 and 140, each 66 high, so 4 pixels stay clear between groups; the folder
// group starts at 214, below the third row's bottom at 206.
constexpr int kGroupLeft = 8, kGroupWidth = 376, kGroupHeight = 66, kGroupStep = 70;
// Swatch s starts at 86 + 84·s (86, 170, 254): its 40-pixel label, a 2-pixel gap, then the
// 30-pixel button, which ends 72 past the start and 12 before the next one.
constexpr int kSwatchLabelWidth = 40, kSwatchWidth = 30, kSwatchStep = 84;
const QRect kFolderGroup(8, 214, 376, 92);
const QRect kDesktopBox(14, 308, 200, 20);

const char* const kOptionCaptions[3] = {"方案一", "方案二", "方案三"};
const char* const kSwatchCaptions[3] = {"当前行", "普通行", "背景色"};
const char* const kSwatchNames[3] = {"cCurrent", "cNormal", "cBack"};

// Reads the colour as 0x00BBGGRR, red in the low byte: for 0x00336699, red is 0x99, green 0x66 and
// blue 0x33, and the top byte is dropped.
QColor colorOf(qint32 colorRef) {
    const auto c = quint32(colorRef);
    return QColor(int(c & 0xff), int(c >> 8 & 0xff), int(c >> 16 & 0xff));
}

// Returns a reference into the scheme passed in, so writing through it edits that scheme; Back and
// any value outside the enum land on BackColor.
qint32& schemeColor(lyrics::LyricsScheme& scheme, LyricsPage::Swatch which) {
    switch (which) {
    case LyricsPage::Current:
        return scheme.CurrentColor;
    case LyricsPage::Normal:
        return scheme.NormalColor;
    case LyricsPage::Back:
        break;
    }
    return scheme.BackColor;
}
} // namespace

LyricsPage::LyricsPage(lyrics::LyricsModel& model, OptionsHost& host, core::Paths& paths,
                       platform::Dialogs& dialogs, bool modernLook, QWidget* parent)
    : QWidget(parent), m_model(model), m_host(host), m_paths(paths), m_dialogs(dialogs),
      m_customColors(lyricsCustomColors()) {
    for (int i = 0; i < 3; ++i)
        buildRow(i, modernLook);
    auto* group = new QGroupBox(QStringLiteral("歌词搜索路径"), this);
    group->setGeometry(kFolderGroup);
    m_folder = new QLineEdit(group);
    m_folder->setObjectName(QStringLiteral("TextLyrics"));
    m_folder->setReadOnly(true);
    m_folder->setGeometry(10, 20, 356, 22);
    auto* note = new QLabel(QStringLiteral("程序将在此路径下搜寻MP3对应的歌词文件(.lrc)。"), group);
    note->setGeometry(10, 48, 260, 36);
    note->setWordWrap(true);
    m_folderButton = new cButton(QStringLiteral("更改路径(&D)"), modernLook, group);
    m_folderButton->setGeometry(276, 56, 90, 24);
    // The path is read back from m_paths after the host's command, so the box shows whatever path
    // the host left there, changed or not.
    connect(m_folderButton, &cButton::Click, this, [this] {
        m_host.chooseLyricsFolder();
        m_folder->setText(m_paths.LyricsPath);
    });
    // The lyrics window's menu and the desktop window's own close change it too.
    m_desktop = new QCheckBox(QStringLiteral("桌面歌词"), this);
    m_desktop->setObjectName(QStringLiteral("chkDesktopLyrics"));
    m_desktop->setGeometry(kDesktopBox);
    m_desktop->setChecked(m_model.DesktopLyrics());
    // Only clicked goes to the model: setChecked from the model's signal below emits toggled, not
    // clicked, so the two connections don't feed each other.
    connect(m_desktop, &QCheckBox::clicked, this,
            [this](bool on) { m_model.setDesktopLyrics(on); });
    connect(&m_model, &lyrics::LyricsModel::desktopLyricsChanged, m_desktop,
            &QCheckBox::setChecked);
}

void LyricsPage::buildRow(int scheme, bool modernLook) {
    Row& row = m_rows[std::size_t(scheme)];
    auto* group = new QGroupBox(this);
    group->setGeometry(kGroupLeft, scheme * kGroupStep, kGroupWidth, kGroupHeight);
    row.option = new QRadioButton(QString::fromUtf8(kOptionCaptions[scheme]), group);
    // Names end in the scheme number, as optSchemes0 to optSchemes2; the swatches below get names
    // such as cCurrent0 or cNormal1.
    row.option->setObjectName(QStringLiteral("optSchemes%1").arg(scheme));
    row.option->setGeometry(10, 10, 70, 20);
    // Choosing an option makes that scheme current and then asks the model to refresh, so the
    // lyrics are drawn with it.
    connect(row.option, &QRadioButton::clicked, this, [this, scheme] {
        m_model.setCurrentScheme(qint16(scheme));
        m_model.sRefresh();
    });
    for (int s = 0; s < 3; ++s) {
        const int left = 86 + s * kSwatchStep;
        auto* label = new QLabel(QString::fromUtf8(kSwatchCaptions[s]), group);
        label->setGeometry(left, 10, kSwatchLabelWidth, 20);
        auto* swatch = new QPushButton(group);
        swatch->setObjectName(
            QStringLiteral("%1%2").arg(QLatin1String(kSwatchNames[s])).arg(scheme));
        swatch->setGeometry(left + kSwatchLabelWidth + 2, 10, kSwatchWidth, 20);
        swatch->setFlat(true);
        // Flat with an autofilled background, the button shows the palette colour that showRow
        // sets.
        swatch->setAutoFillBackground(true);
        connect(swatch, &QPushButton::clicked, this,
                [this, scheme, s] { chooseColor(scheme, Swatch(s)); });
        row.swatches[std::size_t(s)] = swatch;
    }
    row.align = new cButton(QString(), modernLook, group);
    row.align->setObjectName(QStringLiteral("sAlign%1").arg(scheme));
    row.align->setGeometry(10, 36, 70, 24);
    connect(row.align, &cButton::Click, this, [this, scheme] { cycleAlign(scheme); });
    row.name = new cButton(QString(), modernLook, group);
    row.name->setObjectName(QStringLiteral("sName%1").arg(scheme));
    row.name->setGeometry(86, 36, 280, 24);
    connect(row.name, &cButton::Click, this, [this, scheme] { chooseFont(scheme); });
}

void LyricsPage::showRow(int scheme) {
    const lyrics::LyricsScheme& s = m_model.schemes()[std::size_t(scheme)];
    Row& row = m_rows[std::size_t(scheme)];
    const qint32 colors[3] = {s.CurrentColor, s.NormalColor, s.BackColor};
    for (int i = 0; i < 3; ++i) {
        QPalette p = row.swatches[std::size_t(i)]->palette();
        // Both roles get the colour so the swatch shows it whether the style fills the background
        // or paints a button face.
        p.setColor(QPalette::Button, colorOf(colors[i]));
        p.setColor(QPalette::Window, colorOf(colors[i]));
        row.swatches[std::size_t(i)]->setPalette(p);
    }
    row.align->setCaption(alignText(s.Align));
    row.name->setCaption(schemeNameText(s));
}

void LyricsPage::showSchemes() {
    for (int i = 0; i < 3; ++i)
        showRow(i);
    const int current = m_model.CurrentScheme();
    // A stored index outside 0..2 leaves every option as it was.
    if (current >= 0 && current < 3)
        m_rows[std::size_t(current)].option->setChecked(true);
    m_folder->setText(m_paths.LyricsPath);
}

void LyricsPage::edited(int index, const lyrics::LyricsScheme& scheme) {
    // The model takes the scheme first; showRow then reads it back from the model, so the row
    // shows what was stored.
    m_model.setScheme(index, scheme);
    showRow(index);
}

void LyricsPage::chooseColor(int scheme, Swatch which) {
    // Edits a copy; nothing reaches the model until edited is called.
    lyrics::LyricsScheme s = m_model.schemes()[std::size_t(scheme)];
    qint32& color = schemeColor(s, which);
    // The dialog opens on the scheme's present colour with the page's custom colours; whatever
    // value it returns is stored and shown.
    color = qint32(m_dialogs.ChooseColorDialog(window(), platform::ColorRef(color), m_customColors,
                                               QStringLiteral("颜色")));
    edited(scheme, s);
}

void LyricsPage::cycleAlign(int scheme) {
    lyrics::LyricsScheme s = m_model.schemes()[std::size_t(scheme)];
    // nextAlign steps 0, 1, 2 and back to 0; any other stored value goes to 0.
    s.Align = qint16(nextAlign(s.Align));
    edited(scheme, s);
}

void LyricsPage::chooseFont(int scheme) {
    lyrics::LyricsScheme s = m_model.schemes()[std::size_t(scheme)];
    platform::DialogFont font;
    font.name = s.FontName;
    font.size = s.FontSize;
    // The dialog works in font weights, so bold goes in as 700 and regular as 400; 8 and 36 are
    // passed as the size range.
    font.weight = s.FontBold ? 700 : 400;
    font.italic = s.FontItalic;
    const platform::FontDialogResult chosen =
        m_dialogs.ChooseFontDialog(window(), font, 8, 36, QStringLiteral("选择显示字体："));
    // A cancelled dialog leaves the scheme and its row untouched.
    if (chosen.Cancelled)
        return;
    s.FontName = chosen.Name;
    s.FontSize = chosen.Size;
    s.FontBold = chosen.Bold;
    s.FontItalic = chosen.Italic;
    edited(scheme, s);
}

} // namespace bw::options
