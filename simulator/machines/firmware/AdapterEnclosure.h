// The drive enclosure of a firmware-API adapter of a built machine: the
// adapter's drives sit in an enclosure behind one SAS expander, which the
// adapter reaches through its first connector and reports by SMP
// pass-through; the enclosure's SES-2 processor sits at bus 1, target 0.
//
// The enclosure is the adapter's first one in the machine description
// (one without its own description holds every drive in eight bays behind
// an expander whose address is made from the adapter's initiator's), and
// its processor and expander are the cage devices of that description
// (CageDevices.h): the expander answers SMP from the cage's model, the
// processor answers its SES pages through the adapter's raw pass-through
// (where it also takes WRITE BUFFER) and, with the same pages and
// identity, the adapter's enclosure management, and each drive's protocol
// log page names the expander's phy of its bay as what it is attached to.
// The adapter reports two connectors: the first with four lanes to the
// expander (the adapter's phys 0 to 3, whose other ends are the expander's
// wide port), the second with nothing cabled.
#pragma once

#include "simulator/aac/physical/AacConnectorMap.h"
#include "simulator/aac/physical/AacDedicatedFibSas.h"
#include "simulator/aac/physical/AacSasPhyCounters.h"
#include "simulator/aac/physical/AacSes2Processor.h"
#include "simulator/drives/SimDisk.h"
#include "simulator/enclosures/SimSmpExpander.h"
#include "simulator/machines/built/BuiltMachine.h"

#include <cstdint>
#include <memory>

namespace Sim {
namespace Machines {

class AdapterEnclosure {
public:
    static constexpr uint32_t ProcessorBus = 1;
    static constexpr uint32_t ProcessorTarget = 0;
    // The bays of an enclosure the description does not give.
    static constexpr uint8_t Bays = 8;

    // Joins the enclosure to firmware-API adapter `index` of `machine`,
    // whose enclosure's drives must all be on the first bus.
    AdapterEnclosure(BuiltMachine& machine, std::size_t index);
    AdapterEnclosure(const AdapterEnclosure&) = delete;
    AdapterEnclosure& operator=(const AdapterEnclosure&) = delete;

    uint64_t expanderAddress() const { return cage_.expanderAddress; }

    SimSmpExpander& expander() { return *expander_; }
    AacSes2Processor& processor() { return *processor_; }
    // The processor as the raw pass-through reaches it: its WRITE BUFFER
    // commands are kept.
    SimDisk& processorTarget() { return *target_; }
    AacSasExpanders& transport() { return *transport_; }

private:
    EnclosureSpec cage_;
    std::shared_ptr<SimSmpExpander> expander_;
    std::unique_ptr<AacSes2Processor> processor_;
    std::shared_ptr<SimDisk> target_;
    std::unique_ptr<AacSasExpanders> transport_;
    std::unique_ptr<AacConnectorMap> connectors_;
    std::unique_ptr<AacSasPhyCounters> phys_;
};

} // namespace Machines
} // namespace Sim
