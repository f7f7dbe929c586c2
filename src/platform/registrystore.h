#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace bw::platform {

// The registry of the Windows world, kept for both hives in one REGEDIT4 text file (UTF-8).
enum class Hive { CurrentUser, ClassesRoot };

// The Windows value type numbers. A file may hold other numbers (hex(0), hex(b), ...); such a
// value keeps its number in `type` and its bytes, and is written back unchanged.
enum class RegType {
    String = 1,
    ExpandString = 2,
    Binary = 3,
    Dword = 4,
    DwordBigEndian = 5,
    MultiString = 7
};

struct RegValue {
    RegType type = RegType::String;
    // String: the UTF-8 text, no terminator. ExpandString, MultiString: the bytes as stored
    // (UTF-8, each string NUL-terminated, a MultiString ends with an extra NUL). Binary: raw.
    // Dword: 4 bytes little-endian. DwordBigEndian: 4 bytes as stored (big-endian).
    QByteArray data;

    static RegValue string(const QString& text);
    static RegValue expandString(const QString& text);
    static RegValue multiString(const QStringList& strings);
    static RegValue binary(const QByteArray& bytes);
    static RegValue dword(quint32 n);
    static RegValue dwordBigEndian(quint32 n);

    // String, ExpandString, MultiString: the text up to the first NUL (for a MultiString its
    // first string, which is how a reader that expects a single string sees it). Other types:
    // a null QString.
    QString text() const;
    // MultiString: every string; String and ExpandString: the one text; others: empty.
    QStringList strings() const;
    // Dword and DwordBigEndian holding exactly 4 bytes: the number; otherwise nullopt.
    std::optional<quint32> dwordValue() const;

    bool operator==(const RegValue&) const = default;
};

// A typed store of keys and values. Key paths look like "Software\\Brindlewaves\\Main" (empty
// parts are ignored, "" is the hive itself); key and value names compare without regard to
// case, as on Windows, and keep the spelling they were created with. The value name "" is the
// key's default value ("@" in the file). A key path has at most kMaxKeyDepth parts and
// kMaxKeyPathBytes bytes of UTF-8 (Windows allows 512 levels).
//
// The file: "REGEDIT4", a blank line, then each key as "[HKEY_CURRENT_USER\path]" followed by
// its values, a blank line between keys. Keys keep the order they were read or created in;
// a key without values is written too. A key's parents exist with it; those the program
// creates are written as keys, those a file only names in a subkey's path are not (as a
// registry import makes them). Lines the store does not understand (comments, deletion syntax
// "[-...]" and "=-", other hives' sections, damaged lines) are written back where they were.
class RegistryStore {
public:
    static constexpr int kMaxKeyDepth = 512;
    static constexpr qsizetype kMaxKeyPathBytes = 4096;

    bool keyExists(Hive hive, const QString& keyPath) const;
    std::optional<RegValue> value(Hive hive, const QString& keyPath, const QString& name) const;
    QStringList valueNames(Hive hive, const QString& keyPath) const;  // in stored order
    QStringList subkeyNames(Hive hive, const QString& keyPath) const; // direct children

    // Creates the key and its missing parents. False when a name cannot be stored (it holds
    // a line break or a NUL) or the path is deeper or longer than a key path may be.
    bool createKey(Hive hive, const QString& keyPath);
    // Creates the key when needed; an existing value keeps its place and spelling.
    // False when the key path or the value name cannot be stored (as for createKey).
    bool setValue(Hive hive, const QString& keyPath, const QString& name, const RegValue& value);
    bool deleteValue(Hive hive, const QString& keyPath, const QString& name);
    // Deletes the key with all its subkeys. The hive itself ("") cannot be deleted.
    bool deleteKey(Hive hive, const QString& keyPath);

    // A line left out of the values, as a registry import leaves it out: it stays in the
    // file where it stood, and the rest of the file is read.
    struct SkippedLine {
        int line; // 1-based, the first line of a value continued over several
        QString reason;
        bool operator==(const SkippedLine&) const = default;
    };

