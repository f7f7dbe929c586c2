#include "shell/startup.h"

#include "core/fileassociations.h"
#include "core/programvalues.h"
#include "platform/appfolder.h"
#include "platform/environment.h"
#include "platform/heaparenas.h"
#include "platform/instancechannel.h"
#include "platform/messagelog.h"
#include "platform/terminationsignals.h"
#include "playback/enginebinding.h"
#include "shell/commandline.h"
#include "shell/mediacontrols.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "skin/skinloader.h"
#include "windows/main/frmmain.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>
#include <cstdio>

namespace bw::shell {

namespace {
// A first instance under load may take seconds from taking the lock to listening.
constexpr int kHandOverTimeoutMs = 10000;

void loadChineseTranslation(QApplication& app) {
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_zh_CN"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

// The arguments as QCoreApplication gives them on Unix, without making one.
QStringList localArguments(int argc, char** argv) {
    QStringList out;
    for (int i = 1; i < argc; ++i)
        out << QString::fromLocal8Bit(argv[i]);
    return out;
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

platform::InstanceChannel::Handover ForwardToRunningInstance(platform::InstanceChannel& channel,
                                                             const QStringList& arguments) {
    QString why;
    const auto handover = channel.handOver(absoluteArguments(arguments), kHandOverTimeoutMs, &why);
    if (handover == platform::InstanceChannel::Handover::Failed)
        std::fprintf(stderr,
                     "brindlewaves: a running player holds %s but took nothing within %d s (%s); "
                     "nothing was opened\n",
                     qPrintable(channel.lockPath()), kHandOverTimeoutMs / 1000, qPrintable(why));
    return handover;
}

void ShutDownProgram(Program& program) {
    core::ProgramValues& values = program.values();
    if (values.ShuttingDown)
        return;
    values.ShuttingDown = true;
    core::RestoreOpenCommands(program.registryStore(), values.ExePath);
    SaveSettings(program);
    // The playlist is written before anything waits for a player to stop: whatever happens
    // then, nothing the user made is lost.
    program.saveDefaultPlaylist();
    program.hideWindows();
    program.binding().StopEngine();
    program.releaseInstanceChannel();
    program.unloadWindows();
    skin::ReleaseSkin(program.skin());
    QCoreApplication::quit();
}

int StartProgram(int argc, char** argv) {
    platform::useOneHeapArena();
    auto channel = std::make_unique<platform::InstanceChannel>(core::InstanceTag);
    if (!ClaimSingleInstance(*channel)) {
        // A later instance needs no display, nor an application object: it only hands over its
        // arguments, unless the first instance ends meanwhile and this start takes its place.
        switch (ForwardToRunningInstance(*channel, localArguments(argc, argv))) {
        case platform::InstanceChannel::Handover::Delivered:
            return 0;
        case platform::InstanceChannel::Handover::Failed:
            return 1;
        case platform::InstanceChannel::Handover::BecameFirst:
            break;
        }
    }

    platform::preferX11WindowSystem();
    platform::preferQtEventLoop();
    platform::installQuietMessageHandler();
    QApplication app(argc, argv);
    // From here a termination request waits in the event queue for the orderly shutdown.
    platform::TerminationSignals terminationSignals;
    QApplication::setApplicationName(QStringLiteral("brindlewaves"));
    // Lets the desktop match the windows to the installed desktop entry and its icon.
    QApplication::setDesktopFileName(QStringLiteral(BW_APP_ID));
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
    core::RegisterFileTypes(program.registryStore(), program.values().ExePath);
    program.binding().ReadSystemVolume();
    program.mainWindow().show();
    // The desktop's media controls come once the window is up: the bus is no part of the start.
    std::unique_ptr<MediaControls> mediaControls;
    QTimer::singleShot(0, &app, [&mediaControls, &program] {
        if (const auto bus = platform::desktopSessionBus())
            mediaControls = MediaControls::start(program, *bus);
    });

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
