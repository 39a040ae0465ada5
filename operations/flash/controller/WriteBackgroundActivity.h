// Pauses or resumes a device's background activity: an array controller
// through the BMIC Pause (98h) and Resume (99h) Background Activity
// commands, whose parameter says whether hot-plug events are held off
// too; an enclosure processor or a drive the host reaches directly,
// behind a CSMI host bus adapter, through the CSMI pause and resume
// request. Neither path waits for the activity to stop or start.
//
// The state argument is required and must be one of its two values; a
// refused or undelivered command is the operation's failure.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"
#include "schema/drives/NonBrisnelPhysicalDrive.h"
#include "schema/enclosures/SEP.h"
#include "transport/commands/CommandTransports.h"

#include <string>

namespace Operations {

class WriteBackgroundActivity : public Schema::VisitorArrayController,
                                public Schema::VisitorSEP,
                                public Schema::VisitorNonBrisnelPhysicalDrive,
                                public Core::DeviceOperation {
public:
    using Core::DeviceOperation::visit;
    WriteBackgroundActivity() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Core::OperationReturn visit(Schema::SEP& sep) override;
    Core::OperationReturn visit(Schema::NonBrisnelPhysicalDrive& drive) override;
    // The CSMI path the enclosure processor and the drive share.
    Core::OperationReturn visit(CSMIDevice& device);

    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
