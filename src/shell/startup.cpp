#include "shell/startup.h"

#include "core/programvalues.h"
#include "platform/appfolder.h"
#include "platform/environment.h"
#include "platform/instancechannel.h"
#include "platform/terminationsignals.h"
#include "playback/enginebinding.h"
#include "shell/commandline.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "skin/skinloader.h"
#include "windows/main/frmmain.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QThread>
#include <QTranslator>

namespace bw::shell {

namespace {
constexpr int kForwardTimeoutMs = 1000;

void loadChineseTranslation(QApplication& app) {
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_zh_CN"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

QStringList absoluteArguments(const QStringList& arguments) {
    QStringList out;
    for (const QString& a : arguments) {
        const QFileInfo info(a);
        out << (!a.contains(QStringLiteral("://")) && !a.isEmpty() && info.exists()
                    ? info.absoluteFilePath()
                    : a);
    }
    return out;
}

void buildProgramValues(Program& program) {
    core::ProgramValues& v = program.values();
    v.OpenFilter = core::OpenFilter();
    v.AppFolder = platform::appFolder();
    v.ExePath = platform::executablePath();
    v.VersionText = core::VersionText();
    const platform::OsVersion os = platform::reportedOsVersion();
    v.ModernOS = core::ModernOS(os.major, os.minor);
}
} // namespace

bool ClaimSingleInstance(platform::InstanceChannel& channel) {
    return channel.claim();
}

std::unique_ptr<platform::InstanceConnection>
FindRunningInstance(const platform::InstanceChannel& channel) {
    // The first instance holds the lock a moment before it listens: keep trying briefly.
    const QDeadlineTimer deadline(kForwardTimeoutMs);
    while (true) {
        if (auto socket = channel.connectToRunning(int(deadline.remainingTime())))
            return socket;
        if (deadline.hasExpired())
            return nullptr;
        QThread::msleep(20);
    }
}

void ForwardToRunningInstance(const platform::InstanceChannel& channel,
                              const QStringList& arguments) {
    auto socket = FindRunningInstance(channel);
    if (!socket)
        return;
    platform::InstanceChannel::sendArguments(*socket, absoluteArguments(arguments),
                                             kForwardTimeoutMs);
}

void ShutDownProgram(Program& program) {
    core::ProgramValues& values = program.values();
    if (values.ShuttingDown)
        return;
    values.ShuttingDown = true;
    SaveSettings(program);
    program.hideWindows();
    program.binding().StopEngine();
    program.releaseInstanceChannel();
    program.unloadWindows();
    skin::ReleaseSkin(program.skin());
    QCoreApplication::quit();
}

int StartProgram(int argc, char** argv) {
    auto channel = std::make_unique<platform::InstanceChannel>(core::InstanceTag);
    if (!ClaimSingleInstance(*channel)) {
        // A later instance needs no display: it only hands over its arguments.
        QCoreApplication app(argc, argv);
        ForwardToRunningInstance(*channel, QCoreApplication::arguments().mid(1));
        return 0;
    }

    platform::preferX11WindowSystem();
    QApplication app(argc, argv);
    // From here a termination request waits in the event queue for the orderly shutdown.
    platform::TerminationSignals terminationSignals;
    QApplication::setApplicationName(QStringLiteral("brindlewaves"));
    QApplication::setQuitOnLastWindowClosed(false);
    loadChineseTranslation(app);

    const QStringList commandLine = QApplication::arguments().mid(1);
    Program program(ProgramServices::system(), platform::defaultRegistryPath(), commandLine);
    QObject::connect(&terminationSignals, &platform::TerminationSignals::terminationRequested, &app,
                     [&program] { ShutDownProgram(program); });
    QObject::connect(channel.get(), &platform::InstanceChannel::activationRequested, &app,
                     [&program] { program.mainWindow().raiseAndActivate(); });
    QObject::connect(channel.get(), &platform::InstanceChannel::argumentsReceived, &app,
                     [&program](const QStringList& arguments) {
                         ReceiveForwardedCommandLine(program, arguments);
                     });
    channel->listen();
    program.setInstanceChannel(std::move(channel));

    buildProgramValues(program);
    LoadSettings(program);
    program.binding().ReadSystemVolume();
    program.mainWindow().show();

    if (!commandLine.isEmpty())
        OpenCommandLine(program, commandLine);
    // A termination handled while the command line was being read has already shut down.
    if (program.values().ShuttingDown)
        return 0;
    const int status = QApplication::exec();
    // A session may end the loop without closing the window first.
    ShutDownProgram(program);
    return status;
}

} // namespace bw::shell
