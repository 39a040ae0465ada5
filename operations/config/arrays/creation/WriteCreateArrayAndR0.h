// Turns each chosen unassigned drive of a controller into an array of its
// own and gives every such array one logical drive with the default
// settings of logical-drive creation, which on a one-drive array is a RAID
// 0 logical drive over the drive. It sends nothing itself: it performs the
// array creation once per drive and the logical-drive creation once per new
// array, and tells how many arrays it made.
#pragma once

#include "common/containers/Vector.h"
#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

class WriteCreateArrayAndR0 : public Schema::VisitorArrayController,
                              public Core::DeviceOperation,
                              public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteCreateArrayAndR0() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // One absolute "ATTR_NAME_UNIQUE_ID" per drive; the result always
    // carries "ATTR_NAME_ARRAYS_CREATED_COUNT".
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The unassigned drives by interface, at most as many as logical units
    // are left.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // Performs the array creation on the controller for the one drive;
    // `result` becomes its return, and a new array's number is kept.
    void CreateArray(Common::shared_ptr<Core::Device> controller, const std::string& uniqueId,
                     Core::OperationReturn& result);
    // Creates the default logical drive on each array made, in order, the
    // controller's logical side re-enumerated before each; stops at the
    // first failure, whose return it answers.
    Core::OperationReturn CreateRaid0LogicalDrives(Common::shared_ptr<Core::Device> controller,
                                                   Core::OperationReturn result);

private:
    Common::vector<std::string> m_createdArrayNumbers;
};

} // namespace Operations
