#include "RaidModel/Implementation/Qor/objects/physical/fsa/QorChannels.h"

#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "RaidLib/library/FilterCollection.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/physical/fsa/QorChannelAttach.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "RaidModel/Implementation/Qor/objects/enclosures/QorSES2EnclosureDevice.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"

#include <cstring>

namespace {

unsigned long channelNumberOf(const _tagFSA_CHANNEL_ENUM_INFO* record)
{
    return record != nullptr ? record->channelIndex : 0;
}

unsigned long adapterIdOf(const _tagFSA_CHANNEL_ENUM_INFO* record)
{
    return record != nullptr ? static_cast<uint32_t>(record->channelId) : 0;
}

unsigned long portsOf(const _tagFSA_CHANNEL_ENUM_INFO* record)
{
    return record != nullptr ? static_cast<uint32_t>(record->portCount) : 0;
}

const QorChannelAttach* registeredAttachment(const RaidObject& channel)
{
    Serializable* attachment = channel.getAttachment();
    if (attachment == nullptr || !attachment->isInstanceOf("QorChannelAttach"))
        return nullptr;
    return static_cast<const QorChannelAttach*>(attachment);
}

template <class Device>
void copyEach(Channel* channel, QorAdapter* controller, const Channel& source, const char* className)
{
    FilterCollection collection(const_cast<Channel*>(&source));
    collection.apply(className, false);
    for (int i = 0; i < collection.size(); ++i) {
        auto* object = dynamic_cast<Device*>(collection.elementAt(i));
        if (object != nullptr)
            channel->addChild(new Device(controller, channel, *object));
    }
}

} // namespace

void QorChannelRecord::attachRecord(Channel* channel, QorAdapter* controller,
                                    const _tagFSA_CHANNEL_ENUM_INFO* record)
{
    m_pQorAdapter = controller;
    m_pChannelAttach = new QorChannelAttach(channel, record);
}

void QorChannelRecord::attachCopy(Channel* channel, QorAdapter* controller, const QorChannelAttach* source)
{
    m_pQorAdapter = controller;
    if (source != nullptr)
        m_pChannelAttach = new QorChannelAttach(channel, *source);
    else
        m_pChannelAttach = new QorChannelAttach(channel, static_cast<const _tagFSA_CHANNEL_ENUM_INFO*>(nullptr));
}

void QorChannelRecord::copyDevices(Channel* channel, QorAdapter* controller, const Channel& source)
{
    copyEach<QorSES2EnclosureDevice>(channel, controller, source, "QorSES2EnclosureDevice");
    copyEach<QorHardDrive>(channel, controller, source, "QorHardDrive");
}

bool QorChannelRecord::isClustered(const Channel& channel)
{
    const QorChannelAttach* attachment = registeredAttachment(channel);
    return attachment != nullptr && attachment->getIsClustered();
}

bool QorChannelRecord::isPaused(const Channel& channel)
{
    const QorChannelAttach* attachment = registeredAttachment(channel);
    return attachment != nullptr && attachment->getIsPaused();
}

int QorChannelRecord::fsaChanStatus(const Channel& channel)
{
    const QorChannelAttach* attachment = registeredAttachment(channel);
    return attachment != nullptr ? attachment->channelStatus() : 0;
}

unsigned QorChannelRecord::clusterPartnerID(const Channel& channel)
{
    const QorChannelAttach* attachment = registeredAttachment(channel);
    return attachment != nullptr ? attachment->partnerScsiID() : 0;
}

Ret QorChannelRecord::identifyAll(Channel& channel, bool on, const char* sourceFile)
{
    Ret ret(0);
    Adapter* controller = channel.getAdapter();
    if (isBrisnelController(controller))
        return Ret(-1);
    try {
        Serializable* attachment = channel.getAttachment();
        const char* missing = nullptr;
        if (attachment == nullptr)
            missing = "pAttach==NULL";
        else if (!attachment->isInstanceOf("QorChannelAttach"))
            missing = "pAttach != QorChannelAttach";
        if (missing != nullptr) {
            QorOperationChecks::badParameter(sourceFile, __LINE__, ret, missing);
            return ret;
        }
        return static_cast<QorChannelAttach*>(attachment)->identifyDevice(on);
    } catch (...) {
        ret = Ret(-13);
        QorErrorPrintf(sourceFile, __LINE__, "*** Exception Caught ***");
    }
    return ret;
}

