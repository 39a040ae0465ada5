// The elements of an SES enclosure (device slots, power supplies, fans,
// temperature sensors, the audible alarm, the enclosure itself and the
// rest) as children of their SES-2 enclosure device. Each keeps the four
// status bytes the enclosure reported for it, its descriptor text and its
// element type code. A device slot or array device slot whose Additional
// Element Status descriptor uses the SAS protocol also keeps that
// descriptor's fields and carries the slot's SAS phys as its children.
//
// The class test of the element classes ends at "SESElement": they do not
// answer to the names of the tree's base classes.
#pragma once

#include "RaidLib/types/Ret.h"
#include "RaidLib/plugin/SES2EnclosureDeviceOperations.h"
#include "RaidModel/Interface/tree/RaidObject.h"

#include <cstdint>
#include <string>
#include <vector>

class SASPhy;
class SimpleXmlParser;

// SES element type codes the model acts on.
enum SESElementType : int32_t {
    SES_ELEMENT_DEVICE_SLOT = 1,
    SES_ELEMENT_POWER_SUPPLY = 2,
    SES_ELEMENT_COOLING = 3,
    SES_ELEMENT_TEMPERATURE_SENSOR = 4,
    SES_ELEMENT_AUDIBLE_ALARM = 6,
    SES_ELEMENT_ENCLOSURE = 14,
    SES_ELEMENT_ARRAY_DEVICE_SLOT = 23,
    // Vendor specific; its elements are not represented.
    SES_ELEMENT_VENDOR_131 = 131,
};

// The PROTOCOL IDENTIFIER values a slot element holds.
constexpr uint32_t SESProtocolSAS = 6;
constexpr uint32_t SESProtocolNone = 15;

class SESElement : public RaidObject, public SESElementOperations {
public:
    // ELEMENT STATUS CODE Unknown, the status word of a slot read from XML.
    static constexpr uint64_t UnknownStatusWord = 6;

    // An element read from configuration XML: status 0, no descriptor,
    // type 0, until its attributes are read.
    SESElement();
    SESElement(uint64_t statusWord, const char* descriptor, int32_t elementType);
    SESElement(const SESElement&) = delete;
    SESElement& operator=(const SESElement&) = delete;
    ~SESElement() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    const char* serializedName() const override;
    void writeTo(Writer* writer) const override;
    // Stamps the element's itemID on the descendant.
    void descendantAdded(RaidObject* descendant) override;

    virtual int32_t getType() const { return elementType; }
    virtual const char* getDescriptor() const { return descriptor.c_str(); }
    // The status word; for an audible alarm its EnumAlarmState.
    virtual uint64_t getStatus() const;
    // "status", "descriptor" and "elementType" from the attribute list.
    virtual void build();

    // The enclosure's setElementControlBytes for this element; -1 when the
    // parent is not an SES-2 enclosure device.
    Ret setControlBytes(unsigned char b0, unsigned char b1, unsigned char b2,
                        unsigned char b3) override;

    uint64_t getStatusWord() const { return statusWord; }
    // Byte `index` (0 to 3) of the status word.
    uint8_t statusByte(unsigned index) const
    {
        return static_cast<uint8_t>(statusWord >> (8 * index));
    }
    // ELEMENT STATUS CODE: bits 0-3 of the common status byte.
    uint8_t elementStatusCode() const { return statusByte(0) & 0x0f; }

    // The EnumAlarmState an audible alarm's status word stands for.
    static int32_t alarmStateOf(uint64_t statusWord);
    // Status bytes that stand for the alarm state (the inverse of
    // alarmStateOf for the states 0 to 4).
    static uint64_t statusWordForAlarmState(uint64_t state);

protected:
    SESElement(uint64_t statusWord, const char* descriptor, int32_t elementType,
               uint32_t protocolIdentifier);
    // "status" is read back as the status word; an audible alarm's saved
    // state is turned back into status bytes that report that state.
    void readCommonAttributes();
    void writeCommonAttributes(Writer* writer) const;

    uint64_t statusWord = 0;
    std::string descriptor;
    int32_t elementType = 0;
    uint32_t protocolIdentifier = SESProtocolNone;
};

class SESDevice : public SESElement {
public:
    SESDevice(uint64_t statusWord, const char* descriptor);
    ~SESDevice() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    void writeTo(Writer* writer) const override;
    void build() override;

