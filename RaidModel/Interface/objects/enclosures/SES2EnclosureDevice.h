// An enclosure, backplane or expander processor reached through SCSI
// Enclosure Services: a physical device of device type 13 on a controller
// channel. It keeps the SES diagnostic pages the back end reads for it,
// decodes them into its children (one SES element per element of the
// enclosure, with the SAS phys of each SAS slot below the slot's element),
// answers questions about fans, power supplies, temperature sensors and
// the audible alarm from those children, builds Enclosure Control pages
// (alarm, identify, raw control bytes), decides how the enclosure numbers
// its drive slots and stamps slot and enclosure numbers on the
// controller's drives, and forms the key by which two processors of one
// enclosure are recognised.
//
// Everything that talks to the device is a virtual operation the back end
// implements; here each refuses (return code -1), but quiesceForDownload,
// which succeeds.
#pragma once

#include "RaidLib/types/Buffer.h"
#include "RaidLib/types/Ret.h"
#include "RaidLib/plugin/SES2EnclosureDeviceOperations.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Interface/objects/physical/PhysicalDevice.h"

#include <cstdint>
#include <string>
#include <vector>

class SASConnector;
class SESArrayDevice;
class SESArrayDeviceSAS;
class SESDevice;
class SESDeviceSAS;
class SESElement;
struct _Expander_Info;

// One type descriptor header of the Configuration page, byte for byte.
struct SesTypeDescriptorHeader {
    uint8_t elementType = 0;
    uint8_t numberOfPossibleElements = 0;
    uint8_t subenclosureIdentifier = 0;
    uint8_t typeDescriptorTextLength = 0;
};

class SES2EnclosureDevice : public PhysicalDevice, public SES2EnclosureDeviceOperations {
public:
    // The size of the buffers the back end reads each page into.
    static constexpr unsigned long PageBufferSize = 8192;

    SES2EnclosureDevice(Adapter* adapter, Channel* channel, unsigned long deviceID, char* vendor,
                        char* model, char* serialNumber, char* firmwareLevel,
                        EnumPhysicalDeviceState state, char* fruNumber);
    SES2EnclosureDevice();
    // Reads an "SESEnclosureDevice" element with its SES elements; the
    // parser stands on its first step. Such a device has no pages.
    SES2EnclosureDevice(Adapter* adapter, Channel* channel, SimpleXmlParser& parser);
    // The physical-device part, the page flags and the pages 01h, 02h,
    // 04h, 07h and 0Eh, the slot-numbering decision and the identity; no
    // elements, type headers, expanders or connector name.
    SES2EnclosureDevice(const SES2EnclosureDevice& other);
    SES2EnclosureDevice& operator=(const SES2EnclosureDevice&) = delete;
    ~SES2EnclosureDevice() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    const char* serializedName() const override;
    void writeTo(Writer* writer) const override;
    // Both give the child the next itemID.
    void addChild(RaidObject* child) override;
    void addChild(RaidObject* child, unsigned long index) override;
    // Files SES elements by kind (after the physical device's filing).
    void descendantAdded(RaidObject* descendant) override;
    void descendantRemoved(RaidObject* descendant) override;

    // Loads new firmware into the enclosure's processor: a raw image for
    // one enclosure product, a three-image package for another; -1 for
    // every other enclosure. The flag is not used.
    Ret upgradeFirmware(const char* path, bool force) override;
    // The two procedures, given the image file's path.
    Ret flashSolvera(const char* path, bool force);
    Ret flashBrondoJBOD(const char* path, bool force);

