// The layouts of the subsystem parameters with their port, cable and
// connector records, and of the bus parameters with their enclosure,
// alarm and backplane records, listed for the structure registry from
// their tables.
#include "transport/records/registry/StructureLayouts.h"

#include "transport/records/bmic/subsystem/BusParametersLayout.h"
#include "transport/records/bmic/subsystem/SubsystemParametersLayout.h"

namespace StructureLayouts {

namespace Subsystem = StructureLayouts::SubsystemParametersLayout;
namespace Bus = StructureLayouts::BusParametersLayout;

const StructureLayout::Structure SubsystemLayouts[] = {
    StructureLayout::structure("PHYSICAL_PORT_INFO", Subsystem::PhysicalPortInfoSize, Subsystem::PhysicalPortInfo),
    StructureLayout::structure("ADDITIONAL_PHYSICAL_PORT_INFO", Subsystem::AdditionalPortInfoSize, Subsystem::AdditionalPortInfo),
    StructureLayout::structure("MANAGED_CABLE_INFO", Subsystem::ManagedCableInfoSize, Subsystem::ManagedCableInfo),
    StructureLayout::structure("LONG_CONNECTOR_NAME", Subsystem::LongConnectorNameSize, Subsystem::LongConnectorName),
    StructureLayout::structure("SUBSYSTEM_PARAMETERS", Subsystem::RecordSize, Subsystem::Members),
    StructureLayout::structure("BOX_INQUIRY_DATA", Bus::BoxInquiryDataSize, Bus::BoxInquiryData),
    StructureLayout::structure("ALARM_STRUCTURE", Bus::AlarmStructureSize, Bus::AlarmStructure),
    StructureLayout::structure("SPROCK_BACKPLANE_INFO", Bus::SprockBackplaneInfoSize, Bus::SprockBackplaneInfo),
    StructureLayout::structure("SENSE_BUS_PARAMETERS", Bus::RecordSize, Bus::Members),
    StructureLayout::structure("EXTERNAL_BOX_PARAMETERS", ExternalBoxParametersLayout::RecordSize, ExternalBoxParametersLayout::Members),
};
const std::size_t SubsystemLayoutsCount = sizeof SubsystemLayouts / sizeof SubsystemLayouts[0];

} // namespace StructureLayouts
