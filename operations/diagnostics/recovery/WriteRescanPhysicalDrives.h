// Makes a controller look for its physical drives again: background
// activity is paused and at once resumed, which has the firmware rescan
// its buses. The resume is sent whatever the pause gave, so a controller
// is never left paused; a refused command is the operation's failure (the
// first refused one's status words are in the return).
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"
#include "transport/bmic/BMICDevice.h"

#include <string>

namespace Operations {

class WriteRescanPhysicalDrives : public Schema::VisitorArrayController, public Core::DeviceOperation {
public:
    using Core::DeviceOperation::visit;
    WriteRescanPhysicalDrives() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The work of the controller visit, on the BMIC transport `transport`
    // of `device`.
    Core::OperationReturn visit(Core::Device& device, BMICDevice& transport);
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
