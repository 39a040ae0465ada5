// One SAS phy: its SAS address, the protocols it offers, what is attached
// to it and at which link rate, and its error counters. The phy's number
// is the phyID of its address. Phys hang under a controller (its own phys),
// under physical devices and under SES elements.
#pragma once

#include "RaidLib/types/Ret.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Interface/tree/RaidObject.h"

#include <cstdint>

class SimpleXmlParser;
struct _DFE_RESP_STRUCT;

// A SAS address as text: at most 31 characters and a terminating zero.
constexpr size_t SASAddressSize = 32;

class SASPhy : public RaidObject {
public:
    // Both address texts empty, every other field 0.
    SASPhy();
    // Texts longer than 31 characters are cut; a null text is empty.
    SASPhy(unsigned long phyID, const char* sasAddress, unsigned char initiatorProtocols,
           unsigned char targetProtocols, unsigned long attachedPhyID,
           const char* attachedSASAddress, unsigned char attachedInitiatorProtocols,
           unsigned char attachedTargetProtocols, EnumSASDeviceType attachedDeviceType,
           EnumSASNegotiatedLinkRate negPhyLinkRate, EnumSASProgrammedLinkRate progMinPhyLinkRate,
           EnumSASProgrammedLinkRate progMaxPhyLinkRate, EnumSASHardwareLinkRate hwMinPhyLinkRate,
           EnumSASHardwareLinkRate hwMaxPhyLinkRate, unsigned char phyChangeCount,
           bool virtualPhy, unsigned char pathTimeout, EnumSASRoutingType routingType,
           unsigned char phyIdentifier, unsigned int invalidDwordCount,
           unsigned int runningDisparityErrorCount, unsigned int lossOfDwordSyncCount,
           unsigned int phyResetProblemCount);
    // Copies the phy number and every field.
    SASPhy(const SASPhy& other);
    SASPhy& operator=(const SASPhy& other);
    // Reads a "SASPhy" element; the parser stands on its first step.
    explicit SASPhy(SimpleXmlParser& parser);
    ~SASPhy() override = default;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    const char* serializedName() const override;
    void writeTo(Writer* writer) const override;

    // The phy's DFE information from the controller; not supported here.
    virtual Ret getPhySASDfeInfo(_DFE_RESP_STRUCT& info);

    EnumSASDeviceType getAttachedDeviceType() const { return attachedDeviceType; }
    EnumSASNegotiatedLinkRate getNegPhyLinkRate() const { return negPhyLinkRate; }
    unsigned char getInitiatorProtocols() const { return initiatorProtocols; }
    unsigned char getTargetProtocols() const { return targetProtocols; }
    unsigned char getAttachedInitiatorProtocols() const { return attachedInitiatorProtocols; }
    unsigned char getAttachedTargetProtocols() const { return attachedTargetProtocols; }
    const char* getSASaddress() const { return SASaddress; }
    const char* getAttachedSASaddress() const { return attachedSASaddress; }
    uint64_t getAttachedPhyID() const { return attachedPhyID; }
    EnumSASProgrammedLinkRate getProgMinPhyLinkRate() const { return progMinPhyLinkRate; }
    EnumSASProgrammedLinkRate getProgMaxPhyLinkRate() const { return progMaxPhyLinkRate; }
    EnumSASHardwareLinkRate getHwMinPhyLinkRate() const { return hwMinPhyLinkRate; }
    EnumSASHardwareLinkRate getHwMaxPhyLinkRate() const { return hwMaxPhyLinkRate; }
    unsigned char getPhyChangeCount() const { return phyChangeCount; }
    bool isVirtualPhy() const { return virtualPhy; }
    unsigned char getPathTimeout() const { return pathTimeout; }
    EnumSASRoutingType getRoutingType() const { return routingType; }
    unsigned char getPhyIdentifier() const { return phyIdentifier; }
    uint32_t getInvalidDwordCount() const { return invalidDwordCount; }
    uint32_t getRunningDisparityErrorCount() const { return runningDisparityErrorCount; }
    uint32_t getLossOfDwordSyncCount() const { return lossOfDwordSyncCount; }
    uint32_t getPhyResetProblemCount() const { return phyResetProblemCount; }

    void setSASaddress(const char* text);
    void setAttachedSASaddress(const char* text);
    void setNegPhyLinkRate(EnumSASNegotiatedLinkRate rate) { negPhyLinkRate = rate; }
    void setPhyIdentifier(unsigned char id) { phyIdentifier = id; }
    void setInvalidDwordCount(uint32_t count) { invalidDwordCount = count; }
    void setRunningDisparityErrorCount(uint32_t count) { runningDisparityErrorCount = count; }
    void setLossOfDwordSyncCount(uint32_t count) { lossOfDwordSyncCount = count; }
    void setPhyResetProblemCount(uint32_t count) { phyResetProblemCount = count; }

protected:
    EnumSASDeviceType attachedDeviceType{};
    EnumSASNegotiatedLinkRate negPhyLinkRate{};
    uint8_t initiatorProtocols = 0;
    uint8_t targetProtocols = 0;
    uint8_t attachedInitiatorProtocols = 0;
    uint8_t attachedTargetProtocols = 0;
    char SASaddress[SASAddressSize] = {};
    char attachedSASaddress[SASAddressSize] = {};
    uint64_t attachedPhyID = 0;
    EnumSASProgrammedLinkRate progMinPhyLinkRate{};
    EnumSASProgrammedLinkRate progMaxPhyLinkRate{};
    EnumSASHardwareLinkRate hwMinPhyLinkRate{};
    EnumSASHardwareLinkRate hwMaxPhyLinkRate{};
    uint8_t phyChangeCount = 0;
    bool virtualPhy = false;
    uint8_t pathTimeout = 0;
    EnumSASRoutingType routingType{};
    uint8_t phyIdentifier = 0;
    uint32_t invalidDwordCount = 0;
    uint32_t runningDisparityErrorCount = 0;
    uint32_t lossOfDwordSyncCount = 0;
    uint32_t phyResetProblemCount = 0;

private:
    void copyFields(const SASPhy& other);
};
