/*
 * Registers the program's file types under the classes-root hive and takes or gives back
 * extensions, always through a cRegistry that classesKey sets up for string values. SetAssociation
 * saves an extension's former type in the backup value before pointing it at a program type;
 * giving it back writes the backup as the default and deletes it. The two open commands can be
 * switched to RealPlayer and back.
 */
#include "core/fileassociations.h"

#include "core/cregistry.h"

namespace bw::core {

namespace {

// A cRegistry addressing the default value (or a named value) of a key of HKEY_CLASSES_ROOT.
cRegistry classesKey(platform::RegistryStore& store, const QString& key,
                     const QString& valueName = {}) {
    cRegistry reg(store);
    reg.setClassKey(cRegistry::HKEY_CLASSES_ROOT);
    // With REG_SZ, every write becomes a plain or expandable string by needsExpandString. The
    // empty default makes a missing value read as empty text.
    reg.setValueType(cRegistry::REG_SZ);
    reg.setSectionKey(key);
    reg.setValueKey(valueName);
    reg.setDefault(QString());
    return reg;
}

void writeDefault(platform::RegistryStore& store, const QString& key, const QString& value) {
    classesKey(store, key).setValue(value);
}

// These are the only commands the RealPlayer hand-off touches; the lyrics and playlist edit
// commands keep Notepad.
const QString kOpenCommandKeys[] = {
    QStringLiteral("Brindlewaves.File\\Shell\\Open\\Command"),
    QStringLiteral("Brindlewaves.PlayList\\Shell\\Open\\Command"),
};

} // namespace

const QStringList& AssociationExtensions() {
    static const QStringList list = {
        QStringLiteral(".m3u"),  QStringLiteral(".mp2"),  QStringLiteral(".mp3"),
        QStringLiteral(".mpa"),  QStringLiteral(".mpga"), QStringLiteral(".ra"),
        QStringLiteral(".rm"),   QStringLiteral(".rmvb"), QStringLiteral(".rmj"),
        QStringLiteral(".rms"),  QStringLiteral(".ram"),  QStringLiteral(".rmp"),
        QStringLiteral(".rmm"),  QStringLiteral(".mnd"),  QStringLiteral(".mns"),
        QStringLiteral(".rp"),   QStringLiteral(".rt"),   QStringLiteral(".avi"),
        QStringLiteral(".asf"),  QStringLiteral(".asx"),  QStringLiteral(".wav"),
        QStringLiteral(".wax"),  QStringLiteral(".wm"),   QStringLiteral(".wma"),
        QStringLiteral(".wmd"),  QStringLiteral(".wmv"),  QStringLiteral(".mpg"),
        QStringLiteral(".mpe"),  QStringLiteral(".mpeg"), QStringLiteral(".mpgv"),
        QStringLiteral(".m1v"),  QStringLiteral(".mid"),  QStringLiteral(".rmi"),
        QStringLiteral(".midi"), QStringLiteral(".mov"),  QStringLiteral(".qt"),
        QStringLiteral(".aif"),  QStringLiteral(".au"),   QStringLiteral(".snd"),
        QStringLiteral(".vob"),  QStringLiteral(".dat"),  QStringLiteral(".ogg"),
        QStringLiteral(".ogm"),
    };
    return list;
}

// Compared upper-cased, so ".M3u" gives the playlist type and ".Lrc" the lyrics type; any other
// text, empty included, gives the media type.
QString FileTypeFor(const QString& ext) {
    const QString upper = ext.toUpper();
    if (upper == QLatin1String(".M3U"))
        return FileTypePlaylist;
    if (upper == QLatin1String(".LRC"))
        return FileTypeLyrics;
    return FileTypeMedia;
}

// A stored "brindlewaves.file" counts as taken for ".mp3". ".lrc" is judged against the media
// type, so its lyrics type does not show as taken.
bool ShownAsTaken(const QString& ext, const QString& storedType) {
    const QString wanted = ext.compare(QLatin1String(".m3u"), Qt::CaseInsensitive) == 0
                               ? FileTypePlaylist
                               : FileTypeMedia;
    return storedType.toUpper() == wanted.toUpper();
}

QString StoredFileType(platform::RegistryStore& store, const QString& ext) {
    return classesKey(store, ext).Value();
}

// Taking .lrc first backs up its existing type. The command " %1" holds a single percent sign, so
// it stays a plain string unless exePath itself contains one. The icon indices 1, 2 and 3 follow
// the path after a comma.
void RegisterFileTypes(platform::RegistryStore& store, const QString& exePath) {
    SetAssociation(store, QStringLiteral(".lrc"), true);
    const QString open = QStringLiteral("打开(&O)");
    const QString command = exePath + QStringLiteral(" %1");
    const std::pair<QString, QString> values[] = {
        {QStringLiteral("Brindlewaves.File"), QStringLiteral("媒体文件")},
        {QStringLiteral("Brindlewaves.File\\DefaultIcon"), exePath + QStringLiteral(",1")},
        {QStringLiteral("Brindlewaves.File\\Shell\\Open"), open},
        {QStringLiteral("Brindlewaves.File\\Shell\\Open\\Command"), command},
        {QStringLiteral("Brindlewaves.PlayList"), QStringLiteral("播放清单")},
        {QStringLiteral("Brindlewaves.PlayList\\DefaultIcon"), exePath + QStringLiteral(",2")},
        {QStringLiteral("Brindlewaves.PlayList\\Shell\\Open"), open},
        {QStringLiteral("Brindlewaves.PlayList\\Shell\\Open\\Command"), command},
        {QStringLiteral("Brindlewaves.PlayList\\Shell\\Edit"), QStringLiteral("察看(&V)")},
        {QStringLiteral("Brindlewaves.PlayList\\Shell\\Edit\\Command"),
         QStringLiteral("Notepad.exe %1")},
        {QStringLiteral("Brindlewaves.Lyrics"), QStringLiteral("歌词文件")},
        {QStringLiteral("Brindlewaves.Lyrics\\DefaultIcon"), exePath + QStringLiteral(",3")},
        {QStringLiteral("Brindlewaves.Lyrics\\Shell\\Open"), open},
        {QStringLiteral("Brindlewaves.Lyrics\\Shell\\Open\\Command"),
         QStringLiteral("Notepad.exe %1")},
    };
    for (const auto& [key, value] : values)
        writeDefault(store, key, value);
}

void SetAssociation(platform::RegistryStore& store, const QString& ext, bool take) {
    if (take) {
        const QString old = StoredFileType(store, ext);
        // Already ours: the backup of the type it had before is kept as it is.
        if (old.left(13) == QLatin1String("Brindlewaves."))
            return;
        // The backup must be written before the default is overwritten, or it would save the
        // program's own type. An empty former type is saved too, so giving the extension back
        // restores an empty default.
        classesKey(store, ext, BackupValueName).setValue(old);
        writeDefault(store, ext, FileTypeFor(ext));
        return;
    }
    // Without a backup, Value falls back to the empty default, so giving back writes an empty file
    // type and the delete that follows finds nothing.
    cRegistry backup = classesKey(store, ext, BackupValueName);
    const QString previous = backup.Value();
    writeDefault(store, ext, previous);
    backup.DeleteValue();
}

// Restoring rebuilds both commands from exePath exactly as RegisterFileTypes wrote them.
void HandOpenCommandsToRealPlayer(platform::RegistryStore& store) {
    for (const QString& key : kOpenCommandKeys)
        writeDefault(store, key, QStringLiteral("realplay.exe %1"));
}

void RestoreOpenCommands(platform::RegistryStore& store, const QString& exePath) {
    for (const QString& key : kOpenCommandKeys)
        writeDefault(store, key, exePath + QStringLiteral(" %1"));
}

} // namespace bw::core
