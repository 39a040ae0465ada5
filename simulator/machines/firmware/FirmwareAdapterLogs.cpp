// A firmware-API adapter's own logs: its drive error table (the older
// form, no drive with errors counted), its dead-drive log with one entry
// for each drive of the description that has failed, and its event log
// kept in NVRAM (empty: the machine starts with no events).
#include "simulator/aac/AacAdapter.h"
#include "simulator/aac/physical/AacDriveLogs.h"
#include "simulator/aac/AacFib.h"
#include "simulator/aac/services/AacNvram.h"
#include "simulator/machines/firmware/FirmwareAdapterServices.h"
#include "simulator/machines/description/MachineDescription.h"

#include <algorithm>

namespace Sim {
namespace Machines {

namespace {

// A dead-drive entry of the counted (version 0) log, 48 bytes.
namespace DeadEntry {
constexpr std::size_t Size = 48;
constexpr std::size_t Slot = 0, Target = 1, Bus = 2, Type = 3, Seconds = 5, Minutes = 6, Hours = 7, Day = 8, Month = 9,
                      Year = 10, Serial = 12, SerialWidth = 8, VendorProduct = 20, VendorWidth = 8, ProductWidth = 8,
                      Reason = 36, Address = 40;
// Failed by the drive itself: a medium error (sense key 3, ASC 11h).
constexpr uint32_t MediumError = 0x01031100;
} // namespace DeadEntry

void putText(std::vector<unsigned char>& bytes, std::size_t offset, std::size_t width, const std::string& text)
{
    std::copy_n(text.begin(), std::min(text.size(), width), bytes.begin() + static_cast<long>(offset));
}

std::vector<unsigned char> deadEntry(const DriveSpec& drive, const AacDrive& place)
{
    using namespace DeadEntry;
    std::vector<unsigned char> entry(Size, 0);
    Aac::Bytes out(entry);
    out.u8(Slot, static_cast<uint8_t>(place.target));
    out.u8(Target, static_cast<uint8_t>(place.target));
    out.u8(Bus, static_cast<uint8_t>(place.bus));
    out.u8(Type, 1);
    // Failed on 1 December 2026 at 09:30:00.
    out.u8(Seconds, 0);
    out.u8(Minutes, 30);
    out.u8(Hours, 9);
    out.u8(Day, 1);
    out.u8(Month, 12);
    out.u16(Year, 2026);
    putText(entry, Serial, SerialWidth, drive.serial);
    std::string vendor = drive.vendor.substr(0, VendorWidth);
    vendor.resize(VendorWidth, ' ');
    putText(entry, VendorProduct, VendorWidth + ProductWidth, vendor + drive.product);
    out.u32(Reason, MediumError);
    out.u64(Address, drive.worldWideName);
    return entry;
}

} // namespace

void addFirmwareAdapterLogs(AacAdapter& adapter, const ControllerSpec& controller)
{
    const std::shared_ptr<AacDriveLogs> logs = AacDriveLogs::install(adapter);
    const std::vector<AacDrive>& places = adapter.model().drives;
    for (std::size_t n = 0; n < controller.drives.size() && n < places.size(); ++n) {
        if (controller.drives[n].state != DriveState::Failed)
            continue;
        const std::vector<unsigned char> entry = deadEntry(controller.drives[n], places[n]);
        logs->deadEntries.insert(logs->deadEntries.end(), entry.begin(), entry.end());
        ++logs->deadCount;
    }
    AacNvram::installEventLog(adapter);
}

} // namespace Machines
} // namespace Sim
