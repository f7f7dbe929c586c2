#pragma once

#include "equalizer/eqmodel.h"
#include "playback/engine/engine.h"

#include <QObject>
#include <QString>

namespace bw::equalizer {

// The equalizer's state, owned by the program from its start: the window shows and edits it,
// the settings read and keep its switches. The engine hears of an edit through recordChanged
// when a thumb is let go or a switch, a preset or a file sets it, never while a thumb moves.
class EqualizerModel : public QObject {
    Q_OBJECT

public:
    explicit EqualizerModel(QObject* parent = nullptr);

    const EqState& state() const { return m_state; }
    // The value of band 1..10 (slider 0 is the preamp).
    int EQValue(int index) const;
    engine::EqualizerRecord record() const { return recordFor(m_state); }

    bool sAuto() const { return m_state.autoOn; }
    void setSAuto(bool on);
    bool sEQOn() const { return m_state.on; }
    // Announces the record (zeros when off) even when the switch stays as it was.
    void setSEQOn(bool on);

    // A held thumb at a new top: shown, not yet sent.
    void moveSlider(std::size_t slider, double top);
    // The thumb let go: the preamp takes its value from its top, a band clears the preset's
    // check; then the record is announced.
    void releaseSlider(std::size_t slider);
    // Preset 0..3: the bands take its levels, it alone is checked. Other indexes do nothing.
    void choosePreset(int index);
    // Band levels from an equalizer file; the preamp and the preset's check stay. False, with
    // nothing changed, when the path is not a readable file.
    bool LoadEQ(const QString& path);
    // Announces the record as it stands.
    void SetEQ();

Q_SIGNALS:
    void sEQOnChanged(bool on);
    void sAutoChanged(bool on);
    // A held thumb moved (slider 0..10).
    void sliderMoved(int slider);
    // The bands took these levels at once; their bars follow the levels, not the rounded tops.
    void bandLevelsChanged(const BandLevels& levels);
    // The checked preset, -1 for none.
    void checkedPresetChanged(int index);
    // The record the engine is to be given now.
    void recordChanged(const engine::EqualizerRecord& record);

private:
    void setBandLevels(const BandLevels& levels);
    void setCheckedPreset(int index);

    EqState m_state;
};

} // namespace bw::equalizer
