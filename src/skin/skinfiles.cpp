#include "skin/skinfiles.h"

#include "platform/fileprobe.h"
#include "skin/loadedskin.h"
#include "skin/ziplibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

namespace bw::skin {

namespace {

// More entries than any skin has; a bound on the work an archive can ask for.
constexpr zip_int64_t kMaxArchiveEntries = 4096;

class ZipArchive {
public:
    explicit ZipArchive(const QString& path) {
        if (!m_lib)
            return;
        int error = 0;
        m_zip =
            m_lib->open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    }
    ~ZipArchive() {
        if (m_zip)
            m_lib->discard(m_zip);
    }
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;
    zip_t* get() const { return m_zip; }

private:
    const ZipLibrary* m_lib = zipLibrary();
    zip_t* m_zip = nullptr;
};

class ZipEntryFile {
public:
    ZipEntryFile(zip_t* zip, zip_uint64_t index)
        : m_file(zipLibrary()->fopen_index(zip, index, 0)) {}
    ~ZipEntryFile() {
        if (m_file)
            zipLibrary()->fclose(m_file);
    }
    ZipEntryFile(const ZipEntryFile&) = delete;
    ZipEntryFile& operator=(const ZipEntryFile&) = delete;
    zip_file_t* get() const { return m_file; }

private:
    zip_file_t* m_file = nullptr;
};

// Every file name a load may read, lower case.
QSet<QString> wantedNames() {
    QSet<QString> names{QStringLiteral("pledit.txt"), QStringLiteral("text.bmp"),
                        QStringLiteral("text.png")};
    for (const LoadStep& step : kLoadSteps) {
        const QString bmp = QString::fromLatin1(step.fileName);
        names.insert(bmp);
        names.insert(bmp.chopped(4) + QStringLiteral(".png"));
    }
    return names;
}

bool isMainSheet(const QString& lowerBaseName) {
    return lowerBaseName == QLatin1String("main.bmp") || lowerBaseName == QLatin1String("main.png");
}

// An entry name that could escape a folder if it were ever extracted: absolute, with a drive
// or "..", or empty pieces.
bool isPathTrick(const QString& name) {
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char(':')))
        return true;
    const QStringList parts = name.split(QLatin1Char('/'));
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (part == QLatin1String(".."))
            return true;
        // Only a directory entry may end in "/".
        if (part.isEmpty() && i != parts.size() - 1)
            return true;
    }
    return false;
}

struct ArchiveEntry {
    zip_uint64_t index;
    QString folder;   // "" at the top, else the one sub-folder
    QString baseName; // lower case
    qint64 size;
};

std::optional<QByteArray> readEntry(zip_t* zip, const ArchiveEntry& entry) {
    ZipEntryFile file(zip, entry.index);
    if (!file.get())
        return std::nullopt;
    QByteArray bytes(entry.size, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        char probe = 0;
        char* target = total < entry.size ? bytes.data() + total : &probe;
        const zip_uint64_t want = total < entry.size ? zip_uint64_t(entry.size - total) : 1;
        const zip_int64_t got = zipLibrary()->fread(file.get(), target, want);
        if (got < 0)
            return std::nullopt; // includes a checksum mismatch at the end
        if (got == 0)
            break;
        total += got;
        if (total > entry.size)
            return std::nullopt; // more data than the directory claims
    }
    if (total != entry.size)
        return std::nullopt;
    return bytes;
}

} // namespace

SkinFiles SkinFiles::open(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir())
        return openFolder(path);
    if (info.isFile())
        return openArchive(path);
    return {};
}

SkinFiles SkinFiles::openFolder(const QString& folder) {
    SkinFiles files;
    files.m_kind = Kind::Folder;
    files.m_folder = folder;
    return files;
}

namespace {

// What an archive's directory tells, without unpacking anything: its entries and the folder the
// skin lies in (the top, or the one sub-folder that holds a main sheet). Nothing when the archive
// is not a skin or not one to trust (too many entries, a name leaving the folder, an entry
// larger than any sheet).
struct ArchiveListing {
    std::vector<ArchiveEntry> entries;
    QString root;
};

std::optional<ArchiveListing> listArchive(zip_t* archive) {
    const zip_int64_t count = zipLibrary()->get_num_entries(archive, 0);
    if (count < 0 || count > kMaxArchiveEntries)
        return std::nullopt;
    ArchiveListing listing;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zipLibrary()->stat_init(&st);
        if (zipLibrary()->stat_index(archive, zip_uint64_t(i), 0, &st) != 0 || !st.name ||
            !(st.valid & ZIP_STAT_SIZE))
            return std::nullopt;
        // Archives made on Windows may separate folders with "\".
        QString name = QString::fromUtf8(st.name).replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (isPathTrick(name) || st.size > zip_uint64_t(kMaxSkinFileBytes))
            return std::nullopt;
        if (name.endsWith(QLatin1Char('/')))
            continue;
        const QStringList parts = name.split(QLatin1Char('/'));
        if (parts.size() > 2)
            continue; // deeper than one sub-folder: never part of the skin
        listing.entries.push_back({zip_uint64_t(i), parts.size() == 2 ? parts[0] : QString(),
                                   parts.last().toLower(), qint64(st.size)});
    }

