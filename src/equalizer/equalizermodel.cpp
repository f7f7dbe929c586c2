/*
 * Keeps one EqState and turns the user's actions on it into signals. Moving a thumb only updates
 * its top and reports it. Releases, presets, loaded files and the on switch all end in SetEQ,
 * which sends the record built from the whole state. Band levels change through setBandLevels and
 * the preset check through setCheckedPreset.
 */
#include "equalizer/equalizermodel.h"

#include "equalizer/eqfile.h"

namespace bw::equalizer {

EqualizerModel::EqualizerModel(QObject* parent) : QObject(parent) {}

int EqualizerModel::EQValue(int index) const {
    // index must lie within 0..10, because tops is read without a check.
    return EQValueAt(m_state.tops[std::size_t(index)]);
}

void EqualizerModel::setSAuto(bool on) {
    if (m_state.autoOn == on)
        return;
    m_state.autoOn = on;
    Q_EMIT sAutoChanged(on);
}

void EqualizerModel::setSEQOn(bool on) {
    // The record goes out even when the switch is unchanged, so setting the same value resends the
    // current record.
    if (m_state.on != on) {
        m_state.on = on;
        Q_EMIT sEQOnChanged(on);
    }
    SetEQ();
}

void EqualizerModel::moveSlider(std::size_t slider, double top) {
    // A top that has not changed sends no sliderMoved.
    if (slider >= kSliderCount || m_state.tops[slider] == top)
        return;
    m_state.tops[slider] = top;
    Q_EMIT sliderMoved(int(slider));
}

void EqualizerModel::releaseSlider(std::size_t slider) {
    if (slider >= kSliderCount)
        return;
    if (slider == 0)
        m_state.PreampValue = PreampValueAt(m_state.tops[0]);
    else
        setCheckedPreset(-1);
    SetEQ();
}

void EqualizerModel::choosePreset(int index) {
    if (index < 0 || index >= int(kPresets.size()))
        return;
    BandLevels levels{};
    for (std::size_t b = 0; b < kBandCount; ++b)
        levels[b] = kPresets[std::size_t(index)].levels[b];
    // The bands change before the preset's check, and SetEQ comes last, so the record it sends
    // carries the preset's levels.
    setBandLevels(levels);
    setCheckedPreset(index);
    SetEQ();
}

bool EqualizerModel::LoadEQ(const QString& path) {
    const std::optional<BandLevels> levels = readEqFile(path);
    if (!levels)
        return false;
    // A loaded file leaves the preamp and checkedPreset as they were.
    setBandLevels(*levels);
    SetEQ();
    return true;
}

void EqualizerModel::SetEQ() {
    Q_EMIT recordChanged(record());
}

void EqualizerModel::setBandLevels(const BandLevels& levels) {
    m_state.setLevels(levels);
    Q_EMIT bandLevelsChanged(levels);
}

void EqualizerModel::setCheckedPreset(int index) {
    if (m_state.checkedPreset == index)
        return;
    m_state.checkedPreset = index;
    Q_EMIT checkedPresetChanged(index);
}

} // namespace bw::equalizer
