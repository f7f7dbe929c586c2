/*
 * Start-up helpers: expanding %NAME% references from the environment, a fixed reported system
 * version, and two environment defaults that only take effect when set before the toolkit reads
 * them.
 */
#include "platform/environment.h"

namespace bw::platform {

QString expandEnvironmentStrings(const QString& text) {
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('%')) {
            const qsizetype close = text.indexOf(QLatin1Char('%'), i + 1);
            // close > i + 1 rules out "%%" (an empty name) and a "%" with no partner (close is
            // -1). Either way the "%" is copied and the scan moves one character on, so "%%HOME%"
            // gives "%" followed by the value of HOME.
            if (close > i + 1) {
                const QString name = text.mid(i + 1, close - i - 1);
                const QByteArray key = name.toLocal8Bit();
                if (qEnvironmentVariableIsSet(key.constData())) {
                    out += qEnvironmentVariable(key.constData());
                    i = close + 1;
                    continue;
                }
            }
        }
        out += c;
        ++i;
    }
    return out;
}

OsVersion reportedOsVersion() {
    return {5, 1};
}

void preferX11WindowSystem() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

void preferQtEventLoop() {
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
}

} // namespace bw::platform
