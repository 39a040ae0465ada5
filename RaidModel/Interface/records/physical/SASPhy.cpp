#include "RaidModel/Interface/records/physical/SASPhy.h"

#include "RaidModel/Interface/tree/ClassName.h"
#include "RaidModel/Interface/serialisation/ElementReader.h"
#include "RaidModel/Interface/serialisation/Writer.h"

namespace {
constexpr unsigned long PhyAttributeCount = 13;
}

SASPhy::SASPhy() = default;

SASPhy::SASPhy(unsigned long phyID, const char* sasAddress, unsigned char initiatorProtocolsIN,
               unsigned char targetProtocolsIN, unsigned long attachedPhyIDIN,
               const char* attachedSASAddress, unsigned char attachedInitiatorProtocolsIN,
               unsigned char attachedTargetProtocolsIN, EnumSASDeviceType attachedDeviceTypeIN,
               EnumSASNegotiatedLinkRate negPhyLinkRateIN,
               EnumSASProgrammedLinkRate progMinPhyLinkRateIN,
               EnumSASProgrammedLinkRate progMaxPhyLinkRateIN,
               EnumSASHardwareLinkRate hwMinPhyLinkRateIN,
               EnumSASHardwareLinkRate hwMaxPhyLinkRateIN, unsigned char phyChangeCountIN,
               bool virtualPhyIN, unsigned char pathTimeoutIN, EnumSASRoutingType routingTypeIN,
               unsigned char phyIdentifierIN, unsigned int invalidDwordCountIN,
               unsigned int runningDisparityErrorCountIN, unsigned int lossOfDwordSyncCountIN,
               unsigned int phyResetProblemCountIN)
    : attachedDeviceType(attachedDeviceTypeIN), negPhyLinkRate(negPhyLinkRateIN),
      initiatorProtocols(initiatorProtocolsIN), targetProtocols(targetProtocolsIN),
      attachedInitiatorProtocols(attachedInitiatorProtocolsIN),
      attachedTargetProtocols(attachedTargetProtocolsIN), attachedPhyID(attachedPhyIDIN),
      progMinPhyLinkRate(progMinPhyLinkRateIN), progMaxPhyLinkRate(progMaxPhyLinkRateIN),
      hwMinPhyLinkRate(hwMinPhyLinkRateIN), hwMaxPhyLinkRate(hwMaxPhyLinkRateIN),
      phyChangeCount(phyChangeCountIN), virtualPhy(virtualPhyIN), pathTimeout(pathTimeoutIN),
      routingType(routingTypeIN), phyIdentifier(phyIdentifierIN),
      invalidDwordCount(invalidDwordCountIN), runningDisparityErrorCount(runningDisparityErrorCountIN),
      lossOfDwordSyncCount(lossOfDwordSyncCountIN), phyResetProblemCount(phyResetProblemCountIN)
{
    address.setSASPhyID(phyID);
    setSASaddress(sasAddress);
    setAttachedSASaddress(attachedSASAddress);
}

SASPhy::SASPhy(const SASPhy& other) : RaidObject() { copyFields(other); }

SASPhy& SASPhy::operator=(const SASPhy& other)
{
    if (this != &other)
        copyFields(other);
    return *this;
}

void SASPhy::copyFields(const SASPhy& other)
{
    address.setSASPhyID(other.address.getSASPhyID());
    attachedDeviceType = other.attachedDeviceType;
    negPhyLinkRate = other.negPhyLinkRate;
    initiatorProtocols = other.initiatorProtocols;
    targetProtocols = other.targetProtocols;
    attachedInitiatorProtocols = other.attachedInitiatorProtocols;
    attachedTargetProtocols = other.attachedTargetProtocols;
    setSASaddress(other.SASaddress);
    setAttachedSASaddress(other.attachedSASaddress);
    attachedPhyID = other.attachedPhyID;
    progMinPhyLinkRate = other.progMinPhyLinkRate;
    progMaxPhyLinkRate = other.progMaxPhyLinkRate;
    hwMinPhyLinkRate = other.hwMinPhyLinkRate;
    hwMaxPhyLinkRate = other.hwMaxPhyLinkRate;
    phyChangeCount = other.phyChangeCount;
    virtualPhy = other.virtualPhy;
    pathTimeout = other.pathTimeout;
    routingType = other.routingType;
    phyIdentifier = other.phyIdentifier;
    invalidDwordCount = other.invalidDwordCount;
    runningDisparityErrorCount = other.runningDisparityErrorCount;
    lossOfDwordSyncCount = other.lossOfDwordSyncCount;
    phyResetProblemCount = other.phyResetProblemCount;
}

