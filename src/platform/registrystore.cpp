#include "platform/registrystore.h"

#include "platform/atomicfile.h"
#include "platform/fileprobe.h"
#include "platform/legacycodec.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>

namespace bw::platform {

namespace {

constexpr char kHeader[] = "REGEDIT4";

QByteArray hiveName(Hive hive) {
    return hive == Hive::CurrentUser ? QByteArrayLiteral("HKEY_CURRENT_USER")
                                     : QByteArrayLiteral("HKEY_CLASSES_ROOT");
}

std::optional<Hive> hiveFromName(const QByteArray& name) {
    for (Hive hive : {Hive::CurrentUser, Hive::ClassesRoot})
        if (name.compare(hiveName(hive), Qt::CaseInsensitive) == 0)
            return hive;
    return std::nullopt;
}

// "a\\\\b\\" and "a\\b" name the same key.
QString normalizePath(const QString& path) {
    QString out;
    out.reserve(path.size());
    for (const QChar c : path)
        if (c != u'\\' || (!out.isEmpty() && out.back() != u'\\'))
            out += c;
    if (out.endsWith(u'\\'))
        out.chop(1);
    return out;
}

// Why a key path cannot be a key, or nullptr. Bounded so that a key line costs about its own
// length, however the file is made.
const char* keyPathProblem(const QString& normalizedPath) {
    if (normalizedPath.count(u'\\') >= RegistryStore::kMaxKeyDepth)
        return "key path too deep";
    if (normalizedPath.toUtf8().size() > RegistryStore::kMaxKeyPathBytes)
        return "key path too long";
    return nullptr;
}

// A name with a line break or a NUL cannot be written as one line of the file.
bool storable(const QString& name) {
    return !name.contains(u'\n') && !name.contains(u'\r') && !name.contains(QChar(0));
}

QString fold(const QString& s) {
    return s.toCaseFolded();
}

// ---- writing ----

QByteArray quoted(const QByteArray& text) {
    QByteArray out;
    out.reserve(text.size() + 2);
    out += '"';
    for (char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

QByteArray hexList(RegType type, const QByteArray& bytes) {
    const QByteArray prefix = type == RegType::Binary
                                  ? QByteArrayLiteral("hex:")
                                  : "hex(" + QByteArray::number(quint32(type), 16) + "):";
    return prefix + bytes.toHex(',');
}

QByteArray valueLine(const QString& name, const RegValue& value) {
    QByteArray line = name.isEmpty() ? QByteArrayLiteral("@") : quoted(name.toUtf8());
    line += '=';
    switch (value.type) {
    case RegType::String: {
        // A quoted string must stay on one line and keep the file valid UTF-8; anything else
        // goes as hex(1), the bytes with their terminator.
        const QByteArray& d = value.data;
        if (isValidUtf8(d) && !d.contains('\n') && !d.contains('\r') && !d.contains('\0'))
            return line + quoted(d);
        return line + hexList(value.type, d + '\0');
    }
    case RegType::Dword:
        if (value.data.size() == 4)
            return line +
                   "dword:" + QByteArray::number(*value.dwordValue(), 16).rightJustified(8, '0');
        break;
    default:
        break;
    }
    return line + hexList(value.type, value.data);
}

// ---- reading ----

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool allHex(const QByteArray& s) {
    return std::all_of(s.begin(), s.end(), isHexDigit);
}

qsizetype skipBlanks(const QByteArray& t, qsizetype pos) {
    while (pos < t.size() && (t[pos] == ' ' || t[pos] == '\t'))
        ++pos;
    return pos;
}

// Reads the quoted text starting at t[pos] == '"'. Returns the position after the closing
// quote, or -1 when there is none. Only \\ and \" are escapes; another backslash is kept.
qsizetype readQuoted(const QByteArray& t, qsizetype pos, QByteArray* out) {
    out->clear();
    for (++pos; pos < t.size(); ++pos) {
        const char c = t[pos];
        if (c == '"')
            return pos + 1;
        if (c == '\\' && pos + 1 < t.size() && (t[pos + 1] == '\\' || t[pos + 1] == '"'))
            ++pos;
        *out += t[pos];
    }
    return -1;
}

// The value line's name ("" for @). Returns where the data starts (after "=" and blanks), or
// -1 when the name part is damaged.
qsizetype readName(const QByteArray& t, QString* name) {
    qsizetype pos = 1;
    if (t.startsWith('@')) {
        name->clear();
    } else {
        QByteArray raw;
        pos = readQuoted(t, 0, &raw);
        if (pos < 0)
            return -1;
        *name = QString::fromUtf8(raw);
    }
    pos = skipBlanks(t, pos);
    if (pos >= t.size() || t[pos] != '=')
        return -1;
    return skipBlanks(t, pos + 1);
}

// Whether the trimmed line is a value whose list goes on in the next line.
bool opensList(const QByteArray& t) {
    if (!t.endsWith('\\') || !(t.startsWith('"') || t.startsWith('@')))
        return false;
    QString name;
    const qsizetype dataStart = readName(t, &name);
    return dataStart >= 0 && t.mid(dataStart, 3).compare("hex", Qt::CaseInsensitive) == 0;
}

struct ParsedData {
    enum Kind { Value, Deletion, Damaged } kind = Damaged;
    RegValue value;
};

// `strict` is for a last line without its line end, which may have been cut: then only the
// complete forms this store writes are accepted (8 dword digits, 2 digits per byte).
ParsedData parseData(const QByteArray& d, bool strict) {
    ParsedData result;
    if (d == "-") {
        result.kind = ParsedData::Deletion;
        return result;
    }
    if (d.startsWith('"')) {
        if (readQuoted(d, 0, &result.value.data) != d.size())
            return result;
        result.value.type = RegType::String;
        result.kind = ParsedData::Value;
        return result;
    }
    const QByteArray lower = d.toLower();
    if (lower.startsWith("dword:")) {
        const QByteArray digits = d.mid(6);
        if (digits.isEmpty() || digits.size() > 8 || !allHex(digits) ||
            (strict && digits.size() != 8))
            return result;
        result.value = RegValue::dword(digits.toUInt(nullptr, 16));
        result.kind = ParsedData::Value;
        return result;
    }
    if (!lower.startsWith("hex"))
        return result;
    qsizetype pos = 3;
    quint32 type = quint32(RegType::Binary);
    if (lower.mid(pos).startsWith('(')) {
        const qsizetype close = lower.indexOf(')', pos);
        const QByteArray digits = lower.mid(pos + 1, close - pos - 1);
        if (close < 0 || digits.isEmpty() || digits.size() > 8 || !allHex(digits))
            return result;
        type = digits.toUInt(nullptr, 16);
        pos = close + 1;
    }
    if (pos >= d.size() || d[pos] != ':')
        return result;
    QByteArray bytes;
    const QByteArray list = d.mid(pos + 1).trimmed();
    if (!list.isEmpty()) {
        for (const QByteArray& piece : list.split(',')) {
            const QByteArray token = piece.trimmed();
            if (token.isEmpty() || token.size() > 2 || !allHex(token) ||
                (strict && token.size() != 2))
                return result;
            bytes += char(token.toUInt(nullptr, 16));
        }
    }
    // hex(1) is how a string that cannot be quoted is stored: drop its terminator.
    if (type == quint32(RegType::String) && bytes.endsWith('\0'))
        bytes.chop(1);
    result.value.type = static_cast<RegType>(type);
    result.value.data = bytes;
    result.kind = ParsedData::Value;
    return result;
}

std::nullopt_t failParse(QString* error, qsizetype lineIndex, const char* why) {
    if (error)
        *error = lineIndex < 0
                     ? QString::fromLatin1(why)
                     : QStringLiteral("line %1: %2").arg(lineIndex + 1).arg(QLatin1String(why));
    return std::nullopt;
}

} // namespace

// ---- RegValue ----

RegValue RegValue::string(const QString& text) {
    return {RegType::String, text.toUtf8()};
}

RegValue RegValue::expandString(const QString& text) {
    return {RegType::ExpandString, text.toUtf8() + '\0'};
}

RegValue RegValue::multiString(const QStringList& strings) {
    QByteArray data;
    for (const QString& s : strings)
        data += s.toUtf8() + '\0';
    data += '\0';
    return {RegType::MultiString, data};
}

RegValue RegValue::binary(const QByteArray& bytes) {
    return {RegType::Binary, bytes};
}

RegValue RegValue::dword(quint32 n) {
    QByteArray data(4, '\0');
    qToLittleEndian(n, data.data());
    return {RegType::Dword, data};
}

RegValue RegValue::dwordBigEndian(quint32 n) {
    QByteArray data(4, '\0');
    qToBigEndian(n, data.data());
    return {RegType::DwordBigEndian, data};
}

QString RegValue::text() const {
    switch (type) {
    case RegType::String:
    case RegType::ExpandString:
    case RegType::MultiString: {
        const qsizetype nul = data.indexOf('\0');
        return QString::fromUtf8(nul < 0 ? data : data.left(nul));
    }
    default:
        return {};
    }
}

QStringList RegValue::strings() const {
    if (type == RegType::String || type == RegType::ExpandString)
        return {text()};
    QStringList list;
    if (type != RegType::MultiString)
        return list;
    for (const QByteArray& piece : data.split('\0')) {
        if (piece.isEmpty()) // the empty string ends the list
            break;
        list += QString::fromUtf8(piece);
    }
    return list;
}

std::optional<quint32> RegValue::dwordValue() const {
    if (data.size() != 4)
        return std::nullopt;
    if (type == RegType::Dword)
        return qFromLittleEndian<quint32>(data.constData());
    if (type == RegType::DwordBigEndian)
        return qFromBigEndian<quint32>(data.constData());
    return std::nullopt;
}

// ---- RegistryStore: keys and values ----

int RegistryStore::findNode(Hive hive, const QString& normalizedPath) const {
    int node = int(hive);
    if (normalizedPath.isEmpty())
        return node;
    for (const QStringView part : qTokenize(normalizedPath, u'\\')) {
        node = m_children.value({node, part.toString().toCaseFolded()}, -1);
        if (node < 0)
            break;
    }
    return node;
}

// The node of the path, with the nodes it lacks. `parentsAsKeys`: a missing parent becomes a
// key too, as a key the program creates has its parents written, the way a registry export
// lists them.
int RegistryStore::ensureNode(Hive hive, const QString& normalizedPath, bool parentsAsKeys) {
    int node = int(hive);
    qsizetype start = 0;
    while (start < normalizedPath.size()) {
        qsizetype end = normalizedPath.indexOf(u'\\', start);
        if (end < 0)
            end = normalizedPath.size();
        const QString name = normalizedPath.mid(start, end - start);
        const QString folded = fold(name);
        int child = m_children.value({node, folded}, -1);
        if (child < 0) {
            child = int(m_nodes.size());
            Node& added = m_nodes.emplace_back();
            added.name = name;
            added.parent = node;
            Node& parent = m_nodes[node];
            if (parent.lastChild < 0)
                parent.firstChild = child;
            else
                m_nodes[parent.lastChild].nextSibling = child;
            parent.lastChild = child;
            m_children.insert({node, folded}, child);
            if (parentsAsKeys && end < normalizedPath.size())
                addKey(hive, normalizedPath.left(end), child);
        }
        node = child;
        start = end + 1;
    }
    return node;
}

QString RegistryStore::nodePath(int node) const {
    QStringList names;
    for (; node >= kHiveNodes; node = m_nodes[node].parent)
        names.prepend(m_nodes[node].name);
    return names.join(u'\\');
}

void RegistryStore::addKey(Hive hive, const QString& normalizedPath, int node) {
    m_nodes[node].key = m_keys.size();
    Key& key = m_keys.emplace_back();
    key.hive = hive;
    key.path = normalizedPath;
}

const RegistryStore::Key* RegistryStore::findKey(Hive hive, const QString& normalizedPath) const {
    const int node = findNode(hive, normalizedPath);
    return node < 0 || m_nodes[node].key == kNoKey ? nullptr : &m_keys[m_nodes[node].key];
}

RegistryStore::Key* RegistryStore::findKey(Hive hive, const QString& normalizedPath) {
    const int node = findNode(hive, normalizedPath);
    return node < 0 || m_nodes[node].key == kNoKey ? nullptr : &m_keys[m_nodes[node].key];
}

RegistryStore::Key* RegistryStore::ensureKey(Hive hive, const QString& normalizedPath,
                                             bool parentsAsKeys) {
    const int node = ensureNode(hive, normalizedPath, parentsAsKeys);
    if (m_nodes[node].key == kNoKey)
        addKey(hive, normalizedPath, node);
    return &m_keys[m_nodes[node].key];
}

void RegistryStore::putValue(Key& key, const QString& name, const RegValue& value) {
    const QString folded = fold(name);
    const auto it = key.valueIndex.constFind(folded);
    if (it != key.valueIndex.cend()) {
        key.items[*it].value = value;
        return;
    }
    key.valueIndex.insert(folded, key.items.size());
    key.items.push_back({name, value, {}, false});
}

void RegistryStore::rebuildKeyIndex() {
    m_nodes.assign(kHiveNodes, Node{});
    m_children.clear();
    for (size_t i = 0; i < m_keys.size(); ++i)
        if (m_keys[i].hive)
            m_nodes[ensureNode(*m_keys[i].hive, m_keys[i].path, false)].key = i;
}

bool RegistryStore::keyExists(Hive hive, const QString& keyPath) const {
    return findNode(hive, normalizePath(keyPath)) >= 0;
}

std::optional<RegValue> RegistryStore::value(Hive hive, const QString& keyPath,
                                             const QString& name) const {
    const Key* key = findKey(hive, normalizePath(keyPath));
    if (!key)
        return std::nullopt;
    const auto it = key->valueIndex.constFind(fold(name));
    if (it == key->valueIndex.cend())
        return std::nullopt;
    return key->items[*it].value;
}

QStringList RegistryStore::valueNames(Hive hive, const QString& keyPath) const {
    QStringList names;
    if (const Key* key = findKey(hive, normalizePath(keyPath)))
        for (const Item& item : key->items)
            if (item.value)
                names += item.name;
    return names;
}

QStringList RegistryStore::subkeyNames(Hive hive, const QString& keyPath) const {
    QStringList names;
    const int node = findNode(hive, normalizePath(keyPath));
    for (int child = node < 0 ? -1 : m_nodes[node].firstChild; child >= 0;
         child = m_nodes[child].nextSibling)
        names += m_nodes[child].name;
    return names;
}

bool RegistryStore::createKey(Hive hive, const QString& keyPath) {
    const QString path = normalizePath(keyPath);
    if (!storable(path) || keyPathProblem(path))
        return false;
    ensureKey(hive, path, true);
    return true;
}

bool RegistryStore::setValue(Hive hive, const QString& keyPath, const QString& name,
                             const RegValue& value) {
    const QString path = normalizePath(keyPath);
    if (!storable(path) || keyPathProblem(path) || !storable(name))
        return false;
    putValue(*ensureKey(hive, path, true), name, value);
    return true;
}

bool RegistryStore::deleteValue(Hive hive, const QString& keyPath, const QString& name) {
    Key* key = findKey(hive, normalizePath(keyPath));
    if (!key)
        return false;
    const auto it = key->valueIndex.constFind(fold(name));
    if (it == key->valueIndex.cend())
        return false;
    key->items.erase(key->items.begin() + qsizetype(*it));
    key->valueIndex.clear();
    for (size_t i = 0; i < key->items.size(); ++i)
        if (key->items[i].value)
            key->valueIndex.insert(fold(key->items[i].name), i);
    return true;
}

bool RegistryStore::deleteKey(Hive hive, const QString& keyPath) {
    const QString path = normalizePath(keyPath);
    const int target = path.isEmpty() ? -1 : findNode(hive, path);
    if (target < 0)
        return false;
    std::vector<bool> gone(m_keys.size());
    size_t first = m_keys.size();
    for (std::vector<int> pending{target}; !pending.empty();) {
        const Node& node = m_nodes[pending.back()];
        pending.pop_back();
        if (node.key != kNoKey) {
            gone[node.key] = true;
            first = std::min(first, node.key);
        }
        for (int child = node.firstChild; child >= 0; child = m_nodes[child].nextSibling)
            pending.push_back(child);
    }
    // A parent that only this key's path named would go with it; on Windows it stays.
    const int parent = m_nodes[target].parent;
    std::optional<Key> keptParent;
    if (parent >= kHiveNodes && m_nodes[parent].key == kNoKey &&
        m_nodes[parent].firstChild == target && m_nodes[target].nextSibling < 0) {
        keptParent.emplace();
        keptParent->hive = hive;
        keptParent->path = nodePath(parent);
    }
    std::vector<Key> keys;
    keys.reserve(m_keys.size());
    for (size_t i = 0; i < m_keys.size(); ++i) {
        if (i == first && keptParent)
            keys.push_back(std::move(*keptParent));
        if (!gone[i])
            keys.push_back(std::move(m_keys[i]));
    }
    m_keys = std::move(keys);
    rebuildKeyIndex();
    return true;
}

// ---- RegistryStore: the file ----

QByteArray RegistryStore::serialize() const {
    QByteArray out = QByteArrayLiteral("REGEDIT4\n");
    // A kept list that was cut short is ended by a blank line before anything follows it in its
    // key, which the next read would otherwise take for the rest of the list.
    bool listOpen = false;
    auto block = [&] {
        out += '\n';
        listOpen = false;
    };
    auto put = [&](const QByteArray& line) {
        if (listOpen)
            out += '\n';
        listOpen = false;
        out += line;
    };
    if (!m_preamble.empty()) {
        block();
        for (const QByteArray& line : m_preamble) {
            put(line);
            out += '\n';
        }
    }
    for (const Key& key : m_keys) {
        block();
        if (key.hive)
            out += '[' + hiveName(*key.hive) +
                   (key.path.isEmpty() ? QByteArray() : '\\' + key.path.toUtf8()) + "]\n";
        else
            out += key.rawHeader + '\n';
        // Whether the kept lines being written began a list: its first line opened one.
        bool groupOpensList = false;
        bool inGroup = false;
        for (const Item& item : key.items) {
            put(item.value ? valueLine(item.name, *item.value) : item.rawLine);
            out += '\n';
            const QByteArray trimmed = item.rawLine.trimmed();
            if (!inGroup)
                groupOpensList = !item.value && opensList(trimmed);
            inGroup = !item.value && item.continues;
            // Its last line still asks for more: the list was cut there.
            listOpen = key.hive && !item.value && !item.continues && groupOpensList &&
                       trimmed.endsWith('\\');
        }
    }
    if (m_preamble.empty() && m_keys.empty())
        block();
    for (size_t i = 0; i < m_openEnd.size(); ++i) {
        put(m_openEnd[i]);
        if (i + 1 < m_openEnd.size())
            out += '\n';
    }
    return out;
}

std::optional<RegistryStore> RegistryStore::parse(const QByteArray& fileBytes, QString* error,
                                                  std::vector<SkippedLine>* skipped) {
    if (fileBytes.isEmpty())
        return failParse(error, -1, "empty file");
    if (fileBytes.contains('\0') || !isValidUtf8(fileBytes))
        return failParse(error, -1, "not a UTF-8 text file");

    QByteArray text = fileBytes;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    const bool endsWithNewline = text.endsWith('\n');
    QList<QByteArray> lines = text.split('\n');
    if (endsWithNewline)
        lines.removeLast();
    // Every CR before the line end goes, as a line kept with one would lose it at the next read.
    for (QByteArray& line : lines)
        while (line.endsWith('\r'))
            line.chop(1);
    if (skipped)
        skipped->clear();
    if (lines.isEmpty() || lines.first().trimmed() != kHeader)
        return failParse(error, 0, "no REGEDIT4 header");

    RegistryStore store;
    std::optional<size_t> current; // index in m_keys; none: before the first key
    auto keep = [&](qsizetype first, qsizetype last) {
        for (qsizetype k = first; k <= last; ++k) {
            if (current)
                store.m_keys[*current].items.push_back({{}, std::nullopt, lines[k], k < last});
            else
                store.m_preamble.push_back(lines[k]);
        }
    };
    auto report = [&](qsizetype lineIndex, const char* why) {
        if (skipped)
            skipped->push_back({int(lineIndex + 1), QString::fromLatin1(why)});
    };
    // As a registry import does: one damaged line costs only itself, not the whole file. It
    // stays where it stood, so that saving never loses what the user wrote.
    // A damaged last line without its line end may have been cut: it stays last and without
    // line end, or a later read would take what is left of it for a value.
    auto skip = [&](qsizetype first, qsizetype last, const char* why) {
        if (last == lines.size() - 1 && !endsWithNewline)
            for (qsizetype k = first; k <= last; ++k)
                store.m_openEnd.push_back(lines[k]);
        else
            keep(first, last);
        report(first, why);
    };

    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& raw = lines[i];
        const QByteArray t = raw.trimmed();
        if (t.isEmpty())
            continue;

        if (t.startsWith('[')) {
            const bool damaged = !t.endsWith(']');
            const QByteArray inner = t.mid(1, t.size() - 2);
            const qsizetype slash = inner.indexOf('\\');
            const auto hive = damaged || inner.startsWith('-')
                                  ? std::nullopt
                                  : hiveFromName(slash < 0 ? inner : inner.left(slash));
            const QString path =
                hive ? normalizePath(QString::fromUtf8(slash < 0 ? QByteArray() : inner.mid(slash)))
                     : QString();
            const char* problem = hive ? keyPathProblem(path) : nullptr;
            if (hive && !problem) {
                Key* key = store.ensureKey(*hive, path, false);
                current = size_t(key - store.m_keys.data());
            } else {
                // Deletion syntax or another hive: kept as it is, lines and all. So is a
                // damaged key line, as the values below it belong to no key we could name,
                // and a path no key can have.
                Key& kept = store.m_keys.emplace_back();
                kept.rawHeader = raw;
                current = store.m_keys.size() - 1;
                if (damaged)
                    report(i, "damaged key line");
                else if (problem)
                    report(i, problem);
            }
            continue;
        }
        if (current && !store.m_keys[*current].hive) {
            keep(i, i);
            continue;
        }
        if (!t.startsWith('"') && !t.startsWith('@')) {
            keep(i, i); // a comment or a line of unknown syntax
            continue;
        }

        QString name;
        const qsizetype dataStart = readName(t, &name);
        if (dataStart < 0) {
            skip(i, i, "damaged value line");
            continue;
        }
        const qsizetype first = i;
        QByteArray logical = t;
        bool cutShort = false;
        if (t.mid(dataStart, 3).toLower() == "hex") {
            // regedit continues long lists with a trailing backslash. A key line is never part
            // of a list: the list was cut before it, and the key is read as usual. Nor is a
            // blank line, which is how this store writes a list cut before a key line.
            while (logical.endsWith('\\')) {
                logical.chop(1);
                const QByteArray next =
                    i + 1 < lines.size() ? lines[i + 1].trimmed() : QByteArray();
                if (next.isEmpty() || next.startsWith('[')) {
                    cutShort = true;
                    break;
                }
                logical += lines[++i].trimmed();
            }
        }
        if (cutShort) {
            skip(first, i, "value cut short");
            continue;
        }
        const bool mayBeCut = i == lines.size() - 1 && !endsWithNewline;
        const ParsedData parsed = parseData(logical.mid(dataStart), mayBeCut);
        if (parsed.kind == ParsedData::Damaged) {
            skip(first, i, "damaged value line");
            continue;
        }
        if (parsed.kind == ParsedData::Deletion || !current) {
            keep(first, i);
            continue;
        }
        putValue(store.m_keys[*current], name, parsed.value);
    }
    // The open end is written after the last section. After one kept as read it would be read
    // as that section's lines, so there it becomes some, which are never read as values.
    if (!store.m_keys.empty() && !store.m_keys.back().hive) {
        for (QByteArray& line : store.m_openEnd)
            store.m_keys.back().items.push_back({{}, std::nullopt, std::move(line), false});
        store.m_openEnd.clear();
    }
    return store;
}

RegistryStore::LoadOutcome RegistryStore::load(const QString& path, QString* setAsidePath,
                                               QString* reason, std::vector<SkippedLine>* skipped) {
    *this = RegistryStore();
    if (skipped)
        skipped->clear();
    ReadFailure failure;
    const auto bytes = readWholeFile(path, kMostTextFileBytes, &failure);
    QString why;
    if (bytes) {
        if (auto parsed = parse(*bytes, &why, skipped)) {
            *this = std::move(*parsed);
            return LoadOutcome::Loaded;
        }
    } else if (failure.kind == ReadFailure::Missing) {
        return LoadOutcome::Missing;
    } else {
        why = failure.text();
    }
    if (reason)
        *reason = why;
    // A file we may not read now (no permission, an I/O error) is not a damaged one: it stays
    // as it is, for the next start or for the user.
    if (!bytes && failure.kind == ReadFailure::Failed)
        return LoadOutcome::Unavailable;

    // Keep the bad file for the user to look at; the program goes on from defaults.
    const QString base = path + QStringLiteral(".unreadable-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 1; n < 1000; ++n) {
        const QString candidate = n == 1 ? base : base + u'-' + QString::number(n);
        if (renameWithoutReplacing(path, candidate)) {
            if (setAsidePath)
                *setAsidePath = candidate;
            return LoadOutcome::SetAside;
        }
        if (!QFileInfo::exists(candidate))
            break; // failed for another reason than a taken name
    }
    return LoadOutcome::Unreadable;
}

bool RegistryStore::save(const QString& path, QString* error) const {
    return writeFileAtomically(path, serialize(), error);
}

QString defaultRegistryPath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) // relative values are to be ignored
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/brindlewaves/registry.reg");
}

} // namespace bw::platform
