/*
 * Tests how the player's association extensions map to MIME types, checked against Qt's MIME
 * database and the installed desktop entry. It also tests MirrorAssociations, which takes and
 * gives back default applications in the user's mimeapps.list. AssociationFixture points HOME, the
 * XDG folders and PATH into a scoped home, with a stub program and a system default list, so
 * xdg-mime reads only these files. While the player holds a type, the defaults it displaced are
 * kept in the registry under MimeDefaults. They are put back when the last extension that holds
 * the type is given back.
 */
#include "common/printers.h"
#include "common/programfakes.h"
#include "common/testsupport.h"
#include "core/cregistry.h"
#include "core/fileassociations.h"
#include "core/mediaformats.h"
#include "platform/mimeapps.h"
#include "platform/scopedenv.h"
#include "shell/desktopassociations.h"
#include "shell/program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

using namespace bw;

namespace {

using bw::test::PrintTo;

// Reads the desktop entry at the build-configured path. The first "MimeType=" line is split on
// ';', dropping the empty piece a trailing ';' leaves; mid(9) skips the nine characters of
// "MimeType=". A file without that line gives an empty list.
QStringList desktopFileMimeTypes() {
    for (const QByteArray& line : test::readFile(QStringLiteral(BW_DESKTOP_FILE)).split('\n')) {
        if (line.startsWith("MimeType="))
            return QString::fromUtf8(line.mid(9)).split(u';', Qt::SkipEmptyParts);
    }
    return {};
}

// For each extension, upper and lower case must give the same types, and each type must be known
// to the database and listed in the desktop entry.
TEST(DesktopAssociations, EveryTypeIsTheDatabasesAndInTheDesktopEntry) {
    const QStringList listed = desktopFileMimeTypes();
    ASSERT_FALSE(listed.isEmpty()) << BW_DESKTOP_FILE " has no MimeType";
    const QMimeDatabase db;
    for (const QString& ext : core::AssociationExtensions()) {
        QStringList known;
        for (const QMimeType& type : db.mimeTypesForFileName(QStringLiteral("x") + ext))
            known << type.name();
        const QStringList types = shell::MimeTypesOfExtension(ext.toUpper());
        EXPECT_EQ(types, shell::MimeTypesOfExtension(ext));
        for (const QString& type : types) {
            EXPECT_TRUE(known.contains(type)) << qPrintable(ext + ": " + type);
            EXPECT_TRUE(listed.contains(type)) << qPrintable(ext + ": " + type);
        }
        // Only presentations the hosted players cannot show are left out on purpose.
        if (types.isEmpty() && ext != QLatin1String(".rp") && ext != QLatin1String(".rt")) {
            EXPECT_EQ(known, QStringList()) << qPrintable(ext);
        }
    }
}

// The desktop entry is static: it must name every type of the player's format table, or
// "Open with" would not offer the player for some files it takes.
TEST(DesktopAssociations, TheDesktopEntryListsEveryTypeOfThePlayersFormats) {
    const QStringList listed = desktopFileMimeTypes();
    const QStringList types = core::MediaMimeTypes();
    // A known video type must be present, so a table that is empty or broken fails here rather
    // than passing the loop below vacuously.
    ASSERT_TRUE(types.contains(QStringLiteral("video/x-matroska")));
    for (const QString& type : types)
        EXPECT_TRUE(listed.contains(type)) << qPrintable(type);
}

// A user with folders of their own: the settings, the user's and a system's default lists, and
// desktop entries that xdg-mime accepts (their programs are found on PATH).
struct AssociationFixture : ::testing::Test {
    test::ScopedXdgHome home;
    test::ScopedEnv homeVar{"HOME", QFile::encodeName(home.root()).constData()};
    // system() reads home, which is declared earlier and so already built.
    test::ScopedEnv dataDirs{"XDG_DATA_DIRS", QFile::encodeName(system()).constData()};
    test::ScopedEnv configDirs{"XDG_CONFIG_DIRS",
                               QFile::encodeName(home.root() + "/etc").constData()};
    test::ScopedEnv desktop{"XDG_CURRENT_DESKTOP", "X-Generic"};
    // The scoped bin folder comes first on PATH, so the stub program is found before any installed
    // one.
    test::ScopedEnv path{
        "PATH",
        QFile::encodeName(home.root() + "/bin:" + qEnvironmentVariable("PATH")).constData()};
    test::FakeServices fakes;
    shell::Program program{fakes.make(), home.configHome() + QStringLiteral("/r.reg"), {}};

    QString system() const { return home.root() + QStringLiteral("/system"); }
    QString listPath() const { return home.configHome() + QStringLiteral("/mimeapps.list"); }

