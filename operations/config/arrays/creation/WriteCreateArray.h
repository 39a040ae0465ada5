// Makes a new, empty array of a controller from drives named by their
// unique identifiers. Nothing is sent to the controller: the drives are
// checked to form one array (one interface, one recording mode, SSDs only
// for a caching array, no SAS drive where the controller refuses them),
// marked as data drives in the tree, and a new array device over them
// joins the controller's children. The array reaches the controller with
// its first logical drive, which the caller creates on it next.
//
// CreateArray builds such an array object from a drive map without adding
// it anywhere, for the transformations that need a new array of their own.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"
#include "schema/drivemaps/DriveMap.h"
#include "transport/bmic/BMICDevice.h"

#include <string>

namespace Operations {

class WriteCreateArray : public Schema::VisitorArrayController,
                         public Core::DeviceOperation,
                         public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteCreateArray() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    ~WriteCreateArray() override = default;

    // One "ATTR_NAME_UNIQUE_ID" argument (absolute action) per drive; on
    // success "ATTR_NAME_ARRAY_NUMBER" names the new array.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The unassigned drives that may be named, grouped by interface and
    // recording mode, with the controller's drive count per array.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // The new array over `drives` of interface `interface` on `storage`,
    // numbered after the arrays it has, in `newArray`; nothing built for an
    // empty map. Fails with more drives than the controller takes per
    // array.
    static Core::OperationReturn CreateArray(bool caching, const PhysicalDriveMap& drives, const std::string& interface,
                                             Common::shared_ptr<Core::Device> storage, const BMICDevice& transport,
                                             Common::shared_ptr<Core::Device>& newArray);

    // What the caching-array creation offers: the unassigned SAS, then
    // SATA, solid-state drives, one interface instance each.
    static Common::shared_ptr<Core::Capability> cachingCapability(Common::shared_ptr<Core::Device> device);

    // Whether the creation takes `drive` on `storage`: an unassigned
    // physical drive whose status the capability offers (for a caching
    // array a failed status is left to the other checks, as its offer
    // does).
    static bool offersDrive(const Core::Device& storage, const Core::Device& drive, bool caching);

    // A drive map sized for the controller's physical units.
    static PhysicalDriveMap physicalDriveMapFor(const BMICDevice& transport);

protected:
    Core::OperationReturn visit(Core::Device& device, const BMICDevice& transport);

    // Set for the caching-array creation: SSDs only, and the new array is
    // a cache array.
    bool m_bCachingArray = false;
};

} // namespace Operations
