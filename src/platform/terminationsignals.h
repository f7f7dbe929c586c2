#pragma once

#include <QObject>

class QSocketNotifier;

namespace bw::platform {

// Turns SIGTERM, SIGINT and SIGHUP (a session ending, a service manager, Ctrl+C) into a Qt
// signal on the UI thread, so they run the same orderly shutdown as closing the window.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

Q_SIGNALS:
    void terminationRequested(int signalNumber);

private:
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace bw::platform
