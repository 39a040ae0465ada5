// A controller's cache configuration status ("CACHE_CONFIG_STATUS"): the
// array accelerator state of each logical drive that exists, the cache
// sizes in 512-byte blocks, the cache board, the cache flags, the
// disable code while the cache is disabled, the NVRAM load status, and on
// controllers of more than 32 logical units the extended cache-disabled
// map.
#include "operations/diagnostics/module/ControllerDiagnosticVocabulary.h"
#include "operations/diagnostics/module/DiagnosticAssociations.h"
#include "operations/diagnostics/module/DiagnosticDataVocabulary.h"
#include "operations/diagnostics/decoders/controller/LogicalDriveNumbers.h"
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "operations/diagnostics/decoders/sensing/SenseDecoding.h"
#include "operations/diagnostics/decoders/sensing/SenseEnrichment.h"
#include "schema/controllers/ArrayController.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/records/bmic/cache/CacheConfigStatusLayout.h"

#include <cstdint>
#include <string>

namespace Operations {

namespace {

namespace Dc = Interface::DiagnosticMod::AttributeComposite;
namespace Ac = Interface::DiagnosticMod::ArrayController;
using namespace SenseEnrichment;
using Common::WireBytes;

constexpr const char* Info = Dc::ATTR_VALUE_STATUS_INFORMATIONAL;
constexpr const char* Warning = Dc::ATTR_VALUE_STATUS_WARNING;
constexpr const char* Critical = Dc::ATTR_VALUE_STATUS_CRITICAL;

// The structure and its members are looked up by name during compilation, because a constexpr
// reference needs a constant initialiser. The references therefore name objects of static storage,
// which is what lets the size tables below hold plain pointers to them.
constexpr auto& CacheStatus = RegisteredStructures::registered("CACHE_CONFIG_STATUS");
constexpr auto& CacheDisabledMapMember = CacheStatus.member("dwCacheDisabledMap");
constexpr auto& DisableFlagMember = CacheStatus.member("bDisableFlag");
constexpr auto& CacheFlagsMember = CacheStatus.member("dwCacheFlags");
constexpr auto& CacheDisableCodeMember = CacheStatus.member("wCacheDisableCode");
constexpr auto& NvramLoadStatusMember = CacheStatus.member("bNVRAMLoadStatus");

// A size member of the status's table, by its name.
struct SizeMember {
    // Not owned: it points into the registered structure's table, and serves both as the key for
    // findComposite and as the source of the reply offset.
    const StructureLayout::Member* member;
    // The name under which the size is published. Two rows may share a name, since each size goes
    // to the node of its own member.
    const char* attribute;
};
// Taking the member's address works in a constant expression because member() gives a reference
// into the static table, not a temporary.
constexpr SizeMember sizeMember(const char* member, const char* attribute)
{
    return SizeMember{&CacheStatus.member(member), attribute};
}
// In decoding order: the total sizes follow the cache flags and the code.
constexpr SizeMember ReadWriteSizes[] = {
    sizeMember("wReadCacheSize", Ac::ATTR_NAME_CACHE_SIZE_READ),
    sizeMember("wWriteCacheSize", Ac::ATTR_NAME_CACHE_SIZE_WRITE),
};
// The first and last rows publish under the same attribute name. They stay apart because addSizes
// looks up a separate node for each member.
constexpr SizeMember TotalSizes[] = {
    sizeMember("wTotalMemorySize", Ac::ATTR_NAME_CACHE_SIZE_TOTAL),
    sizeMember("wNonBatteryBackedMemorySize", Ac::ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC),
    sizeMember("wTotalAvailableMemorySize", Ac::ATTR_NAME_CACHE_SIZE_TOTAL),
};

// Bits 18, 20 to 29 and 31 are not tested.
constexpr FlagBitRow CacheFlagRows[] = {
    setOnly(0, "ATTR_VALUE_CACHE_FLAG_CONFIGURED_AND_ENABLED_FOR_AT_LEAST_ONE_LOGICAL_DRIVE"),
    setOnly(1, "ATTR_VALUE_CACHE_FLAG_TEMPORARILY_DISABLED", Warning),
    setOnly(2, "ATTR_VALUE_CACHE_FLAG_PERMANENTLY_DISABLED", Warning),
    setOnly(3, "ATTR_VALUE_CACHE_FLAG_VALID_DATA_FOUND_AT_RESET", Info),
    setOnly(4, "ATTR_VALUE_CACHE_FLAG_POSSIBLE_DATA_LOSS_AT_RESET_DUE_TO_LOW_OR_FAILED_BATTERIES", Warning),
    setOnly(5, "ATTR_VALUE_CACHE_FLAG_OBSOLETE_DATA_FOUND_AT_RESET_FROM_DRIVE_MOVEMENT", Warning),
    setOnly(6, "ATTR_VALUE_CACHE_FLAG_OBSOLETE_DATA_FLUSHED_TO_DRIVES", Warning),
    setOnly(7, "ATTR_VALUE_CACHE_FLAG_OBSOLETE_DATA_DISCARDED", Info),
    setOnly(8, "ATTR_VALUE_CACHE_FLAG_DIRTY_CACHE_LINE_UNABLE_TO_FLUSH_TO_DRIVES", Warning),
    setOnly(9, "ATTR_VALUE_CACHE_FLAG_MAX_DIRTY_CACHE_LINES_NOT_FLUSHED_REACHED", Warning),
    setOnly(10, "ATTR_VALUE_CACHE_FLAG_CACHE_LINE_DISABLED_DUE_TO_ECC_ERRORS", Warning),
    setOnly(11, "ATTR_VALUE_CACHE_FLAG_DATA_IN_CACHE_LOST_FROM_NON_BATTERY_REASON", Warning),
    setOnly(12, "ATTR_VALUE_CACHE_FLAG_CACHE_CONFIGURATION_IN_THE_RIS_AUTOMATICALLY_RECONFIGURED", Info),
    setOnly(13, "ATTR_VALUE_CACHE_FLAG_REDUNDANT_CONTROLLER_CACHE_AT_POWER_UP_TRANSFERRED_TO_THIS_CONTROLLER", Info),
    setOnly(14, "ATTR_VALUE_CACHE_FLAG_HARDWARE_PROBLEM_WITH_BATTERY_STATUS_BIT", Warning),
    setOnly(15, "ATTR_VALUE_CACHE_FLAG_CPLD_INCOMPATIBLE_WITH_BBWC", Warning),
    setOnly(16, "ATTR_VALUE_CACHE_FLAG_FLASH_BACKED_CACHE_MODULE_ATTACHED", Info),
    setOnly(17, "ATTR_VALUE_CACHE_FLAG_FLASH_MEMORY_COMPONENT_DETACHED", Info),
    setOnly(19, "ATTR_VALUE_CACHE_FLAG_INCOMPATIBLE_CACHE_MODULE", Critical),
    setOnly(30, "ATTR_VALUE_CACHE_FLAG_DATA_LOSS_CHECK_DISABLE_CODE", Critical),
};
// Bits 1 and 2, the same two that CacheFlagRows names as temporarily and permanently disabled, so
// the two places must agree. Flags of 0x05 give 0x05 & 0x06 = 0x04 and the disable code is shown;
// flags of 0x01 give 0 and it is not.
constexpr uint32_t CacheDisabled = 0x06; // temporarily or permanently

// The disable codes that mark the member critical; every other is a warning.
constexpr uint16_t CriticalDisableCodes[] = {0, 8, 9, 16, 17, 18, 20, 21, 24, 25, 27, 28, 29, 30, 31, 32, 33};

// Searches the critical list and falls through to Warning. Code 0 is listed, so a cache that is
// flagged as disabled with code 0 is marked critical, while code 1 is not listed and gives a
// warning.
const char* disableCodeStatus(uint16_t code)
{
    for (uint16_t critical : CriticalDisableCodes)
        if (critical == code)
            return Critical;
    return Warning;
}

// One accelerator bit entry for each existing drive `n` below `drives`,
// published into `member`.
void addAcceleratorEntries(const CompositePtr& member, const Common::WireBytes& map,
                           std::size_t mapOffset, unsigned drives, const Common::CompoundList& numbers)
{
    // The loop reads up to byte mapOffset + (drives - 1) / 8, so the caller must pass a count that
    // the map really covers.
    for (unsigned n = 0; n < drives; ++n) {
        // The map holds a bit for a number whether or not such a drive exists. Without this test,
        // absent drives with a clear bit would be shown as enabled.
        if (!LogicalDriveNumbers::holds(numbers, n))
            continue;
        // Bits count from the lowest upwards within a byte: drive 10 is bit 2 of the map's second
        // byte, so 0x04 there means disabled. The shift binds tighter than the mask, which leaves
        // just that one bit.
        const bool disabled = (map.u8(mapOffset + n / 8) >> (n % 8) & 1u) != 0;
        AttributeMap entry;
        entry[Dc::ATTR_NAME_VALUE] = Core::AttributeValue(static_cast<unsigned short>(n));
        putAssociation(entry, logicalDriveAssociation(static_cast<unsigned short>(n)));
        putMetaValue(entry, Ac::ATTR_NAME_ARRAY_ACCELERATOR,
                     Core::AttributeValue(std::string(disabled ? Ac::ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED
                                                               : Ac::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED)));
        publishBitEntry(member, entry);
    }
}

// Works from the raw reply and not from values already decoded: a member's offset locates its
// 16-bit little-endian count, and the same member finds the node that receives the text.
void addSizes(const CompositePtr& structure, const Common::WireBytes& reply, const SizeMember* sizes, std::size_t count)
{
    // The sizes count KiB, or MiB when the shift factor is 10: shown in
    // 512-byte blocks.
    const uint32_t multiplier = reply.u8(StructureLayouts::CacheConfigStatusLayout::bMemorySizeShiftFactor) == 10 ? 2048u : 2u;
    // A count of 512 becomes 512 * 2048 = 1048576 blocks with a shift factor of 10, and 512 * 2 =
    // 1024 blocks otherwise. The count is widened to 32 bits first; even 65535 * 2048 = 134215680
    // fits.
    for (std::size_t i = 0; i < count; ++i)
        setMetaValue(ReadDeviceDiagnosticInfo::findComposite(structure, *sizes[i].member), sizes[i].attribute,
                     Core::AttributeValue(std::to_string(static_cast<uint32_t>(reply.le16(sizes[i].member->offset)) *
                                                         multiplier)));
}

} // namespace

// Lets decodeCommand build the plain structure, then finds single members of it again to add
// texts, entries and status marks from the same reply.
void ReadDeviceDiagnosticInfo::GetSenseControllerCacheConfigStatus(BMICDevice& device, CompositePtr parent)
{
    // Fetched once and used for both the 32-bit map and the extended one, so the two agree on
    // which drives exist.
    const Common::CompoundList numbers = LogicalDriveNumbers::of(device);
    SenseControllerCommand<SenseControllerCacheConfigStatusTrait> command;
    const CompositePtr structure = SenseDecoding::decodeCommand(command, device, CacheStatus, parent);
    if (!structure)
        return;
    // Taken after decodeCommand has run the command; the offsets used below all index this one
    // reply.
    const Common::WireBytes reply = SenseDecoding::answerOf(command);

    // The member is a double word, hence 32 drives. On larger controllers drives 0 to 31 can
    // appear here and again under the extended map, whose loop also starts at 0.
    addAcceleratorEntries(findComposite(structure, CacheDisabledMapMember), reply,
                          StructureLayouts::CacheConfigStatusLayout::dwCacheDisabledMap, 32, numbers);
    addSizes(structure, reply, ReadWriteSizes, sizeof ReadWriteSizes / sizeof ReadWriteSizes[0]);

    // The flag is inverted: zero means the board is enabled. A mark is set here just for the
    // disabled board.
    const CompositePtr board = findComposite(structure, DisableFlagMember);
    if (reply.u8(StructureLayouts::CacheConfigStatusLayout::bDisableFlag) == 0) {
        setMetaValue(board, Ac::ATTR_NAME_CACHE_BOARD, Core::AttributeValue(std::string(Ac::ATTR_VALUE_CACHE_BOARD_ENABLED)));
    } else {
        setMetaValue(board, Ac::ATTR_NAME_CACHE_BOARD, Core::AttributeValue(std::string(Ac::ATTR_VALUE_CACHE_BOARD_DISABLED)));
        setStatusMark(board, Info);
    }

    // One read of the word feeds both the flag entries and the test that decides whether the
    // disable code is shown.
    const uint32_t flags = reply.le32(StructureLayouts::CacheConfigStatusLayout::dwCacheFlags);
    addFlagBitEntries(findComposite(structure, CacheFlagsMember), Ac::ATTR_NAME_CACHE_FLAG, flags, 0, CacheFlagRows);
    if ((flags & CacheDisabled) != 0) {
        const uint16_t code = reply.le16(StructureLayouts::CacheConfigStatusLayout::wCacheDisableCode);
        const CompositePtr member = findComposite(structure, CacheDisableCodeMember);
        setMetaValue(member, Ac::ATTR_NAME_CACHE_DISABLE_CODE,
                     Core::AttributeValue(Schema::ArrayController::cacheDisableCode(code)));
        setStatusMark(member, disableCodeStatus(code));
    }
    addSizes(structure, reply, TotalSizes, sizeof TotalSizes / sizeof TotalSizes[0]);

    // Zero adds neither text nor mark to the member.
    const uint8_t nvram = reply.u8(StructureLayouts::CacheConfigStatusLayout::bNVRAMLoadStatus);
    if (nvram != 0) {
        // Bit 6 takes precedence over the other bits: 0x41 is shown as a checksum error with a
        // warning, while 0x01, nonzero without bit 6, is an NVRAM failure and critical.
        const bool checksum = (nvram & 0x40) != 0;
        const CompositePtr member = findComposite(structure, NvramLoadStatusMember);
        setMetaValue(member, Ac::ATTR_NAME_NVRAM_LOAD_STATUS,
                     Core::AttributeValue(std::string(checksum ? Ac::ATTR_VALUE_NVRAM_LOAD_STATUS_CHECKSUM_ERROR
                                                               : Ac::ATTR_VALUE_NVRAM_LOAD_STATUS_NVRAM_FAILURE)));
        setStatusMark(member, checksum ? Warning : Critical);
    }

    // Up to 32 units the double-word map above already covers every drive number, so the decoding
    // ends there.
    const unsigned short logicalUnits = device.maxLogicalUnits();
    if (logicalUnits <= 32)
        return;
    // The map's place comes from the controller: it is read only where all
    // of its bytes lie inside the reply.
    const std::size_t bytes = (static_cast<std::size_t>(logicalUnits) + 7) / 8;
    // The byte count above is rounded up: 33 units need (33 + 7) / 8 = 5 bytes, and 64 units need
    // 8.
    const uint16_t offset = reply.le16(StructureLayouts::CacheConfigStatusLayout::wOffsetToExtendedCacheDisabledMap);
    const CompositePtr extended = addExtendedMember(
        structure, reply,
        {"bExtendedCacheDisabledMap", offset, bytes, 1, Core::AttributeValue(offset),
         Core::AttributeValue(static_cast<unsigned long>(8 * bytes))});
    // The bound is the map's whole bits and not the unit count: 33 units make 40 bits to walk. The
    // surplus numbers drop out because addAcceleratorEntries skips drives that are not in the
    // list.
    if (extended)
        addAcceleratorEntries(extended, reply, offset,
                              static_cast<unsigned>(8 * bytes), numbers);
}

} // namespace Operations
