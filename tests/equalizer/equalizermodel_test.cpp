/*
 * Drives an EqualizerModel through on/off, AUTO, slider drags and releases, presets and a band
 * file, and checks the exact sequence of signals each edit emits and the record it sends. Observed
 * connects to every model signal, logging one short word per emission and keeping a copy of each
 * record. take() hands back the log and empties it, so each check sees only the signals of the
 * edits since the previous take().
 */
#include "common/testsupport.h"
#include "equalizer/equalizermodel.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace bw;
using namespace bw::equalizer;

namespace {
// Every signal the model gave, in order, as a short word; the records it announced.
struct Observed {
    QStringList events;
    std::vector<engine::EqualizerRecord> records;

    explicit Observed(EqualizerModel& m) {
        QObject::connect(&m, &EqualizerModel::sEQOnChanged, &m,
                         [this](bool on) { events << QStringLiteral("on %1").arg(on); });
        QObject::connect(&m, &EqualizerModel::sAutoChanged, &m,
                         [this](bool on) { events << QStringLiteral("auto %1").arg(on); });
        QObject::connect(&m, &EqualizerModel::sliderMoved, &m,
                         [this](int s) { events << QStringLiteral("moved %1").arg(s); });
        QObject::connect(&m, &EqualizerModel::bandLevelsChanged, &m, [this](const BandLevels& l) {
            // Only band 0's level is logged, so "levels 50" after preset 3 and "levels -20" after
            // the file both check the first band alone.
            events << QStringLiteral("levels %1").arg(l[0]);
        });
        QObject::connect(&m, &EqualizerModel::checkedPresetChanged, &m,
                         [this](int i) { events << QStringLiteral("preset %1").arg(i); });
        QObject::connect(&m, &EqualizerModel::recordChanged, &m,
                         [this](const engine::EqualizerRecord& r) {
                             events << QStringLiteral("record");
                             records.push_back(r);
                         });
    }
    // std::exchange returns the log and leaves an empty list behind, so two checks in a row never
    // share signals.
    QStringList take() { return std::exchange(events, {}); }
};
} // namespace

TEST(EqualizerModel, ChangeSignalsAndTheRecordFollowTheEdits) {
    EqualizerModel model;
    Observed seen(model);

    model.setSEQOn(true);
    EXPECT_EQ(seen.take(), QStringList({"on 1", "record"}));
    model.setSEQOn(true);
    EXPECT_EQ(seen.take(), QStringList({"record"})) << "the record goes out even unchanged";
    model.setSAuto(true);
    model.setSAuto(true);
    EXPECT_EQ(seen.take(), QStringList({"auto 1"})) << "the engine does not hear of AUTO";

    // A moving thumb is shown, never sent; its release is.
    model.moveSlider(1, 73);
    // Repeating 73 emits nothing, so three moves log only two "moved 1".
    model.moveSlider(1, 73);
    model.moveSlider(1, 78);
    EXPECT_EQ(seen.take(), QStringList({"moved 1", "moved 1"}));
    model.releaseSlider(1);
    EXPECT_EQ(seen.take(), QStringList({"record"}));
    // Slider 1 fills record slot 0 with the negated EQValueAt of the released position 78, not of
    // the earlier 73.
    EXPECT_EQ(seen.records.back()[0], -EQValueAt(78));
    EXPECT_EQ(seen.records.back(), model.record());

    // A preset sets the bands and its check; a band let go clears the check, the preamp not.
    model.choosePreset(3);
    EXPECT_EQ(seen.take(), QStringList({"levels 50", "preset 3", "record"}));
    model.choosePreset(4);
    EXPECT_EQ(seen.take(), QStringList()) << "no such preset";
    model.moveSlider(0, 38);
    model.releaseSlider(0);
    EXPECT_EQ(seen.take(), QStringList({"moved 0", "record"}));
    // Slider 0 is the preamp: releasing it sends a record but emits no "preset -1", unlike
    // releasing slider 2 below.
    EXPECT_EQ(model.state().PreampValue, 27);
    model.releaseSlider(2);
    EXPECT_EQ(seen.take(), QStringList({"preset -1", "record"}));

    // A file sets the bands only; a path that is no file changes nothing.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("eq.ceq"));
    // The file holds the single value -20, and it reaches band 0; no preset signal follows the
    // load.
    test::writeFile(file, "-20\r\n");
    EXPECT_TRUE(model.LoadEQ(file));
    EXPECT_EQ(seen.take(), QStringList({"levels -20", "record"}));
    // A path with no file returns false and emits nothing at all.
    EXPECT_FALSE(model.LoadEQ(dir.filePath(QStringLiteral("none.ceq"))));
    EXPECT_EQ(seen.take(), QStringList());

    model.setSEQOn(false);
    EXPECT_EQ(seen.take(), QStringList({"on 0", "record"}));
    // Turning off sends a value-initialized record, whatever the bands hold.
    EXPECT_EQ(seen.records.back(), engine::EqualizerRecord{}) << "off sends zeros";
}
