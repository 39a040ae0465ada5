// The framework node of one drive enclosure behind a controller or a host
// bus adapter. It is known by its unique identifier across discoveries and
// carries what the discoveries below it need: the locations of its drive
// cages and, behind a host bus adapter, its enclosure processor and the
// handles of the drives in it. BMIC commands go to the device above.
#pragma once

#include "common/containers/CloneableInherit.h"
#include "common/containers/List.h"
#include "common/containers/Pair.h"
#include "common/containers/SharedPtr.h"
#include "core/devicemodel/DeviceComposite.h"
#include "core/devicemodel/OperationRegistry.h"
#include "transport/bmic/BMICForwardDevice.h"

#include <string>

namespace Schema {

class StorageEnclosure;

class VisitorStorageEnclosure {
public:
    virtual ~VisitorStorageEnclosure() = default;
    virtual Core::OperationReturn visit(StorageEnclosure& enclosure) = 0;
};

class StorageEnclosure
    : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, StorageEnclosure>,
      public BMICForwardDevice,
      public DeviceOperationRegistry<StorageEnclosure> {
public:
    // A drive cage's location: bus number, then target number.
    using CageLocation = Common::pair<unsigned char, unsigned char>;

    // Publishes the type, "ATTR_NAME_BOX" and "ATTR_NAME_SERIAL_NUMBER".
    StorageEnclosure(unsigned char box, const std::string& serialNumber, const std::string& uniqueIdentifier,
                     const unsigned char& nonDiskDriveNumber);
    StorageEnclosure(const StorageEnclosure& other) = default;
    ~StorageEnclosure() override = default;

    // Appends the location; equal locations are kept twice.
    void AddDriveCageLocation(const CageLocation& location);
    const Common::list<CageLocation>& driveCageLocationList() const { return m_cageLocations; }
    const std::string& uniqueIdentifier() const { return m_uniqueIdentifier; }
    unsigned char nonDiskDriveNumber() const { return m_nonDiskDriveNumber; }

    // The storage system's key text, ",SE:" and the unique identifier.
    std::string toStringImpl() const override;
    // Another enclosure with the same unique identifier.
    bool operator==(const Core::Device& other) const override;
    Core::OperationReturn performImpl(Core::VisitorDevice& visitor) override;
    // Takes over a newer enclosure's identifier, locations, non-disk drive
    // number and enclosure processor; the drive handles stay.
    void UpdateWith(Common::shared_ptr<Core::Device> newer) override;

private:
    std::string m_uniqueIdentifier;
    Common::list<CageLocation> m_cageLocations;
    unsigned char m_nonDiskDriveNumber;

public:
    // Behind a host bus adapter: the enclosure's processor, and the handles
    // of the drives in the enclosure, both set by the adapter's discovery.
    Common::shared_ptr<Core::Device> sepDevice;
    Common::list<std::string> driveHandleList;
};

} // namespace Schema
