// The discovery of the SAS phys of an expander, a physical drive or an
// enclosure processor: one phy child per entry of the phy tables of its
// Identify Physical Device answer, with its link state, link rates and the
// type and BMIC index of what is attached. Not run automatically.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "operations/discovery/module/StorageModuleNames.h"
#include "schema/enclosures/Expander.h"
#include "schema/drives/PhysicalDrive.h"
#include "schema/enclosures/SEP.h"

#include <string>

namespace Operations {

class DiscoverPhy : public Schema::VisitorExpander,
                    public Schema::VisitorPhysicalDrive,
                    public Schema::VisitorSEP,
                    public Core::DeviceOperation {
public:
    using Core::DeviceOperation::visit;
    static constexpr const char* Name = Interface::StorageMod::Registration::OPERATION_DISCOVER_PHYS;
    // The phy tables of the answer hold this many entries; a larger count
    // from the device is taken as this many.
    static constexpr unsigned short MaxPhys = 256;
    // A drive reaches its controller over at most eight paths: the same
    // answer keeps its redundant paths as one byte of bits and names eight
    // multipath ports. A larger count from a drive (a SAS drive has one
    // phy a port, two when dual ported) is taken as this many, so that a
    // controller answering a wide count for every one of its drives makes
    // eight phys below each and not the tables' 256.
    static constexpr unsigned short MaxDrivePhys = 8;

    DiscoverPhy() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    ~DiscoverPhy() override = default;

    Core::OperationReturn visit(Schema::Expander& expander) override;
    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    Core::OperationReturn visit(Schema::SEP& sep) override;
    std::string nameImpl() const override { return Name; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_DISCOVER; }

    // A failing identify is the result, and no phy is made. At most
    // `mostPhys` phys are made (never more than the tables hold).
    Core::OperationReturn discover(Core::Device& visited, BMICDevice& bmic, unsigned short bmicIndex,
                                   unsigned short mostPhys = MaxPhys);
};

} // namespace Operations