SASPhy::SASPhy(SimpleXmlParser& parser)
{
    readOwnElement(parser, "SASPhy", PhyAttributeCount);
    // Every field is read, present or not: absent numbers give 0, absent
    // texts an empty text. The error-log counters are not kept in XML.
    copySavedText(SASaddress, attributeText(attributes, "SASaddress").c_str());
    initiatorProtocols = static_cast<uint8_t>(attributes.GetLong("initiatorProtocols"));
    targetProtocols = static_cast<uint8_t>(attributes.GetLong("targetProtocols"));
    attachedPhyID = static_cast<uint64_t>(attributes.GetLong("attachedPhyID"));
    copySavedText(attachedSASaddress, attributeText(attributes, "attachedSASaddress").c_str());
    attachedInitiatorProtocols =
        static_cast<uint8_t>(attributes.GetLong("attachedInitiatorProtocols"));
    attachedTargetProtocols = static_cast<uint8_t>(attributes.GetLong("attachedTargetProtocols"));
    attachedDeviceType = static_cast<EnumSASDeviceType>(attributes.GetLong("attachedDeviceType"));
    negPhyLinkRate = static_cast<EnumSASNegotiatedLinkRate>(attributes.GetLong("negPhyLinkRate"));
    progMinPhyLinkRate =
        static_cast<EnumSASProgrammedLinkRate>(attributes.GetLong("progMinPhyLinkRate"));
    progMaxPhyLinkRate =
        static_cast<EnumSASProgrammedLinkRate>(attributes.GetLong("progMaxPhyLinkRate"));
    hwMinPhyLinkRate = static_cast<EnumSASHardwareLinkRate>(attributes.GetLong("hwMinPhyLinkRate"));
    hwMaxPhyLinkRate = static_cast<EnumSASHardwareLinkRate>(attributes.GetLong("hwMaxPhyLinkRate"));
    phyChangeCount = static_cast<uint8_t>(attributes.GetLong("phyChangeCount"));
    virtualPhy = attributes.GetBool("virtualPhy");
    pathTimeout = static_cast<uint8_t>(attributes.GetLong("pathTimeout"));
    routingType = static_cast<EnumSASRoutingType>(attributes.GetLong("routingType"));
}

bool SASPhy::isInstanceOf(const char* name) const
{
    return isClassName(name, "SASPhy") || RaidObject::isInstanceOf(name);
}

const char* SASPhy::typeName() const { return "SASPhy"; }

const char* SASPhy::serializedName() const { return "SASPhy"; }

void SASPhy::writeTo(Writer* writer) const
{
    RaidObject::writeTo(writer);
    writer->writeString("SASaddress", SASaddress);
    writer->writeInt("initiatorProtocols", initiatorProtocols);
    writer->writeInt("targetProtocols", targetProtocols);
    writer->writeInt("attachedPhyID", static_cast<int>(attachedPhyID));
    writer->writeString("attachedSASaddress", attachedSASaddress);
    writer->writeInt("attachedInitiatorProtocols", attachedInitiatorProtocols);
    writer->writeInt("attachedTargetProtocols", attachedTargetProtocols);
    writer->writeInt("attachedDeviceType", attachedDeviceType);
    writer->writeInt("negPhyLinkRate", negPhyLinkRate);
    writer->writeInt("progMinPhyLinkRate", progMinPhyLinkRate);
    writer->writeInt("progMaxPhyLinkRate", progMaxPhyLinkRate);
    writer->writeInt("hwMinPhyLinkRate", hwMinPhyLinkRate);
    writer->writeInt("hwMaxPhyLinkRate", hwMaxPhyLinkRate);
    writer->writeInt("phyChangeCount", phyChangeCount);
    writer->writeBool("virtualPhy", virtualPhy);
    writer->writeInt("pathTimeout", pathTimeout);
    writer->writeInt("routingType", routingType);
}

Ret SASPhy::getPhySASDfeInfo(_DFE_RESP_STRUCT&) { return Ret(-1); }

void SASPhy::setSASaddress(const char* text) { copyBoundedText(SASaddress, text); }

void SASPhy::setAttachedSASaddress(const char* text) { copyBoundedText(attachedSASaddress, text); }
