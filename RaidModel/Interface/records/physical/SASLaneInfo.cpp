#include "RaidModel/Interface/records/physical/SASLaneInfo.h"

#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "RaidModel/Interface/serialisation/ElementReader.h"
#include "RaidModel/Interface/serialisation/Writer.h"

namespace {
constexpr unsigned long LaneAttributeCount = 64;
}

SASLaneInfo::SASLaneInfo()
{
    StorDebugTracer trace(getNexlorType(), LifetimeTraceMask, "SASLaneInfo::SASLaneInfo()");
}

SASLaneInfo::SASLaneInfo(SimpleXmlParser& parser)
{
    StorDebugTracer trace(getNexlorType(), LifetimeTraceMask,
                          "SASLaneInfo::SASLaneInfo(SimpleXmlParser &)");
    readOwnElement(parser, "SASLaneInfo", LaneAttributeCount);
    if (attributes.Exists("channelID"))
        channelID = static_cast<uint32_t>(attributes.GetLong("channelID"));
    if (attributes.Exists("deviceID"))
        deviceID = static_cast<uint32_t>(attributes.GetLong("deviceID"));
    if (attributes.Exists("laneID"))
        laneID = static_cast<uint32_t>(attributes.GetLong("laneID"));
    readBoundedText(attributes, "SASaddress", SASaddress);
    if (attributes.Exists("phyID"))
        phyID = static_cast<uint32_t>(attributes.GetLong("phyID"));
}

SASLaneInfo::~SASLaneInfo()
{
    StorDebugTracer trace(getNexlorType(), LifetimeTraceMask, "SASLaneInfo::~SASLaneInfo()");
}

bool SASLaneInfo::isInstanceOf(const char* name) const
{
    return isClassName(name, "SASLaneInfo") || RaidObject::isInstanceOf(name);
}

const char* SASLaneInfo::typeName() const { return "SASLaneInfo"; }

const char* SASLaneInfo::serializedName() const { return "SASLaneInfo"; }

void SASLaneInfo::writeTo(Writer* writer) const
{
    RaidObject::writeTo(writer);
    // The address is written before, with the numbers it holds under
    // these same names: each is written once.
    const Addr2& at = getAddr();
    if (at.getChannelID() == Addr::Unset)
        writer->writeUInt("channelID", channelID);
    if (at.getDeviceID() == Addr::Unset)
        writer->writeUInt("deviceID", deviceID);
    writer->writeUInt("laneID", laneID);
    writer->writeString("SASaddress", SASaddress);
    if (at.getSASPhyID() == Addr::Unset)
        writer->writeUInt("phyID", phyID);
    writer->writeBool("bLaneHBACapable", bLaneHBACapable);
    writer->writeBool("bLaneRAIDCapable", bLaneRAIDCapable);
    writer->writeBool("bLaneTransitMode", bLaneTransitMode);
    writer->writeUInt("laneFunctionalMode", laneFunctionalMode);
}

void SASLaneInfo::setSASaddress(const char* text) { copyBoundedText(SASaddress, text); }
