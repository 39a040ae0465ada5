/*
 * Builds the two simulated devices of a drive cage from its controller's description. The
 * processor is a SimDisk whose INQUIRY data and pages come from its identity, with its diagnostic
 * pages added afterwards. The expander gets one phy per bay, then the wide port, then the
 * processor's phy. Both take the processor's identity from the same function, so the address on
 * the expander's last phy matches the one the processor reports.
 */
#include "simulator/machines/devices/CageDevices.h"

#include "simulator/machines/devices/CageIdentities.h"
#include "simulator/machines/devices/CageSesPages.h"
#include "simulator/machines/devices/DriveAnswers.h"
#include "simulator/machines/devices/DriveHealth.h"

#include <vector>

namespace Sim {
namespace Machines {

namespace {

using namespace CageLink;

constexpr uint8_t EnclosureServices = 0x0D;
constexpr uint8_t DownloadMicrocodeStatus = 0x0E, FirmwareBuffer = 2;

} // namespace

std::shared_ptr<SimDisk> cageProcessor(const ControllerSpec& controller, std::size_t cage)
{
    const DriveSpec identity = cageProcessorIdentity(controller, cage);
    auto processor = std::make_shared<SimDisk>();
    processor->inquiry = standardInquiry(identity);
    // Replaces the device type that the drive-style INQUIRY data carries in its first byte.
    processor->inquiry[0] = EnclosureServices;
    processor->vpdPages[0x80] = serialNumberPage(identity);
    processor->vpdPages[0x83] = deviceIdentificationPage(identity);
    // Its diagnostic pages: the supported pages and the download microcode
    // status, whose first descriptor expects the firmware in buffer 2, then
    // the cage's own.
    processor->diagnosticPages[0x00] = {0x00, 0, 0, 2, 0x00, DownloadMicrocodeStatus};
    // An 8-byte header and one 16-byte descriptor: the length is 24 - 4 = 20, and byte 19 is the
    // descriptor's expected buffer ID.
    std::vector<uint8_t> status(24, 0);
    status[0] = DownloadMicrocodeStatus;
    status[3] = 20;
    status[19] = FirmwareBuffer;
    processor->diagnosticPages[DownloadMicrocodeStatus] = status;
    // Must follow the supported pages set above: it merges their codes into its own list, which
    // keeps the microcode status page listed.
    addCageSesPages(controller, cage, *processor);
    return processor;
}

std::shared_ptr<SimSmpExpander> cageExpander(const ControllerSpec& controller, std::size_t cage)
{
    const EnclosureSpec& enclosure = controller.enclosures.at(cage);
    const DriveSpec identity = cageExpanderIdentity(controller, cage);
    auto expander = std::make_shared<SimSmpExpander>();
    expander->sasAddress = sasAddress(enclosure.expanderAddress);
    expander->vendor = identity.vendor;
    expander->product = identity.product;
    expander->revision = identity.firmware;
    // With 24 bays this makes 29 phys: 0 to 23 for the bays, 24 to 27 for the port, 28 for the
    // processor.
    expander->phys.resize(enclosure.bayCount + CagePortPhys + 1u);
    uint64_t initiator = 0;
    // Drives fill the bays from the first without gaps; the bay limit keeps surplus drives off the
    // port's phys. The last drive visited supplies the initiator address, which stays 0 without
    // drives.
    for (std::size_t bay = 0; bay < enclosure.drives.size() && bay < enclosure.bayCount; ++bay) {
        const DriveSpec& drive = controller.drives.at(enclosure.drives[bay]);
        initiator = attachedInitiatorAddress(drive);
        SimSmpExpander::Phy& phy = expander->phys[bay];
        phy.link.deviceType = EndDevice;
        phy.link.targetProtocol = drive.interface == DriveInterface::Sata ? StpTarget : SspTarget;
        phy.link.sasAddress = sasAddress(drive.worldWideName);
        phy.linkRate = TwelveGbps;
        // Each phy has seen as many invalid dwords as its bay's number.
        phy.counters = {static_cast<uint32_t>(bay), 0, 0, 0};
    }
    for (std::size_t bay = enclosure.drives.size(); bay < enclosure.bayCount; ++bay)
        expander->phys[bay].vacant = true;
    for (uint8_t lane = 0; lane < CagePortPhys; ++lane) {
        SimSmpExpander::Phy& port = expander->phys[enclosure.bayCount + lane];
        port.link.deviceType = EndDevice;
        // The same address on all four lanes is what makes them one wide port; only the attached
        // phy number differs.
        port.link.sasAddress = sasAddress(initiator);
        port.initiatorFlags = SspStpSmpInitiator;
        port.linkRate = TwelveGbps;
        port.attachedPhy = lane;
    }
    SimSmpExpander::Phy& processor = expander->phys.back();
    processor.link = {EndDevice, SspTarget, sasAddress(cageProcessorIdentity(controller, cage).worldWideName), true};
    processor.linkRate = TwelveGbps;
    return expander;
}

} // namespace Machines
} // namespace Sim
