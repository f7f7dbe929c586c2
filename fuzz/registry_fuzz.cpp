// Fuzz target for the settings file: the input is a whole registry.reg as the program finds it at
// start. Besides not crashing, it checks what the store promises: what it writes reads back as
// the same keys and values and is written again byte for byte, also once the program has set its
// values in it; and what it writes stays within a few times what it read, however deep the keys
// (a key's parents are not written for it).

#include "platform/registrystore.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

using namespace bw::platform;

namespace {

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

struct KeyContent {
    Hive hive;
    QString path;
    QStringList names;
    std::vector<std::optional<RegValue>> values;
    bool operator==(const KeyContent&) const = default;
};

// Every key the program can reach through the store, with its values, depth first in the order
// the store lists them.
std::vector<KeyContent> contents(const RegistryStore& store) {
    std::vector<KeyContent> keys;
    for (const Hive hive : {Hive::CurrentUser, Hive::ClassesRoot}) {
        std::vector<QString> pending{QString()};
        while (!pending.empty()) {
            const QString path = pending.back();
            pending.pop_back();
            KeyContent& key = keys.emplace_back(KeyContent{hive, path, {}, {}});
            key.names = store.valueNames(hive, path);
            for (const QString& name : key.names) {
                key.values.push_back(store.value(hive, path, name));
                check(key.values.back().has_value(), "a listed value cannot be read");
            }
            const QStringList subkeys = store.subkeyNames(hive, path);
            for (auto it = subkeys.crbegin(); it != subkeys.crend(); ++it)
                pending.push_back(path.isEmpty() ? *it : path + u'\\' + *it);
        }
    }
    return keys;
}

// Writes the store, reads it back and writes that again.
void checkRoundTrip(const RegistryStore& store, qsizetype inputSize) {
    const QByteArray bytes = store.serialize();
    check(bytes.size() <= 4 * inputSize + 256, "the written file is far larger than the read one");
    const auto back = RegistryStore::parse(bytes);
    check(back.has_value(), "the written file cannot be read");
    check(contents(*back) == contents(store), "the written file reads back other keys or values");
    check(back->serialize() == bytes, "the file read back is written differently");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    auto store = RegistryStore::parse(input);
    if (!store)
        return 0; // set aside by the program, never written back
    checkRoundTrip(*store, input.size());

    // At shutdown the program writes its values into whatever the file held.
    const QString main = QStringLiteral("Software\\Brindlewaves\\Main");
    check(store->setValue(Hive::CurrentUser, main, QStringLiteral("sLoop"), RegValue::dword(1)),
          "a value of the program cannot be set");
    check(store->value(Hive::CurrentUser, main, QStringLiteral("sLoop")) == RegValue::dword(1),
          "a value set reads otherwise");
    checkRoundTrip(*store, input.size());
    return 0;
}
