#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>

class QMenu;
class QMouseEvent;
class QTimer;

namespace bw::video {

class MpvPlayer;
class PlayerCore;
class PreferencesDialog;
class StatisticsDialog;

// What both hosted players share: the libmpv player (made when first needed), the native child
// window the picture goes into, its mouse events, visibility, and the statistics, options and
// context menu.
class HostedControl : public QObject {
    Q_OBJECT
public:
    // With a container the control adds a child window filling nothing yet (the video window
    // places it); without one nothing is shown and the picture is only decoded.
    explicit HostedControl(QWidget* container, QObject* parent = nullptr);
    ~HostedControl() override;

    // The libmpv player, made (and libmpv loaded) on the first call.
    MpvPlayer& player() const;
    // What plays the current source: the libmpv player unless a control plays some sources
    // otherwise.
    virtual PlayerCore& core() const;
    QWidget* surface() const { return m_surface; }

    void setVisible(bool visible);
    bool Visible() const { return m_visible; }

    // The dialogs stay owned by the control; the statistics follow the playing clip.
    StatisticsDialog* showStatistics();
    PreferencesDialog* showPreferences();
    QMenu* showContextMenu();

protected:
    enum class MouseAction { Move, Press, Release, DoubleClick };
    virtual void surfaceMouse(MouseAction action, const QMouseEvent& event) = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // While playing, secondTick() runs once in each whole second of playing time it reaches.
    // tickNow() runs it at once; restartTicks() reports the new place after a load or seek.
    void startSecondTicks();
    void tickNow();
    void restartTicks(bool running);
    void stopSecondTicks();
    virtual void secondTick() = 0;

    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;

private:
    QPointer<QWidget> m_surface; // a child of the container, which owns it
    mutable std::unique_ptr<MpvPlayer> m_player;
    std::unique_ptr<StatisticsDialog> m_statistics;
    std::unique_ptr<PreferencesDialog> m_preferences;
    std::unique_ptr<QMenu> m_menu;
    QTimer* m_secondTimer;
    qint64 m_lastSecond = -1;
    bool m_visible = true;
};

} // namespace bw::video
