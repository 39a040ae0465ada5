// The discovery of enclosure processors. Behind a controller: the entries
// of device type 6 of its physical device report, each identified through
// Identify Physical Device and placed below the enclosure whose box index
// it reports, or below the controller for box index 255. Behind a host bus
// adapter: the processor that enclosure discovery kept for the enclosure.
// Each gets its identity, port, box, active path, the versions of its
// enclosure's subcomponents for two enclosure families, and a model name.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/Filter.h"
#include "operations/discovery/module/StorageModuleNames.h"
#include "schema/controllers/ArrayController.h"
#include "schema/enclosures/SEP.h"
#include "schema/enclosures/StorageEnclosure.h"

#include <string>

namespace Operations {

class EnumerationSenses;

// Controllers, and enclosures other than those behind an adapter that
// carry no box index.
class DiscoverSEPFilter : public Core::Filter {
public:
    ~DiscoverSEPFilter() override = default;
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

class DiscoverSEP : public Schema::VisitorArrayController,
                    public Schema::VisitorStorageEnclosure,
                    public Core::DeviceOperation {
public:
    using Core::DeviceOperation::visit;
    static constexpr const char* Name = Interface::StorageMod::Registration::OPERATION_DISCOVER_SEPS;

    DiscoverSEP() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    ~DiscoverSEP() override = default;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Core::OperationReturn visit(Schema::StorageEnclosure& enclosure) override;
    std::string nameImpl() const override { return Name; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_DISCOVER; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // The candidates of one parent; the first failing identify ends the
    // loop and is the result.
    Core::OperationReturn discover(Core::Device& parent, BMICDevice& bmic, ConcreteSCSIDevice& scsi,
                                   unsigned char boxIndex);
    // Identifies the candidate of that handle (or takes the run's kept
    // answer) and hands a processor of it to the parent when its box index
    // is the one asked for.
    Core::OperationReturn publishSepInfo(Core::Device& parent, Common::shared_ptr<Core::Device> storageSystem,
                                         BMICDevice& bmic, const EnumerationSenses& senses, const std::string& handle,
                                         unsigned char boxIndex);
    static void publishSubcomponentVersionInfo(Common::shared_ptr<Core::Device> sep);
    static void publishSepMarketingName(Core::Device& sep);
};

} // namespace Operations
