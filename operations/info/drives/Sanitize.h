// Sanitize of one physical drive: which methods the drive supports, the
// state of an erase or sanitize running on it, and starting one. The path
// is chosen once at construction: through the controller when the
// controller runs sanitize itself, else straight to a SATA drive (ATA
// SANITIZE) or a SAS drive (SCSI SANITIZE) when direct access is allowed,
// else none (no support, nothing sent).
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/attributes/AttributePublisher.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/operations/OperationReturn.h"

#include <string>

namespace Schema {
class PhysicalDrive;
}
namespace Common {
class WireBytes;
}

class Sanitize : public Core::AttributePublisher {
public:
    explicit Sanitize(Schema::PhysicalDrive& drive);
    // A device that is no physical drive gives an object without support
    // whose starts report "ATTR_VALUE_STATUS_NOT_SUPPORTED".
    explicit Sanitize(Common::shared_ptr<Core::Device> device);
    // For the drive read, which has found the drive's controller and sent
    // its identify already: `controller` is taken as the drive's, and
    // `identify`, the answer when the drive was identified (else null), is
    // decoded instead of asking the controller the same once more.
    Sanitize(Schema::PhysicalDrive& drive, Common::shared_ptr<Core::Device> controller,
             const Common::WireBytes* identify);
    ~Sanitize() override;

    void Initialize();
    bool ControllerSupportedThruDirectAccess();
    void InitializeWithSupportedController();
    void InitializeWithUnsupportedController();
    void ReadDirectSATA();
    void ReadDirectSAS();

    // True for a drive that describes its own sanitize abilities, else when
    // the model (without its vendor word) is on the built-in list.
    bool DriveIsInWhitelist(std::string model);

    // Status readings. Each writes only the outputs its path knows and
    // leaves the others as the caller set them (empty, 0).
    void ReadEraseStatus(std::string& status, std::string& eraseStatus, std::string& pattern,
                         unsigned short& progress);
    void ReadEraseStatusSupportedController(std::string& status, std::string& eraseStatus, std::string& pattern,
                                            unsigned short& progress);
    void ReadEraseStatusUnsupportedController(std::string& status, std::string& eraseStatus,
                                              std::string& pattern, unsigned short& progress);
    void ReadEraseStatusSATA(std::string& status, std::string& eraseStatus, std::string& pattern,
                             unsigned short& progress);
    void ReadEraseStatusSAS(std::string& status, std::string& eraseStatus, std::string& pattern,
                            unsigned short& progress);

    // Starts a sanitize with an erase pattern code; the outcome is left in
    // `result`. A start that cannot be sent reports
    // "ATTR_VALUE_STATUS_NOT_SUPPORTED".
    void DoSanitizeErase(Core::OperationReturn& result, unsigned short code);
    void DoSanitizeSupportedController(Core::OperationReturn& result, unsigned short code);
    void DoSanitizeUnsupportedController(Core::OperationReturn& result, unsigned short code);
    // Method 1 cryptographic scramble, 2 block erase, 3 overwrite.
    void DoSanitizeDirectSATA(Core::OperationReturn& result, unsigned short method, bool unrestricted);
    void DoSanitizeDirectSAS(Core::OperationReturn& result, unsigned short method, bool unrestricted);

    // Percent complete of a 16-bit progress indication, rounded (0 to 100).
    static unsigned short percentOf(unsigned progress);

    Schema::PhysicalDrive* m_pPhysicalDrive = nullptr;
    Common::shared_ptr<Core::Device> m_pDevice;
    Common::shared_ptr<Core::Device> m_pController;
    unsigned short m_wDriveNumber = 0;
    bool m_bControllerSupported = false;
    bool m_bDirectAccess = false;
    bool m_bSanitizeEraseSupported = false;
    bool m_bCryptoScrambleSupported = false;
    bool m_bBlockEraseSupported = false;
    bool m_bOverwriteSupported = false;
    bool m_bWhitelistedDrive = false;
    bool m_bUnrestrictedSupported = false;
    unsigned short m_wSanitizeEstimatedTime = 0;
    unsigned short m_wCryptoScrambleEstimatedTime = 0;

private:
    // What the controller's identify of the drive says of sanitize.
    void decodeIdentify(const Common::WireBytes& reply);
    // The sanitize capability page (60 bytes) of either direct path.
    void decodeCapabilityPage(const unsigned char* page, const char* rotatingValue, const char* solidStateValue);
    bool isSata() const;
    bool isSas() const;
    // The drive's interface attribute is `value`.
    bool interfaceIs(const char* value) const;

    // Set by the drive read's constructor, for its initialization only.
    bool m_bControllerGiven = false;
    const Common::WireBytes* m_pIdentify = nullptr;
};