    // SLOT ADDRESS (status byte 1); 0x7fffffff for the status word 6.
    virtual uint64_t getSlotAddress() const;
    virtual uint32_t getProtocolIdentifier() const { return protocolIdentifier; }

protected:
    SESDevice(uint64_t statusWord, const char* descriptor, uint32_t protocolIdentifier);
};

class SESArrayDevice : public SESElement {
public:
    SESArrayDevice(uint64_t statusWord, const char* descriptor);
    ~SESArrayDevice() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    void writeTo(Writer* writer) const override;
    void build() override;

    uint32_t getProtocolIdentifier() const { return protocolIdentifier; }

protected:
    SESArrayDevice(uint64_t statusWord, const char* descriptor, uint32_t protocolIdentifier);
};

// The fields of a SAS Additional Element Status descriptor of a slot.
struct SESSlotSASFields {
    bool notAllPhys = false;
    bool eip = false;
    bool invalid = false;
    uint64_t elementIndex = 0x7fffffff;
    uint32_t descriptorType = 0;
    uint64_t bayNumber = 0x7fffffff;
    uint64_t numberOfPhys = 0;
    // The SAS ADDRESS of phy descriptors 0 and 1 read little-endian; 0 when
    // there is no such phy.
    uint64_t sasAddress0 = 0;
    uint64_t sasAddress1 = 0;
};

// What the two SAS slot classes share: the descriptor fields, the list of
// the slot's phys, their attributes and the reading of their element.
class SESSlotSAS {
public:
    const SESSlotSASFields& getSASFields() const { return sas; }
    bool getNotAllPhys() const { return sas.notAllPhys; }
    bool getEip() const { return sas.eip; }
    bool getInvalid() const { return sas.invalid; }
    uint64_t getElementIndex() const { return sas.elementIndex; }
    uint32_t getDescriptorType() const { return sas.descriptorType; }
    uint64_t getBayNumber() const { return sas.bayNumber; }
    uint64_t getNumberOfPhys() const { return sas.numberOfPhys; }
    uint64_t getSasAddress0() const { return sas.sasAddress0; }
    uint64_t getSasAddress1() const { return sas.sasAddress1; }
    void setSasAddress0(uint64_t value) { sas.sasAddress0 = value; }
    void setSasAddress1(uint64_t value) { sas.sasAddress1 = value; }
    const std::vector<SASPhy*>& getSASPhyList() const { return sasPhys; }
    // The slot's phy at `index`, or null.
    SASPhy* getSlotPhy(unsigned long index) const;

protected:
    SESSlotSAS() = default;
    explicit SESSlotSAS(const SESSlotSASFields& fields) : sas(fields) {}
    ~SESSlotSAS() = default;

    void fileDescendant(RaidObject* descendant);
    void dropDescendant(const RaidObject* descendant);
    void writeSASAttributes(Writer* writer) const;
    void readSASAttributes(const XmlAttributeList_C& attributes);
    // Reads the rest of the "SESElement" element `slot` stands on, its
    // SAS phys included, into the slot's attribute list and children.
    static void readSlotElement(RaidObject& slot, XmlAttributeList_C& attributes,
                                SimpleXmlParser& parser);

    SESSlotSASFields sas;
    std::vector<SASPhy*> sasPhys;
};

class SESDeviceSAS : public SESDevice, public SESSlotSAS {
public:
    SESDeviceSAS(uint64_t statusWord, const char* descriptor, const SESSlotSASFields& fields);
    // Reads an "SESElement" element; the parser stands on its first step.
    explicit SESDeviceSAS(SimpleXmlParser& parser);
    ~SESDeviceSAS() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    void writeTo(Writer* writer) const override;
    // Also files SAS phys in the slot's list.
    void descendantAdded(RaidObject* descendant) override;
    void descendantRemoved(RaidObject* descendant) override;
    virtual void build(SimpleXmlParser& parser);
    using SESDevice::build;
};

class SESArrayDeviceSAS : public SESArrayDevice, public SESSlotSAS {
public:
    SESArrayDeviceSAS(uint64_t statusWord, const char* descriptor,
                      const SESSlotSASFields& fields);
    explicit SESArrayDeviceSAS(SimpleXmlParser& parser);
    ~SESArrayDeviceSAS() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    void writeTo(Writer* writer) const override;
    void descendantAdded(RaidObject* descendant) override;
    void descendantRemoved(RaidObject* descendant) override;
    virtual void build(SimpleXmlParser& parser);
    using SESArrayDevice::build;
};
