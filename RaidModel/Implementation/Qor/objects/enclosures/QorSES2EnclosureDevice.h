// The back end's enclosure services processor (the processor of a drive
// enclosure or backplane, or a SAS expander with an enclosure services
// target) answering SES-2 diagnostic pages, for both controller families.
// A firmware-API controller reaches it through the firmware API's
// enclosure-management request, a framework-family controller through SCSI
// pass-through on the device's attachment record.
#pragma once

#include "RaidLib/types/Ret.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorAttachedDevice.h"
#include "RaidModel/Interface/objects/enclosures/SES2EnclosureDevice.h"
#include "common/containers/SharedPtr.h"
#include "fsaapi/enclosure/FsaEnclosureMgt.h"

#include <cstdint>
#include <string>
#include <vector>

class QorAdapter;

namespace Core {
class Device;
}

class QorSES2EnclosureDevice : public SES2EnclosureDevice, public QorAttachedDevice {
public:
    // Page code of the Enclosure Busy page, and how many busy answers a
    // page read takes before it gives up.
    static constexpr uint8_t EnclosureBusyPage = 9;
    static constexpr int BusyAttempts = 6;

    // A processor of a firmware-API controller; `processorIndex` is its
    // position in the firmware's enclosure enumeration. Reads its pages.
    QorSES2EnclosureDevice(QorAdapter* controller, Channel* channel, unsigned long deviceID,
                           unsigned long processorIndex);
    // A framework enclosure: `deviceID` is its position among the
    // controller's enclosures; the channel is the enclosure channel.
    QorSES2EnclosureDevice(QorAdapter* controller, Channel* channel, unsigned long deviceID,
                           Common::shared_ptr<Core::Device> enclosure);
    // A copy under another controller, with copies of the source's elements.
    QorSES2EnclosureDevice(QorAdapter* controller, Channel* channel, const QorSES2EnclosureDevice& source);
    QorSES2EnclosureDevice(const QorSES2EnclosureDevice&) = delete;
    QorSES2EnclosureDevice& operator=(const QorSES2EnclosureDevice&) = delete;
    ~QorSES2EnclosureDevice() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    Ret setDeviceConnectorIdVector(uint32_t id) override;
    Ret setDeviceControllerPhyIdVector(uint32_t id) override;

    // Reads the SES pages into the base and decodes them.
    void build();
    using SES2EnclosureDevice::build;
    // Reads one page of up to `length` bytes into `destination`, the bytes
    // behind the page cleared; true when it was read.
    bool GetSesPage(FSA_ENCLOSURE_MGT* request, unsigned char pageCode, unsigned long length,
                    unsigned char* destination);

    // --- control ---
    // Sends an SES control page through the firmware's enclosure
    // management (firmware-API controllers): -1 for a page the device does
    // not list as supported, -12 without an attachment, -6 without a
    // read-write handle, -5 with the status of a failed request.
    Ret sendDiagnosticPage(EnumSESPageCodes pageCode, unsigned char* page, unsigned long length) override;
    // Through the attachment, on both families.
    Ret scsiPassThruCommand(SCSICommand& command) override;
    // The audible alarm through an Enclosure Control page; -1 on a
    // framework-family controller.
    Ret setAlarmState(EnumAlarmState state) override;
    // Firmware-API: the identify request of the enclosure's own element (a
    // direct child), -12 without one. Framework: the controller's blink
    // operation for the processor; starting needs an interval, and a copy,
    // which has no framework device, answers -1.
    Ret identifyDevice(bool start, uint32_t seconds) override;
    // The processor's configuration mode 0 to 7 (framework-family only;
    // -1 for a copy without a framework device).
    Ret setConfigurationMode(unsigned int mode) override;
    // Downloads go through the upgrade operations below instead: -1.
    Ret sendDownloadMicrocodeControlPage(unsigned char subenclosureID, unsigned char mode, unsigned char bufferID,
                                         unsigned long bufferOffset, unsigned long imageLength,
                                         Buffer& data) override;
    Ret getDownloadMicrocodeStatusPage(Buffer& page) override;

    // --- images ---
    // The whole file into `image`: -2 when it cannot be opened, sized or
    // read whole, -3 when it is empty.
    Ret readSESFirmwareFile(const char* path, Buffer& image) override;
    // Kind 1 expander firmware (buffer ID from the Download Microcode
    // Status page), 2 the manufacturing image (buffer ID 1), 3 a CPLD image;
    // every failure is -5 with a status of its own.
    Ret upgradeSES2EnclosureFirmware(const char* path, EnumSES2EnclosureUpgradeType type, unsigned long chunkSize,
                                     unsigned char mode) override;
    // WRITE BUFFER chunks of `chunkSize`, then the rest; 6 when one fails.
    // A chunk size of 0 or beyond 24 bits, and an image whose offsets do
    // not fit 24 bits, are refused (-2) before anything is sent.
    Ret upgradeSASExpanderFirmware(const char* path, unsigned long chunkSize, unsigned char mode,
                                   unsigned char bufferID) override;
    // String Out packets of `chunkSize` (1 to 1977 bytes, else -2 before
    // anything is sent), the rest, and the closing packet; 6 when one fails.
    Ret upgradeSASExpanderCPLDImage(const char* path, unsigned long chunkSize) override;

    Common::shared_ptr<Core::Device> frameworkCommandDevice() const override { return m_pDevice; }
    bool attachmentEnclosureNumber(uint64_t& number) const override
    {
        number = m_fsaEnclosureId;
        return true;
    }

    uint64_t getFsaEnclosureId() const { return m_fsaEnclosureId; }
    QorAdapter* getQorAdapter() const { return m_pQorAdapter; }
    const Common::shared_ptr<Core::Device>& getFrameworkDevice() const { return m_pDevice; }
    const std::vector<Common::shared_ptr<Core::Device>>& getSepDevices() const { return m_sepDevices; }

private:
    bool fsaSesPage(FSA_ENCLOSURE_MGT* request, unsigned char pageCode, unsigned long length,
                    unsigned char* destination);
    bool frameworkSesPage(unsigned char pageCode, unsigned long length, unsigned char* destination);
    void addFrameworkExpanders(Common::shared_ptr<Core::Device> enclosure);
    void takeEnclosureAttributes(Common::shared_ptr<Core::Device> enclosure);
    void linkConnectors();
    // The worldwide-name text, cut to its field.
    void copyWwn(const std::string& text);
    void copyElements(const QorSES2EnclosureDevice& source);
    void releaseMembers();

    uint64_t m_fsaEnclosureId = 0;
    QorAdapter* m_pQorAdapter = nullptr;
    Common::shared_ptr<Core::Device> m_pDevice;
    std::vector<Common::shared_ptr<Core::Device>> m_sepDevices;
};
