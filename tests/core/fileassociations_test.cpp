/*
 * Checks how the file association functions change extension and type keys under ClassesRoot of a
 * RegistryStore: taking an extension backs up its old type, giving it back restores that type,
 * registration writes the program's types, and the open commands can be handed to another program
 * and restored. Two helpers read a value as UTF-8 text and write a key's unnamed default value.
 */
#include "core/fileassociations.h"
#include "platform/registrystore.h"

#include <gtest/gtest.h>
#include <optional>

using namespace bw::core;
using bw::platform::Hive;
using bw::platform::RegistryStore;
using bw::platform::RegValue;

namespace {

// nullopt means no such value, while an empty string means the value exists but is empty; the
// cases below depend on that difference.
std::optional<QString> classesValue(const RegistryStore& store, const QString& key,
                                    const QString& name = {}) {
    const auto v = store.value(Hive::ClassesRoot, key, name);
    if (!v)
        return std::nullopt;
    return QString::fromUtf8(v->data);
}

void setClassesDefault(RegistryStore& store, const QString& key, const QString& text) {
    // The empty name addresses the key's default value, which is where an extension names its
    // type.
    store.setValue(Hive::ClassesRoot, key, {}, RegValue::string(text));
}

} // namespace

TEST(FileAssociations, TakingKeepsTheOldTypeAndGivingBackRestoresIt) {
    struct Case {
        const char* name;
        QString ext;
        std::optional<QString> before; // the extension's type before; none: no key at all
        QString taken;                 // its type once taken
        QString backup;                // the backup then
        QString givenBack;             // its type once given back
    };
    // Both capitalised extensions still get the playlist type, so extensions match regardless of
    // case; with no key before, the backup and the restored type are both empty text, not missing.
    const Case cases[] = {
        {"another program's type", ".mp3", QStringLiteral("T"), FileTypeMedia, "T", "T"},
        {"a playlist in capitals", ".M3U", QStringLiteral("m3ufile"), FileTypePlaylist, "m3ufile",
         "m3ufile"},
        {"a playlist in mixed case", ".m3U", QString(), FileTypePlaylist, "", ""},
        {"lyrics", ".lrc", QStringLiteral("txtfile"), FileTypeLyrics, "txtfile", "txtfile"},
        {"a real media file", ".rm", QStringLiteral("RealMedia"), FileTypeMedia, "RealMedia",
         "RealMedia"},
        {"no key at all", ".ogm", std::nullopt, FileTypeMedia, "", ""},
    };
    // Each case gets its own store, and SCOPED_TRACE names the case in any failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegistryStore store;
        if (c.before)
            setClassesDefault(store, c.ext, *c.before);
        SetAssociation(store, c.ext, true);
        EXPECT_EQ(classesValue(store, c.ext), c.taken);
        EXPECT_EQ(classesValue(store, c.ext, BackupValueName), c.backup);
        SetAssociation(store, c.ext, false);
        EXPECT_EQ(classesValue(store, c.ext), c.givenBack);
        // In every case here, giving back also removes the backup value itself.
        EXPECT_EQ(classesValue(store, c.ext, BackupValueName), std::nullopt);
    }
}

TEST(FileAssociations, TakingTwiceKeepsTheFirstBackupAndGivingBackWithoutOneEmpties) {
    RegistryStore store;
    setClassesDefault(store, QStringLiteral(".wav"), QStringLiteral("soundrec"));
    SetAssociation(store, QStringLiteral(".wav"), true);
    // The second take sees the extension already pointing at our type and leaves the first backup
    // alone.
    SetAssociation(store, QStringLiteral(".wav"), true);
    EXPECT_EQ(classesValue(store, QStringLiteral(".wav"), BackupValueName),
              QStringLiteral("soundrec"));
    // Pointing at any of our types counts as taken, whatever the type.
    setClassesDefault(store, QStringLiteral(".avi"), QStringLiteral("Brindlewaves.Lyrics"));
    SetAssociation(store, QStringLiteral(".avi"), true);
    EXPECT_EQ(classesValue(store, QStringLiteral(".avi")), QStringLiteral("Brindlewaves.Lyrics"));
    // No backup is written for an extension that already points at one of our types, so giving it
    // back has nothing to restore and leaves the default empty rather than removing it.
    EXPECT_EQ(classesValue(store, QStringLiteral(".avi"), BackupValueName), std::nullopt);
    SetAssociation(store, QStringLiteral(".avi"), false);
    EXPECT_EQ(classesValue(store, QStringLiteral(".avi")), QString());
}

