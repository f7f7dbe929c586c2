#pragma once

#include <QDialog>

class QLabel;
class QTimer;

namespace bw::video {

class MpvPlayer;

// The statistics page the hosted players show on request; refreshed each second while shown.
class StatisticsDialog : public QDialog {
    Q_OBJECT
public:
    explicit StatisticsDialog(MpvPlayer& player, QWidget* parent = nullptr);
    QString text() const;
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    MpvPlayer& m_player;
    QLabel* m_text;
    QTimer* m_timer;
};

// The players' own options: picture aspect, deinterlacing and hardware decoding, applied at once.
class PreferencesDialog : public QDialog {
    Q_OBJECT
public:
    explicit PreferencesDialog(MpvPlayer& player, QWidget* parent = nullptr);
};

} // namespace bw::video
