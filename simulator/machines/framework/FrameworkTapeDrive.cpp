/*
 * Registers one tape drive with an already built controller through three channels that must
 * agree. A single inquiry buffer, made from the given identity, feeds both the controller's
 * pass-through record and the target attached to the model. The device number links the rest: it
 * selects the report entry, the parameter and index of both records, and the LUN address of the
 * target.
 */
#include "simulator/machines/framework/FrameworkTapeDrive.h"

#include "simulator/bmic/BmicCdb.h"
#include "simulator/bmic/BmicControllerProfile.h"
#include "simulator/bmic/BmicOpcodes.h"
#include "simulator/machines/devices/DriveAnswers.h"

#include <algorithm>

namespace Sim {
namespace Machines {

namespace {

constexpr std::size_t PassThroughInquiryBytes = 802;
// The device's standard INQUIRY answer from byte 14 of the pass-through
// answer, and its peripheral device type again at byte 280.
constexpr std::size_t InquiryAt = 14;
constexpr std::size_t DeviceClassAt = 280;
constexpr uint8_t SequentialAccess = 0x01;
// A drive entry of the physical device report (type 1) whose flags (byte
// 17) mark it a tape drive.
constexpr uint8_t DriveReportType = 1;
constexpr std::size_t ReportFlagsAt = 17;
constexpr uint8_t TapeFlag = 0x01;

// The address is the first eight bytes of the entry built for the same number, so the target is
// attached where the report lists it.
Address8 lunOf(uint16_t number)
{
    const BmicController::ReportEntry entry = BmicControllerProfile::reportEntry(number, DriveReportType);
    Address8 lun{};
    std::copy(entry.begin(), entry.begin() + 8, lun.begin());
    return lun;
}

} // namespace

std::shared_ptr<SimTapeDrive> giveTapeDrive(BuiltMachine& machine, std::size_t frameworkController, uint16_t number,
                                            const DriveSpec& identity)
{
    BmicController& controller = *machine.frameworkControllers.at(frameworkController);
    std::vector<uint8_t> inquiry = standardInquiry(identity);
    // Byte 0 of a standard INQUIRY answer holds the peripheral device type. It is set before the
    // buffer is copied, so the record and the target both show a tape.
    inquiry[0] = SequentialAccess;

    // The setter is handed a whole list, so the entries already reported are fetched first and the
    // tape is added at the end.
    std::vector<BmicController::ReportEntry> report = controller.reportEntries();
    BmicController::ReportEntry entry = BmicControllerProfile::reportEntry(number, DriveReportType);
    entry[ReportFlagsAt] |= TapeFlag;
    report.push_back(entry);
    controller.setPhysicalDeviceReport(report);
    // Both records are addressed by the device's number.
    const uint32_t parameter = bmicPhysicalDriveParameter(number);
    const uint16_t driveIndex = bmicPhysicalDriveIndex(number);
    controller.setBlock(BmicOpcode::IdentifyPhysicalDevice, parameter, driveIndex, bmicPhysicalDevice(identity, DrivePlace()));
    std::vector<uint8_t> passThrough(PassThroughInquiryBytes, 0);
    std::copy(inquiry.begin(), inquiry.end(), passThrough.begin() + InquiryAt);
    // Byte 280 lies 266 bytes into the copied inquiry (280 - 14), so this is written after the
    // copy, which could otherwise overwrite it.
    passThrough[DeviceClassAt] = SequentialAccess;
    controller.setBlock(BmicOpcode::PassThroughInquiry, parameter, driveIndex, passThrough);

    auto tape = std::make_shared<SimTapeDrive>();
    tape->inquiry = inquiry;
    // 0x80 is the unit serial number page, built from the same identity as the inquiry.
    tape->vpdPages[0x80] = serialNumberPage(identity);
    machine.frameworkModels.at(frameworkController)->attachLun(lunOf(number), tape);
    return tape;
}

DriveSpec simulatedTapeIdentity()
{
    DriveSpec identity;
    identity.vendor = "TAPECO";
    identity.product = "SIM TAPE 9";
    identity.serial = "TP0000001";
    identity.firmware = "T100";
    return identity;
}

} // namespace Machines
} // namespace Sim
