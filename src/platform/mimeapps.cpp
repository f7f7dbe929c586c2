#include "platform/mimeapps.h"

#include "platform/appfolder.h"
#include "platform/atomicfile.h"
#include "platform/fileprobe.h"

#include <QFileInfo>

namespace bw::platform {

namespace {

const QByteArray kDefaultsGroup = QByteArrayLiteral("Default Applications");

// The group a header line opens, or nullopt for any other line. Desktop files allow spaces
// around every line, and a list written on Windows ends its lines in "\r".
std::optional<QByteArray> groupOf(const QByteArray& line) {
    const QByteArray t = line.trimmed();
    if (t.size() < 2 || !t.startsWith('[') || !t.endsWith(']'))
        return std::nullopt;
    return t.mid(1, t.size() - 2);
}

bool isEntryOf(const QByteArray& line, const QString& mimeType) {
    const QByteArray t = line.trimmed();
    const qsizetype eq = t.indexOf('=');
    if (eq <= 0 || t.startsWith('#'))
        return false;
    // MIME types compare without regard to case.
    return QString::fromUtf8(t.left(eq).trimmed()).compare(mimeType, Qt::CaseInsensitive) == 0;
}

} // namespace

QString userMimeAppsPath() {
    return xdgConfigHome() + QStringLiteral("/mimeapps.list");
}

MimeAppsList MimeAppsList::fromText(const QByteArray& text) {
    MimeAppsList list;
    if (text.isEmpty())
        return list;
    list.m_lines = text.split('\n');
    list.m_endsWithNewline = text.endsWith('\n');
    if (list.m_endsWithNewline)
        list.m_lines.removeLast();
    return list;
}

std::optional<MimeAppsList> MimeAppsList::load(const QString& path, QString* error) {
    ReadFailure why;
    const auto bytes = readWholeFile(path, kMostTextFileBytes, &why);
    if (bytes)
        return fromText(*bytes);
    if (why.kind == ReadFailure::Missing)
        return MimeAppsList();
    if (error)
        *error = path + QStringLiteral(": ") + why.text();
    return std::nullopt;
}

QByteArray MimeAppsList::text() const {
    QByteArray out = m_lines.join('\n');
    if (m_endsWithNewline && !m_lines.isEmpty())
        out += '\n';
    return out;
}

bool MimeAppsList::save(const QString& path, QString* error) const {
    // A list the user marked read-only is theirs to keep as it is (a rename would replace it
    // whatever its mode, and root may write anything).
    const QFileInfo existing(path);
    if (existing.exists() && !(existing.permissions() & QFileDevice::WriteOwner)) {
        if (error)
            *error = path + QStringLiteral(": the file is marked read-only");
        return false;
    }
    return writeFileAtomically(path, text(), error);
}

QStringList MimeAppsList::defaults(const QString& mimeType) const {
    bool inDefaults = false;
    for (const QByteArray& line : m_lines) {
        if (const auto group = groupOf(line)) {
            inDefaults = *group == kDefaultsGroup;
        } else if (inDefaults && isEntryOf(line, mimeType)) {
            const QByteArray value = line.mid(line.indexOf('=') + 1);
            QStringList ids;
            for (const QByteArray& id : value.split(';')) {
                if (!id.trimmed().isEmpty())
                    ids << QString::fromUtf8(id.trimmed());
            }
            return ids;
        }
    }
    return {};
}

void MimeAppsList::setDefaults(const QString& mimeType, const QStringList& desktopIds) {
    // Only the type's first entry changes (readers take the first): entries of later groups of
    // the same name stay as they are, and every line not changed keeps its bytes (a "\r" too).
    const QByteArray entry = desktopIds.isEmpty()
                                 ? QByteArray()
                                 : mimeType.toUtf8() + '=' + desktopIds.join(u';').toUtf8() + ';';
    bool inDefaults = false;
    qsizetype firstGroup = -1;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (const auto group = groupOf(m_lines[i])) {
            inDefaults = *group == kDefaultsGroup;
            if (inDefaults && firstGroup < 0)
                firstGroup = i;
        } else if (inDefaults && isEntryOf(m_lines[i], mimeType)) {
            if (entry.isEmpty())
                m_lines.removeAt(i);
            else
                m_lines[i] = entry + (m_lines[i].endsWith('\r') ? "\r" : "");
            return;
        }
    }
    if (entry.isEmpty())
        return;
    if (firstGroup < 0) {
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines << QByteArray();
        m_lines << '[' + kDefaultsGroup + ']' << entry;
        m_endsWithNewline = true;
        return;
    }
    // After the group's last line that is not blank, before the blank lines that part it from
    // the next group; with the group's line ends.
    qsizetype after = firstGroup;
    for (qsizetype i = firstGroup + 1; i < m_lines.size() && !groupOf(m_lines[i]); ++i) {
        if (!m_lines[i].trimmed().isEmpty())
            after = i;
    }
    m_lines.insert(after + 1, entry + (m_lines[firstGroup].endsWith('\r') ? "\r" : ""));
    if (after + 1 == m_lines.size() - 1)
        m_endsWithNewline = true;
}

} // namespace bw::platform
