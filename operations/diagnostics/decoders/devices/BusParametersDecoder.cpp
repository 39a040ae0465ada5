// The bus parameters the controller keeps for one drive-cage or enclosure
// location ("SENSE_BUS_PARAMETERS"): the connection flags (the high byte
// read by whether the controller supports SAS), the SEP and expander
// device numbers and SEP types, the failure maps, the zoned bays, the fan
// and power-supply module area the reply places at an offset of its own,
// and on controllers of more than 128 physical units the extended
// installed-drive and bus maps.
#include "operations/diagnostics/module/DiagnosticAssociations.h"
#include "operations/diagnostics/module/DiagnosticDataVocabulary.h"
#include "operations/diagnostics/module/EnclosureDiagnosticVocabulary.h"
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "operations/diagnostics/decoders/sensing/SenseDecoding.h"
#include "operations/diagnostics/decoders/sensing/SenseEnrichment.h"
#include "schema/enclosures/SEP.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/records/bmic/subsystem/BusParametersLayout.h"
#include "transport/records/bmic/controller/IdentifyControllerLayout.h"
#include "transport/records/bmic/SmallUnitCounts.h"

#include <cstdint>
#include <string>

namespace Operations {

namespace {

namespace Dc = Interface::DiagnosticMod::AttributeComposite;
namespace Cage = Interface::DiagnosticMod::DriveCage;
namespace Enc = Interface::DiagnosticMod::StorageEnclosure;
using namespace SenseEnrichment;
using Common::WireBytes;
namespace Bus = StructureLayouts::BusParametersLayout;

// Status marks for the flag rows and failure maps. A row built without one of them passes no
// status of its own, so its flag is only named.
constexpr const char* Info = Dc::ATTR_VALUE_STATUS_INFORMATIONAL;
constexpr const char* Warning = Dc::ATTR_VALUE_STATUS_WARNING;
constexpr const char* Critical = Dc::ATTR_VALUE_STATUS_CRITICAL;
// The member references below say which node of the decoded structure an entry hangs on, while the
// Bus::at offsets further down say where its bytes lie in the reply. Both are looked up by the
// same field name, so a field renamed or added here has to change in both groups. All are
// constexpr and therefore resolved at compile time.
constexpr auto& Structure = RegisteredStructures::registered("SENSE_BUS_PARAMETERS");
constexpr auto& ConnectionFlagsMember = Structure.member("wConnectionFlags");
constexpr auto& SEPDeviceNumbersMember = Structure.member("wSEPDeviceNumbers");
constexpr auto& ExpanderDeviceNumbersMember = Structure.member("wExpanderDeviceNumbers");
constexpr auto& MoreConnectionFlagsMember = Structure.member("bMoreConnectionFlags");
constexpr auto& SEPDeviceTypesMember = Structure.member("bSEPDeviceTypes");
constexpr auto& IOModuleFailureMapMember = Structure.member("bIOModuleFailureMap");
constexpr auto& RedundantPathFailureMapMember = Structure.member("bRedundantPathFailureMap");
constexpr auto& ZonedInEnclosureBayMapMember = Structure.member("pbZonedInEnclosureBayMap");

// An offset into the identify-controller reply, not the bus-parameters reply. Only supportsSas may
// use it; applied to the other reply it would read an unrelated byte.
constexpr std::size_t MoreControllerFlags = StructureLayouts::IdentifyControllerLayout::at("bMoreControllerFlags");
constexpr uint8_t SasSupported = 0x20;

constexpr std::size_t ConnectionFlags = Bus::at("wConnectionFlags");
constexpr std::size_t MoreConnectionFlags = Bus::at("bMoreConnectionFlags");
constexpr std::size_t ExpanderCount = Bus::at("bExpanderCount");
constexpr std::size_t SepCount = Bus::at("bSEPCount");
constexpr std::size_t SepDeviceTypes = Bus::at("bSEPDeviceTypes");
constexpr std::size_t SepDeviceNumbers = Bus::at("wSEPDeviceNumbers");
constexpr std::size_t ExpanderDeviceNumbers = Bus::at("wExpanderDeviceNumbers");
constexpr std::size_t OffsetToExtendedInstalledDriveMap = Bus::at("wOffsetToExtendedInstalledDriveMap");
constexpr std::size_t OffsetToExtendedBusMap = Bus::at("wOffsetToExtendedBusMap");
constexpr std::size_t TotalStructureLength = Bus::at("dwTotalStructureLength");
constexpr std::size_t OffsetToElementTypeModules = Bus::at("wOffsetToElementTypeModules");
constexpr std::size_t IOModuleFailureMap = Bus::at("bIOModuleFailureMap");
constexpr std::size_t RedundantPathFailureMap = Bus::at("bRedundantPathFailureMap");
constexpr std::size_t ZonedInEnclosureBayMap = Bus::at("pbZonedInEnclosureBayMap");
// One bit per bay, so the map takes 128 / 8 = 16 bytes of the reply.
constexpr unsigned ZonedBays = 128;
// The size of the count block at the head of the module area. Only its first two bytes are read as
// counts, but the status bytes start after all 16.
constexpr std::size_t ModuleCountBytes = 16;
using StructureLayouts::SmallPhysicalUnits;

// Bits 2 to 7 of the connection flags; bits 0 and 1 are critical only
// together (both connectors used at once).
constexpr FlagBitRow ConnectionLowRows[] = {
    setOnly(2, "ATTR_VALUE_CONNECTION_FLAG_DOWNGRADED_FROM_WIDE_TO_NARROW", Warning),
    setOnly(3, "ATTR_VALUE_CONNECTION_FLAG_TAMBRIX_STORAGE_DETECTED"),
    setOnly(4, "ATTR_VALUE_CONNECTION_FLAG_UNSUPPORTED_BACKPLANE_ATTACHED_TO_BUS", Warning),
    setOnly(5, "ATTR_VALUE_CONNECTION_FLAG_ENCLOSURE_INTERRUPT_TEST_FAILED", Warning),
    setOnly(6, "ATTR_VALUE_CONNECTION_FLAG_PROTOCOL_CHIP_NOT_PRESENT", Warning),
    setOnly(7, "ATTR_VALUE_CONNECTION_FLAG_BACKPLANE_SELECTION_ERROR", Warning),
};
// Kept out of the row tables because the status of bits 0 and 1 depends on both bits, which is
// known only once the flags have been read.
constexpr const char* ExternalConnectorUsed = "ATTR_VALUE_CONNECTION_FLAG_EXTERNAL_CONNECTOR_IS_USED";
constexpr const char* InternalConnectorUsed = "ATTR_VALUE_CONNECTION_FLAG_INTERNAL_CONNECTOR_IS_USED";

// The high byte on a controller that supports SAS.
constexpr FlagBitRow ConnectionHighSasRows[] = {
    setOnly(8, "ATTR_VALUE_CONNECTION_FLAG_PSOC_OUT_OF_REVISION", Critical),
    setOnly(9, "ATTR_VALUE_CONNECTION_FLAG_PSOC_ERROR", Critical),
    setOnly(10, "ATTR_VALUE_CONNECTION_FLAG_PHY_ERRORS_DETECTED", Warning),
    setOnly(11, "ATTR_VALUE_CONNECTION_FLAG_SGPIO_ERROR", Critical),
    setOnly(12, "ATTR_VALUE_CONNECTION_FLAG_SINGLE_PORTED_DEVICE_WHERE_ONLY_IO_MODULE_2_PRESENT", Critical),
    setOnly(13, "ATTR_VALUE_CONNECTION_FLAG_REDUNDANT_IO_MODULES_NOT_CABLED_FOR_GOOD_FAULT_TOLERANCE", Warning),
    setOnly(14, "ATTR_VALUE_CONNECTION_FLAG_IO_MODULES_HAVE_MULTIPLE_PATHS_TO_CONTROLLER", Warning),
    setOnly(15, "ATTR_VALUE_CONNECTION_FLAG_BOX_FAILURE_DUE_TO_PRIMARY_IO_MODULE", Critical),
};
// The high byte on a parallel SCSI controller: bits 8 to 11, 13 and 14
// mean nothing there.
constexpr FlagBitRow ConnectionHighParallelRows[] = {
    setOnly(12, "ATTR_VALUE_CONNECTION_FLAG_TERMINATION_POWER_ERROR", Critical),
    setOnly(15, "ATTR_VALUE_CONNECTION_FLAG_CONNECTION_ERROR", Critical),
};

// These rows belong to a byte of its own, so the bit numbers start again at 0 instead of following
// on from bit 15. Bit 2 is the one row with two texts, since a clear bit has a meaning there as
// well.
constexpr FlagBitRow MoreConnectionRows[] = {
    setOnly(0, "ATTR_VALUE_CONNECTION_FLAG_RUNNING_IN_LVD_MODE"),
    setOnly(1, "ATTR_VALUE_CONNECTION_FLAG_DAUGHTERCARD_ATTACHED"),
    setOrClear(2, "ATTR_VALUE_CONNECTION_FLAG_USING_BAY_NUMBERING", "ATTR_VALUE_CONNECTION_FLAG_USING_ID_NUMBERING"),
    setOnly(3, "ATTR_VALUE_CONNECTION_FLAG_UNSUPPORTED_FLASH_ROM", Critical),
    setOnly(4, "ATTR_VALUE_CONNECTION_FLAG_U160_DISABLED", Critical),
    setOnly(5, "ATTR_VALUE_CONNECTION_FLAG_BLINK_NOT_SUPPORTED", Info),
    setOnly(6, "ATTR_VALUE_CONNECTION_FLAG_INCORRECT_CABLING", Critical),
    setOnly(7, "ATTR_VALUE_CONNECTION_FLAG_BOX_SUPPORTS_IO_MODULE_REDUNDANCY"),
};

// Indexed by the low two bits of a module's status byte, so the order is part of the decoding: 0
// is OK, 1 degraded, 2 failed, 3 missing. The table must keep exactly four texts to match the
// array parameter of addModuleStatus.
constexpr const char* FanModuleStatus[] = {
    Enc::ATTR_VALUE_FAN_MODULE_STATUS_OK, Enc::ATTR_VALUE_FAN_MODULE_STATUS_DEGRADED,
    Enc::ATTR_VALUE_FAN_MODULE_STATUS_FAILED, Enc::ATTR_VALUE_FAN_MODULE_STATUS_MISSING};
// The same order of codes as for the fan modules.
constexpr const char* PowerSupplyModuleStatus[] = {
    Enc::ATTR_VALUE_POWER_SUPPLY_MODULE_STATUS_OK, Enc::ATTR_VALUE_POWER_SUPPLY_MODULE_STATUS_DEGRADED,
    Enc::ATTR_VALUE_POWER_SUPPLY_MODULE_STATUS_FAILED, Enc::ATTR_VALUE_POWER_SUPPLY_MODULE_STATUS_MISSING};

// Asks the controller with an identify command of its own, separate from the bus-parameters
// command. When that command fails the answer is false, so the high byte of the connection flags
// is then read with the parallel SCSI rows.
bool supportsSas(BMICDevice& device)
{
    SenseControllerCommand<IdentifyControllerTrait> probe;
    if (!probe(device))
        return false;
    return (SenseDecoding::answerOf(probe).u8(MoreControllerFlags) & SasSupported) != 0;
}

// Publishes the 16 connection flags in three steps: the two connector bits, bits 2 to 7, then the
// high byte through one of two tables. The row tables number bits across the whole word, so each
// call gets the complete flags value rather than a shifted byte.
void addConnectionFlags(const CompositePtr& structure, const Common::WireBytes& reply, bool sas)
{
    const CompositePtr member = ReadDeviceDiagnosticInfo::findComposite(structure, ConnectionFlagsMember);
    const uint32_t flags = reply.le16(ConnectionFlags);
    // Both connector rows share one status. With flags 0x0001 the external connector is named
    // without a status; with 0x0003 both connectors are named and both are critical.
    const char* connectors = (flags & 0x3u) == 0x3u ? Critical : nullptr;
    const FlagBitRow connectorRows[] = {setOnly(0, ExternalConnectorUsed, connectors),
                                        setOnly(1, InternalConnectorUsed, connectors)};
    addFlagBitEntries(member, Cage::ATTR_NAME_CONNECTION_FLAG, flags, 0, connectorRows);
    addFlagBitEntries(member, Cage::ATTR_NAME_CONNECTION_FLAG, flags, 0, ConnectionLowRows);
    // The same bit means different things on the two kinds of controller: bit 12 is a termination
    // power error on parallel SCSI, but a single-ported device problem on SAS. Exactly one table
    // may be applied.
    if (sas)
        addFlagBitEntries(member, Cage::ATTR_NAME_CONNECTION_FLAG, flags, 0, ConnectionHighSasRows);
    else
        addFlagBitEntries(member, Cage::ATTR_NAME_CONNECTION_FLAG, flags, 0, ConnectionHighParallelRows);
}

// One index entry per device of the count, naming the device by the
// number in its word. A count above the array's 16 elements reads on into
// the bytes after it, still inside the reply.
void addDeviceNumbers(const CompositePtr& structure, const Common::WireBytes& reply,
                      const StructureLayout::Member& member,
                      std::size_t offset, unsigned count)
{
    // The elements are 16-bit words, so element 3 lies 6 bytes past the offset. The length test
    // comes before the read and ends the loop at the first word that doesn't fit, whatever the
    // count says.
    for (unsigned i = 0; i < count && reply.has(offset + 2 * i, 2); ++i) {
        AttributeMap entry = indexEntryMap(static_cast<unsigned short>(i));
        putAssociation(entry, deviceNumberAssociationBig(reply.le16(offset + 2 * i)));
        publishIndexEntry(ReadDeviceDiagnosticInfo::findComposite(structure, member), entry);
    }
}

// Types take one byte per SEP, where the device numbers take two. The caller passes the same SEP
// count to both, so an equal index in the two arrays belongs together. As there, the end of the
// reply stops the loop early.
void addSepTypes(const CompositePtr& structure, const Common::WireBytes& reply, unsigned count)
{
    for (unsigned i = 0; i < count && reply.has(SepDeviceTypes + i, 1); ++i) {
        AttributeMap entry = indexEntryMap(static_cast<unsigned short>(i));
        putMetaValue(entry, "ATTR_NAME_SEP_TYPE", Core::AttributeValue(Schema::SEP::sepType(reply.u8(SepDeviceTypes + i))));
        publishIndexEntry(ReadDeviceDiagnosticInfo::findComposite(structure, SEPDeviceTypesMember), entry);
    }
}

// Marks the map as a whole: any set bit makes the member critical, and no entry tells which bit it
// was. A zero byte leaves the member without a mark.
void markFailureMap(const CompositePtr& structure, const Common::WireBytes& reply,
                    const StructureLayout::Member& member, std::size_t offset)
{
    if (reply.u8(offset) != 0)
        setStatusMark(ReadDeviceDiagnosticInfo::findComposite(structure, member), Critical);
}

// Publishes an entry for each of the 128 bays, true or false, unlike the extended drive maps,
// which list only set bits.
void addZonedBays(const CompositePtr& structure, const Common::WireBytes& reply)
{
    for (unsigned bay = 0; bay < ZonedBays; ++bay) {
        // Bits count from the lowest of each byte: bay 10 is bit 2 of the map's second byte. The
        // shift binds tighter than the mask, so the bit is moved down before it is isolated.
        const bool zoned = (reply.u8(ZonedInEnclosureBayMap + bay / 8) >> (bay % 8) & 1u) != 0;
        // The bay number is a 16-bit value, as an index entry's is.
        AttributeMap entry = indexEntryMap(static_cast<unsigned short>(bay));
        putMetaValue(entry, Cage::ATTR_NAME_ZONED_IN_ENCLOSURE_BAY,
                     Core::AttributeValue(std::string(zoned ? Cage::ATTR_VALUE_ZONED_IN_ENCLOSURE_BAY_TRUE
                                                            : Cage::ATTR_VALUE_ZONED_IN_ENCLOSURE_BAY_FALSE)));
        publishBitEntry(ReadDeviceDiagnosticInfo::findComposite(structure, ZonedInEnclosureBayMapMember), entry);
    }
}

// Expects the caller to have checked that all `count` bytes from `offset` lie inside the reply;
// the loop makes no test of its own. A count of zero adds no entries.
void addModuleStatus(const CompositePtr& member, const Common::WireBytes& reply, std::size_t offset, unsigned count,
                     const char* attribute, const char* const (&texts)[4])
{
    for (unsigned k = 0; k < count; ++k) {
        AttributeMap entry = indexEntryMap(static_cast<unsigned short>(k));
        // The mask keeps the index inside the four texts for every byte value and ignores the
        // upper six bits: 0x05 gives index 1, degraded.
        putMetaValue(entry, attribute, Core::AttributeValue(std::string(texts[reply.u8(offset + k) & 0x3u])));
        publishIndexEntry(member, entry);
    }
}

// The fan and power-supply module area: 16 count bytes at the offset the
// reply gives (fan modules, then power-supply modules), then one status
// byte per module. The controller places it; it is read only where the
// whole area lies inside the reply.
void addModuleArea(const CompositePtr& structure, const Common::WireBytes& reply)
{
    // An offset from the start of the reply. Zero means there is no area, and an offset at or past
    // the structure's stated length is treated likewise. The 16 count bytes must be present before
    // the two counts can be read.
    const uint16_t area = reply.le16(OffsetToElementTypeModules);
    if (area == 0 || area >= reply.le32(TotalStructureLength) || !reply.has(area, ModuleCountBytes))
        return;
    const uint8_t fans = reply.u8(area);
    const uint8_t supplies = reply.u8(area + 1u);
    const std::size_t fanStatus = area + ModuleCountBytes;
    // The power-supply bytes follow the fan bytes without a gap. With the area at 512, 4 fans and
    // 2 supplies, fan status starts at 528 and supply status at 532, and the reply must hold 6
    // bytes from 528.
    const std::size_t supplyStatus = fanStatus + fans;
    // Tested before the first member is added, so an area cut short publishes nothing at all, not
    // even its counts.
    if (!reply.has(fanStatus, static_cast<std::size_t>(fans) + supplies))
        return;

    const CompositePtr counts = addExtendedMember(
        structure, reply,
        {"pbModuleCount", area, ModuleCountBytes, 1, Core::AttributeValue(area),
         Core::AttributeValue(static_cast<unsigned char>(ModuleCountBytes))});
    // Entries 0 and 1 correspond to the first two count bytes, fans and then power supplies; the
    // other 14 bytes get no entry here.
    AttributeMap fanCount = bitEntryMap(0);
    putMetaValue(fanCount, Enc::ATTR_NAME_FAN_MODULE_COUNT, Core::AttributeValue(fans));
    publishIndexEntry(counts, fanCount);
    AttributeMap supplyCount = bitEntryMap(1);
    putMetaValue(supplyCount, Enc::ATTR_NAME_POWER_SUPPLY_MODULE_COUNT, Core::AttributeValue(supplies));
    publishIndexEntry(counts, supplyCount);

    const CompositePtr fanMember = addExtendedMember(
        structure, reply,
        {"pbFanModuleStatus", fanStatus, fans, 1, Core::AttributeValue(static_cast<unsigned int>(fanStatus)),
         Core::AttributeValue(fans)});
    addModuleStatus(fanMember, reply, fanStatus, fans, Enc::ATTR_NAME_FAN_MODULE_STATUS, FanModuleStatus);
    const CompositePtr supplyMember = addExtendedMember(
        structure, reply,
        {"pbPowerSupplyModuleStatus", supplyStatus, supplies, 1,
         Core::AttributeValue(static_cast<unsigned int>(supplyStatus)), Core::AttributeValue(supplies)});
    addModuleStatus(supplyMember, reply, supplyStatus, supplies, Enc::ATTR_NAME_POWER_SUPPLY_MODULE_STATUS,
                    PowerSupplyModuleStatus);
}

// One extended drive map of `bytes` bytes at the offset its offset word
// holds: a bit entry naming each drive whose bit is set. A map that would
// reach past the reply is left out.
void addExtendedDriveMap(const CompositePtr& structure, const Common::WireBytes& reply, const char* name,
                         std::size_t offsetWord, std::size_t bytes)
{
    const uint16_t offset = reply.le16(offsetWord);
    const CompositePtr map = addExtendedMember(
        structure, reply,
        {name, offset, bytes, 1, Core::AttributeValue(offset), Core::AttributeValue(static_cast<unsigned long>(8 * bytes))});
    // Without a member there is nothing to attach entries to, and the unchecked byte reads below
    // rely on the map lying inside the reply.
    if (!map)
        return;
    // Covers whole bytes, including padding bits past the last unit. Drive n is bit n % 8 of byte
    // n / 8, so drive 130 is bit 2 of byte 16.
    for (std::size_t n = 0; n < 8 * bytes; ++n) {
        if ((reply.u8(offset + n / 8) >> (n % 8) & 1u) == 0)
            continue;
        // Cannot truncate: the unit count is 16 bits wide, so a map has at most 8192 bytes and n
        // reaches 65535 at most.
        const unsigned short number = static_cast<unsigned short>(n);
        AttributeMap entry = indexEntryMap(number);
        putAssociation(entry, deviceNumberAssociationBig(number));
        publishBitEntry(map, entry);
    }
}

} // namespace

// Runs the command for one location, has the fixed structure decoded under `parent`, then enriches
// that structure from the raw reply. The helpers find their members in the decoded structure, so
// decoding must come first.
void ReadDeviceDiagnosticInfo::GetSenseBusParameters(BMICDevice& device, CompositePtr parent,
                                                     unsigned char const& target, unsigned char const& bus)
{
    const bool sas = supportsSas(device);
    // The target fills the second byte of the command's argument and the bus the lowest: target 2
    // and bus 5 give 517.
    SenseControllerCommand<SenseBusParametersTrait> command(static_cast<uint32_t>(target) * 256u + bus);
    const CompositePtr structure = SenseDecoding::decodeCommand(command, device, Structure, parent);
    // With no structure there is no member to enrich, so the reply isn't looked at.
    if (!structure)
        return;
    const Common::WireBytes reply = SenseDecoding::answerOf(command);

    addConnectionFlags(structure, reply, sas);
    addDeviceNumbers(structure, reply, SEPDeviceNumbersMember, SepDeviceNumbers, reply.u8(SepCount));
    addDeviceNumbers(structure, reply, ExpanderDeviceNumbersMember, ExpanderDeviceNumbers, reply.u8(ExpanderCount));
    addFlagBitEntries(findComposite(structure, MoreConnectionFlagsMember), Cage::ATTR_NAME_CONNECTION_FLAG,
                      reply.u8(MoreConnectionFlags), 0, MoreConnectionRows);
    addSepTypes(structure, reply, reply.u8(SepCount));
    markFailureMap(structure, reply, IOModuleFailureMapMember, IOModuleFailureMap);
    markFailureMap(structure, reply, RedundantPathFailureMapMember, RedundantPathFailureMap);
    addZonedBays(structure, reply);
    addModuleArea(structure, reply);

    const unsigned short physicalUnits = device.maxPhysicalUnits();
    // This return skips only the extended maps, so decoding meant for every controller has to stay
    // above it.
    if (physicalUnits <= SmallPhysicalUnits)
        return;
    // Rounded up to whole bytes: 129 units need 17 bytes, where plain division would give 16 and
    // lose the last drive. The sum is taken as size_t, and both maps have this same length.
    const std::size_t bytes = (static_cast<std::size_t>(physicalUnits) + 7) / 8;
    addExtendedDriveMap(structure, reply, "bExtendedInstalledDriveMap", OffsetToExtendedInstalledDriveMap, bytes);
    addExtendedDriveMap(structure, reply, "bExtendedBusMap", OffsetToExtendedBusMap, bytes);
}

} // namespace Operations
