#include "RaidModel/Interface/objects/physical/SASConnector.h"

#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "RaidModel/Interface/serialisation/ElementReader.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/tree/NodeLists.h"
#include "RaidModel/Interface/objects/enclosures/SES2EnclosureDevice.h"
#include "RaidModel/Interface/records/physical/SASLaneInfo.h"
#include "RaidModel/Interface/serialisation/Writer.h"


namespace {
constexpr unsigned long ConnectorAttributeCount = 64;
}

SASConnector::SASConnector()
{
    StorDebugTracer trace(getNexlorType(), LifetimeTraceMask, "SASConnector::SASConnector()");
}

SASConnector::SASConnector(SimpleXmlParser& parser)
{
    StorDebugTracer trace(getNexlorType(), LifetimeTraceMask,
                          "SASConnector::SASConnector(Adapter *, SimpleXmlParser &)");
    readOwnElement(parser, "SASConnector", ConnectorAttributeCount);

    auto readNumber = [this](const char* name, uint32_t& field) {
        if (attributes.Exists(name))
            field = static_cast<uint32_t>(attributes.GetLong(name));
    };
    auto readFlag = [this](const char* name, bool& field) {
        if (attributes.Exists(name))
            field = attributes.GetBool(name);
    };
    auto readMode = [this](const char* name, EnumConnFunctionalMode& field) {
        if (attributes.Exists(name))
            field = static_cast<EnumConnFunctionalMode>(attributes.GetULong(name));
    };
    readNumber("channelID", channelID);
    // "devID" and "SASAddress" are older names of the next two; they win.
    readNumber("deviceID", deviceID);
    readNumber("devID", deviceID);
    readNumber("laneID", laneID);
    readBoundedText(attributes, "SASaddress", SASaddress);
    readBoundedText(attributes, "SASAddress", SASaddress);
    readNumber("phyID", phyID);
    readNumber("connectorID", connectorID);
    readNumber("connectorType", connectorType);
    readBoundedText(attributes, "connectorName", connectorName);
    readFlag("bHBACapable", bHBACapable);
    readFlag("bRAIDCapable", bRAIDCapable);
    readFlag("bTransitMode", bTransitMode);
    readMode("functionalMode", functionalMode);
    readMode("pendingFunctionalMode", pendingFunctionalMode);
    readFlag("bConnectorModeChanged", bConnectorModeChanged);
    readText(attributes, "connectorLocation", connectorLocation);
}

SASConnector::~SASConnector()
{
    StorDebugTracer trace(getNexlorType(), LifetimeTraceMask, "SASConnector::~SASConnector()");
    device.dispose();
}

bool SASConnector::isInstanceOf(const char* name) const
{
    return isClassName(name, "SASConnector") || RaidObject::isInstanceOf(name);
}

const char* SASConnector::typeName() const { return "SASConnector"; }

const char* SASConnector::serializedName() const { return "SASConnector"; }

void SASConnector::writeOwnAttributes(Writer* writer) const
{
    // The address is written before (writeAddr), with the numbers it
    // holds under these same names; each is written once, and the reader
    // takes both the address and the field from it.
    const Addr2& at = getAddr();
    if (at.getChannelID() == Addr::Unset)
        writer->writeInt("channelID", static_cast<int>(channelID));
    if (at.getDeviceID() == Addr::Unset)
        writer->writeInt("deviceID", static_cast<int>(deviceID));
    writer->writeInt("laneID", static_cast<int>(laneID));
    writer->writeString("SASaddress", SASaddress);
    if (at.getSASPhyID() == Addr::Unset)
        writer->writeInt("phyID", static_cast<int>(phyID));
    writer->writeInt("connectorID", static_cast<int>(connectorID));
    writer->writeInt("connectorType", static_cast<int>(connectorType));
    writer->writeString("connectorName", connectorName);
    writer->writeBool("bHBACapable", bHBACapable);
    writer->writeBool("bRAIDCapable", bRAIDCapable);
    writer->writeBool("bTransitMode", bTransitMode);
    writer->writeInt("functionalMode", functionalMode);
    writer->writeInt("pendingFunctionalMode", pendingFunctionalMode);
    writer->writeBool("bConnectorModeChanged", bConnectorModeChanged);
    writer->writeString("connectorLocation", connectorLocation.c_str());
}

void SASConnector::writeTo(Writer* writer) const
{
    RaidObject::writeTo(writer);
    writeOwnAttributes(writer);
}

void SASConnector::writeToXML(Writer* writer) const
{
    RaidObject::writeToXML(writer);
    writeOwnAttributes(writer);
}

void SASConnector::descendantRemoved(RaidObject* descendant)
{
    RaidObject::descendantRemoved(descendant);
    dropEntry(lanes, descendant);
}

void SASConnector::dropAttachedDevice(const RaidObject* device)
{
    dropEntry(hardDrives, device);
    dropEntry(ses2EnclosureDevices, device);
}

SASLaneInfo* SASConnector::getSASLaneInfo(unsigned int index) const
{
    return listEntry(lanes, index);
}

void SASConnector::setSASaddress(const char* text) { copyBoundedText(SASaddress, text); }

void SASConnector::setConnectorName(const char* text) { copyBoundedText(connectorName, text); }