    // Builds a stub executable, the real desktop entry under the program's desktop id, four other
    // entries whose Exec is "true", and a system list that makes system.desktop the default for
    // video/mpeg.
    void SetUp() override {
        QDir().mkpath(home.root() + "/bin");
        const QString stub = home.root() + "/bin/brindlewaves";
        test::writeFile(stub, "#!/bin/sh\n");
        QFile::setPermissions(stub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString apps = system() + QStringLiteral("/applications/");
        QDir().mkpath(apps);
        ASSERT_TRUE(QFile::copy(QStringLiteral(BW_DESKTOP_FILE), apps + shell::ProgramDesktopId()));
        for (const char* id : {"previous", "system", "wavs", "later"})
            test::writeFile(apps + id + ".desktop",
                            "[Desktop Entry]\nType=Application\nName=Other\nExec=true %F\n");
        test::writeFile(apps + "mimeapps.list", kSystemList);
    }

    QString query(const QString& type) {
        QProcess xdgMime;
        xdgMime.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), "default", type});
        // A timeout after 30 seconds or a nonzero exit gives a marker text with the error, so the
        // comparison fails and shows why.
        if (!xdgMime.waitForFinished(30000) || xdgMime.exitCode() != 0)
            return QStringLiteral("(xdg-mime failed: %1)").arg(xdgMime.errorString());
        return QString::fromUtf8(xdgMime.readAllStandardOutput()).trimmed();
    }

    QStringList userDefaults(const QString& type) const {
        const auto list = platform::MimeAppsList::load(listPath());
        // "(unreadable)" stands in for a list that fails to load, so such a list never equals an
        // expected list of ids.
        return list ? list->defaults(type) : QStringList{"(unreadable)"};
    }

    // The kept defaults, as "type=ids".
    QStringList kept() {
        core::cRegistry registry(program.registryStore());
        registry.setSectionKey(QStringLiteral("Software\\Brindlewaves\\MimeDefaults"));
        QStringList out;
        for (const QString& name : registry.EnumerateValues()) {
            registry.setValueKey(name);
            out << name + u'=' + registry.Value();
        }
        return out;
    }

    static constexpr const char* kSystemList =
        "[Default Applications]\nvideo/mpeg=system.desktop\n";
};

struct AnswerCase {
    const char* label;
    const char* ext;
    const char* type;
};

class XdgMimeAnswers : public AssociationFixture, public testing::WithParamInterface<AnswerCase> {};

TEST_P(XdgMimeAnswers, TakingAndGivingBack) {
    const AnswerCase& c = GetParam();
    // The user already has audio/mpeg and audio/x-wav defaults; video/mpeg's default comes only
    // from the system list.
    test::writeFile(listPath(), "[Default Applications]\naudio/mpeg=previous.desktop\n"
                                "audio/x-wav=wavs.desktop\n");
    const QString type = QString::fromLatin1(c.type);
    const QString before = query(type);
    // The user's list answers for audio/mpeg and the system list for video/mpeg, so both sources
    // of a default are covered.
    ASSERT_TRUE(before == "previous.desktop" || before == "system.desktop") << before.toStdString();
    // audio/x-wav is never touched and checks that only the asked type changes.
    ASSERT_EQ(query("audio/x-wav"), "wavs.desktop");

    shell::MirrorAssociations(program, {QString::fromLatin1(c.ext)}, true);
    EXPECT_EQ(query(type), shell::ProgramDesktopId());
    EXPECT_EQ(query("audio/x-wav"), "wavs.desktop");

    // Giving back restores the earlier answer, leaves the system list's bytes as they were, and
    // keeps nothing in the registry.
    shell::MirrorAssociations(program, {QString::fromLatin1(c.ext)}, false);
    EXPECT_EQ(query(type), before);
    EXPECT_EQ(query("audio/x-wav"), "wavs.desktop");
    EXPECT_EQ(test::readFile(system() + "/applications/mimeapps.list"), kSystemList);
    EXPECT_EQ(kept(), QStringList());
}

// Each label becomes the test's name.
INSTANTIATE_TEST_SUITE_P(Cases, XdgMimeAnswers,
                         testing::Values(AnswerCase{"UsersDefault", ".MP3", "audio/mpeg"},
                                         AnswerCase{"SystemsDefault", ".mpg", "video/mpeg"}),
                         [](const auto& info) { return std::string(info.param.label); });

// One step: when userChoice is set, the step edits the user's list itself and ext and take are
// unused.
struct Step {
    const char* ext;
    bool take;
    const char* userChoice = nullptr; // instead: the user makes this audio/mpeg's default
};

struct SequenceCase {
    const char* label;
    QByteArray before; // the user's list; null: none
    std::vector<Step> steps;
    std::vector<std::pair<const char*, QStringList>> defaults; // expected afterwards
    QStringList kept;                                          // expected afterwards
};

class AssociationSequences : public AssociationFixture,
                             public testing::WithParamInterface<SequenceCase> {};

TEST_P(AssociationSequences, LeaveTheListAndTheKeptDefaults) {
    const SequenceCase& c = GetParam();
    // A null QByteArray means no list file exists at the start.
    if (!c.before.isNull())
        test::writeFile(listPath(), c.before);
    // Steps run in order, so a user's choice can fall between a take and a give back.
    for (const Step& step : c.steps) {
        if (step.userChoice) {
            auto list = platform::MimeAppsList::load(listPath());
            list->setDefaults("audio/mpeg", {step.userChoice});
            ASSERT_TRUE(list->save(listPath()));
        } else {
            shell::MirrorAssociations(program, {step.ext}, step.take);
        }
    }
    for (const auto& [type, ids] : c.defaults)
        EXPECT_EQ(userDefaults(type), ids) << type;
    EXPECT_EQ(kept(), c.kept);
}

