// The firmware-API record hung on each channel of a firmware-API
// controller: a copy of the channel's enumeration record with the paused
// and clustered flags. It is the channel's attachment (the channel owns it
// and writes it with itself) and locates every hard drive of the channel.
#pragma once

#include "RaidLib/types/Ret.h"
#include "RaidModel/Interface/serialisation/Serializable.h"
#include "common/bytes/ByteReader.h"
#include "fsaapi/device/FsaChannelEnum.h"

#include <cstdint>

class Channel;

class QorChannelAttach : public Serializable {
public:
    static constexpr unsigned RecordSize = 84;

    // Attaches itself to `channel`; copies `record` when given.
    QorChannelAttach(Channel* channel, const _tagFSA_CHANNEL_ENUM_INFO* record);
    // For a copied channel: the other record's flags and channel record,
    // attached to `channel`.
    QorChannelAttach(Channel* channel, const QorChannelAttach& other);
    QorChannelAttach(const QorChannelAttach&) = delete;
    QorChannelAttach& operator=(const QorChannelAttach&) = delete;
    ~QorChannelAttach() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    const char* serializedName() const override;
    void writeTo(Writer* writer) const override;
    // The channel record is no part of the user configuration.
    void writeToXML(Writer* writer) const override;

    // Copies the record and takes the clustered flag from it; nothing
    // without one.
    void setFsaInfo(const _tagFSA_CHANNEL_ENUM_INFO* record);
    // Starts or stops locating every hard drive below the channel. Every
    // drive is asked; the last failing drive's result is returned.
    Ret identifyDevice(bool on);

    Channel* getChannel() const { return m_pChannel; }
    bool getIsPaused() const { return m_isPaused; }
    void setIsPaused(bool paused) { m_isPaused = paused; }
    bool getIsClustered() const { return m_isClustered; }
    const uint8_t (&getChannelInfo() const)[RecordSize] { return m_channelInfo; }

    // The record's words as this class reads them.
    uint32_t channelNumber() const { return channelRecord().le32(0); }
    uint32_t adapterScsiID() const { return channelRecord().le32(4); }
    uint32_t targetsAvailable() const { return channelRecord().le32(8); }
    int32_t physicalType() const { return static_cast<int32_t>(channelRecord().le32(12)); }
    int32_t maxUsageType() const { return static_cast<int32_t>(channelRecord().le32(16)); }
    uint32_t partnerChannelNumber() const { return channelRecord().le32(24); }
    uint32_t partnerScsiID() const { return channelRecord().le32(28); }
    int32_t channelStatus() const { return static_cast<int32_t>(channelRecord().le32(32)); }
    uint32_t portsMapped() const { return channelRecord().le32(36); }
    uint32_t maxSpeedInMbps() const { return channelRecord().le32(40); }

private:
    Common::ByteReader channelRecord() const { return Common::ByteReader(m_channelInfo, RecordSize); }

    Channel* m_pChannel = nullptr;
    uint8_t m_channelInfo[RecordSize] = {};
    bool m_isPaused = false;
    bool m_isClustered = false;
};
