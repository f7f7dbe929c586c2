/*
 * Two small dialogs over an MpvPlayer held by reference, so the player must outlive each dialog.
 * The statistics dialog shows the player's statisticsText, refreshed when built, on each show, and
 * every second while visible; hiding stops the timer so a hidden dialog queries nothing. The
 * preferences dialog turns three core properties into check boxes, read from the core when built
 * and written back on each toggle.
 */
#include "video/playerdialogs.h"

#include "video/mpvplayer.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace bw::video {

StatisticsDialog::StatisticsDialog(MpvPlayer& player, QWidget* parent)
    : QDialog(parent), m_player(player), m_text(new QLabel(this)), m_timer(new QTimer(this)) {
    setWindowTitle(QStringLiteral("统计信息"));
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(buttons);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &StatisticsDialog::refresh);
    // Filling the label here gives text() a value before the dialog is first shown.
    refresh();
}

QString StatisticsDialog::text() const {
    return m_text->text();
}

void StatisticsDialog::refresh() {
    const QString text = m_player.statisticsText();
    // An empty text means no line had a value, so a placeholder replaces the blank label.
    m_text->setText(text.isEmpty() ? QStringLiteral("（未播放）") : text);
}

void StatisticsDialog::showEvent(QShowEvent* event) {
    refresh();
    m_timer->start();
    QDialog::showEvent(event);
}

void StatisticsDialog::hideEvent(QHideEvent* event) {
    m_timer->stop();
    QDialog::hideEvent(event);
}

PreferencesDialog::PreferencesDialog(MpvPlayer& player, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("选项"));
    auto* layout = new QVBoxLayout(this);

    struct Choice {
        QString label;
        const char* option;
        QString on, off;
    };
    const Choice choices[] = {
        {QStringLiteral("保持画面比例"), "keepaspect", QStringLiteral("yes"), QStringLiteral("no")},
        {QStringLiteral("去隔行"), "deinterlace", QStringLiteral("yes"), QStringLiteral("no")},
        {QStringLiteral("硬件解码"), "hwdec", QStringLiteral("auto-safe"), QStringLiteral("no")},
    };
    for (const Choice& choice : choices) {
        auto* box = new QCheckBox(choice.label, this);
        // Checked only when the property reads exactly as the on text; any other value, or an
        // empty reading from an unavailable core, leaves the box unchecked.
        box->setChecked(player.mpvProperty(choice.option) == choice.on);
        // The choice is copied into the lambda because the array is local to this constructor.
        connect(box, &QCheckBox::toggled, this, [&player, choice](bool on) {
            player.setMpvProperty(choice.option, on ? choice.on : choice.off);
        });
        layout->addWidget(box);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

} // namespace bw::video