    // --- Control and device operations ---
    Ret setAlarmState(EnumAlarmState state) override;
    virtual Ret blinkElement(bool on, SESElement& element);
    virtual Ret readSESFirmwareFile(const char* path, Buffer& buffer);
    virtual Ret upgradeSASExpanderFirmware(const char* path, unsigned long chunkSize,
                                           unsigned char mode, unsigned char bufferID);
    virtual Ret upgradeSASExpanderCPLDImage(const char* path, unsigned long chunkSize);
    Ret upgradeSES2EnclosureFirmware(const char* path, EnumSES2EnclosureUpgradeType type,
                                     unsigned long chunkSize, unsigned char mode) override;
    Ret setConfigurationMode(unsigned int mode) override;
    virtual Ret quiesceForDownload(bool quiesce);
    virtual Ret sendDownloadMicrocodeControlPage(unsigned char subenclosureID,
                                                 unsigned char mode, unsigned char bufferID,
                                                 unsigned long bufferOffset,
                                                 unsigned long imageLength, Buffer& data);
    // Reads the Download Microcode Status page (0Eh). The caller hands in
    // a one-byte placeholder: the getter replaces it with the whole page as
    // the enclosure returned it (allocated to the page's length), and the
    // caller reads descriptors only inside that length.
    virtual Ret getDownloadMicrocodeStatusPage(Buffer& page);
    // The download status code and additional status of subenclosure
    // `subenclosureID` from a fresh Download Microcode Status page; both
    // are FFh until read.
    virtual Ret getDownloadMicrocodeStatus(int subenclosureID, unsigned char& status,
                                           unsigned char& additionalStatus);
    virtual Ret sendDiagnosticPage(EnumSESPageCodes pageCode, unsigned char* page,
                                   unsigned long length);
    // Reads the element the parser stands on; the result of the physical
    // device's build.
    virtual void build(SimpleXmlParser& parser);
    using PhysicalDevice::build;

    // --- Pages, in the order the back end delivers them ---
    void setSupportedDiagnosticPages(const Buffer& page);
    bool supportsDiagnosticPage(int code) const;
    void setConfigurationPage(const Buffer& page);
    void setStatusPage(const Buffer& page);
    // The String In page.
    void setStatusPage2(const Buffer& page);
    void setElementDescriptorPage(const Buffer& page);
    // The Additional Element Status page.
    void setDeviceElementStatusPage(const Buffer& page);
    // The Download Microcode Status page.
    void setDeviceDownloadMicrocodeStatus(const Buffer& page);
    // Decodes the kept pages into element children; nothing without an
    // Enclosure Status page.
    void initSESData();

    Buffer getConfigurationPage() const { return configurationPage; }
    Buffer getStatusPage() const { return statusPage; }
    Buffer getStatusPage2() const { return statusPage2; }
    Buffer getElementDescriptorPage() const { return elementDescriptorPage; }
    Buffer getDeviceElementStatusPage() const { return deviceElementStatusPage; }
    Buffer getPage0E() const { return page0E; }
    std::vector<SesTypeDescriptorHeader> getTypeDescriptorHeaders() const
    {
        return typeDescriptorHeaders;
    }
    const std::vector<std::string>& getTypeDescriptorTexts() const { return typeDescriptorTexts; }
    const std::vector<unsigned char>& getSupportedDiagnosticPages() const
    {
        return supportedDiagnosticPages;
    }
    unsigned long getNumberOfElementTypesSupported() const
    {
        return static_cast<unsigned long>(typeDescriptorHeaders.size());
    }
    bool isSESDataValid() const { return sesDataValid; }
    bool isSupportedPagesValid() const { return supportedPagesValid; }
    bool isConfigurationPageValid() const { return configurationPageValid; }
    bool isStatusPageValid() const { return statusPageValid; }
    bool isStringInPageValid() const { return stringInPageValid; }
    bool isElementDescriptorPageValid() const { return elementDescriptorPageValid; }
    bool isAdditionalStatusPageValid() const { return additionalStatusPageValid; }
    bool isDownloadStatusPageValid() const { return downloadStatusPageValid; }