// --- SAS ---

QorSASChannel::QorSASChannel(QorAdapter* controller, const _tagFSA_CHANNEL_ENUM_INFO* record, EnumSpeed speed)
    : SASChannel(controller, channelNumberOf(record), speed)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime,
                          "QorSASChannel::QorSASChannel(QorAdapter *, ...)");
    attachRecord(this, controller, record);
}

QorSASChannel::QorSASChannel(QorAdapter* controller, const QorSASChannel* source)
    : SASChannel(controller, *source)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime,
                          "QorSASChannel::QorSASChannel(QorSASChannel *)");
    attachCopy(this, controller, source->m_pChannelAttach);
    copyDevices(this, controller, *source);
}

QorSASChannel::~QorSASChannel()
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime, "QorSASChannel::~QorSASChannel()");
}

bool QorSASChannel::isInstanceOf(const char* name) const
{
    if (isClassName(name, "QorSASChannel"))
        return true;
    return SASChannel::isInstanceOf(name);
}

const char* QorSASChannel::typeName() const { return "QorSASChannel"; }

Ret QorSASChannel::identifyDevice(bool on)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorSASChannel::identifyDevice()");
    return identifyAll(*this, on, "RaidModel/Implementation/Qor/QorSASChannel");
}

// --- SATA ---

QorSATAChannel::QorSATAChannel(QorAdapter* controller, const _tagFSA_CHANNEL_ENUM_INFO* record, EnumSpeed speed)
    : SATAChannel(controller, channelNumberOf(record), speed, portsOf(record))
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime,
                          "QorSATAChannel::QorSATAChannel(QorAdapter *, ...)");
    attachRecord(this, controller, record);
}

QorSATAChannel::QorSATAChannel(QorAdapter* controller, const QorSATAChannel* source)
    : SATAChannel(controller, *source)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime,
                          "QorSATAChannel::QorSATAChannel(QorSATAChannel *)");
    attachCopy(this, controller, registeredAttachment(*source));
    copyDevices(this, controller, *source);
}

QorSATAChannel::~QorSATAChannel()
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime, "QorSATAChannel::~QorSATAChannel()");
}

bool QorSATAChannel::isInstanceOf(const char* name) const
{
    if (isClassName(name, "QorSATAChannel"))
        return true;
    return SATAChannel::isInstanceOf(name);
}

const char* QorSATAChannel::typeName() const { return "QorSATAChannel"; }

Ret QorSATAChannel::identifyDevice(bool on)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorSATAChannel::identifyDevice()");
    return identifyAll(*this, on, "RaidModel/Implementation/Qor/QorSATAChannel");
}

// --- parallel SCSI ---

QorSCSIChannel::QorSCSIChannel(QorAdapter* controller, const _tagFSA_CHANNEL_ENUM_INFO* record, EnumSpeed speed)
    : SCSIChannel(controller, channelNumberOf(record), adapterIdOf(record), speed)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime,
                          "QorSCSIChannel::QorSCSIChannel(QorAdapter *, ...)");
    attachRecord(this, controller, record);
}

QorSCSIChannel::QorSCSIChannel(QorAdapter* controller, const QorSCSIChannel* source)
    : SCSIChannel(controller, *source)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime,
                          "QorSCSIChannel::QorSCSIChannel(QorSCSIChannel *)");
    attachCopy(this, controller, registeredAttachment(*source));
    copyDevices(this, controller, *source);
}

QorSCSIChannel::~QorSCSIChannel()
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime, "QorSCSIChannel::~QorSCSIChannel()");
}

bool QorSCSIChannel::isInstanceOf(const char* name) const
{
    if (isClassName(name, "QorSCSIChannel"))
        return true;
    return SCSIChannel::isInstanceOf(name);
}

const char* QorSCSIChannel::typeName() const { return "QorSCSIChannel"; }

Ret QorSCSIChannel::identifyDevice(bool on)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorSCSIChannel::identifyDevice()");
    return identifyAll(*this, on, "RaidModel/Implementation/Qor/QorSCSIChannel");
}
