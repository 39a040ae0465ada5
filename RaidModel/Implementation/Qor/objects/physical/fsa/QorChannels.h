// The channels of a firmware-API controller: the model's SAS, SATA and
// parallel SCSI channels with the firmware's channel enumeration record (in
// a QorChannelAttach, which is the channel's attachment) and the controller
// object. A copy under another controller carries the source's SES-2
// enclosure devices and hard drives; nothing else below it is copied.
#pragma once

#include "RaidLib/types/Ret.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "fsaapi/device/channels/FsaChannelEnum.h"

class QorAdapter;
class QorChannelAttach;

// What the three classes share: the attachment's answers and the identify
// request of every hard drive on the channel.
class QorChannelRecord {
public:
    QorAdapter* getQorAdapter() const { return m_pQorAdapter; }
    QorChannelAttach* getChannelAttach() const { return m_pChannelAttach; }

protected:
    QorChannelRecord() = default;
    ~QorChannelRecord() = default;
    // Builds the attachment from the record (it attaches itself).
    void attachRecord(Channel* channel, QorAdapter* controller, const _tagFSA_CHANNEL_ENUM_INFO* record);
    // Builds the attachment as a copy of `source` (may be null).
    void attachCopy(Channel* channel, QorAdapter* controller, const QorChannelAttach* source);
    // The source's SES-2 enclosure devices, then its hard drives, copied
    // under `channel`.
    static void copyDevices(Channel* channel, QorAdapter* controller, const Channel& source);
    static bool isClustered(const Channel& channel);
    static bool isPaused(const Channel& channel);
    static int fsaChanStatus(const Channel& channel);
    static unsigned clusterPartnerID(const Channel& channel);
    static Ret identifyAll(Channel& channel, bool on, const char* sourceFile);

    QorAdapter* m_pQorAdapter = nullptr;
    QorChannelAttach* m_pChannelAttach = nullptr;
};

#define QOR_CHANNEL_QUESTIONS                                                              \
    bool getIsClustered() const { return isClustered(*this); }                           \
    bool getIsPaused() const { return isPaused(*this); }                                 \
    int getFsaChanStatus() const { return fsaChanStatus(*this); }                        \
    unsigned getClusterPartnerID() const { return clusterPartnerID(*this); }

class QorSASChannel : public SASChannel, public QorChannelRecord {
public:
    QorSASChannel(QorAdapter* controller, const _tagFSA_CHANNEL_ENUM_INFO* record, EnumSpeed speed);
    QorSASChannel(QorAdapter* controller, const QorSASChannel* source);
    ~QorSASChannel() override;
    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    Ret identifyDevice(bool on) override;
    QOR_CHANNEL_QUESTIONS
};

class QorSATAChannel : public SATAChannel, public QorChannelRecord {
public:
    QorSATAChannel(QorAdapter* controller, const _tagFSA_CHANNEL_ENUM_INFO* record, EnumSpeed speed);
    QorSATAChannel(QorAdapter* controller, const QorSATAChannel* source);
    ~QorSATAChannel() override;
    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    Ret identifyDevice(bool on) override;
    QOR_CHANNEL_QUESTIONS
};

class QorSCSIChannel : public SCSIChannel, public QorChannelRecord {
public:
    QorSCSIChannel(QorAdapter* controller, const _tagFSA_CHANNEL_ENUM_INFO* record, EnumSpeed speed);
    QorSCSIChannel(QorAdapter* controller, const QorSCSIChannel* source);
    ~QorSCSIChannel() override;
    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    Ret identifyDevice(bool on) override;
    QOR_CHANNEL_QUESTIONS
};

#undef QOR_CHANNEL_QUESTIONS
