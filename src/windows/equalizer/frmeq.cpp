/*
 * Runs the equalizer window: eleven thumb controls and four buttons whose presses, drags and
 * clicks go to the EqualizerModel, and whose redraws mostly come back from the model's signals. A
 * thumb drag runs pressControl, then moveControl, which asks the model to move the slider so that
 * its sliderMoved redraws it, then releaseControl, which redraws it released and tells the model
 * it was let go. The popup menu loads and saves equalizer files through the dialogs and checks the
 * preset the model reports. A close request goes through closeOnlyHides with the shutdown flag.
 */
#include "windows/equalizer/frmeq.h"

#include "core/programvalues.h"
#include "core/texthelpers.h"
#include "equalizer/eqfile.h"
#include "platform/dialogs.h"
#include "platform/dialogtexts.h"
#include "platform/messagebox.h"
#include "platform/screen.h"
#include "windows/equalizer/eqlayout.h"
#include "windows/equalizer/eqpainting.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMouseEvent>

namespace bw::equalizer {

namespace {
// Control ids: the eleven thumbs are 0..10, by slider.
enum Control { OnSwitch = int(kSliderCount), AutoSwitch, Presets, Close };

// Ids below kSliderCount are thumbs; the switches and buttons take kSliderCount onward.
bool isThumb(int id) {
    return id >= 0 && id < int(kSliderCount);
}

// The tops a dragged thumb may take, pixels.
constexpr windows::ThumbTrack kThumbTrack{int(kTopMost), int(kBottomMost)};
} // namespace

frmEQ::frmEQ(const windows::WindowContext& context, EqualizerModel& model,
             platform::Dialogs& dialogs, platform::MessageBoxes& boxes, QWidget* owner)
    : windows::SkinnedWindow(context.screen, owner, kWindowSize, QStringLiteral("frmEQ")),
      m_context(context), m_dialogs(dialogs), m_boxes(boxes), m_model(model),
      m_menu(new QMenu(this)) {
    keepPlaceIn(context.layout, core::LayoutWindow::Equalizer);
    setFixedSize(kWindowSize);
    // The kMiddle rectangle only fills the entry: controlRect answers thumbs from the model's
    // current tops.
    for (std::size_t i = 0; i < kSliderCount; ++i)
        m_controls[i] = {int(i), thumbRect(i, kMiddle), nullptr, windows::ControlKind::Other};
    m_controls[OnSwitch] = {OnSwitch, kOnSwitchRect, nullptr, windows::ControlKind::Button};
    m_controls[AutoSwitch] = {AutoSwitch, kAutoSwitchRect, nullptr, windows::ControlKind::Button};
    m_controls[Presets] = {Presets, kPresetsRect, nullptr, windows::ControlKind::Button};
    // The close button is the only control given a text.
    m_controls[Close] = {Close, kCloseRect, "关闭均衡器", windows::ControlKind::Button};
    // buildMenu reads the model's checked preset, so the menu starts checked to match the model.
    buildMenu();
    observeModel();
}

void frmEQ::buildMenu() {
    m_menu->setObjectName(QStringLiteral("mnuPopup"));
    m_menu->setTitle(QStringLiteral("隐藏菜单"));
    m_menu->addAction(QStringLiteral("从 EQF 文件装载(&L)"), this, &frmEQ::mnuLoad)
        ->setObjectName(QStringLiteral("mnuLoad"));
    m_menu->addAction(QStringLiteral("保存到 EQF 文件(&S)"), this, &frmEQ::mnuSave)
        ->setObjectName(QStringLiteral("mnuSave"));
    QMenu* presets = m_menu->addMenu(QStringLiteral("预设(&P)"));
    presets->setObjectName(QStringLiteral("mnuPreset"));
    for (int i = 0; i < int(kPresets.size()); ++i) {
        QAction* item = presets->addAction(QString::fromUtf8(kPresets[std::size_t(i)].caption),
                                           this, [this, i] { presetChosen(i); });
        item->setCheckable(true);
        item->setObjectName(QStringLiteral("mnuPresets%1").arg(i));
        m_presets[std::size_t(i)] = item;
    }
    showPresetCheck(m_model.state().checkedPreset);
}

void frmEQ::presetChosen(int index) {
    m_model.choosePreset(index);
    // A checked item chosen again unchecked itself: the model's check did not change.
    showPresetCheck(m_model.state().checkedPreset);
}

// The connections use this window as context, so they end when it is destroyed.
void frmEQ::observeModel() {
    connect(&m_model, &EqualizerModel::sEQOnChanged, this,
            [this](bool on) { drawSwitch(clientImage(), m_context.skin, Switch::On, on, false); });
    connect(&m_model, &EqualizerModel::sAutoChanged, this, [this](bool on) {
        drawSwitch(clientImage(), m_context.skin, Switch::Auto, on, false);
    });
    connect(&m_model, &EqualizerModel::sliderMoved, this, [this](int slider) {
        const auto s = std::size_t(slider);
        // The thumb keeps its pressed face while m_drag holds it, so a move during a drag does not
        // flash it released.
        drawSliderAt(s, barValueForTop(m_model.state().tops[s]), m_drag.holds(slider));
    });
    connect(&m_model, &EqualizerModel::bandLevelsChanged, this, &frmEQ::drawLevels);
    connect(&m_model, &EqualizerModel::checkedPresetChanged, this, &frmEQ::showPresetCheck);
}

// Thumbs are hit where they are drawn now, so a press finds a thumb after the model has moved it.
QRectF frmEQ::controlRect(int id) const {
    if (isThumb(id))
        return QRectF(thumbRect(std::size_t(id), m_model.state().tops[std::size_t(id)]));
    return SkinnedWindow::controlRect(id);
}

// Each top is rounded once and the bar value comes from the rounded top, so the bar picture agrees
// with the drawn thumb: a top of 63.5 draws at 64 and gives v = 1 - 26 / 50 = 0.48.
void frmEQ::PaintEQWindow() {
    skin::ClientImage& image = clientImage();
    const EqState& state = m_model.state();
    if (paintBackground(image, m_context.skin)) {
        for (std::size_t i = 0; i < kSliderCount; ++i) {
            const int top = drawnTop(state.tops[i]);
            drawSlider(image, m_context.skin, i, top, barValueForTop(top), kBarHeight, false);
        }
    }
    // The switches draw themselves, and the engine is given the equalizer again, even with no
    // picture.
    drawSwitch(image, m_context.skin, Switch::On, state.on, false);
    m_model.SetEQ();
    drawSwitch(image, m_context.skin, Switch::Auto, state.autoOn, false);
    update();
}

// The shorter dragging bar height is used for every redraw through here, pressed or not; only
// PaintEQWindow draws the full height.
void frmEQ::drawSliderAt(std::size_t slider, double v, bool pressed) {
    drawSlider(clientImage(), m_context.skin, slider, m_model.state().tops[slider], v,
               kBarHeightWhileDragging, pressed);
}

// Band b is slider b + 1, slider 0 being the preamp. A level of 30 gives v = 0.65 and so the upper
// row with n = trunc(26 * 0.15) = 3.
void frmEQ::drawLevels(const BandLevels& levels) {
    // The bar picture follows the level itself, not the rounded top.
    for (std::size_t b = 0; b < kBandCount; ++b)
        drawSliderAt(b + 1, (levels[b] + 100) / 200, false);
}

// Every other item is unchecked, and an index that matches no item leaves all of them unchecked.
void frmEQ::showPresetCheck(int index) {
    for (std::size_t i = 0; i < m_presets.size(); ++i)
        m_presets[i]->setChecked(int(i) == index);
}

// writeEqFile fills error only for the message; a successful write returns without any notice.
void frmEQ::SaveEQ(const QString& path) {
    QString error;
    if (writeEqFile(path, m_model.state().levels(), &error))
        return;
    // The user chose where to keep the settings: a save that failed is said, as a tag's is.
    m_boxes.show(this, QStringLiteral("不能写文件,操作失败！\r\n\r\n%1\r\n（%2）").arg(path, error),
                 QStringLiteral("写入文件错误！"), platform::MessageIcon::Exclamation,
                 platform::MessageButtons::Ok);
}

void frmEQ::mnuLoad() {
    const platform::FileDialogResult chosen =
        m_dialogs.OpenFileDialog(this, platform::dialogtexts::EqualizerFilter, QString(),
                                 platform::dialogtexts::EqualizerLoadTitle, true);
    // A cancelled dialog or one with no file does nothing.
    if (chosen.Cancelled || chosen.Files.isEmpty())
        return;
    const QString name = chosen.Files.first();
    // A name not ending in ceq (any case) is ignored without a message.
    if (!name.endsWith(QLatin1String("ceq"), Qt::CaseInsensitive))
        return;
    m_model.LoadEQ(core::WithTrailingSlash(chosen.Folder) + name);
}

void frmEQ::mnuSave() {
    const platform::FileDialogResult chosen = m_dialogs.SaveFileDialog(
        this, platform::dialogtexts::EqualizerFilter, platform::dialogtexts::EqualizerSaveTitle);
    if (chosen.Cancelled || chosen.Files.isEmpty())
        return;
    QString path = core::WithTrailingSlash(chosen.Folder) + chosen.Files.first();
    // "rock" becomes "rock.ceq", while "rock.CEQ" is kept as it is.
    if (!path.endsWith(QLatin1String("ceq"), Qt::CaseInsensitive))
        path += QStringLiteral(".ceq");
    SaveEQ(path);
}

// The switch faces read the model's current state, so pressing shows the pressed face of the value
// now in force.
void frmEQ::drawButton(int id, bool pressed) {
    skin::ClientImage& image = clientImage();
    switch (id) {
    case OnSwitch:
        drawSwitch(image, m_context.skin, Switch::On, m_model.sEQOn(), pressed);
        break;
    case AutoSwitch:
        drawSwitch(image, m_context.skin, Switch::Auto, m_model.sAuto(), pressed);
        break;
    case Presets:
        drawPresetsButton(image, m_context.skin, pressed);
        break;
    case Close:
        drawCloseButton(image, m_context.skin, pressed);
        break;
    default:
        break;
    }
}

// The switches only change the model; its sEQOnChanged and sAutoChanged signals redraw them.
void frmEQ::clickButton(int id, Qt::KeyboardModifiers) {
    switch (id) {
    case OnSwitch:
        m_model.setSEQOn(!m_model.sEQOn());
        break;
    case AutoSwitch:
        m_model.setSAuto(!m_model.sAuto());
        break;
    case Presets:
        // bottomLeft is the rectangle's last row, (217, 29), so adding one opens the menu at (217,
        // 30), just under the button.
        m_menu->popup(mapToGlobal(kPresetsRect.bottomLeft() + QPoint(0, 1)));
        break;
    case Close:
        // The window is hidden before closedByUser is emitted.
        hide();
        Q_EMIT closedByUser();
        break;
    default:
        break;
    }
}

// Only thumbs start a drag; m_drag keeps the thumb's id, the press point and its starting top.
void frmEQ::pressControl(int id, const QMouseEvent& event) {
    if (!isThumb(id))
        return;
    const double top = m_model.state().tops[std::size_t(id)];
    m_drag.press(id, event.position(), top);
    drawSliderAt(std::size_t(id), barValueForTop(top), true);
}

void frmEQ::moveControl(int id, const QMouseEvent& event) {
    if (!m_drag.holds(id))
        return;
    // A position that onTrack rejects leaves the slider where it is.
    const std::optional<int> top = windows::onTrack(m_drag.edgeAt(event.position()), kThumbTrack);
    if (!top)
        return;
    // The model's sliderMoved redraws the thumb, pressed while it is held.
    m_model.moveSlider(std::size_t(id), *top);
}

// A release of a thumb m_drag does not hold does nothing.
void frmEQ::releaseControl(int id, const QMouseEvent&, bool) {
    if (!m_drag.release(id))
        return;
    const auto slider = std::size_t(id);
    // The thumb is redrawn released before the model is told it was let go.
    drawSliderAt(slider, barValueForTop(m_model.state().tops[slider]), false);
    m_model.releaseSlider(slider);
}

void frmEQ::releaseSurface(const QMouseEvent& event) {
    // The place is kept as the window moves; a right-button release also opens the main menu.
    if (event.button() == Qt::RightButton)
        Q_EMIT mainMenuRequested(event.globalPosition().toPoint());
}

void frmEQ::dragTo(int left, int top) {
    // Against the main window the right edges and the bottoms are not brought in line.
    moveSnapped(left, top, false, false);
}

// closedByUser is emitted only when closeOnlyHides returns true.
void frmEQ::closeEvent(QCloseEvent* event) {
    if (closeOnlyHides(*event, m_context.values.ShuttingDown))
        Q_EMIT closedByUser();
}

} // namespace bw::equalizer