TEST(FileAssociations, TheListShowsTakenByOurTypeInAnyCase) {
    const struct {
        QString ext, stored;
        bool shown;
    } cases[] = {
        {".m3u", "Brindlewaves.PlayList", true},  {".m3u", "BRINDLEWAVES.PLAYLIST", true},
        {".m3u", "Brindlewaves.File", false},     {".mp3", "brindlewaves.file", true},
        {".mp3", "Brindlewaves.PlayList", false}, {".mp3", "", false},
        {".mp3", "Brindlewaves.File2", false},
    };
    // A type shows as taken only when it equals, in any case, the type for that extension's kind;
    // a longer name such as File2 does not count.
    for (const auto& c : cases)
        EXPECT_EQ(ShownAsTaken(c.ext, c.stored), c.shown) << qPrintable(c.ext + " " + c.stored);
    // The list holds 43 extensions from .m3u to .ogm; .lrc is not offered there, because
    // registration takes it.
    EXPECT_EQ(AssociationExtensions().size(), 43);
    EXPECT_EQ(AssociationExtensions().front(), QStringLiteral(".m3u"));
    EXPECT_EQ(AssociationExtensions().back(), QStringLiteral(".ogm"));
    EXPECT_FALSE(AssociationExtensions().contains(QStringLiteral(".lrc")));
}

TEST(FileAssociations, RegisteringTakesLyricsAndWritesTheTypesWhichRealPlayerBorrows) {
    RegistryStore store;
    setClassesDefault(store, QStringLiteral(".lrc"), QStringLiteral("txtfile"));
    const QString exe = QStringLiteral("/opt/bw/brindlewaves");
    // Registration takes .lrc with a backup, and writes each type's icon as the executable path
    // followed by ,2, along with its verbs and its description.
    RegisterFileTypes(store, exe);
    EXPECT_EQ(classesValue(store, QStringLiteral(".lrc")), FileTypeLyrics);
    EXPECT_EQ(classesValue(store, QStringLiteral(".lrc"), BackupValueName),
              QStringLiteral("txtfile"));
    EXPECT_EQ(classesValue(store, QStringLiteral("Brindlewaves.PlayList\\DefaultIcon")),
              exe + QStringLiteral(",2"));
    EXPECT_EQ(classesValue(store, QStringLiteral("Brindlewaves.PlayList\\Shell\\Edit")),
              QStringLiteral("察看(&V)"));
    EXPECT_EQ(classesValue(store, QStringLiteral("Brindlewaves.Lyrics")),
              QStringLiteral("歌词文件"));
    // A second start keeps the lyrics backup.
    RegisterFileTypes(store, exe);
    EXPECT_EQ(classesValue(store, QStringLiteral(".lrc"), BackupValueName),
              QStringLiteral("txtfile"));

    const QString fileOpen = QStringLiteral("Brindlewaves.File\\Shell\\Open\\Command");
    const QString listOpen = QStringLiteral("Brindlewaves.PlayList\\Shell\\Open\\Command");
    const QString lyricsOpen = QStringLiteral("Brindlewaves.Lyrics\\Shell\\Open\\Command");
    EXPECT_EQ(classesValue(store, fileOpen), exe + QStringLiteral(" %1"));
    // The hand-over rewrites the file and playlist open commands to another player's command and
    // the lyrics command to a text editor's; restoring puts the executable back into the first
    // two.
    HandOpenCommandsToRealPlayer(store);
    EXPECT_EQ(classesValue(store, fileOpen), QStringLiteral("realplay.exe %1"));
    EXPECT_EQ(classesValue(store, listOpen), QStringLiteral("realplay.exe %1"));
    EXPECT_EQ(classesValue(store, lyricsOpen), QStringLiteral("Notepad.exe %1"));
    RestoreOpenCommands(store, exe);
    EXPECT_EQ(classesValue(store, fileOpen), exe + QStringLiteral(" %1"));
    EXPECT_EQ(classesValue(store, listOpen), exe + QStringLiteral(" %1"));
}
