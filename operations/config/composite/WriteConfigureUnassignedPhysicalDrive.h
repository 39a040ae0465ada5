// Turns a controller's unassigned drives into arrays, one group of alike
// drives (the largest of the first interface the array creation offers)
// at a time: the group is cut to a drive count that suits the RAID level
// asked for, one drive may be set aside (or an existing spare large enough
// shared) as the array's spare, the array is created and its spares
// attached, and the controller re-read, until the controller offers no
// array creation or a step fails. It creates no logical drive; arrays
// made before a failure stay.
#pragma once

#include "common/containers/List.h"
#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <cstdint>
#include <string>

namespace Operations {

class WriteConfigureUnassignedPhysicalDrive : public Schema::VisitorArrayController,
                                              public Core::DeviceOperation,
                                              public Core::CapabilityPublisher {
public:
    using DriveList = Common::list<Common::shared_ptr<Core::Device>>;

    WriteConfigureUnassignedPhysicalDrive() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // "ATTR_NAME_RAID" decides each array's drive count;
    // "ATTR_NAME_ASSIGN_SPARE" = "ATTR_VALUE_ASSIGN_SPARE_TRUE" asks for a
    // spare per array (none when absent).
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Core::OperationReturn visit(Core::Device& controller) override;
    // The levels the largest group of alike unassigned drives can hold,
    // each with the spare choice when the group holds a drive more.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // Offers `level` under `raidClass` when the group holds its minimum, with
    // the spare choice when the group less `spareCost` still does.
    void BuildRaidLevel(Common::shared_ptr<Core::Capability> raidClass, uint8_t groupSize, uint8_t spareCost,
                        uint8_t minimum, const std::string& level, const std::string& defaultLevel);
};

} // namespace Operations
