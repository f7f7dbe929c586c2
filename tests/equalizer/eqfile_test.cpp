/*
 * Tests the equalizer file format: reading text lines into ten band levels, writing levels as
 * rounded CRLF lines that load back onto the same slider marks, refusing anything but a regular
 * file, and reporting why a save failed. Each test works inside its own temporary folder.
 */
#include "common/testsupport.h"
#include "equalizer/eqfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace bw;
using namespace bw::equalizer;

// Per the cases, a line that is not a number or lies beyond ±100 gives 0, and a fraction is kept.
// Missing lines repeat the last value read, and an empty file gives all zeros.
TEST(EqFile, LinesGiveLevelsByTheirRules) {
    const struct {
        const char* name;
        QByteArray text;
        BandLevels want;
    } cases[] = {
        {"ten lines",
         "1\r\n-2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n100\r\n",
         {1, -2, 3, 4, 5, 6, 7, 8, 9, 100}},
        {"letters, out of range, a fraction",
         "10\r\n20\r\nabc\r\n150\r\n-5.5\r\n-101\r\n 7\r\n+8x\r\n9\r\n-100\r\n",
         {10, 20, 0, 0, -5.5, 0, 7, 8, 9, -100}},
        {"fewer lines repeat the last",
         "10\r\n-20\r\n",
         {10, -20, -20, -20, -20, -20, -20, -20, -20, -20}},
        {"an empty file", "", {}},
        {"lines ended by CR alone or LF alone", "1\r2\n3\r\n4", {1, 2, 3, 4, 4, 4, 4, 4, 4, 4}},
        {"an empty line is 0", "5\r\n\r\n7", {5, 0, 7, 7, 7, 7, 7, 7, 7, 7}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseEqFile(c.text), c.want) << c.name;
}

TEST(EqFile, SavedLevelsAreRoundedLinesThatLoadBack) {
    BandLevels pop{};
    // Each preset level is first snapped to a slider mark through topForLevel and levelAt, so the
    // text shows what the window would save.
    for (std::size_t b = 0; b < kBandCount; ++b)
        pop[b] = levelAt(topForLevel(kPresets[1].levels[b]));
    EXPECT_EQ(eqFileText(pop), "30\r\n35\r\n40\r\n40\r\n20\r\n5\r\n0\r\n-10\r\n-10\r\n-10\r\n");
    const BandLevels edges{levelAt(38), levelAt(88), 2.5, 3.5, -2.5, 0, 0, 0, 0, 0};
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 gives -2.
    EXPECT_EQ(eqFileText(edges), "100\r\n-100\r\n2\r\n4\r\n-2\r\n0\r\n0\r\n0\r\n0\r\n0\r\n");

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("top and bottom.ceq"));
    ASSERT_TRUE(writeEqFile(path, edges));
    const auto back = readEqFile(path);
    ASSERT_TRUE(back.has_value());
    // The saved 100 and -100 land back on the slider's ends, at tops 38 and 88.
    EXPECT_DOUBLE_EQ(topForLevel((*back)[0]), 38);
    EXPECT_DOUBLE_EQ(topForLevel((*back)[1]), 88);
}

TEST(EqFile, NothingIsReadFromWhatIsNotARegularFile) {
    QTemporaryDir dir;
    EXPECT_FALSE(readEqFile(dir.filePath(QStringLiteral("missing.ceq"))).has_value());
    // A folder is refused as well as a missing path.
    EXPECT_FALSE(readEqFile(dir.path()).has_value());
    // A pipe named like an equalizer file would block a plain read for ever.
    const QString fifo = dir.filePath(QStringLiteral("pipe.ceq"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(readEqFile(fifo).has_value());
}

TEST(EqFile, AFailedSaveGivesItsReason) {
    QTemporaryDir dir;
    // A file where the folder should be: no one can save there, not even root.
    const QString notAFolder = dir.filePath(QStringLiteral("plain"));
    test::writeFile(notAFolder, "x");
    QString error;
    EXPECT_FALSE(writeEqFile(notAFolder + QStringLiteral("/eq.ceq"), BandLevels{}, &error));
    EXPECT_FALSE(error.isEmpty());
    // The failed save leaves the plain file that blocks the path unchanged.
    EXPECT_EQ(test::readFile(notAFolder), "x");
}
