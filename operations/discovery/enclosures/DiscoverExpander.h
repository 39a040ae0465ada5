// The discovery of the SAS expanders a controller reaches: the entries of
// kind "EXPANDER" of its physical device report, each identified through
// Identify Physical Device and handed to the controller when it reports
// box index 255, or to the enclosure whose box index it reports. Not run
// automatically; a front end enables it.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/Filter.h"
#include "operations/discovery/module/StorageModuleNames.h"
#include "schema/controllers/ArrayController.h"
#include "schema/enclosures/StorageEnclosure.h"

#include <string>

namespace Operations {

class DiscoverExpander : public Schema::VisitorArrayController,
                         public Schema::VisitorStorageEnclosure,
                         public Core::DeviceOperation {
public:
    using Core::DeviceOperation::visit;
    static constexpr const char* Name = Interface::StorageMod::Registration::OPERATION_DISCOVER_EXPANDERS;

    // Controllers, and enclosures that carry a box index.
    class DiscoverExpanderFilter : public Core::Filter {
    public:
        Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
    };

    DiscoverExpander() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    ~DiscoverExpander() override = default;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // Fails without a controller above that answers BMIC and SCSI.
    Core::OperationReturn visit(Schema::StorageEnclosure& enclosure) override;
    std::string nameImpl() const override { return Name; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_DISCOVER; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // Every expander of the controller's report is identified in turn; the
    // first failing identify ends the loop and is the result, expanders
    // handed over before it staying.
    Core::OperationReturn discover(Core::Device& visited, ConcreteBMICDevice& bmic, ConcreteSCSIDevice& scsi,
                                   unsigned char boxIndex);
};

} // namespace Operations
