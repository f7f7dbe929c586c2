/*
 * Tests writeFileAtomically and renameWithoutReplacing, each test in a fresh temporary folder.
 * Each test seeds files with writeFile, calls the function under test, then checks the bytes at
 * the target. Through entries() it also checks that nothing besides the expected names is left in
 * the folder. A parameterised suite covers new, replaced, emptied and nested targets. The other
 * tests force a failing write with a file size limit and aim at a folder, a blocked parent, a file
 * with set permissions and a symbolic link. They also check that a rename refuses an existing
 * destination.
 */
#include "common/printers.h"
#include "common/testsupport.h"
#include "platform/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace bw::platform;
using bw::test::readFile;
using bw::test::writeFile;

namespace {

using bw::test::PrintTo;

// Fixture whose QTemporaryDir gives every test its own empty folder, removed when the test ends.
class AtomicFile : public testing::Test {
protected:
    // `name` may hold subfolders, as in "sub/deeper/registry.reg"; the result is just a joined
    // string, and nothing is created.
    QString path(const QString& name) const { return m_dir.path() + u'/' + name; }
    // Everything in `folder`, so a leftover temporary file shows.
    QStringList entries(const QString& folder) const {
        // Hidden makes a dot-named leftover count, and NoDotAndDotDot drops "." and "..", so a
        // clean folder lists exactly the target's name.
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QTemporaryDir m_dir;
};

struct WriteCase {
    const char* label;
    const char* name;      // relative to the test folder
    // A null array means nothing is written beforehand. QByteArray("") is empty but not null, so
    // ReplacesEmptyFile seeds a zero-length file while NewFile seeds none.
    QByteArray oldContent; // null: no file there before
};

class AtomicFileWrites : public AtomicFile, public testing::WithParamInterface<WriteCase> {};

TEST_P(AtomicFileWrites, LeavesExactlyTheNewBytes) {
    const WriteCase& c = GetParam();
    const QString target = path(c.name);
    if (!c.oldContent.isNull())
        writeFile(target, c.oldContent);
    // 12 bytes repeated 1000 times gives 12000 bytes, different from every seeded content.
    const QByteArray bytes = QByteArray("new content\n").repeated(1000);

    QString error;
    ASSERT_TRUE(writeFileAtomically(target, bytes, &error)) << error.toStdString();
    EXPECT_EQ(readFile(target), bytes);
    // Lists the target's own folder, the deepest one in the nested case, so a temporary file left
    // beside the target fails the test.
    EXPECT_EQ(entries(QFileInfo(target).absolutePath()), QStringList{QFileInfo(target).fileName()});
}

// The last argument names each instantiated test after its label, so
// "Cases/AtomicFileWrites.NewFile/..." shows which case failed.
INSTANTIATE_TEST_SUITE_P(
    Cases, AtomicFileWrites,
    testing::Values(WriteCase{"NewFile", "a.m3u", QByteArray()},
                    WriteCase{"ReplacesLongerFile", "a.m3u", QByteArray(100000, 'x')},
                    WriteCase{"ReplacesEmptyFile", "a.m3u", QByteArray("")},
                    WriteCase{"CreatesMissingFolders", "sub/deeper/registry.reg", QByteArray()}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(AtomicFile, WritesEmptyContent) {
    writeFile(path("a"), "old");
    ASSERT_TRUE(writeFileAtomically(path("a"), QByteArray()));
    EXPECT_TRUE(QFileInfo(path("a")).isFile());
    EXPECT_EQ(QFileInfo(path("a")).size(), 0);
}

TEST_F(AtomicFile, FailedWriteKeepsOldFileAndRemovesTemporary) {
    // A file size limit makes write() fail half-way, as a full disk would.
    writeFile(path("a"), "old content");
    // SIGXFSZ would end the process by default when the size limit is passed; ignoring it makes
    // write() return an error instead.
    struct sigaction ignore {
    }, previousAction{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &previousAction);
    rlimit previous{};
    ::getrlimit(RLIMIT_FSIZE, &previous);
    rlimit small = previous;
    // 4096 bytes is below the 100000 written but above the 11-byte old file, so only the new write
    // hits the limit.
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);

    QString error;
    const bool written = writeFileAtomically(path("a"), QByteArray(100000, 'n'), &error);

    ::setrlimit(RLIMIT_FSIZE, &previous);
    ::sigaction(SIGXFSZ, &previousAction, nullptr);
    // The limit and the handler are restored before any check runs, so later writes in the process
    // are not cut short.
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFile(path("a")), "old content");
    // Only "a" remains, so the partly written temporary file was removed after the failure.
    EXPECT_EQ(entries(m_dir.path()), QStringList{"a"});
}

// A directory at the target path makes the call fail, and the directory and its contents must
// survive untouched.
TEST_F(AtomicFile, RefusesAFolderAtThePath) {
    QDir(m_dir.path()).mkpath("folder/inside");
    EXPECT_FALSE(writeFileAtomically(path("folder"), "x"));
    EXPECT_TRUE(QFileInfo(path("folder/inside")).isDir());
    EXPECT_EQ(entries(m_dir.path()), QStringList{"folder"});
}

// The parent "folder" is a regular file, so the folder can't be created; the call fails and the
// file keeps its bytes.
TEST_F(AtomicFile, FailsWhenTheFolderCannotBeMade) {
    writeFile(path("plainfile"), "x");
    EXPECT_FALSE(writeFileAtomically(path("plainfile/a.txt"), "y"));
    EXPECT_EQ(readFile(path("plainfile")), "x");
}

TEST_F(AtomicFile, KeepsPermissionsOfTheReplacedFile) {
    writeFile(path("a"), "old");
    ::chmod(QFile::encodeName(path("a")).constData(), 0640);
    ASSERT_TRUE(writeFileAtomically(path("a"), "new"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path("a")).constData(), &st), 0);
    // 07777 keeps the permission and special bits and drops the file-type bits, so the mode
    // compares to the plain 0640.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// The link itself must stay a link, while the file it points to receives the new bytes.
TEST_F(AtomicFile, ReplacesTheFileBehindASymbolicLink) {
    QDir(m_dir.path()).mkpath("real");
    writeFile(path("real/registry.reg"), "old");
    ASSERT_TRUE(QFile::link(path("real/registry.reg"), path("link.reg")));
    ASSERT_TRUE(writeFileAtomically(path("link.reg"), "new"));
    EXPECT_TRUE(QFileInfo(path("link.reg")).isSymLink());
    EXPECT_EQ(readFile(path("real/registry.reg")), "new");
}

// The first rename targets an existing name, so it must fail and leave both files as they were;
// the second, to a free name, moves the file.
TEST_F(AtomicFile, RenameNeverReplaces) {
    writeFile(path("from"), "1");
    writeFile(path("taken"), "2");
    EXPECT_FALSE(renameWithoutReplacing(path("from"), path("taken")));
    EXPECT_EQ(readFile(path("from")), "1");
    EXPECT_EQ(readFile(path("taken")), "2");

    EXPECT_TRUE(renameWithoutReplacing(path("from"), path("free")));
    EXPECT_FALSE(QFileInfo::exists(path("from")));
    EXPECT_EQ(readFile(path("free")), "1");
}

} // namespace