    // --- Identity and cabling, set by the back end ---
    unsigned int getEnclosureID() const { return enclosureID; }
    void setEnclosureID(unsigned int id) { enclosureID = id; }
    unsigned int getConnectorID() const { return connectorID; }
    void setConnectorID(unsigned int id) { connectorID = id; }
    const std::string& getConnectorName() const { return connectorName; }
    void setConnectorName(std::string name) { connectorName = std::move(name); }
    const std::string& getEnclosureLogicalID() const { return enclosureLogicalID; }
    const std::string& getEnclosureKey() const { return enclosureKey; }
    unsigned int getArrayDeviceSlotCount() const { return arrayDeviceSlotCount; }
    unsigned int getSESDeviceID() const { return sesDeviceID; }
    void addExpander(_Expander_Info* expander) { expanders.push_back(expander); }
    std::vector<_Expander_Info*> getExpanderListInfo() const { return expanders; }
    Buffer& getSESImageBuffer() { return sesImageBuffer; }
    // The numbers of the connectors the device is reached through, in the
    // order found, and the connectors themselves (not owned).
    void setConnectorIDVec(int id) { connectorIDVec.push_back(id); }
    const std::vector<int32_t>& getConnectorIDVec() const { return connectorIDVec; }
    void addSASConnector(SASConnector* connector) { sasConnectors.push_back(connector); }
    const std::vector<SASConnector*>& getSASConnectors() const { return sasConnectors; }
    // Forgets a connector that is going away.
    void dropSASConnector(const RaidObject* connector);
    // A device the listings leave out.
    bool isNotListed() const { return m_bNotListed != 0; }
    void setNotListed(bool value) { m_bNotListed = value ? 1 : 0; }

    // --- Elements ---
    SESElement* getSESElement(unsigned long i) const;
    SESElement* getOtherSESElement(unsigned long i) const;
    SESDevice* getSESDevice(unsigned long i) const;
    SESArrayDevice* getSESArrayDevice(unsigned long i) const;
    SESDeviceSAS* getSESDeviceSAS(unsigned long i) const;
    SESArrayDeviceSAS* getSESArrayDeviceSAS(unsigned long i) const;

    // --- Enclosure state, from the direct SES element children ---
    unsigned short getFanCount() const;
    unsigned short getPowerSupplyCount() const;
    unsigned short getTempSensorCount() const;
    // ELEMENT STATUS CODE of the i-th element of the kind; 6 (Unknown)
    // when there is none.
    unsigned short getFanStatus(unsigned short i) const;
    unsigned short getPowerSupplyStatus(unsigned short i) const;
    unsigned short getTempSensorStatus(unsigned short i) const;
    // ACTUAL FAN SPEED in rpm; 0 when there is no such fan.
    unsigned long getFanSpeed(unsigned short i) const;
    // Degrees Celsius; 0x7fffffff when not reported or no such sensor.
    int getCelciusTemperature(unsigned int i) const;
    bool isTempOutOfRange() const;
    // The state of the first audible alarm; 0 without one.
    uint64_t getSpeakerStatus() const;
    // The position, among the SAS device slots (array device slots), of
    // the last slot one of whose phys shares the drive's SAS address;
    // 0x7fffffff when the pages were not decoded or nothing matches.
    unsigned long getDeviceIndexForDrive(PhysicalDevice* drive) const;
    unsigned long getArrayDeviceIndexForDrive(PhysicalDevice* drive) const;

    // --- Control ---
    Ret setElementControlBytes(SESElement* element, unsigned char b0, unsigned char b1,
                               unsigned char b2, unsigned char b3);
    // setElementControlBytes for the enclosure element; -1 without one.
    Ret setControlBytes(unsigned char b0, unsigned char b1, unsigned char b2,
                        unsigned char b3) override;

    // --- Slot numbering and the enclosure key ---
    void determineSlotIDMethod();
    void setHardDriveLocationMap(unsigned int enclosureNumber);
    void makeEnclosureKey();
    static bool isValidWWN(const char* text);

