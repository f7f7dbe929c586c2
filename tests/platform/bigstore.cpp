/*
 * Fills a RegistryStore with `values` values that cycle through five value types, fifty values to
 * a key, spread over two hives. Each value depends only on its index, so every call gives the same
 * store.
 */
#include "bigstore.h"

namespace bw::test {

using platform::Hive;
using platform::RegValue;

platform::RegistryStore makeBigStore(int values) {
    platform::RegistryStore store;
    for (int i = 0; i < values; ++i) {
        // Integer division groups fifty values per key: indices 0–49 go to Key0, 50–99 to Key1.
        const QString key = QStringLiteral("Software\\Brindlewaves\\Key%1").arg(i / 50);
        const QString name = QStringLiteral("Value%1").arg(i);
        RegValue value;
        switch (i % 5) {
        case 0:
            value = RegValue::string(QStringLiteral("宋体,12,Normal \"%1\" C:\\Music").arg(i));
            break;
        case 1:
            // The unsigned product wraps modulo 2^32, so any index gives a defined value.
            value = RegValue::dword(quint32(i) * 2654435761u);
            break;
        case 2:
            value = RegValue::expandString(QStringLiteral("%HOME%/歌词/%1").arg(i));
            break;
        case 3:
            // Length i % 97, filled with the byte char(i): i = 3 gives three bytes of 0x03, and i
            // = 388 gives an empty binary value.
            value = RegValue::binary(QByteArray(i % 97, char(i)));
            break;
        default:
            value = RegValue::multiString({QString::number(i), QStringLiteral("第二")});
            break;
        }
        // Indices that are multiples of 7 (0, 7, 14, …) go to ClassesRoot and the rest to
        // CurrentUser, so both hives reuse the same key names.
        store.setValue(i % 7 ? Hive::CurrentUser : Hive::ClassesRoot, key, name, value);
    }
    return store;
}

} // namespace bw::test