// The desktop id the player writes as a default.
const QString kOurs = QStringLiteral(BW_APP_ID ".desktop");

// Taking puts the player first and keeps the earlier ids. A second take keeps the first kept value
// even after the user changed defaults. Giving back restores what was kept, or removes only the
// player's own id when nothing was kept. A type stays taken while another extension of it is still
// held. A choice the user made after the take survives the give back. .Ogg takes its audio types
// only. Extensions with no type change nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssociationSequences,
    testing::Values(
        SequenceCase{"TakingKeepsThePreviousBehindOurs",
                     "[Default Applications]\naudio/mpeg=a.desktop;b.desktop;\n",
                     {{".mp3", true}},
                     {{"audio/mpeg", {kOurs, "a.desktop", "b.desktop"}}},
                     {"audio/mpeg=a.desktop;b.desktop"}},
        SequenceCase{
            "TakingTwiceKeepsTheFirstKept",
            "[Default Applications]\naudio/mpeg=a.desktop\n",
            {{".mp3", true}, {nullptr, false, "later.desktop"}, {".mp3", true}, {".mpga", true}},
            {{"audio/mpeg", {kOurs, "later.desktop"}}},
            {"audio/mpeg=a.desktop"}},
        SequenceCase{"GivingBackPutsTheKeptBack",
                     "[Default Applications]\naudio/mpeg=a.desktop\n",
                     {{".mp3", true}, {".mp3", false}},
                     {{"audio/mpeg", {"a.desktop"}}},
                     {}},
        SequenceCase{"NothingBeforeNothingAfter",
                     QByteArray(),
                     {{".wav", true}, {".wav", false}},
                     {{"audio/x-wav", {}}},
                     {}},
        SequenceCase{"GivingBackWithNothingKeptRemovesOnlyOurs",
                     "[Default Applications]\naudio/mpeg=" BW_APP_ID ".desktop;b.desktop;\n"
                     "video/mpeg=c.desktop\n",
                     {{".mp3", false}, {".mpg", false}},
                     {{"audio/mpeg", {"b.desktop"}}, {"video/mpeg", {"c.desktop"}}},
                     {}},
        SequenceCase{"ATypeStaysWhileAnotherExtensionHoldsIt",
                     "[Default Applications]\nvideo/mpeg=c.desktop\n",
                     {{".mpg", true}, {".mpe", true}, {".mpe", false}, {".mpeg", false}},
                     {{"video/mpeg", {kOurs, "c.desktop"}}},
                     {"video/mpeg=c.desktop"}},
        SequenceCase{"TheLastExtensionOfATypeGivesItBack",
                     "[Default Applications]\nvideo/mpeg=c.desktop\n",
                     {{".mpg", true}, {".mpe", true}, {".mpe", false}, {".mpg", false}},
                     {{"video/mpeg", {"c.desktop"}}},
                     {}},
        SequenceCase{"AChoiceMadeAfterTakingStays",
                     "[Default Applications]\naudio/mpeg=a.desktop\n",
                     {{".mp3", true}, {nullptr, false, "later.desktop"}, {".mp3", false}},
                     {{"audio/mpeg", {"later.desktop"}}},
                     {}},
        SequenceCase{
            "OggTakesItsAudioTypesOnly",
            "[Default Applications]\nvideo/ogg=v.desktop\n",
            {{".Ogg", true}},
            {{"audio/ogg", {kOurs}}, {"audio/x-vorbis+ogg", {kOurs}}, {"video/ogg", {"v.desktop"}}},
            {"audio/ogg=", "audio/x-vorbis+ogg="}},
        SequenceCase{"AnExtensionWithoutATypeChangesNothing",
                     "[Default Applications]\naudio/mpeg=a.desktop\n",
                     {{".mpa", true}, {".dat", true}, {".rmi", false}},
                     {{"audio/mpeg", {"a.desktop"}}},
                     {}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(AssociationFixture, AListThatCannotBeReadIsLeftAndNothingIsKept) {
    // A FIFO where the user's list should be, which the code must not read as a list.
    ASSERT_EQ(::mkfifo(QFile::encodeName(listPath()).constData(), 0600), 0);
    QString error;
    // The call fails with an error naming the path, leaves the FIFO in place and keeps nothing.
    EXPECT_FALSE(shell::MirrorAssociations(program, {QStringLiteral(".mp3")}, true, &error));
    EXPECT_TRUE(QFileInfo(listPath()).exists() && !QFileInfo(listPath()).isFile());
    EXPECT_EQ(kept(), QStringList());
    EXPECT_TRUE(error.contains(listPath())) << error.toStdString();
}

TEST_F(AssociationFixture, GivingBackWithoutAListWritesNone) {
    // With no list before, giving back must not create an empty one.
    shell::MirrorAssociations(program, {QStringLiteral(".mp3")}, false);
    EXPECT_FALSE(QFileInfo::exists(listPath()));
}

} // namespace
