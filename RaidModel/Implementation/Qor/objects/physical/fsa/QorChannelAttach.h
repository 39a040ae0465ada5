// The firmware-API record hung on each channel of a firmware-API
// controller: a copy of the channel's enumeration record with the paused
// and clustered flags. It is the channel's attachment (the channel owns it
// and writes it with itself) and locates every hard drive of the channel.
#pragma once

#include "RaidLib/types/Ret.h"
#include "RaidModel/Interface/tree/Serializable.h"
#include "fsaapi/device/channels/FsaChannelEnum.h"

#include <cstdint>

class Channel;

class QorChannelAttach : public Serializable {
public:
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
    const _tagFSA_CHANNEL_ENUM_INFO& getChannelInfo() const { return m_channelInfo; }

    // The record's words under the names this class writes them with.
    uint32_t channelNumber() const { return m_channelInfo.channelIndex; }
    uint32_t adapterScsiID() const { return static_cast<uint32_t>(m_channelInfo.channelId); }
    uint32_t targetsAvailable() const { return m_channelInfo.maxTargets; }
    int32_t physicalType() const { return static_cast<int32_t>(m_channelInfo.channelType); }
    int32_t maxUsageType() const { return static_cast<int32_t>(m_channelInfo.reserved[0]); }
    uint32_t partnerChannelNumber() const { return static_cast<uint32_t>(m_channelInfo.partner[0]); }
    uint32_t partnerScsiID() const { return static_cast<uint32_t>(m_channelInfo.partner[1]); }
    int32_t channelStatus() const { return static_cast<int32_t>(m_channelInfo.channelKind); }
    uint32_t portsMapped() const { return static_cast<uint32_t>(m_channelInfo.portCount); }
    uint32_t maxSpeedInMbps() const { return m_channelInfo.channelSpeed; }

private:
    Channel* m_pChannel = nullptr;
    _tagFSA_CHANNEL_ENUM_INFO m_channelInfo = {};
    bool m_isPaused = false;
    bool m_isClustered = false;
};
