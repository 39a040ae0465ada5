/*
 * Puts one drive enclosure behind a firmware-API adapter of a machine that is already built. The
 * constructor does all the work: it settles which cage to use, checks it, then describes it
 * through the SMP transport, the raw pass-through, the adapter's enclosure processor, the
 * connector map and the phy counters. Every one of these is derived from the same cage and adapter
 * description, so addresses and phy numbers agree whichever path is asked. The adapter's drives
 * must already be attached to the pass-through model, because their port pages are rewritten in
 * place.
 */
#include "simulator/machines/firmware/AdapterEnclosure.h"

#include "simulator/kernel/SimBytes.h"
#include "simulator/machines/devices/CageDevices.h"
#include "simulator/machines/devices/CageIdentities.h"
#include "simulator/machines/devices/DriveHealth.h"

#include <stdexcept>
#include <string>

namespace Sim {
namespace Machines {

namespace {

using CageLink::SspStpSmpInitiator;
using CageLink::TwelveGbps;
constexpr uint8_t EdgeExpander = 2, SmpTarget = 0x02;
constexpr uint32_t SmpPassThrough = 1u << 19; // third options word
constexpr uint32_t ConnectorMap = 1u << 8;    // second options word

// The description of firmware-API adapter `index` of the machine.
const ControllerSpec& adapterSpec(const BuiltMachine& machine, std::size_t index)
{
    // The count advances only on firmware-API controllers, since && skips the increment for the
    // others. With families other, API, API, index 1 yields the third controller.
    std::size_t seen = 0;
    for (const ControllerSpec& controller : machine.spec.controllers)
        if (controller.family == ControllerFamily::FirmwareApi && seen++ == index)
            return controller;
    throw std::out_of_range("the machine has no such firmware-API adapter");
}

// The adapter's first enclosure, or eight bays holding all its drives
// behind an expander beside its initiator.
EnclosureSpec enclosureOf(const ControllerSpec& adapter)
{
    if (!adapter.enclosures.empty())
        return adapter.enclosures.front();
    // An adapter without drives is refused because the made-up expander address below comes from
    // its first drive.
    if (adapter.drives.empty() || adapter.drives.size() > AdapterEnclosure::Bays)
        throw std::out_of_range("the enclosure holds from one to eight drives");
    EnclosureSpec cage;
    cage.bayCount = AdapterEnclosure::Bays;
    for (uint16_t n = 0; n < adapter.drives.size(); ++n)
        cage.drives.push_back(n);
    // Keeps the upper 48 bits of the first drive's name and replaces the low 16: a name ending in
    // 12345678 gives an initiator ending in 1234FF00 and an expander ending in 1234E03F.
    cage.expanderAddress = (attachedInitiatorAddress(adapter.drives.front()) & ~0xFFFFull) | 0xE03F;
    return cage;
}

std::array<uint8_t, 8> addressBytes(uint64_t value)
{
    std::array<uint8_t, 8> bytes{};
    const Address8 address = sasAddress(value);
    std::copy(address.begin(), address.end(), bytes.begin());
    return bytes;
}

// The offset is not checked here, so the caller must leave room for the whole address in the
// record.
void putAddress(AacSasPhyCounters::Record& record, std::size_t offset, uint64_t value)
{
    const Address8 address = sasAddress(value);
    std::copy(address.begin(), address.end(), record.begin() + static_cast<std::ptrdiff_t>(offset));
}

} // namespace

AdapterEnclosure::AdapterEnclosure(BuiltMachine& machine, std::size_t index)
{
    // The adapter's description with the enclosure as its only one: the
    // cage devices are made from it.
    ControllerSpec owner = adapterSpec(machine, index);
    cage_ = enclosureOf(owner);
    // The owner is a copy, so the machine's own description stays unchanged, and cage number 0 in
    // the calls below means this cage.
    owner.enclosures = {cage_};
    // The same index serves the description, the adapters and the pass-throughs, so the three must
    // list firmware-API adapters in the same order.
    AacAdapter& adapter = *machine.adapters.at(index);
    const std::shared_ptr<StorageModel>& drives = machine.passThroughs.at(index)->model();
    const uint32_t devicesPerBus = adapter.model().devicesPerBus;
    // Both checks come before anything on the adapter is changed. The later use of the cage's
    // first drive relies on the list not being empty.
    if (cage_.drives.empty() || cage_.drives.size() > cage_.bayCount)
        throw std::out_of_range("an enclosure holds from one drive to as many as it has bays");
    // A drive's number is both its place in the adapter's list and its target on bus 0, so it must
    // fit both ranges.
    for (uint16_t drive : cage_.drives)
        if (drive >= owner.drives.size() || drive >= devicesPerBus)
            throw std::out_of_range("an enclosure's drives are drives of the adapter on its first bus");

    expander_ = cageExpander(owner, 0);
    // A bay is a position in the cage's list and also the expander phy: drives {4, 7} sit on phys
    // 0 and 1.
    for (uint8_t bay = 0; bay < cage_.drives.size() && bay < cage_.bayCount; ++bay) {
        const std::shared_ptr<SimDisk> disk =
            std::dynamic_pointer_cast<SimDisk>(drives->atBtl(0, static_cast<uint8_t>(cage_.drives[bay]), 0));
        // A disk without a SAS port page, such as a SATA drive, is left as it was.
        if (disk)
            attachToExpander(*disk, cage_.expanderAddress, bay);
    }
    adapter.model().options3 |= SmpPassThrough;
    transport_ = std::make_unique<AacSasExpanders>(adapter);
    transport_->addresses = {std::vector<unsigned char>(expander_->sasAddress.begin(), expander_->sasAddress.end())};
    const std::shared_ptr<SimSmpExpander> expander = expander_;
    // The callback shares ownership of the expander instead of capturing this object. Only number
    // 0, the single address listed above, is answered; any other gets an empty reply.
    transport_->smp = [expander](uint32_t number, const std::vector<unsigned char>& request) {
        return number == 0 ? expander->answer(request) : std::vector<unsigned char>{};
    };

    // The processor at its bus and target of the raw pass-through, and in
    // the adapter's device list and enclosure management with the same
    // identity and pages.
    target_ = cageProcessor(owner, 0);
    drives->attachBtl(ProcessorBus, ProcessorTarget, 0, target_);
    const DriveSpec identity = cageProcessorIdentity(owner, 0);
    AacSes2Identity named;
    named.vendor = blankPadded(identity.vendor, 8);
    named.product = blankPadded(identity.product, 16);
    named.revision = blankPadded(identity.firmware, 4);
    named.worldWideName = identity.worldWideName;
    processor_ = std::make_unique<AacSes2Processor>(adapter, ProcessorBus, ProcessorTarget,
                                                    std::array<uint8_t, 4>{0x01, 0, 0, 0}, named);
    // Cleared first so that no page other than the target's remains, and both paths show the same
    // set.
    processor_->processor().diagnosticPages.clear();
    for (const auto& page : target_->diagnosticPages)
        processor_->processor().diagnosticPages[page.first] = page.second;

    adapter.model().options2 |= ConnectorMap;
    connectors_ = std::make_unique<AacConnectorMap>(adapter);
    connectors_->model().connectors = {{0, 0, "CN0"}, {1, 0, "CN1"}};
    for (uint8_t lane = 0; lane < CagePortPhys; ++lane) {
        AacLaneEntry entry;
        // The bus goes in the top byte and the target in the low bits: bus 2, target 5 would give
        // 0x02000005.
        entry.channelAndDevice = (ProcessorBus << 24) | ProcessorTarget;
        entry.connector = 0;
        entry.lane = lane;
        entry.phy = lane;
        entry.sasAddress = addressBytes(cage_.expanderAddress);
        connectors_->model().lanes.push_back(entry);
    }
    // The adapter's phys: the first four cabled to the expander's wide port.
    const uint64_t initiator = attachedInitiatorAddress(owner.drives.at(cage_.drives.front()));
    phys_ = std::make_unique<AacSasPhyCounters>(adapter);
    // Every port gets a record with its own identity, but those past the cabled ones keep zeros in
    // the attached-device fields.
    for (uint8_t phy = 0; phy < adapter.model().sasPorts; ++phy) {
        AacSasPhyCounters::Record record{};
        record[2] = SspStpSmpInitiator;
        putAddress(record, 12, initiator);
        record[AacSasPhyCounters::PhyIdentifierAt] = phy;
        if (phy < CagePortPhys) {
            record[29] = TwelveGbps;
            record[36] = EdgeExpander;
            record[39] = SmpTarget;
            putAddress(record, 48, cage_.expanderAddress);
            // The bays take the expander's first phys, so the cabled port starts right after them:
            // with 8 bays, adapter phy 2 meets expander phy 10.
            record[56] = static_cast<uint8_t>(cage_.bayCount + phy);
        }
        phys_->set(phy, record);
    }
}

} // namespace Machines
} // namespace Sim
