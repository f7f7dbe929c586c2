/*
 * Checks how cRegistry writes values into a RegistryStore and reads them back: which stored type a
 * text gets, how numbers round and which values are refused, reversed byte order, defaults for
 * missing values, and key and value lifetime; then the text-to-number and text-to-switch
 * conversions.
 */
#include "common/printers.h"
#include "core/cregistry.h"
#include "core/valueconversion.h"
#include "platform/registrystore.h"

#include <gtest/gtest.h>

using namespace bw::core;
using bw::platform::Hive;
using bw::platform::RegistryStore;
using bw::platform::RegType;

namespace {
// Every cRegistry here addresses the same current-user section; only the value name differs.
cRegistry at(RegistryStore& store, const QString& name) {
    cRegistry reg(store);
    reg.setClassKey(cRegistry::HKEY_CURRENT_USER);
    reg.setSectionKey(QStringLiteral("Software\\Brindlewaves\\Main"));
    reg.setValueKey(name);
    return reg;
}
} // namespace

TEST(cRegistry, WritesTextsExpandableOnlyAroundANameBetweenPercentSigns) {
    qputenv("BW_TEST_VAR", "expanded");
    // Though REG_SZ is asked for, a text with a name between percent signs is stored expandable
    // and expanded on reading, and an unset name reads back unchanged; a doubled or lone percent
    // sign keeps a plain string.
    const struct {
        QString text;
        RegType stored;
        QString readBack;
    } cases[] = {
        {QStringLiteral("%BW_TEST_VAR%\\x"), RegType::ExpandString, QStringLiteral("expanded\\x")},
        {QStringLiteral("a%%b"), RegType::String, QStringLiteral("a%%b")},
        {QStringLiteral("100%"), RegType::String, QStringLiteral("100%")},
        {QStringLiteral("%UNSET_BW_VAR%"), RegType::ExpandString, QStringLiteral("%UNSET_BW_VAR%")},
        {QString(), RegType::String, QString()},
        {QStringLiteral("  padded  "), RegType::String, QStringLiteral("padded")},
    };
    for (const auto& c : cases) {
        RegistryStore store;
        cRegistry reg = at(store, QStringLiteral("v"));
        reg.setValueType(cRegistry::REG_SZ);
        reg.setValue(c.text);
        const auto stored = store.value(
            Hive::CurrentUser, QStringLiteral("Software\\Brindlewaves\\Main"), QStringLiteral("v"));
        ASSERT_TRUE(stored) << c.text.toStdString();
        EXPECT_EQ(stored->type, c.stored) << c.text.toStdString();
        // The default is set only after writing, so the empty case shows that a stored empty text
        // is returned instead of the default.
        reg.setDefault(QStringLiteral("fallback"));
        EXPECT_EQ(reg.Value(), c.readBack) << c.text.toStdString();
        EXPECT_EQ(reg.ValueType(), int(c.stored));
    }
}

TEST(cRegistry, NumbersAreSignedDwordsAndOnlyNumbersAreWrittenAsSuch) {
    RegistryStore store;
    cRegistry reg = at(store, QStringLiteral("n"));
    reg.setValueType(cRegistry::REG_DWORD);
    // -300 reads back negative, so the stored DWORD is read as signed.
    reg.setValue(-300);
    EXPECT_EQ(reg.Value(), QStringLiteral("-300"));
    reg.setValue(2.5); // rounds half to even
    EXPECT_EQ(reg.Value(), QStringLiteral("2"));
    reg.setValue(QStringLiteral("7")); // a text is not a number: not written
    EXPECT_EQ(reg.Value(), QStringLiteral("2"));

    // Switching to binary does not clear the stored number; the refused text leaves 2 in place.
    reg.setValueType(cRegistry::REG_BINARY);
    reg.setValue(QStringLiteral("text")); // only bytes are written as binary
    EXPECT_EQ(reg.Value(), QStringLiteral("2"));
}

TEST(cRegistry, BigEndianDwordReadsReversed) {
    RegistryStore store;
    store.setValue(Hive::CurrentUser, QStringLiteral("Software\\Brindlewaves\\Main"),
                   QStringLiteral("b"), bw::platform::RegValue::dwordBigEndian(0x12c));
    cRegistry reg = at(store, QStringLiteral("b"));
    // 0x12c is 300; the value was stored big-endian, so this read reverses its bytes.
    EXPECT_EQ(reg.Value(), QStringLiteral("300"));
    EXPECT_EQ(reg.ValueType(), cRegistry::REG_DWORD_BIG_ENDIAN);
}

TEST(cRegistry, MissingValueGivesDefaultAndKeyExistsFollowsTheKey) {
    RegistryStore store;
    cRegistry reg = at(store, QStringLiteral("absent"));
    reg.setDefault(QStringLiteral("0"));
    EXPECT_FALSE(reg.KeyExists());
    EXPECT_EQ(reg.Value(), QStringLiteral("0"));
    // KeyExists follows the section key, not the value: false until CreateKey, though reading
    // already gave the default.
    EXPECT_TRUE(reg.CreateKey());
    EXPECT_TRUE(reg.KeyExists());
    reg.setValueType(cRegistry::REG_SZ);
    reg.setValue(QStringLiteral("x"));
    EXPECT_EQ(reg.EnumerateValues(), QStringList{QStringLiteral("absent")});
    EXPECT_TRUE(reg.DeleteValue());
    // A second delete finds nothing and fails; reading then falls back to the default again.
    EXPECT_FALSE(reg.DeleteValue());
    EXPECT_EQ(reg.Value(), QStringLiteral("0"));
}

TEST(ValueConversion, NumbersAndSwitches) {
    EXPECT_EQ(textToLong(QStringLiteral(" 12 ")), 12);
    EXPECT_EQ(textToLong(QStringLiteral("2.5")), 2);
    // Half-way values round to even, 2.5 giving 2 and 3.5 giving 4, and &H introduces hexadecimal.
    EXPECT_EQ(textToLong(QStringLiteral("3.5")), 4);
    EXPECT_EQ(textToLong(QStringLiteral("&H10")), 16);
    EXPECT_EQ(textToLong(QStringLiteral("-7")), -7);
    EXPECT_FALSE(textToLong(QStringLiteral("abc")));
    EXPECT_FALSE(textToLong(QString()));
    // Non-numbers, empty text and texts out of range give no value rather than a clipped number.
    EXPECT_FALSE(textToLong(QStringLiteral("9999999999")));
    EXPECT_FALSE(textToShort(QStringLiteral("70000")));

    // Both 1 and -1 count as true; the words true and false match in any case, while other words
    // and empty text give no value.
    EXPECT_EQ(textToSwitch(QStringLiteral("1")), true);
    EXPECT_EQ(textToSwitch(QStringLiteral("-1")), true);
    EXPECT_EQ(textToSwitch(QStringLiteral("0")), false);
    EXPECT_EQ(textToSwitch(QStringLiteral("tRuE")), true);
    EXPECT_EQ(textToSwitch(QStringLiteral("FALSE")), false);
    EXPECT_FALSE(textToSwitch(QStringLiteral("yes")));
    EXPECT_FALSE(textToSwitch(QString()));
}