    bool found = false;
    QSet<QString> subFolders;
    for (const ArchiveEntry& e : listing.entries) {
        if (isMainSheet(e.baseName)) {
            if (e.folder.isEmpty())
                found = true;
            else
                subFolders.insert(e.folder);
        }
    }
    if (!found) {
        if (subFolders.size() != 1)
            return std::nullopt;
        listing.root = *subFolders.begin();
    }
    return listing;
}

} // namespace

SkinFiles SkinFiles::openArchive(const QString& archivePath) {
    SkinFiles rejected;
    ZipArchive archive(archivePath);
    if (!archive.get())
        return rejected;
    const std::optional<ArchiveListing> listing = listArchive(archive.get());
    if (!listing)
        return rejected;

    const QSet<QString> wanted = wantedNames();
    std::vector<const ArchiveEntry*> chosen;
    QSet<QString> names;
    qint64 total = 0;
    for (const ArchiveEntry& e : listing->entries) {
        if (e.folder != listing->root || !wanted.contains(e.baseName) || names.contains(e.baseName))
            continue;
        names.insert(e.baseName);
        chosen.push_back(&e);
        total += e.size;
    }
    // What all the sheets of a skin unpack to, at most: a skin is a few hundred kilobytes.
    if (total > kMaxSkinBytes)
        return rejected;
    SkinFiles files;
    files.m_kind = Kind::Archive;
    for (const ArchiveEntry* e : chosen) {
        std::optional<QByteArray> bytes = readEntry(archive.get(), *e);
        if (!bytes)
            return rejected;
        files.m_entries.insert(e->baseName, *bytes);
    }
    return files;
}

QString SkinFiles::findInFolder(const QString& name) const {
    const QDir dir(m_folder);
    const QString exact = dir.filePath(name);
    if (QFileInfo(exact).isFile())
        return exact;
    // Regular files only: a pipe or a device under a sheet's name would block or never end.
    const QStringList candidates =
        dir.entryList(QDir::Files | QDir::Readable | QDir::Hidden, QDir::Name);
    for (const QString& candidate : candidates) {
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(candidate);
    }
    return {};
}

std::optional<QByteArray> SkinFiles::read(const QString& name) const {
    switch (m_kind) {
    case Kind::None:
        return std::nullopt;
    case Kind::Archive: {
        const auto it = m_entries.constFind(name.toLower());
        if (it == m_entries.constEnd())
            return std::nullopt;
        return *it;
    }
    case Kind::Folder: {
        const QString path = findInFolder(name);
        if (path.isEmpty())
            return std::nullopt;
        return platform::readWholeFile(path, kMaxSkinFileBytes);
    }
    }
    return std::nullopt;
}

bool SkinFiles::exists(const QString& name) const {
    switch (m_kind) {
    case Kind::None:
        return false;
    case Kind::Archive:
        return m_entries.contains(name.toLower());
    case Kind::Folder: {
        const QString path = findInFolder(name);
        return !path.isEmpty() && QFileInfo(path).isReadable() && QFileInfo(path).isFile();
    }
    }
    return false;
}

QString pictureFileName(const SkinFiles& files, const QString& bmpName) {
    if (files.exists(bmpName))
        return bmpName;
    const QString png = bmpName.chopped(4) + QStringLiteral(".png");
    if (files.exists(png))
        return png;
    return {};
}

bool folderIsSkin(const QString& folder) {
    return !pictureFileName(SkinFiles::openFolder(folder), QStringLiteral("main.bmp")).isEmpty();
}

bool archiveIsSkin(const QString& archivePath) {
    // Its directory only: the skin menu lists every archive at each start, and unpacks none.
    ZipArchive archive(archivePath);
    return archive.get() && listArchive(archive.get()).has_value();
}

} // namespace bw::skin
