// The drive enclosure of a firmware-API adapter of a built machine: the
// adapter's drives sit in an enclosure behind one SAS expander, which the
// adapter reaches through its first connector and reports by SMP
// pass-through; the enclosure's SES-2 processor sits at bus 1, target 0.
//
// The expander answers from one model: phy n is cabled to drive n of the
// adapter (its SAS address the drive's world-wide name, which is also what
// each drive's protocol log page names as the expander it is attached to),
// the four phys after the drives' bays a wide port to the adapter's
// initiator, and the last one the virtual phy of the enclosure processor.
// The processor keeps its download microcode status page (its first
// descriptor expects buffer 2) and takes WRITE BUFFER through the
// adapter's raw pass-through as an enclosure-services target of the same
// identity. The adapter reports two connectors: the first with four lanes
// to the expander (the adapter's phys 0 to 3, whose other ends are the
// expander's wide port), the second with nothing cabled.
#pragma once

#include "simulator/aac/physical/AacConnectorMap.h"
#include "simulator/aac/physical/AacDedicatedFibSas.h"
#include "simulator/aac/physical/AacSasPhyCounters.h"
#include "simulator/aac/physical/AacSes2Processor.h"
#include "simulator/drives/SimDisk.h"
#include "simulator/enclosures/SimSmpExpander.h"
#include "simulator/machines/SimulatedMachine.h"

#include <cstdint>
#include <memory>

namespace Sim {
namespace Machines {

class AdapterEnclosure {
public:
    static constexpr uint32_t ProcessorBus = 1;
    static constexpr uint32_t ProcessorTarget = 0;
    static constexpr uint8_t FirmwareBuffer = 2;
    // The expander's phys: one per bay, then the wide port, then the
    // processor's virtual phy.
    static constexpr uint8_t Bays = 8;
    static constexpr uint8_t PortPhys = 4;

    // Joins the enclosure to firmware-API adapter `index` of `machine`,
    // whose drives must all be on bus 0.
    AdapterEnclosure(BuiltMachine& machine, std::size_t index);
    AdapterEnclosure(const AdapterEnclosure&) = delete;
    AdapterEnclosure& operator=(const AdapterEnclosure&) = delete;

    uint64_t expanderAddress() const { return expanderAddress_; }
    uint64_t processorAddress() const { return expanderAddress_ - 1; }

    SimSmpExpander expander;
    AacSes2Processor& processor() { return *processor_; }
    // The processor as the raw pass-through reaches it: its WRITE BUFFER
    // commands are kept.
    SimDisk& processorTarget() { return *target_; }
    AacSasExpanders& transport() { return *transport_; }

private:
    uint64_t expanderAddress_ = 0;
    std::unique_ptr<AacSes2Processor> processor_;
    std::shared_ptr<SimDisk> target_;
    std::unique_ptr<AacSasExpanders> transport_;
    std::unique_ptr<AacConnectorMap> connectors_;
    std::unique_ptr<AacSasPhyCounters> phys_;
};

} // namespace Machines
} // namespace Sim
