#include "platform/registrystore.h"

#include "platform/atomicfile.h"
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
    return path.split(u'\\', Qt::SkipEmptyParts).join(u'\\');
}

QString parentPath(const QString& normalizedPath) {
    const qsizetype cut = normalizedPath.lastIndexOf(u'\\');
    return cut < 0 ? QString() : normalizedPath.left(cut);
}

// A name with a line break or a NUL cannot be written as one line of the file.
bool storable(const QString& name) {
    return !name.contains(u'\n') && !name.contains(u'\r') && !name.contains(QChar(0));
}

QString fold(const QString& s) {
    return s.toCaseFolded();
}

QString keyIndexName(Hive hive, const QString& normalizedPath) {
    return QString::number(int(hive)) + u':' + fold(normalizedPath);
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

const RegistryStore::Key* RegistryStore::findKey(Hive hive, const QString& normalizedPath) const {
    const auto it = m_keyIndex.constFind(keyIndexName(hive, normalizedPath));
    return it == m_keyIndex.cend() ? nullptr : &m_keys[*it];
}

RegistryStore::Key* RegistryStore::findKey(Hive hive, const QString& normalizedPath) {
    const auto it = m_keyIndex.constFind(keyIndexName(hive, normalizedPath));
    return it == m_keyIndex.cend() ? nullptr : &m_keys[*it];
}

RegistryStore::Key* RegistryStore::ensureKey(Hive hive, const QString& normalizedPath) {
    // Parents first, as on Windows, where a key cannot exist without them.
    if (!normalizedPath.isEmpty()) {
        const QString parent = parentPath(normalizedPath);
        if (!parent.isEmpty())
            ensureKey(hive, parent);
    }
    if (Key* key = findKey(hive, normalizedPath))
        return key;
    m_keyIndex.insert(keyIndexName(hive, normalizedPath), m_keys.size());
    Key& key = m_keys.emplace_back();
    key.hive = hive;
    key.path = normalizedPath;
    return &key;
}

void RegistryStore::putValue(Key& key, const QString& name, const RegValue& value) {
    const QString folded = fold(name);
    const auto it = key.valueIndex.constFind(folded);
    if (it != key.valueIndex.cend()) {
        key.items[*it].value = value;
        return;
    }
    key.valueIndex.insert(folded, key.items.size());
    key.items.push_back({name, value, {}});
}

void RegistryStore::rebuildKeyIndex() {
    m_keyIndex.clear();
    for (size_t i = 0; i < m_keys.size(); ++i)
        if (m_keys[i].hive)
            m_keyIndex.insert(keyIndexName(*m_keys[i].hive, m_keys[i].path), i);
}

bool RegistryStore::keyExists(Hive hive, const QString& keyPath) const {
    const QString path = normalizePath(keyPath);
    return path.isEmpty() || findKey(hive, path);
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
    const QString parent = fold(normalizePath(keyPath));
    QStringList names;
    for (const Key& key : m_keys)
        if (key.hive == hive && !key.path.isEmpty() && fold(parentPath(key.path)) == parent)
            names += key.path.section(u'\\', -1);
    return names;
}

bool RegistryStore::createKey(Hive hive, const QString& keyPath) {
    const QString path = normalizePath(keyPath);
    if (!storable(path))
        return false;
    if (!path.isEmpty())
        ensureKey(hive, path);
    return true;
}

bool RegistryStore::setValue(Hive hive, const QString& keyPath, const QString& name,
                             const RegValue& value) {
    const QString path = normalizePath(keyPath);
    if (!storable(path) || !storable(name))
        return false;
    putValue(*ensureKey(hive, path), name, value);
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
    if (path.isEmpty() || !findKey(hive, path))
        return false;
    const QString folded = fold(path);
    const QString subkeyPrefix = folded + u'\\';
    std::erase_if(m_keys, [&](const Key& key) {
        if (key.hive != hive)
            return false;
        const QString f = fold(key.path);
        return f == folded || f.startsWith(subkeyPrefix);
    });
    rebuildKeyIndex();
    return true;
}

// ---- RegistryStore: the file ----

QByteArray RegistryStore::serialize() const {
    QByteArray out = QByteArrayLiteral("REGEDIT4\n");
    auto block = [&out] { out += '\n'; };
    if (!m_preamble.empty()) {
        block();
        for (const QByteArray& line : m_preamble)
            out += line + '\n';
    }
    for (const Key& key : m_keys) {
        block();
        if (key.hive)
            out += '[' + hiveName(*key.hive) +
                   (key.path.isEmpty() ? QByteArray() : '\\' + key.path.toUtf8()) + "]\n";
        else
            out += key.rawHeader + '\n';
        for (const Item& item : key.items)
            out += (item.value ? valueLine(item.name, *item.value) : item.rawLine) + '\n';
    }
    if (m_preamble.empty() && m_keys.empty())
        block();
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
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    if (skipped)
        skipped->clear();
    if (lines.isEmpty() || lines.first().trimmed() != kHeader)
        return failParse(error, 0, "no REGEDIT4 header");

    RegistryStore store;
    std::optional<size_t> current; // index in m_keys; none: before the first key
    auto keep = [&](const QByteArray& raw) {
        if (current)
            store.m_keys[*current].items.push_back({{}, std::nullopt, raw});
        else
            store.m_preamble.push_back(raw);
    };
    auto report = [&](qsizetype lineIndex, const char* why) {
        if (skipped)
            skipped->push_back({int(lineIndex + 1), QString::fromLatin1(why)});
    };
    // As a registry import does: one damaged line costs only itself, not the whole file. It
    // stays where it stood, so that saving never loses what the user wrote.
    auto skip = [&](qsizetype first, qsizetype last, const char* why) {
        for (qsizetype k = first; k <= last; ++k)
            keep(lines[k]);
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
            if (hive) {
                const QString path =
                    normalizePath(QString::fromUtf8(slash < 0 ? QByteArray() : inner.mid(slash)));
                store.ensureKey(*hive, path);
                current = store.m_keyIndex.value(keyIndexName(*hive, path));
            } else {
                // Deletion syntax or another hive: kept as it is, lines and all. So is a
                // damaged key line, as the values below it belong to no key we could name.
                Key& kept = store.m_keys.emplace_back();
                kept.rawHeader = raw;
                current = store.m_keys.size() - 1;
                if (damaged)
                    report(i, "damaged key line");
            }
            continue;
        }
        if (current && !store.m_keys[*current].hive) {
            keep(raw);
            continue;
        }
        if (!t.startsWith('"') && !t.startsWith('@')) {
            keep(raw); // a comment or a line of unknown syntax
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
            // of a list: the list was cut before it, and the key is read as usual.
            while (logical.endsWith('\\')) {
                logical.chop(1);
                if (i + 1 >= lines.size() || lines[i + 1].trimmed().startsWith('[')) {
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
            for (qsizetype k = first; k <= i; ++k)
                keep(lines[k]);
            continue;
        }
        putValue(store.m_keys[*current], name, parsed.value);
    }
    return store;
}

RegistryStore::LoadOutcome RegistryStore::load(const QString& path, QString* setAsidePath,
                                               QString* reason, std::vector<SkippedLine>* skipped) {
    *this = RegistryStore();
    if (skipped)
        skipped->clear();
    if (!QFileInfo::exists(path))
        return LoadOutcome::Missing;

    QFile file(path);
    QString why;
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        if (file.error() == QFileDevice::NoError) {
            if (auto parsed = parse(bytes, &why, skipped)) {
                *this = std::move(*parsed);
                return LoadOutcome::Loaded;
            }
        } else {
            why = file.errorString();
        }
    } else {
        why = file.errorString();
    }
    file.close();
    if (reason)
        *reason = why;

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
