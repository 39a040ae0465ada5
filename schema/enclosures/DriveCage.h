// The framework node of one drive cage (a group of bays) of a storage
// enclosure: its location as the enclosure reports it (bus and target
// numbers), its port text and the map of the physical drives installed in
// it. BMIC commands addressed to it go to the device above.
#pragma once

#include "common/containers/CloneableInherit.h"
#include "common/containers/SharedPtr.h"
#include "core/devicemodel/DeviceComposite.h"
#include "core/devicemodel/OperationRegistry.h"
#include "schema/drivemaps/DriveMap.h"
#include "transport/bmic/BMICForwardDevice.h"

#include <string>

namespace Schema {

class DriveCage;

class VisitorDriveCage {
public:
    virtual ~VisitorDriveCage() = default;
    virtual Core::OperationReturn visit(DriveCage& cage) = 0;
};

class DriveCage : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, DriveCage>,
                  public BMICForwardDevice,
                  public DeviceOperationRegistry<DriveCage> {
public:
    // Copies the map deeply; publishes the type and "ATTR_NAME_PORT".
    DriveCage(unsigned char bus, unsigned char target, const std::string& port, const PhysicalDriveMap& installed);
    DriveCage(const DriveCage& other) = default;
    ~DriveCage() override = default;

    const unsigned char& busNumber() const { return m_bus; }
    const unsigned char& targetNumber() const { return m_target; }
    const PhysicalDriveMap& installedDriveList() const { return m_installed; }

    // The storage system's key text, ",DC:", then bus, target and port
    // text with a ':' between them, so that no two locations share a key
    // (bus 1 target 12 and bus 11 target 2 stay apart).
    std::string toStringImpl() const override;
    // Another cage with the same bus, target and port text.
    bool operator==(const Core::Device& other) const override;
    Core::OperationReturn performImpl(Core::VisitorDevice& visitor) override;
    // Takes over a newer cage's location, port and installed drives.
    void UpdateWith(Common::shared_ptr<Core::Device> newer) override;

private:
    unsigned char m_bus;
    unsigned char m_target;
    std::string m_port;
    PhysicalDriveMap m_installed;
};

} // namespace Schema
