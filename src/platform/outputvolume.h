#pragma once

#include <QtGlobal>
#include <optional>

namespace bw::platform {

class RegistryStore;

// The process-wide output volume, each channel 0..65535, that the engine and the hosted players
// apply to their sound. It is kept with the settings, so a new run starts where the last ended.
struct ChannelVolumes {
    quint16 left = 0xffff;
    quint16 right = 0xffff;
    bool operator==(const ChannelVolumes&) const = default;
};

class OutputVolume {
public:
    virtual ~OutputVolume() = default;
    // Nothing stored yet (or not readable) gives nullopt.
    virtual std::optional<ChannelVolumes> read() const = 0;
    virtual void write(ChannelVolumes volumes) = 0;
};

// Kept as one value (left in the low 16 bits, right in the high) in the settings file.
class StoredOutputVolume final : public OutputVolume {
public:
    explicit StoredOutputVolume(RegistryStore& store) : m_store(store) {}
    std::optional<ChannelVolumes> read() const override;
    void write(ChannelVolumes volumes) override;

private:
    RegistryStore& m_store;
};

} // namespace bw::platform
