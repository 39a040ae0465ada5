// Sets the whole set of spare drives that protect an array and, on
// controllers with roaming spares, the array's spare rebuild mode (dedicated
// or roaming). Every drive named becomes a spare of the array; a present
// spare that is not named stops being one. The controller keeps spares in
// each logical drive's configuration, so the set and the mode are written
// into the configuration of every logical drive of the array; an array
// without logical drives keeps them on its device only, for the creation of
// its first logical drive.
#pragma once

#include "common/containers/List.h"
#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/logical/Array.h"
#include "schema/drivemaps/DriveMap.h"

#include <string>

namespace Operations {

class WriteManageSpareDrive : public Schema::VisitorArray,
                              public Core::DeviceOperation,
                              public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteManageSpareDrive() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // Reads the mode ("ATTR_NAME_SPARE_REBUILD_MODE", the last one given)
    // and the drives ("ATTR_NAME_UNIQUE_ID", one per spare) set with the
    // absolute action. A drive that is not found, not OK, too small or of
    // another interface fails the whole run before anything is published or
    // sent.
    Core::OperationReturn visit(Schema::Array& array) override;
    // Which drives may be the array's spares: one drive list, or, with
    // roaming spares, a mode class holding a list under each mode that has
    // drives to offer. Nothing at all when no drive can be a spare.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // Adds to `target` an instance for each of `drives` that may be a spare
    // of the array in the given mode (`dedicated`, or roaming), the array's
    // present spares (`spareMap`) marked default and current, and gives the
    // class its cardinality bounds; returns how many it added. With an
    // empty target nothing is added: 1 at the first drive that would be,
    // else 0.
    unsigned short PublishSpareDrives(Common::list<Common::shared_ptr<Core::Device>>& drives,
                                      Common::shared_ptr<Core::Capability> target, const PhysicalDriveMap& spareMap,
                                      bool predictive, bool roamingSupported, unsigned long long minimumSize,
                                      const std::string& interface, bool dedicated) const;

    // The capability of `device` (an array), as the filter asks for it.
    Common::shared_ptr<Core::Capability> capabilityOf(Common::shared_ptr<Core::Device> device) const;
};

} // namespace Operations
