/*
 * Small text and file helpers that share no state and may be called in any order. CleanText
 * forwards to the platform cleaner, and FileTitleFromPath cuts a name out of a path. FileExists
 * checks that a file really opens, and SortNamesNaturally orders names by locale collation keys.
 */
#include "core/texthelpers.h"

#include "platform/textclean.h"

#include <QCollator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <vector>

namespace bw::core {

QString CleanText(const QString& text) {
    return platform::cleanText(text);
}

QString FileTitleFromPath(const QString& path, bool keepExtension) {
    if (path.isEmpty())
        return {};
    qsizetype lastSeparator = -1;
    if (!path.contains(QStringLiteral("://")))
        lastSeparator =
            qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString name = path.mid(lastSeparator + 1);
    if (keepExtension)
        return name;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot inside a folder name, as in "/a.b/c", lies at or before the last separator, so the
    // name has no extension and is returned whole.
    if (dot <= lastSeparator)
        return name;
    return path.mid(lastSeparator + 1, dot - lastSeparator - 1);
}

bool FileExists(const QString& path) {
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    // Opening and closing the file proves it can be read, which isFile alone does not.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    file.close();
    return true;
}

QString WithTrailingSlash(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

void SortNamesNaturally(QStringList& names) {
    if (names.size() < 2)
        return;
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // One key a name, then plain comparisons: a folder of many thousand files sorts in
    // milliseconds.
    struct Keyed {
        QCollatorSortKey key;
        QString name;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(names.size()));
    for (QString& name : names)
        keyed.push_back({collator.sortKey(name), std::move(name)});
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        const int c = a.key.compare(b.key);
        // Names with equal keys fall back to QString's code-unit comparison, so "A" and "a" always
        // come out in the same order.
        return c != 0 ? c < 0 : a.name < b.name;
    });
    for (qsizetype i = 0; i < names.size(); ++i)
        names[i] = std::move(keyed[size_t(i)].name);
}

} // namespace bw::core
