#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace bw::platform {
class RegistryStore;
}

namespace bw::core {

// The program's one way into the registry store: the address of one value (root, key path,
// value name), the type to write with, and a fallback for reads that find nothing.
class cRegistry {
public:
    enum RootKey { HKEY_CLASSES_ROOT, HKEY_CURRENT_USER };
    enum ValueTypes {
        REG_SZ = 1,
        REG_EXPAND_SZ = 2,
        REG_BINARY = 3,
        REG_DWORD = 4,
        REG_DWORD_BIG_ENDIAN = 5,
        REG_MULTI_SZ = 7,
    };

    explicit cRegistry(platform::RegistryStore& store);

    void setClassKey(RootKey root) { m_classKey = root; }
    void setSectionKey(const QString& section) { m_sectionKey = section; }
    void setValueKey(const QString& name) { m_valueKey = name; }
    void setValueType(int type) { m_valueType = type; }
    void setDefault(const QString& fallback) { m_default = fallback; }
    int ValueType() const { return m_valueType; }

    // The key SectionKey exists.
    bool KeyExists() const;
    // The addressed value as trimmed text (numbers in decimal, expandable texts expanded), or
    // Default when it cannot be read. Sets ValueType to the stored type.
    QString Value();
    // Writes the addressed value as ValueType says, creating the key; a value that does not
    // suit the type (text for a number, anything but bytes for binary) is not written.
    void setValue(const QVariant& value);
    bool DeleteValue();

    // Kept for completeness of the store's interface; the player itself does not use them.
    bool CreateKey();
    bool DeleteKey();
    QStringList EnumerateValues() const;
    QStringList EnumerateSections() const;

private:
    platform::RegistryStore& m_store;
    RootKey m_classKey = HKEY_CURRENT_USER;
    QString m_sectionKey;
    QString m_valueKey;
    int m_valueType = REG_SZ;
    QString m_default;
};

// True when a text written as a string must be stored expandable: a "%" with another "%" at
// least two characters after it.
bool needsExpandString(const QString& text);

} // namespace bw::core