    // nullopt when the bytes are not a readable registry file (no REGEDIT4 header, not UTF-8
    // text); `error` then says why. A damaged value line is skipped and kept as it is; a
    // damaged key line is kept with the lines below it up to the next key, none of them
    // values; so is a key line whose path is too deep or too long. A damaged last line without
    // its line end stays the last and without one: it may have been cut, and must not be read
    // as a value once something follows it. `skipped` receives each line skipped.
    static std::optional<RegistryStore> parse(const QByteArray& fileBytes, QString* error = nullptr,
                                              std::vector<SkippedLine>* skipped = nullptr);
    QByteArray serialize() const;

    enum class LoadOutcome {
        Loaded,     // the file was read
        Missing,    // no file: the store is empty
        SetAside,   // the file was unreadable and now has another name: the store is empty
        Unreadable, // unreadable and could not be renamed either; left in place, store empty
        Unavailable // not readable now (no permission, an I/O error): left as it is, store
                    // empty; the caller must not write over it
    };
    // Replaces the store's content with the file's, read without ever blocking and only up to
    // kMostTextFileBytes. An unreadable file (not a settings file, too large, a folder, pipe or
    // device) is renamed to
    // "<name>.unreadable-YYYYMMDD-HHMMSS" (with "-2", "-3", ... when taken), never replacing
    // another file; `setAsidePath` receives the new name and `reason` why it could not be read.
    // `skipped` receives the lines a loaded file was read without (see parse).
    LoadOutcome load(const QString& path, QString* setAsidePath = nullptr,
                     QString* reason = nullptr, std::vector<SkippedLine>* skipped = nullptr);
    // Writes the file atomically (see writeFileAtomically).
    bool save(const QString& path, QString* error = nullptr) const;

private:
    struct Item { // a value, or a line kept as it was read
        QString name;
        std::optional<RegValue> value;
        QByteArray rawLine;
        bool continues; // a kept line whose value goes on in the next item
    };
    struct Key {
        std::optional<Hive> hive; // nullopt: a section kept as it was read
        QString path;             // as spelled when created
        QByteArray rawHeader;     // the header line of a kept section
        std::vector<Item> items;
        QHash<QString, size_t> valueIndex; // folded name -> position in items
    };
    static constexpr size_t kNoKey = size_t(-1);
    // The keys as a tree with one node per name, so that a key's parents cost one node each,
    // not a path each: a file can name a key hundreds of levels deep in one line.
    struct Node {
        QString name;        // as spelled where first named
        size_t key = kNoKey; // position in m_keys; kNoKey: the key exists for its subkeys only
        int parent = -1;
        int firstChild = -1;
        int lastChild = -1;
        int nextSibling = -1;
    };
    static constexpr int kHiveNodes = 2; // node int(hive) is the hive itself

    int findNode(Hive hive, const QString& normalizedPath) const;
    int ensureNode(Hive hive, const QString& normalizedPath, bool parentsAsKeys);
    QString nodePath(int node) const;
    void addKey(Hive hive, const QString& normalizedPath, int node);
    const Key* findKey(Hive hive, const QString& normalizedPath) const;
    Key* findKey(Hive hive, const QString& normalizedPath);
    Key* ensureKey(Hive hive, const QString& normalizedPath, bool parentsAsKeys);
    static void putValue(Key& key, const QString& name, const RegValue& value);
    void rebuildKeyIndex();

    std::vector<QByteArray> m_preamble; // kept lines before the first key
    std::vector<Key> m_keys;
    std::vector<QByteArray> m_openEnd; // kept last lines of a file that did not end a line
    std::vector<Node> m_nodes = std::vector<Node>(kHiveNodes);
    QHash<std::pair<int, QString>, int> m_children; // parent node + folded name -> node
};

// $XDG_CONFIG_HOME/brindlewaves/registry.reg, or ~/.config/brindlewaves/registry.reg.
QString defaultRegistryPath();

} // namespace bw::platform
