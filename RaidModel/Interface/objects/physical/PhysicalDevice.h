// The base of every device on a controller channel: hard drives, tape,
// optical and other SCSI devices, SAF-TE enclosures and SES-2 enclosure
// devices. It holds the owning controller and channel, the SCSI device
// type, the inquiry texts, the state, link speeds and worldwide name, SATA
// port data, the device's SAS phys and a firmware image read from a file.
// The device operations refuse here (return code -1); the back ends
// override what a controller family supports.
//
// The device's number on its channel is the deviceID of its address.
#pragma once

#include "RaidLib/types/Buffer.h"
#include "RaidLib/plugin/PhysicalDeviceOperations.h"
#include "RaidLib/types/Ret.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "RaidModel/Interface/tree/DeviceEnums.h"
#include "RaidModel/Interface/tree/RaidObject.h"

#include <cstdint>
#include <string>
#include <vector>

class Adapter;
class Channel;
class SASPhy;
class SCSICommand;
class SimpleXmlParser;
class SATACommand;

class PhysicalDevice : public RaidObject,
                       public PhysicalDeviceOperations,
                       public SASDriveFirmwareOperations {
public:
    static constexpr size_t IdentityTextSize = 33;
    static constexpr size_t SerialNumberSize = 257;
    static constexpr size_t WwnTextSize = 17;

    PhysicalDevice();
    // Texts longer than their field are cut; a null text is empty. The
    // interface type is the channel's bus kind (0 without a channel).
    PhysicalDevice(Adapter* adapter, Channel* channel, unsigned long deviceID,
                   EnumPhysicalDeviceType deviceType, const char* vendor, const char* model,
                   const char* serialNumber, const char* firmwareLevel,
                   EnumPhysicalDeviceState state, const char* fruNumber);
    // A detached copy of the identity, state, speeds, worldwide name, SATA
    // ports and id lists; no phys, no image.
    PhysicalDevice(const PhysicalDevice& other);
    // Copies the identity, state, worldwide name, nexus-loss time, interface
    // and id lists; speeds, SATA ports, phys and image stay.
    PhysicalDevice& operator=(const PhysicalDevice& other);
    ~PhysicalDevice() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    const char* serializedName() const override;
    void writeTo(Writer* writer) const override;
    void writeToXML(Writer* writer) const override;
    // Stamps the device's deviceID on the descendant; SAS phys join sasPhys.
    void descendantAdded(RaidObject* descendant) override;
    void descendantRemoved(RaidObject* descendant) override;

    // --- Device operations; each refuses here with return code -1 ---
    Ret setState(EnumPhysicalDeviceState state) override;
    Ret setITNexusLossTime(uint16_t time) override;
    virtual Ret setDeviceConnectorIdVector(uint32_t id);
    virtual Ret setDeviceControllerPhyIdVector(uint32_t id);
    Ret scsiPassThruCommand(SCSICommand& command) override;
    Ret sataPassThruCommand(SATACommand& command) override;
    virtual Ret upgradeFirmware(const char* path, bool force);
    Ret identifyDevice(bool start, uint32_t seconds) override;
    // Reads the whole file into `buffer`: -5 with API code 591 when it cannot
    // be opened, -2 when it cannot be sized or is larger than
    // largestFirmwareImage(), -3 when it is empty.
    virtual Ret readDriveFirmwareFile(const char* path, Buffer& buffer);
    // The largest image the device's download method can carry: WRITE
    // BUFFER's 24-bit fields unless the device says otherwise.
    virtual uint64_t largestFirmwareImage() const;
    // Downloads the image file into the drive. On a firmware-API controller
    // a SAS drive is sent the image by WRITE BUFFER (flashSasDevice); on a
    // framework-family controller the back end's drive hands the image to
    // the framework's flash operation (mode or buffer ID 255: chosen from
    // the operation's capability). -1 for a drive that is not SAS.
    Ret upgradeSASDriveFirmware(const char* path, unsigned long chunkSize, unsigned char mode,
                                unsigned char bufferId) override;
    // The image (imageBuffer, read from `path` unless it holds that file) in
    // WRITE BUFFER commands of `chunkSize` bytes with `mode`, buffer ID 0,
    // the last chunk shorter. Refused with -2 before anything is sent: a
    // chunk size of 0, larger than the controller's pass-through buffer or
    // than the command's 24-bit length, an image past the 24-bit offsets.
    // A chunk that fails ends the download: the send's own failure as it
    // came, 6 for a drive that refuses it or stays not ready or busy after
    // two resends over the whole download.
    virtual Ret flashSasDevice(const char* path, unsigned long chunkSize, unsigned char mode);

    // Same controller and channel objects, deviceID, type, the five texts
    // and state.
    bool operator==(const PhysicalDevice& other) const;
    bool operator!=(const PhysicalDevice& other) const { return !(*this == other); }

    // Fills the fields from the attribute list collected by a subclass's
    // reader, the base attributes first.
    void build();

    // A sorted result set orders the device by the channel it was built
    // under, then its deviceID; a device read from configuration XML has
    // no channel object and is ordered by its own address's channelID.
    const FilterSortKeys* getSortChannel() const override;

    SASPhy* getSASPhy(unsigned long index) const;
    Buffer& getImageBuffer() { return imageBuffer; }
    // The image buffer holding the file at `path`: read again unless it
    // already holds that very file (a second download naming another file
    // must send that file's bytes).
    Ret imageFrom(const char* path);
    // "Enclosure n  Slot m", "Multiplier n Port m", "Connector n Device m"
    // or "Unknown" for `device` (this object plays no part).
    std::string getlocation(Adapter* controller, PhysicalDevice* device) const;

    Adapter* getAdapter() const { return adapter; }
    void setAdapter(Adapter* value) { adapter = value; }
    Channel* getChannel() const { return channel; }
    void setChannel(Channel* value) { channel = value; }
    unsigned long getDeviceID() const { return static_cast<unsigned long>(address.getDeviceID()); }
    EnumPhysicalDeviceType getDeviceType() const { return deviceType; }
    void setDeviceType(EnumPhysicalDeviceType value) { deviceType = value; }
    const char* getVendor() const { return vendor; }
    void setVendor(const char* text);
    const char* getModel() const { return model; }
    void setModel(const char* text);
    const char* getSerialNumber() const { return serialNumber; }
    void setSerialNumber(const char* text);
    const char* getFirmwareLevel() const { return firmwareLevel; }
    void setFirmwareLevel(const char* text);
    const char* getFruNumber() const { return fruNumber; }
    void setFruNumber(const char* text);
    EnumPhysicalDeviceState getState() const { return state; }
    void setStateProperty(EnumPhysicalDeviceState value) { state = value; }
    EnumPDConfigurationType getDriveConfigType() const { return driveConfigType; }
    void setDriveConfigType(EnumPDConfigurationType value) { driveConfigType = value; }
    EnumSpeed getMaxSpeed() const { return maxSpeed; }
    void setMaxSpeed(EnumSpeed value) { maxSpeed = value; }
    EnumSpeed getNegotiatedSpeed() const { return negotiatedSpeed; }
    void setNegotiatedSpeed(EnumSpeed value) { negotiatedSpeed = value; }
    EnumSpeed getProgrammedMaxSpeed() const { return programmedMaxSpeed; }
    void setProgrammedMaxSpeed(EnumSpeed value) { programmedMaxSpeed = value; }
    uint64_t getWwn0() const { return wwn0; }
    uint64_t getWwn1() const { return wwn1; }
    // Each rebuilds the printable name from both halves.
    void setWwn0(uint64_t value);
    void setWwn1(uint64_t value);
    const char* getWwn() const { return wwn; }
    uint16_t getI_T_nexusLossTime() const { return I_T_nexusLossTime; }
    void setI_T_nexusLossTime(uint16_t value) { I_T_nexusLossTime = value; }
    bool getI_T_nexusLossTimeChangeable() const { return I_T_nexusLossTimeChangeable; }
    void setI_T_nexusLossTimeChangeable(bool value) { I_T_nexusLossTimeChangeable = value; }
    EnumChannelType getInterfaceType() const { return interfaceType; }
    void setInterfaceType(EnumChannelType value) { interfaceType = value; }
    int32_t getSataPort() const { return sataPort; }
    void setSataPort(int32_t value) { sataPort = value; }
    int32_t getSataMultiplierPort() const { return sataMultiplierPort; }
    void setSataMultiplierPort(int32_t value) { sataMultiplierPort = value; }
    uint64_t getUnsupportedDeviceReason() const { return unsupportedDeviceReason; }
    void setUnsupportedDeviceReason(uint64_t value) { unsupportedDeviceReason = value; }
    unsigned long getSASPhyCount() const { return static_cast<unsigned long>(sasPhys.size()); }
    const std::vector<uint32_t>& getDeviceConnectorIdVector() const
    {
        return deviceConnectorIdVector;
    }
    const std::vector<uint32_t>& getDeviceControllerPhyIdVector() const
    {
        return deviceControllerPhyIdVector;
    }

protected:
    // The identity every constructor sets; the other fields keep their
    // defaults.
    void initIdentity(Adapter* adapter, Channel* channel, unsigned long deviceID,
                      EnumPhysicalDeviceType deviceType, const char* vendor, const char* model,
                      const char* serialNumber, const char* firmwareLevel,
                      EnumPhysicalDeviceState state, const char* fruNumber);
    void copyIdentity(const PhysicalDevice& other);
    // Appends the attribute the parser's step carries, if any; a "deviceID"
    // is taken into the address at once, so that the children read later
    // in the element take it.
    void collectDeviceAttribute(const SimpleXmlParser& parser);
    // Reads the element named `element` that the parser stands on: its
    // attributes and its SAS phys, then build().
    void readDeviceElement(SimpleXmlParser& parser, const char* element);
    void rebuildWwnText();
    // The framework-family download of upgradeSASDriveFirmware: the back
    // end's hard and tape drives hand the image to their framework device.
    // A device without one does nothing and answers 0.
    virtual Ret flashThroughFramework(const char* path, unsigned char mode, unsigned char bufferId);
    // The nine library error lines of a pass-through that failed during a
    // download: the send's API, IOCTL and retry fields, the SRB and SCSI
    // statuses and the sense fields of the send's record.
    static void writePassThroughFailure(const char* sourceFile, const Ret& sent, const SCSICommand& command);

    Adapter* adapter = nullptr;
    Channel* channel = nullptr;
    EnumPhysicalDeviceType deviceType = DEVICE_TYPE_HARD_DRIVE;
    char vendor[IdentityTextSize] = {};
    char model[IdentityTextSize] = {};
    char serialNumber[SerialNumberSize] = {};
    char firmwareLevel[IdentityTextSize] = {};
    EnumPhysicalDeviceState state = PD_STATE_READY;
    EnumPDConfigurationType driveConfigType = PD_CONFIG_DATA;
    char fruNumber[IdentityTextSize] = {};
    EnumSpeed maxSpeed = SPEED_UNSET;
    EnumSpeed negotiatedSpeed = SPEED_UNSET;
    EnumSpeed programmedMaxSpeed = SPEED_UNSET;
    uint64_t wwn0 = 0;
    uint64_t wwn1 = 0;
    char wwn[WwnTextSize] = "0000000000000000";
    uint16_t I_T_nexusLossTime = 0;
    bool I_T_nexusLossTimeChangeable = false;
    EnumChannelType interfaceType = CHANNEL_TYPE_SCSI;
    int32_t sataPort = UnsetValue;
    int32_t sataMultiplierPort = UnsetValue;
    uint64_t unsupportedDeviceReason = 0;
    std::vector<SASPhy*> sasPhys;
    std::vector<uint32_t> deviceConnectorIdVector;
    std::vector<uint32_t> deviceControllerPhyIdVector;
    Buffer imageBuffer;
    // The file imageBuffer was read from; empty when nothing was read or
    // the buffer was filled otherwise.
    std::string imageBufferPath;
};

// Inline: the class tests of the classes below it run without a call per level.
inline bool PhysicalDevice::isInstanceOf(const char* name) const
{
    return isClassName(name, "PhysicalDevice") || RaidObject::isInstanceOf(name);
}
