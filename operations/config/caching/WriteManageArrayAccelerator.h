// Changes the controller cache settings kept in the controller's cache
// configuration status: the split of the cache into read and write cache,
// waiting for cache room, the write cache without a battery, and which
// logical drives use the controller cache. One read-modify-write of the
// status; every byte it does not own goes back as read. Its capability
// lists the settings with their current and default values; the default
// restoration of a controller performs it with those defaults.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"
#include "schema/drivemaps/LogicalDriveDriveMapTemplate2.h"
#include "common/bytes/WireBytes.h"

#include <string>

class BMICDevice;

namespace Operations {

class WriteManageArrayAccelerator : public Schema::VisitorArrayController,
                                    public Core::DeviceOperation,
                                    public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    // The cache-disabled map of the status: 4 bytes at 0, or the extended
    // map at the offset held at 9, after the status's fixed fields.
    static constexpr LogicalDriveDriveMapTemplate2 CacheDisabledMap{0, 4, 9, 2, 256};
    // The action that takes a drive out of an absolute list.
    static constexpr unsigned int ACTION_ABSOLUTE_REMOVE = 2;

    WriteManageArrayAccelerator() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    ~WriteManageArrayAccelerator() override = default;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The execution on the controller device and its transport.
    Core::OperationReturn visit(Core::Device& controller, BMICDevice& transport);
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // A data (or split-mirror primary) drive outside SSD caching and the
    // I/O bypass path: its accelerator is the user's to switch.
    static bool IsLogicalDriveCacheable(Common::shared_ptr<Core::Device> logicalDrive);
    // Sets the bits of the drives that use the cache now: every drive, or
    // (without `allDrives`) only those the user cannot switch.
    static void CreateCachingEnabledList(Common::shared_ptr<Core::Device> controller, LogicalDriveMap& map,
                                         bool allDrives);
    // Writes the map of the drives that use the cache into the status as
    // the controller keeps it: the disable flag set when no drive uses it,
    // the map inverted into the cache-disabled map in the controller's
    // form. False, with nothing written, when the map's place lies outside
    // the status.
    static bool WriteCachingEnabledList(Common::WireBytes& status, unsigned short maxLogicalUnits,
                                        LogicalDriveMap enabled);
};

// A whole percentage from 0 to 100 in plain decimal digits.
bool WholePercent(const std::string& text, unsigned int& percent);
// The read and write percentages of a cache ratio value
// ("ATTR_VALUE_CACHE_RATIO_25_75"; a value without the second part gives
// its number for both). False, with both 0, for a value without the
// prefix or with a part that is not a whole percentage.
bool RatioDecoder(const std::string& value, double& read, double& write);
// A caching logical drive, or a drive cached by one, below the controller.
bool CachingLogicalDrivePresent(Common::shared_ptr<Core::Device> controller);
// Whether any logical drive of the controller takes part in SSD caching.
bool DrellowCachingExists(Common::shared_ptr<Core::Device> controller);

} // namespace Operations
