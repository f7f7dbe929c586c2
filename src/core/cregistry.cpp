/*
 * Implements cRegistry on top of a RegistryStore: each operation maps the root to a hive and acts
 * on the key path and value name set beforehand through the setters. Value turns any stored type
 * into text passed through CleanText and records that type, so a following setValue writes back
 * the same kind. setValue chooses a plain or expandable string by the text's percent signs, and
 * narrows numbers to 32-bit DWORDs, writing nothing when a value does not fit.
 */
#include "core/cregistry.h"

#include "core/texthelpers.h"
#include "core/valueconversion.h"
#include "platform/environment.h"
#include "platform/registrystore.h"

#include <cmath>
#include <limits>

namespace bw::core {

using platform::Hive;
using platform::RegType;
using platform::RegValue;

namespace {
// Every root other than HKEY_CLASSES_ROOT maps to the current user hive.
Hive hiveOf(cRegistry::RootKey root) {
    return root == cRegistry::HKEY_CLASSES_ROOT ? Hive::ClassesRoot : Hive::CurrentUser;
}

// The 32-bit number a DWORD would hold, or nothing for non-numeric variants and out-of-range
// values. An unsigned 4294967295 wraps to -1, which keeps the same bits, while a long long
// 3000000000 is refused.
std::optional<qint32> numberForDword(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::Bool:
        return value.toInt();
    case QMetaType::UInt:
        return static_cast<qint32>(value.toUInt());
    case QMetaType::Long:
    case QMetaType::LongLong: {
        const qlonglong v = value.toLongLong();
        if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
            return std::nullopt;
        return static_cast<qint32>(v);
    }
    case QMetaType::Float:
    case QMetaType::Double: {
        const double r = roundHalfEven(value.toDouble());
        if (!std::isfinite(r) || r < std::numeric_limits<qint32>::min() ||
            r > std::numeric_limits<qint32>::max())
            return std::nullopt;
        return static_cast<qint32>(r);
    }
    default:
        return std::nullopt;
    }
}
} // namespace

// The second percent sign is searched from two places after the first: "%a%" finds it at index 2
// and is expandable, but "%%" and a lone "%" stay plain strings.
bool needsExpandString(const QString& text) {
    const qsizetype first = text.indexOf(QLatin1Char('%'));
    return first >= 0 && text.indexOf(QLatin1Char('%'), first + 2) > 0;
}

cRegistry::cRegistry(platform::RegistryStore& store) : m_store(store) {}

bool cRegistry::KeyExists() const {
    return m_store.keyExists(hiveOf(m_classKey), m_sectionKey);
}

// A missing value returns the default and leaves ValueType untouched. Both DWORD kinds print as
// signed decimal, so 0xFFFFFFFF reads "-1". Binary bytes become Latin-1 text one character per
// byte.
QString cRegistry::Value() {
    const auto stored = m_store.value(hiveOf(m_classKey), m_sectionKey, m_valueKey);
    if (!stored)
        return m_default;
    m_valueType = static_cast<int>(stored->type);
    QString text;
    switch (stored->type) {
    case RegType::Dword:
    case RegType::DwordBigEndian:
        text = QString::number(static_cast<qint32>(stored->dwordValue().value_or(0)));
        break;
    case RegType::ExpandString:
        text = platform::expandEnvironmentStrings(stored->text());
        break;
    case RegType::Binary:
        text = QString::fromLatin1(stored->data);
        break;
    case RegType::String:
    case RegType::MultiString:
        text = stored->text();
        break;
    }
    return CleanText(text);
}

// The text alone decides between string and expandable string, whichever of the two was recorded.
// Binary accepts only a QByteArray. REG_MULTI_SZ and any unlisted type write nothing.
void cRegistry::setValue(const QVariant& value) {
    const Hive hive = hiveOf(m_classKey);
    switch (m_valueType) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
        const QString text = value.toString();
        m_store.setValue(hive, m_sectionKey, m_valueKey,
                         needsExpandString(text) ? RegValue::expandString(text)
                                                 : RegValue::string(text));
        return;
    }
    case REG_BINARY:
        if (value.typeId() == QMetaType::QByteArray)
            m_store.setValue(hive, m_sectionKey, m_valueKey, RegValue::binary(value.toByteArray()));
        return;
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN:
        if (const auto n = numberForDword(value))
            m_store.setValue(hive, m_sectionKey, m_valueKey,
                             RegValue::dword(static_cast<quint32>(*n)));
        return;
    default:
        return;
    }
}

bool cRegistry::DeleteValue() {
    return m_store.deleteValue(hiveOf(m_classKey), m_sectionKey, m_valueKey);
}

bool cRegistry::CreateKey() {
    m_store.createKey(hiveOf(m_classKey), m_sectionKey);
    return true;
}

bool cRegistry::DeleteKey() {
    return m_store.deleteKey(hiveOf(m_classKey), m_sectionKey);
}

QStringList cRegistry::EnumerateValues() const {
    return m_store.valueNames(hiveOf(m_classKey), m_sectionKey);
}

QStringList cRegistry::EnumerateSections() const {
    return m_store.subkeyNames(hiveOf(m_classKey), m_sectionKey);
}

} // namespace bw::core
