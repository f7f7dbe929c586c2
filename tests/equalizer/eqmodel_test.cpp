#include "equalizer/eqmodel.h"

#include <gtest/gtest.h>

using namespace bw::equalizer;

TEST(EqModel, SliderValuesAtTheirMarks) {
    const struct {
        double top;
        int band, preamp;
        double level;
    } cases[] = {
        {38, -100, 27, 100}, {63, -1, 0, 0},      {64, 1, -1, -4},
        {88, 96, -27, -100}, {70.5, 27, -8, -30},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EQValueAt(c.top), c.band) << c.top;
        EXPECT_EQ(PreampValueAt(c.top), c.preamp) << c.top;
        EXPECT_DOUBLE_EQ(levelAt(c.top), c.level) << c.top;
        EXPECT_DOUBLE_EQ(topForLevel(c.level), c.top) << c.level;
    }
}

TEST(EqModel, RecordForTheMiddleOffAndPresets) {
    EqState state;
    state.on = true;
    for (qint16 v : recordFor(state))
        EXPECT_EQ(v, 1);
    state.on = false;
    for (qint16 v : recordFor(state))
        EXPECT_EQ(v, 0);

    // Rock: band 4 at -30, band 9 at 40; the engine's bands 12..19 all follow band 9.
    state.on = true;
    BandLevels rock{};
    for (std::size_t b = 0; b < kBandCount; ++b)
        rock[b] = kPresets[2].levels[b];
    state.setLevels(rock);
    EXPECT_DOUBLE_EQ(state.tops[4], 70.5);
    EXPECT_DOUBLE_EQ(state.tops[9], 53);
    const auto record = recordFor(state);
    const qint16 band9 = qint16(-EQValueAt(53));
    EXPECT_EQ(band9, 41);
    for (std::size_t k = 12; k <= 19; ++k)
        EXPECT_EQ(record[k], band9) << k;
    // Which user band each engine band follows, both channels alike.
    const int userBand[32] = {1, 2, 3, 4, 5,  6,  7,  7,  8,  8,  8,  8,  9,  9,  9,  9,
                              9, 9, 9, 9, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
    for (std::size_t k = 0; k < 32; ++k) {
        EXPECT_EQ(record[k], -EQValueAt(state.tops[std::size_t(userBand[k])])) << k;
        EXPECT_EQ(record[k + 32], record[k]) << k;
    }

    // The preamp adds to every band: at the top (27) with a band at the top gives 127.
    state.PreampValue = PreampValueAt(38);
    state.tops[1] = 38;
    EXPECT_EQ(recordFor(state)[0], 127);
}
