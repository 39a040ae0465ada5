// Reads one performance-monitoring sample of a controller, asking for raw
// counts or averages and, in the same request, for its counters to be
// reset. The result holds "ATTR_NAME_PMS_DATA", an attribute tree: the
// controller's counters, and below them one entry for each logical drive
// and then each physical drive of the controller that the sample holds a
// record of. Offered on controllers with a logical drive.
#pragma once

#include "common/text/CompoundList.h"
#include "core/attributes/AttributeComposite.h"
#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "operations/diagnostics/performance/PmsSample.h"
#include "schema/controllers/ArrayController.h"

#include <cstdint>
#include <string>

namespace Operations {

class ReadPMSData : public Schema::VisitorArrayController,
                    public Core::DeviceOperation,
                    public Core::AttributeCompositePublisher,
                    public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    ReadPMSData() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_NONE) {}

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The reset (false the default) and the data type (averages the
    // default).
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // The tree of a converted sample: the controller's counters under its
    // unique identifier, then a child for each logical unit below
    // `maxLogicalUnits` whose number `logicalDrives` holds and each
    // physical unit below `maxPhysicalUnits` whose number `physicalDrives`
    // holds, where the sample's record of it is inside the answer.
    static Common::shared_ptr<Core::AttributeComposite>
    sampleTree(const PmsSample::View& sample, const std::string& uniqueId, unsigned short maxLogicalUnits,
               unsigned short maxPhysicalUnits, const Common::CompoundList& logicalDrives,
               const Common::CompoundList& physicalDrives);
};

} // namespace Operations
