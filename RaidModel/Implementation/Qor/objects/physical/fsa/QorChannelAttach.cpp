#include "RaidModel/Implementation/Qor/objects/physical/fsa/QorChannelAttach.h"

#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "RaidModel/Interface/serialisation/Writer.h"

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorChannelAttach";

} // namespace

QorChannelAttach::QorChannelAttach(Channel* channel, const _tagFSA_CHANNEL_ENUM_INFO* record) : m_pChannel(channel)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime,
                          "QorChannelAttach::QorChannelAttach(Channel * pChannelIN, ...)");
    if (m_pChannel != nullptr)
        m_pChannel->attach(this);
    setFsaInfo(record);
}

QorChannelAttach::QorChannelAttach(Channel* channel, const QorChannelAttach& other)
    : m_pChannel(channel), m_isPaused(other.m_isPaused), m_isClustered(other.m_isClustered)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime,
                          "QorChannelAttach::QorChannelAttach(Channel * pChannelIN, const QorChannelAttach &right)");
    if (m_pChannel != nullptr)
        m_pChannel->attach(this);
    setFsaInfo(&other.m_channelInfo);
}

QorChannelAttach::~QorChannelAttach()
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime,
                          "QorChannelAttach::~QorChannelAttach()");
}

bool QorChannelAttach::isInstanceOf(const char* name) const
{
    return isClassName(name, "QorChannelAttach");
}

const char* QorChannelAttach::typeName() const { return "QorChannelAttach"; }

const char* QorChannelAttach::serializedName() const { return "QorChannelAttach"; }

void QorChannelAttach::setFsaInfo(const _tagFSA_CHANNEL_ENUM_INFO* record)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                          "QorChannelAttach::setFsaInfo(const FSA_CHANNEL_ENUM_INFO *pChanInfoIN)");
    if (record == nullptr)
        return;
    m_channelInfo = *record;
    // The clustered flag is the record's second reserved word.
    m_isClustered = m_channelInfo.reserved[1] != 0;
}

void QorChannelAttach::writeTo(Writer* writer) const
{
    Serializable::writeTo(writer);
    writer->writeBool("isPaused", m_isPaused);
    writer->writeBool("isClustered", m_isClustered);
    writer->writeULong("numPortsMapped", portsMapped());
    writer->writeULong("fsaChannelNumber", channelNumber());
    writer->writeULong("fsaAdapterScsiID", adapterScsiID());
    writer->writeULong("fsaTargetsAvailable", targetsAvailable());
    writer->writeLong("fsaPhysicalType", physicalType());
    writer->writeLong("fsaMaxUsageType", maxUsageType());
    writer->writeULong("fsaPartnerChanNum", partnerChannelNumber());
    writer->writeULong("fsaPartnerScsiID", partnerScsiID());
    writer->writeLong("fsaChannelStatus", channelStatus());
    writer->writeULong("fsaMaxSpeedInMbps", maxSpeedInMbps());
}

void QorChannelAttach::writeToXML(Writer* writer) const { (void)writer; }

Ret QorChannelAttach::identifyDevice(bool on)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorChannelAttach::identifyDevice()");
    Ret ret(0);
    try {
        if (m_pChannel == nullptr) {
            QorOperationChecks::badParameter(SourceFile, __LINE__, ret, "pChannel==NULL");
            return ret;
        }
        RaidObjectList drives;
        m_pChannel->getChildren(drives, "QorHardDrive", true, false);
        for (RaidObject* object : drives) {
            if (object == nullptr || !object->isInstanceOf("QorHardDrive"))
                continue;
            Ret driveRet = static_cast<QorHardDrive*>(object)->identifyDevice(on, 0);
            if (driveRet.ReturnCode != 0)
                ret = driveRet;
        }
    } catch (...) {
        ret = Ret(-13);
        QorErrorPrintf(SourceFile, __LINE__, "*** Exception Caught ***");
    }
    return ret;
}
