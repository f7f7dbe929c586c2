#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

namespace bw::skin {

// Largest skin file read; the biggest sheet needs well under a megabyte even at 32 bits.
inline constexpr qint64 kMaxSkinFileBytes = 4 * 1024 * 1024;
// The most all of a skin archive's sheets together may unpack to.
inline constexpr qint64 kMaxSkinBytes = 16 * 1024 * 1024;

// The files of one skin, from a folder or from a .wsz (zip) archive. Names are looked up without
// regard to case. An archive is checked and read completely when opened: one that is not a zip,
// has an entry with a path trick or an absurd size, or cannot be read, yields no files at all.
class SkinFiles {
public:
    // A folder, or a regular file taken as a zip archive.
    static SkinFiles open(const QString& path);
    static SkinFiles openFolder(const QString& folder);
    static SkinFiles openArchive(const QString& archivePath);

    // The bytes of the named file (e.g. "main.bmp"); nullopt when it is missing or unreadable.
    std::optional<QByteArray> read(const QString& name) const;
    // The named file exists as a regular file (or archive entry).
    bool exists(const QString& name) const;

private:
    enum class Kind { None, Folder, Archive };
    Kind m_kind = Kind::None;
    QString m_folder;
    QHash<QString, QByteArray> m_entries; // archive entries by lower-case file name

    QString findInFolder(const QString& name) const;
};

// A picture file of a skin: name.bmp, or name.png in its place, in any case of letters.
// Returns the name to read, or an empty string when neither exists.
QString pictureFileName(const SkinFiles& files, const QString& bmpName);

// The folder holds a main sheet (main.bmp or main.png, any case): it is a skin.
bool folderIsSkin(const QString& folder);
// The archive opens and holds a main sheet.
bool archiveIsSkin(const QString& archivePath);

} // namespace bw::skin
