/*
 * Reads stored texts as numbers. textToNumber takes "&H" or "&O" prefixed integers or plain
 * decimals. textToLong rounds its result half to even and checks the 32-bit range, textToShort
 * narrows further, and textToSwitch tries True or False before falling back to a number. Each
 * failure gives an empty optional, never zero.
 */
#include "core/valueconversion.h"

#include <cmath>
#include <limits>

namespace bw::core {

double roundHalfEven(double value) {
    // nearbyint follows the current rounding mode; the default, round to nearest, sends ties to
    // the even neighbour.
    return std::nearbyint(value);
}

std::optional<double> textToNumber(const QString& text) {
    const QString s = text.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    bool ok = false;
    if (s.size() > 2 && s.at(0) == QLatin1Char('&')) {
        const QChar radixChar = s.at(1).toUpper();
        // Any other letter after the "&", as in "&X1", gives no number, while a bare "&H" is too
        // short for this branch and fails as a decimal.
        const int radix = radixChar == QLatin1Char('H')   ? 16
                          : radixChar == QLatin1Char('O') ? 8
                                                          : 0;
        if (radix == 0)
            return std::nullopt;
        const qulonglong v = s.mid(2).toULongLong(&ok, radix);
        // Values above 32 bits fail instead of wrapping, so "&H100000000" gives nothing.
        if (!ok || v > 0xFFFFFFFFull)
            return std::nullopt;
        // Like a stored 32-bit value, &HFFFFFFFF reads as -1.
        return static_cast<double>(static_cast<qint32>(static_cast<quint32>(v)));
    }
    const double v = s.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<qint32> textToLong(const QString& text) {
    const auto v = textToNumber(text);
    if (!v)
        return std::nullopt;
    const double r = roundHalfEven(*v);
    // The range is checked after rounding: "2147483647.5" rounds to 2147483648 and is refused.
    if (r < std::numeric_limits<qint32>::min() || r > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(r);
}

std::optional<qint16> textToShort(const QString& text) {
    const auto v = textToLong(text);
    if (!v || *v < std::numeric_limits<qint16>::min() || *v > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return static_cast<qint16>(*v);
}

std::optional<bool> textToSwitch(const QString& text) {
    const QString s = text.trimmed();
    if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    const auto v = textToNumber(s);
    if (!v)
        return std::nullopt;
    return *v != 0.0;
}

} // namespace bw::core
