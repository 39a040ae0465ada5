// The write-back controller's answer to Mirror Drive Pair Info (5Dh) for a
// logical drive the machine set no answer for: the pairs of the mirrored
// drive the controller holds under that number now, as its configuration
// record gives it. Its data drives in ascending order, the first half is
// mirrored by the second half in order; each entry (16 bits, by physical
// drive index) names the drive's partner. A drive that is not configured
// or not mirrored keeps the answer it had.
#include "simulator/bmic/BmicOpcodes.h"
#include "simulator/bmic/writeback/WriteBackBmicController.h"

#include "simulator/kernel/SimBytes.h"

#include <algorithm>

namespace Sim {

namespace {

constexpr std::size_t AssignedDrives = 10, FaultTolerance = 12, BigDriveMap = 98, BigMapBytes = 16;
constexpr std::size_t ExtendedDriveMap = 250, ExtendedSpareMap = 252, RecordBytes = 256;
constexpr uint16_t Mirrored = 2;
constexpr std::size_t PairInfoBytes = 1024;

// The data drives of a configuration record, ascending: its big map, or
// the extended map its offset word names (up to the spare map after it,
// or the record's end), every byte within the record.
std::vector<uint16_t> dataDrivesOf(const std::vector<uint8_t>& record)
{
    std::size_t at = BigDriveMap, bytes = BigMapBytes;
    const std::size_t extended = le16At(record.data(), ExtendedDriveMap);
    if (extended != 0) {
        const std::size_t spares = le16At(record.data(), ExtendedSpareMap);
        at = extended;
        bytes = spares > extended ? spares - extended : record.size() > extended ? record.size() - extended : 0;
    }
    std::vector<uint16_t> drives;
    for (std::size_t i = 0; i < bytes && at + i < record.size(); ++i)
        for (unsigned bit = 0; bit < 8; ++bit)
            if ((record[at + i] >> bit & 1u) != 0)
                drives.push_back(static_cast<uint16_t>(8 * i + bit));
    return drives;
}

} // namespace

bool WriteBackBmicController::mirrorPairsNow(uint16_t number, std::vector<uint8_t>& answer) const
{
    const std::vector<uint8_t> record = blockOf(BmicOpcode::SenseLogicalDriveConfiguration, 0, number);
    if (record.size() < RecordBytes || le16At(record.data(), AssignedDrives) == 0 ||
        le16At(record.data(), FaultTolerance) != Mirrored)
        return false;
    const std::vector<uint16_t> drives = dataDrivesOf(record);
    if (drives.size() < 2 || drives.size() % 2 != 0)
        return false;
    const std::size_t half = drives.size() / 2;
    answer.assign(std::max<std::size_t>(PairInfoBytes, 2u * (drives.back() + 1u)), 0);
    for (std::size_t i = 0; i < half; ++i) {
        putLe16(answer.data(), 2u * drives[i], drives[i + half]);
        putLe16(answer.data(), 2u * drives[i + half], drives[i]);
    }
    return true;
}

} // namespace Sim