    bool isSlotIDFromArrayBays() const { return slotIDFromArrayBays; }
    bool isSlotIDFromDeviceBays() const { return slotIDFromDeviceBays; }
    bool isSlotIDFromArrayDescriptors() const { return slotIDFromArrayDescriptors; }
    bool isSlotIDFromDeviceDescriptors() const { return slotIDFromDeviceDescriptors; }
    bool isSlotIDFromSlotAddresses() const { return slotIDFromSlotAddresses; }
    bool isSlotIDMethodKnown() const { return slotIDMethodKnown; }

private:
    // The download status of subenclosure 0; false with the failure when
    // it cannot be asked.
    bool askDownloadStatus(unsigned char& status, Ret& failure);
    // Sends one packet and judges it by the status asked right after.
    Ret sendPacket(unsigned char bufferID, const unsigned char* bytes, unsigned long count,
                   unsigned long offset, unsigned long imageLength);
    // Asks the status until the enclosure has finished writing its
    // non-volatile storage, pausing between requests; -7 when it never
    // does.
    Ret waitForDownloadEnd(unsigned char& status);
    // Gives a joining child, and what is below it, the next itemID.
    void numberChild(RaidObject* child);
    // The i-th direct SES element child of `type`, or null.
    const SESElement* childOfType(int32_t type, unsigned long i) const;
    unsigned short countChildrenOfType(int32_t type) const;
    unsigned short statusCodeOfChild(int32_t type, unsigned short i) const;
    // Where, in an Enclosure Control page, the control element of the
    // `ordinal`-th individual element of `type` lies, counting the
    // elements of that type across its type headers in page order.
    bool controlElementOffset(int32_t type, unsigned long ordinal, size_t& offset) const;
    // The first individual element of the last audible-alarm type.
    bool alarmControlOffset(size_t& offset) const;
    // How many direct children of the element's type come before it; false
    // when it is not a child (found by identity, or by the tree's equality
    // of addresses).
    bool ordinalAmongChildren(const SESElement& element, bool byIdentity,
                              unsigned long& ordinal) const;
    // The offset of the element's control element in the page.
    bool controlElementOf(const SESElement& element, bool byIdentity, size_t& offset) const;
    // Builds an Enclosure Control page, lets `fill` set the bytes of the
    // page it is given and sends it; -3 when the page cannot be made.
    template <class Fill> Ret sendControlPage(Fill fill);
    // The position in `list` of the last slot one of whose phys shares a
    // SAS address with the drive.
    unsigned long slotIndexForDrive(const char* slotClass, const PhysicalDevice* drive) const;
    // The nodes of `slotClass` in this device's subtree in level order (as
    // breadthFirst lists them), walked once and kept until a node joins or
    // leaves below this device.
    const RaidObjectList& slotsOfClass(const char* slotClass) const;
    void resetSlotIDMethod();

    bool slotIDFromArrayBays = false;
    bool slotIDFromDeviceBays = false;
    bool slotIDFromArrayDescriptors = false;
    bool slotIDFromDeviceDescriptors = false;
    bool slotIDFromSlotAddresses = false;
    bool slotIDMethodKnown = false;
    unsigned int enclosureID = UnsetValue;
    std::string enclosureLogicalID;
    Buffer sesImageBuffer;
    unsigned int arrayDeviceSlotCount = 0;
    unsigned int sesDeviceID = UnsetValue;
    unsigned int connectorID = UnsetValue;
    std::vector<SESElement*> sesElements;
    std::vector<SESElement*> otherSESElements;
    std::vector<SESDevice*> sesDevices;
    std::vector<SESArrayDevice*> sesArrayDevices;
    std::vector<SESDeviceSAS*> sesDevicesSAS;
    std::vector<SESArrayDeviceSAS*> sesArrayDevicesSAS;
    std::string connectorName;
    std::vector<uint64_t> slotIDCandidates;
    std::vector<_Expander_Info*> expanders;
    bool sesDataValid = false;
    bool supportedPagesValid = false;
    bool configurationPageValid = false;
    bool statusPageValid = false;
    bool stringInPageValid = false;
    bool elementDescriptorPageValid = false;
    bool additionalStatusPageValid = false;
    bool downloadStatusPageValid = false;
    Buffer configurationPage;
    Buffer statusPage;
    Buffer statusPage2;
    Buffer elementDescriptorPage;
    Buffer deviceElementStatusPage;
    Buffer page0E;
    std::string enclosureKey;
    std::vector<unsigned char> supportedDiagnosticPages;
    std::vector<SesTypeDescriptorHeader> typeDescriptorHeaders;
    std::vector<std::string> typeDescriptorTexts;
    uint64_t nextItemID = 0;
    std::vector<int32_t> connectorIDVec;
    std::vector<SASConnector*> sasConnectors;
    uint8_t m_bNotListed = 0;
    struct SlotList {
        std::string slotClass;
        RaidObjectList slots;
    };
    // Never copied: a copy is another root and walks its own subtree.
    mutable std::vector<SlotList> slotLists;
};
