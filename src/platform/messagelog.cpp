/*
 * Sends every Qt message through handle(). Plugin warnings that begin "This plugin does not
 * support" are dropped unless BRINDLEWAVES_LOG is "debug". Everything else goes to the handler
 * that was installed before, or, when there was none, is printed to standard error in Qt's format.
 */
#include "platform/messagelog.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>

namespace bw::platform {

namespace {

QtMessageHandler g_qtHandler = nullptr;
bool g_debugLog = false;

bool isPassingPluginNote(QtMsgType type, const QString& text) {
    return type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support"));
}

void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (!g_debugLog && isPassingPluginNote(type, text))
        return;
    if (g_qtHandler)
        g_qtHandler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

} // namespace

void installQuietMessageHandler() {
    g_debugLog = qgetenv("BRINDLEWAVES_LOG") == "debug";
    g_qtHandler = qInstallMessageHandler(&handle);
}

} // namespace bw::platform
