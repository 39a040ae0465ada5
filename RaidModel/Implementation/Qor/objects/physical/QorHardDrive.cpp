// The hard-drive class itself, for drives of either family: construction,
// copy, serialisation and the SATA identify-word read.
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"

#include "RaidLib/commands/SCSICommand.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorShortAnswer.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "RaidModel/Interface/serialisation/Writer.h"
#include "core/devicemodel/Device.h"

#include <cstring>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorHardDrive";
constexpr const char* ClassName = "QorHardDrive";
constexpr EnumHardDriveCacheMode CacheModeNotKnown = static_cast<EnumHardDriveCacheMode>(4);

char emptyText[] = "";

// The run both writers share.
void writePowerAndCacheFlags(const HardDrive& d, Writer* writer)
{
    writer->writeU64("pmState", d.pmState);
    writer->writeU64("pmSupportedState", d.pmSupportedState);
    writer->writeBool("nonSpinning", d.nonSpinning);
    writer->writeBool("TembraCapable", d.TembraCapable);
    writer->writeBool("TembraAssigned", d.TembraAssigned);
    writer->writeBool("sataNCQEnabled", d.sataNCQEnabled);
}

} // namespace

QorHardDrive::QorHardDrive(QorAdapter* adapter, Channel* channel, unsigned long deviceID, unsigned long long size)
    : HardDrive(adapter, channel, deviceID, size, PD_STATE_READY, emptyText, emptyText, emptyText, emptyText, false,
                CacheModeNotKnown, false, false, false, emptyText, false),
      m_pQorAdapter(adapter)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime, "QorHardDrive::QorHardDrive(QorAdapter *, ...)");
    maxUsableBlocks = 0;
    numOfUsableBlocks = 0;
}

QorHardDrive::QorHardDrive(QorAdapter* adapter, Channel* channel, const QorHardDrive& other)
    : HardDrive(adapter, channel, other),
      m_pQorAdapter(adapter),
      m_reserved(other.m_reserved),
      scsiID(other.scsiID),
      scsiLUN(other.scsiLUN),
      scsiDeviceType(other.scsiDeviceType),
      clusterState(other.clusterState),
      disksetID(other.disksetID),
      m_reservedFlag(other.m_reservedFlag)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime, "QorHardDrive::QorHardDrive(QorAdapter *, ...)");
    maxUsableBlocks = other.maxUsableBlocks;
    numOfUsableBlocks = other.numOfUsableBlocks;
}

QorHardDrive::~QorHardDrive()
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime, "QorHardDrive::~QorHardDrive()");
}

bool QorHardDrive::isInstanceOf(const char* name) const
{
    if (isClassName(name, ClassName))
        return true;
    return HardDrive::isInstanceOf(name);
}

const char* QorHardDrive::typeName() const { return ClassName; }

void QorHardDrive::writeTo(Writer* writer) const
{
    HardDrive::writeTo(writer);
    writer->writeBlockT("maxUsableBlocks", maxUsableBlocks);
    writer->writeU64("scsiID", scsiID);
    writer->writeU64("scsiLUN", scsiLUN);
    writer->writeU64("scsiDeviceType", scsiDeviceType);
    writer->writeInt("clusterState", clusterState);
    writer->writeU64("disksetID", disksetID);
    writer->writeBool("taskInProgress", taskInProgress);
    writer->writeBool("isCandidateSpare", isCandidateSpare);
    writePowerAndCacheFlags(*this, writer);
    writer->writeBool("ataSecuritySupport", ataSecuritySupport);
    writer->writeBool("isOSPartitionPresent", isOSPartitionPresent);
    writer->writeU64("blockSize", blockSize);
}

void QorHardDrive::writeToXML(Writer* writer) const
{
    HardDrive::writeToXML(writer);
    writer->writeBlockT("maxUsableBlocks", maxUsableBlocks);
    writer->writeBool("isCandidateSpare", isCandidateSpare);
    writePowerAndCacheFlags(*this, writer);
    writer->writeBool("isOSPartitionPresent", isOSPartitionPresent);
    writer->writeU64("blockSize", blockSize);
}

Ret QorHardDrive::getSCSIPowerManagementState() { return Ret(0); }

Ret QorHardDrive::GetSataIdentifyWord(unsigned long word, unsigned long* value)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorHardDrive::GetAtaIdentifyWord()");
    Ret ret(0);
    if (value == nullptr) {
        QorOperationChecks::badParameter(SourceFile, __LINE__, ret, "*word is NULL");
        return ret;
    }
    // The identify data holds 256 words: a larger index would read past it.
    if (word >= IdentifyWords) {
        QorOperationChecks::badParameter(SourceFile, __LINE__, ret, "word index",
                                         static_cast<int32_t>(word > INT32_MAX ? INT32_MAX : word));
        return ret;
    }
    if (getInterfaceType() != CHANNEL_TYPE_SATA) {
        QorOperationChecks::notSupported(SourceFile, __LINE__, ret, "Hard drive is not SATA");
        return ret;
    }
    SCSICommand command;
    command.initAtaPassthrough12IdentifyDevice();
    ret = scsiPassThruCommand(command);
    if (ret.ReturnCode != 0)
        return ret;
    QorTracePrintf(" doScsiPassThru- successful");
    // The word must be in what the drive answered.
    const Buffer data = command.receivedData();
    if (data.length < 2 * word + 2)
        return qorShortAnswer(SourceFile, __LINE__, static_cast<unsigned long>(data.length));
    *value = static_cast<unsigned long>(data.getByte(2 * word)) +
             256ul * static_cast<unsigned long>(data.getByte(2 * word + 1));
    QorTracePrintf("Value of Word %lx = %lx", word, *value);
    return ret;
}
