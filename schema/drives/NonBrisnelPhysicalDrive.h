// The framework node of a physical drive the operating system reaches
// directly (behind a plain host bus adapter, in a storage enclosure, or an
// NVMe drive). It talks to the drive itself: SCSI, ATA and CSMI through
// the drive's handle, NVMe through the NVMe handle. Discovery sets its
// unique identifier, which decides its identity among its siblings.
#pragma once

#include "common/containers/CloneableInherit.h"
#include "common/containers/SharedPtr.h"
#include "core/devicemodel/DeviceComposite.h"
#include "core/devicemodel/OperationRegistry.h"
#include "transport/cache/ConcreteTransports.h"

#include <string>

namespace Schema {

class NonBrisnelPhysicalDrive;

class VisitorNonBrisnelPhysicalDrive {
public:
    virtual ~VisitorNonBrisnelPhysicalDrive() = default;
    virtual Core::OperationReturn visit(NonBrisnelPhysicalDrive& drive) = 0;
};

class NonBrisnelPhysicalDrive
    : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, NonBrisnelPhysicalDrive>,
      public ConcreteSCSIDevice,
      public ConcreteATADevice,
      public ConcreteCSMIDevice,
      public ConcreteNVMEDevice,
      public DeviceOperationRegistry<NonBrisnelPhysicalDrive> {
public:
    // The identifier starts empty; publishes only the type attribute.
    NonBrisnelPhysicalDrive(const std::string& driveHandle, const std::string& nvmeHandle);
    NonBrisnelPhysicalDrive(const NonBrisnelPhysicalDrive& other) = default;
    ~NonBrisnelPhysicalDrive() override = default;

    void SetUniqueID(const std::string& identifier) { m_uniqueIdentifier = identifier; }
    std::string UniqueID() const { return m_uniqueIdentifier; }

    // "NONBRPD:" and the unique identifier. A drive whose identifier was
    // never set is keyed by where its handle places it instead (adapter key
    // and address), so two such drives never share a key.
    std::string toStringImpl() const override;
    // Another directly attached drive with the same unique identifier; two
    // drives without one are the same only when their handles name the
    // same device.
    bool operator==(const Core::Device& other) const override;
    Core::OperationReturn performImpl(Core::VisitorDevice& visitor) override;
    // Clears every attribute and takes the handles of the drive found
    // again (its node may have changed); the identifier stays.
    void UpdateWith(Common::shared_ptr<Core::Device> newer) override;

private:
    std::string m_uniqueIdentifier;
};

} // namespace Schema
