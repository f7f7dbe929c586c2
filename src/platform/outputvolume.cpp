/*
 * Keeps the output volume as one DWORD value under the current user's key: read() unpacks the low
 * and high 16 bits, and write() packs them back.
 */
#include "platform/outputvolume.h"

#include "platform/registrystore.h"

namespace bw::platform {

namespace {
const QString kKey = QStringLiteral("Software\\Brindlewaves\\Device");
const QString kValue = QStringLiteral("WaveVolume");
} // namespace

std::optional<ChannelVolumes> StoredOutputVolume::read() const {
    const auto stored = m_store.value(Hive::CurrentUser, kKey, kValue);
    if (!stored)
        return std::nullopt;
    const auto packed = stored->dwordValue();
    if (!packed)
        return std::nullopt;
    // For example, 0x8000FFFF gives left 65535 and right 32768.
    return ChannelVolumes{quint16(*packed & 0xffff), quint16(*packed >> 16)};
}

void StoredOutputVolume::write(ChannelVolumes volumes) {
    m_store.setValue(Hive::CurrentUser, kKey, kValue,
                     RegValue::dword(quint32(volumes.left) | quint32(volumes.right) << 16));
}

} // namespace bw::platform
