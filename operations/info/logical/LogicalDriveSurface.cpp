// The logical drive's parity initialization and surface analysis from the
// controller's surface status, and the marks on the physical drives that a
// rebuild of the logical drive involves.
#include "core/search/DeviceFinder.h"
#include "operations/discovery/module/AttributeWriting.h"
#include "operations/info/logical/ReadLogicalDriveInfo.h"
#include "operations/info/ReplyBytes.h"
#include "operations/info/logical/ReplyTables.h"
#include "transport/records/bmic/monitor/SurfaceStatusLayout.h"

namespace Operations {

namespace {

using Common::WireBytes;
using namespace AttributeWriting;

// SURFACE_STATUS
namespace Field {
using StructureLayouts::SurfaceStatusLayout::at;
// The three 32-bit tables are indexed by logical drive number; entry 5 of this one starts at
// PassTime + 20.
constexpr std::size_t PassTime = at("pdwSurfaceAnalysisPassTime");              // 32 x 32 bits
constexpr std::size_t PassCount = at("pdwSurfaceAnalysisPassCount");            // 32 x 32 bits
constexpr std::size_t BlocksReassigned = at("pdwBlocksReassigned");             // 32 x 32 bits
// One byte of flags per logical drive, holding the same bits as the low byte of an extended status
// entry.
constexpr std::size_t SurfaceAnalysisStatus = at("pbBigSurfaceAnalysisStatus"); // 32 bytes
constexpr std::size_t CurrentVolume = at("wCurrentVolume");                     // 16 bits
constexpr std::size_t InitializationPercentageComplete = at("bInitializationPercentageComplete");
// The OffsetToExtended fields do not hold the data: each holds the offset in the reply at which
// its extended table starts.
constexpr std::size_t OffsetToExtendedStatus = at("dwOffsetToExtendedSurfaceAnalysisStatus");
constexpr std::size_t OffsetToExtendedPassTime = at("dwOffsetToExtendedSurfaceAnalysisPassTime");
constexpr std::size_t OffsetToExtendedPassCount = at("dwOffsetToExtendedSurfaceAnalysisPassCount");
constexpr std::size_t OffsetToExtendedBlocksReassigned = at("dwOffsetToExtendedBlocksReassigned");
constexpr std::size_t FixedStructureLength = at("dwFixedStructureLength");
constexpr std::size_t OffsetToExtendedInitializationPercent = at("dwOffsetToExtendedInitializationPercentComplete");
} // namespace Field
// The length of the fixed tables, and so also the highest number of logical units for which they
// are used.
constexpr unsigned FixedEntries = 32;

// Removed before any of the early returns in publishSurfaceInfo, so a drive that has failed or has
// one of the excluded RAID levels ends up without old figures.
constexpr const char* SurfaceAttributes[] = {
    "ATTR_NAME_PARITY_INITIALIZATION_STATUS",
    "ATTR_NAME_SURFACE_ANALYSIS_PASS_TIME",
    "ATTR_NAME_SURFACE_ANALYSIS_PASS_COUNT",
    "ATTR_NAME_SURFACE_ANALYSIS_BLOCKS_REASSIGNED",
    "ATTR_NAME_SURFACE_ANALYSIS_UNCORRECTED_ERROR",
    // Cleared too, so that a finished initialization does not keep the
    // figure of an earlier run.
    "ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE",
};

// For these levels publishSurfaceInfo only clears the attributes and reads nothing from the reply.
constexpr const char* NoSurfaceAnalysis[] = {
    "ATTR_VALUE_RAID_0", "ATTR_VALUE_RAID_1", "ATTR_VALUE_RAID_10", "ATTR_VALUE_RAID_1E",
    "ATTR_VALUE_RAID_1ZDQ", "ATTR_VALUE_RAID_10ZDQ",
};

// Where entry `index` of `width` bytes of a per-logical-drive table lies:
// the fixed table at `fixed` for controllers of 32 logical units or fewer,
// else the extended table at the offset held at `offsetField`. False when
// the entry is not inside the answer.
bool entryAt(const Common::WireBytes& answer, unsigned units, unsigned index, std::size_t fixed, std::size_t offsetField,
             std::size_t width, std::size_t& at)
{
    // `at` is set even when the result is false, so callers may use it only after true. Entry 5 of
    // width 4 gives fixed + 20; index 32 is refused even if the reply has bytes there.
    if (units <= FixedEntries) {
        at = fixed + index * width;
        return index < FixedEntries && answer.has(at, width);
    }
    return extendedEntryAt(answer, units, index, offsetField, 4, width, at);
}

} // namespace

void ReadLogicalDriveInfo::publishSurfaceInfo(Schema::LogicalDrive& drive, const Surface& surface)
{
    for (const char* name : SurfaceAttributes)
        remove(drive, name);
    const std::string raid = drive.getValueFor("ATTR_NAME_RAID");
    for (const char* level : NoSurfaceAnalysis)
        if (raid == level)
            return;
    // Reads the status the drive holds at this moment, so it must have been published before this
    // method runs.
    if (drive.hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"))
        return;

    const Common::WireBytes answer = replyBytes(surface);
    const unsigned units = drive.maxLogicalUnits();
    const unsigned n = drive.logicalDriveNumber();
    std::size_t at = 0;
    bool haveStatus = false;
    unsigned f = 0;
    // Here the extended table is tried first and the fixed one is the fallback, the reverse of
    // entryAt. Extended entries are two bytes wide and only the low byte is used, so 0x0105 gives
    // the flags 0x05.
    if (extendedEntryAt(answer, units, n, Field::OffsetToExtendedStatus, 4, 2, at)) {
        f = answer.le16(at) & 0xFF;
        haveStatus = true;
    } else if (units <= FixedEntries && n < FixedEntries) {
        f = answer.u8(Field::SurfaceAnalysisStatus + n);
        haveStatus = true;
    }
    // Without a status entry neither the error nor the initialization status is published, but the
    // counters further down are still tried.
    if (haveStatus) {
        const bool current = (f & 0x20) != 0, previous = (f & 0x10) != 0;
        // Absent when neither pass had an uncorrected error; 0x30 gives BOTH_PASSES, 0x20
        // CURRENT_PASS and 0x10 PREVIOUS_PASS.
        if (current || previous)
            publish(drive, "ATTR_NAME_SURFACE_ANALYSIS_UNCORRECTED_ERROR",
                    valueOf("ATTR_NAME_SURFACE_ANALYSIS_UNCORRECTED_ERROR",
                            current && previous ? "BOTH_PASSES" : current ? "CURRENT_PASS" : "PREVIOUS_PASS"));
        const bool failed = (f & 0x02) != 0, initialized = (f & 0x04) != 0, done = (f & 0x01) != 0,
                   running = (f & 0x80) != 0;
        // Failed outranks the other bits. For example 0x05 gives COMPLETED, 0x84 IN_PROGRESS, 0x04
        // NOT_STARTED and 0x01 COMPLETED; 0x81 and 0x00 keep the IN_PROGRESS set here.
        const char* status = "IN_PROGRESS";
        if (failed)
            status = "FAILED";
        else if (initialized)
            status = done ? "COMPLETED" : running ? "IN_PROGRESS" : "NOT_STARTED";
        else if (done && !running)
            status = "COMPLETED";
        // A percentage is published only when all four bits are clear; the two error bits have no
        // say in this.
        if (!failed && !initialized && !done && !running) {
            // The structure must reach past the offset field before that field may be read. If it
            // does but the drive's entry is not in the reply, there is no fallback to the single
            // percentage below.
            if (answer.le32(Field::FixedStructureLength) > Field::OffsetToExtendedInitializationPercent) {
                if (extendedEntryAt(answer, units, n, Field::OffsetToExtendedInitializationPercent, 4, 1, at))
                    publish(drive, "ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE", std::to_string(answer.u8(at)));
            } else if (answer.le16(Field::CurrentVolume) == n) {
                // This figure belongs to one volume at a time, hence the comparison with the
                // drive's own number; other drives get no percentage.
                publish(drive, "ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE",
                        std::to_string(answer.u8(Field::InitializationPercentageComplete)));
            }
        }
        publish(drive, "ATTR_NAME_PARITY_INITIALIZATION_STATUS",
                valueOf("ATTR_NAME_PARITY_INITIALIZATION_STATUS", status));
    }

    const struct {
        const char* name;
        std::size_t fixed;
        std::size_t offsetField;
    } counters[] = {
        {"ATTR_NAME_SURFACE_ANALYSIS_PASS_TIME", Field::PassTime, Field::OffsetToExtendedPassTime},
        {"ATTR_NAME_SURFACE_ANALYSIS_PASS_COUNT", Field::PassCount, Field::OffsetToExtendedPassCount},
        {"ATTR_NAME_SURFACE_ANALYSIS_BLOCKS_REASSIGNED", Field::BlocksReassigned, Field::OffsetToExtendedBlocksReassigned},
    };
    // Each counter is looked up by itself, so a table that does not reach this drive leaves out
    // only its own attribute.
    for (const auto& counter : counters)
        if (entryAt(answer, units, n, counter.fixed, counter.offsetField, 4, at))
            publish(drive, counter.name, std::to_string(answer.le32(at)));
}

// Marks one drive as rebuilding and the other replacement drives as waiting. With rebuilding 4 and
// replacements 4, 7 and 9, where 9 is failed, drive 4 becomes REBUILDING, 7 goes from OK to
// REBUILD_WAIT and 9 keeps its status.
void ReadLogicalDriveInfo::publishPhysDriveRebuildingInfo(Common::shared_ptr<Core::Device> storageSystem,
                                                          unsigned short rebuilding,
                                                          const PhysicalDriveMap& replacements)
{
    if (!storageSystem)
        return;
    // Searches down from the storage system by type and number; the type is needed because other
    // kinds of device may carry the same number. The result is tested for null before each use.
    const auto driveNumbered = [&](uint64_t number) {
        Core::DeviceFinder finder(storageSystem);
        finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"));
        finder.AddAttribute(Core::Attribute("ATTR_NAME_DEVICE_NUMBER", std::to_string(number)));
        return finder.find(Core::DeviceFinder::DOWN);
    };
    if (const Common::shared_ptr<Core::Device> drive = driveNumbered(rebuilding))
        publish(*drive, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_REBUILDING");
    for (uint64_t i = 0; i < replacements.size(); ++i) {
        if (i == rebuilding || !replacements.isSet(i))
            continue;
        const Common::shared_ptr<Core::Device> drive = driveNumbered(i);
        // Only a drive that is OK is turned to waiting, so a failed drive or one already marked as
        // rebuilding is not overwritten.
        if (drive && drive->hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"))
            publish(*drive, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_REBUILD_WAIT");
    }
}

} // namespace Operations
