/*
 * Joins an expander, an enclosure processor and a connector map to an adapter that is already
 * built, all within the constructor. The initiator address taken from the first drive gives the
 * expander's address, and that gives the processor's. The same addresses and phy numbers then go
 * into the expander's phys, the drives, the lane entries and the adapter's phy records, so a
 * change in one place must be carried to the others. Afterwards SMP requests pass through
 * transport_ to the expander member.
 */
#include "simulator/machines/AdapterEnclosure.h"

#include "simulator/machines/DriveHealth.h"

#include <cstring>
#include <stdexcept>

namespace Sim {
namespace Machines {

namespace {

constexpr uint8_t EndDevice = 1;
constexpr uint8_t SspTarget = 0x08, StpTarget = 0x04;
constexpr uint8_t SspStpSmpInitiator = 0x0E;
constexpr uint8_t EdgeExpander = 2, SmpTarget = 0x02;
constexpr uint8_t TwelveGbps = 0x0B;
constexpr uint32_t SmpPassThrough = 1u << 19; // third options word
constexpr uint32_t ConnectorMap = 1u << 8;    // second options word
constexpr uint8_t DownloadMicrocodeStatus = 0x0E;

// The description of firmware-API adapter `index` of the machine.
const ControllerSpec& adapterSpec(const BuiltMachine& machine, std::size_t index)
{
    // The family test comes first, so seen counts firmware-API adapters only: in a list of
    // Framework, FirmwareApi, FirmwareApi, index 1 picks the third entry.
    std::size_t seen = 0;
    for (const ControllerSpec& controller : machine.spec.controllers)
        if (controller.family == ControllerFamily::FirmwareApi && seen++ == index)
            return controller;
    throw std::out_of_range("the machine has no such firmware-API adapter");
}

std::array<uint8_t, 8> addressBytes(uint64_t value)
{
    std::array<uint8_t, 8> bytes{};
    const Address8 address = sasAddress(value);
    std::copy(address.begin(), address.end(), bytes.begin());
    return bytes;
}

void putAddress(AacSasPhyCounters::Record& record, std::size_t offset, uint64_t value)
{
    const Address8 address = sasAddress(value);
    std::copy(address.begin(), address.end(), record.begin() + static_cast<std::ptrdiff_t>(offset));
}

} // namespace

AdapterEnclosure::AdapterEnclosure(BuiltMachine& machine, std::size_t index)
{
    const ControllerSpec& spec = adapterSpec(machine, index);
    AacAdapter& adapter = *machine.adapters.at(index);
    const std::shared_ptr<StorageModel>& drives = machine.passThroughs.at(index)->model();
    // front() below needs at least one drive, and a ninth drive would land on phy 8, the first of
    // the wide port. The check runs before anything on the adapter is changed.
    if (spec.drives.empty() || spec.drives.size() > Bays)
        throw std::out_of_range("the enclosure holds from one to eight drives");

    // The adapter's initiator, as its drives name it, and the expander's
    // addresses beside it.
    const uint64_t initiator = attachedInitiatorAddress(spec.drives.front());
    // Only the low 16 bits are replaced: an initiator ending in 1234 gives an expander ending in
    // E03F and a processor ending in E03E.
    expanderAddress_ = (initiator & ~0xFFFFull) | 0xE03F;

    expander.sasAddress = sasAddress(expanderAddress_);
    expander.product = "SIM EXPANDER 12";
    // 8 + 4 + 1 = 13 phys: 0 to 7 for the bays, 8 to 11 for the wide port, 12 for the processor. A
    // bay without a drive keeps its default phy.
    expander.phys.resize(Bays + PortPhys + 1);
    for (uint8_t bay = 0; bay < spec.drives.size(); ++bay) {
        const DriveSpec& drive = spec.drives[bay];
        SimSmpExpander::Phy& phy = expander.phys[bay];
        phy.link.deviceType = EndDevice;
        phy.link.targetProtocol = drive.interface == DriveInterface::Sata ? StpTarget : SspTarget;
        phy.link.sasAddress = sasAddress(drive.worldWideName);
        phy.linkRate = TwelveGbps;
        phy.counters = {bay, 0, 0, 0};
        // The drive names the expander's phy as what its port is attached to.
        const std::shared_ptr<SimDisk> disk = std::dynamic_pointer_cast<SimDisk>(drives->atBtl(0, bay, 0));
        // The cast gives null when the target is absent or is no SimDisk; its phy is reported all
        // the same.
        if (disk)
            attachToExpander(*disk, expanderAddress_, bay);
    }
    for (uint8_t lane = 0; lane < PortPhys; ++lane) {
        SimSmpExpander::Phy& port = expander.phys[Bays + lane];
        port.link.deviceType = EndDevice;
        port.link.sasAddress = sasAddress(initiator);
        port.initiatorFlags = SspStpSmpInitiator;
        port.linkRate = TwelveGbps;
        port.attachedPhy = lane;
    }
    SimSmpExpander::Phy& virtualPhy = expander.phys.back();
    virtualPhy.link = {EndDevice, SspTarget, sasAddress(processorAddress()), true};
    virtualPhy.linkRate = TwelveGbps;

    adapter.model().options3 |= SmpPassThrough;
    transport_ = std::make_unique<AacSasExpanders>(adapter);
    transport_->addresses = {std::vector<unsigned char>(expander.sasAddress.begin(), expander.sasAddress.end())};
    // The handler holds this, so the enclosure must stay at its address while requests can arrive.
    // One expander address is listed, so number 0 is the expander and any other number gets an
    // empty reply.
    transport_->smp = [this](uint32_t number, const std::vector<unsigned char>& request) {
        return number == 0 ? expander.answer(request) : std::vector<unsigned char>{};
    };

    processor_ = std::make_unique<AacSes2Processor>(adapter, ProcessorBus, ProcessorTarget);
    AacEnclosureProcessor& pages = processor_->processor();
    // The 5 counts the page codes after it, so it must grow with the list.
    pages.diagnosticPages[0x00] = {0x00, 0, 0, 5, 0x00, 0x01, 0x02, 0x04, DownloadMicrocodeStatus};
    std::vector<unsigned char> status(24, 0);
    status[0] = DownloadMicrocodeStatus;
    // The length leaves out the four bytes up to and including itself: 24 - 4 = 20.
    status[3] = 20;
    status[7] = AacSes2Processor::GenerationCode;
    status[19] = FirmwareBuffer;
    pages.diagnosticPages[DownloadMicrocodeStatus] = status;
    // The same processor at its bus and target of the raw pass-through.
    target_ = std::make_shared<SimDisk>();
    // The 31 counts the bytes after itself: 8 here and 8 + 16 + 4 of text make 36, less 5. The
    // texts must keep their padded widths.
    target_->inquiry = {0x0D, 0, 6, 2, 31, 0, 0, 0};
    for (const char* text : {"SIMVEND ", "SIMSES ENCLOSURE", "0001"})
        target_->inquiry.insert(target_->inquiry.end(), text, text + std::strlen(text));
    drives->attachBtl(ProcessorBus, ProcessorTarget, 0, target_);

    adapter.model().options2 |= ConnectorMap;
    connectors_ = std::make_unique<AacConnectorMap>(adapter);
    connectors_->model().connectors = {{0, 0, "CN0"}, {1, 0, "CN1"}};
    for (uint8_t lane = 0; lane < PortPhys; ++lane) {
        AacLaneEntry entry;
        // The bus goes in the top byte, so bus 1, target 0 gives 0x01000000.
        entry.channelAndDevice = (ProcessorBus << 24) | ProcessorTarget;
        entry.connector = 0;
        entry.lane = lane;
        entry.phy = lane;
        entry.sasAddress = addressBytes(expanderAddress_);
        connectors_->model().lanes.push_back(entry);
    }
    // The adapter's phys: the first four cabled to the expander's wide port.
    phys_ = std::make_unique<AacSasPhyCounters>(adapter);
    // Each phy gets the initiator's side of the record; those past the first four get no attached
    // device.
    for (uint8_t phy = 0; phy < adapter.model().sasPorts; ++phy) {
        AacSasPhyCounters::Record record{};
        record[2] = SspStpSmpInitiator;
        putAddress(record, 12, initiator);
        record[20] = phy;
        if (phy < PortPhys) {
            record[29] = TwelveGbps;
            record[36] = EdgeExpander;
            record[39] = SmpTarget;
            putAddress(record, 48, expanderAddress_);
            // The far end mirrors attachedPhy above: adapter phy 2 names expander phy 10, which
            // names lane 2.
            record[56] = static_cast<uint8_t>(Bays + phy);
        }
        phys_->set(phy, record);
    }
}

} // namespace Machines
} // namespace Sim
