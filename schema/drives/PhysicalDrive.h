// The framework node of a drive behind an array controller, addressed by
// the controller's drive number, and its 4K-native twin. BMIC commands go
// up to the controller; SCSI and ATA pass-through use the drive's own
// handle. The class also reads the controller's identify-physical-drive
// reply and turns its codes into attribute texts.
#pragma once

#include "common/containers/CloneableInherit.h"
#include "common/containers/CopyPtr.h"
#include "common/containers/SharedPtr.h"
#include "core/devicemodel/DeviceComposite.h"
#include "core/devicemodel/OperationRegistry.h"
#include "schema/controllers/ControllerRecords.h"
#include "transport/bmic/BMICForwardDevice.h"
#include "transport/cache/ConcreteTransports.h"

#include <string>

namespace Schema {

class PhysicalDrive;

// A 4K-native drive is visited as a PhysicalDrive.
class VisitorPhysicalDrive {
public:
    virtual ~VisitorPhysicalDrive() = default;
    virtual Core::OperationReturn visit(PhysicalDrive& drive) = 0;
};

class PhysicalDrive
    : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, PhysicalDrive>,
      public BMICForwardDevice,
      public ConcreteSCSIDevice,
      public ConcreteATADevice,
      public DeviceOperationRegistry<PhysicalDrive> {
public:
    enum EnDriveType : unsigned int {
        DATA_DRIVE = 0,
        SPARE_DRIVE = 1,
        UNASSIGNED_DRIVE = 2,
        HBA_MODE_DRIVE = 3,
        HBA_MODE_PENDING_DRIVE = 4,
        // A data or spare drive discovery also found in a second drive map.
        BARE_ARRAY_DATA_DRIVE = 5,
        BARE_ARRAY_SPARE_DRIVE = 6,
        NATIVE_4K_DRIVE = 7,
    };

    // Publishes the type, "ATTR_NAME_DEVICE_NUMBER" and, for a known drive
    // type, "ATTR_NAME_DRIVE_TYPE".
    PhysicalDrive(const std::string& handle, const unsigned short& number, const EnDriveType& type);
    PhysicalDrive(const PhysicalDrive& other) = default;
    ~PhysicalDrive() override = default;

    unsigned short physicalDriveNumber() const { return m_number; }
    // The code as given, so 5 and 6 stay apart from 0 and 1.
    EnDriveType driveType() const { return m_type; }

    // The storage system's key text, ",PD:" and the device number.
    std::string toStringImpl() const override;
    // Another physical drive (4K-native or not) with the same number.
    bool operator==(const Core::Device& other) const override;
    Core::OperationReturn performImpl(Core::VisitorDevice& visitor) override;
    // Clears every attribute and takes over a newer drive's type code.
    void UpdateWith(Common::shared_ptr<Core::Device> newer) override;

    // Sends identify physical drive (0x15) for `number` through
    // `transport` (a controller or a device that forwards to one). Whatever
    // the outcome, `response` becomes a copy of the command's data buffer;
    // trust it only when the returned status is success. `device` plays no
    // part.
    static Core::OperationReturn identifyPhysicalDrive(Common::shared_ptr<Core::Device> device, BMICDevice& transport,
                                                       const unsigned short& number,
                                                       Common::copy_ptr<_PHYSICAL_DRIVE_STATUS>& response);

    // Code-to-text maps of identify-reply fields.
    static std::string interfaceType(const unsigned char& code);
    // interfaceType of the device type byte, with SATA and SAS drives
    // reported as solid state when the reply marks them so.
    static std::string interfaceTypeEx(const Common::copy_ptr<_PHYSICAL_DRIVE_STATUS>& status);
    static std::string maximumLinkRate(const unsigned char& code);
    static std::string negotiatedLinkRate(const unsigned char& code);
    static std::string lastFailureReason(const unsigned char& code);
    static std::string shingledMagneticRecordingSupport(const Common::copy_ptr<_PHYSICAL_DRIVE_STATUS>& status);
    // The same texts where they lie, for a caller that shares or compares
    // them without making a copy.
    static const char* interfaceTypeText(unsigned char code);
    static const char* interfaceTypeExText(const Common::copy_ptr<_PHYSICAL_DRIVE_STATUS>& status);
    static const char* lastFailureReasonText(unsigned char code);
    static const char* shingledMagneticRecordingSupportText(const Common::copy_ptr<_PHYSICAL_DRIVE_STATUS>& status);

private:
    unsigned short m_number;
    EnDriveType m_type;
};

// A drive with 4096-byte native sectors: a PhysicalDrive whose type value
// is "ATTR_VALUE_TYPE_PHYSICAL_DRIVE4KN". Its clone is a PhysicalDrive
// carrying the same attributes.
class PhysicalDrive4KN : public PhysicalDrive {
public:
    PhysicalDrive4KN(const std::string& handle, const unsigned short& number, const EnDriveType& type);
    ~PhysicalDrive4KN() override = default;
};

} // namespace Schema
