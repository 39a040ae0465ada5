// The layouts of the controller's, the drives' and the enclosures' records
// as registered: every table as declared, each sense record's read length
// and total-length member against its layout, the five records the
// controller decoders read most decoded by name from small fixtures, and
// every record a sense command reads decoded from the simulated
// controller's answer.
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "operations/diagnostics/layouts/StructureProxy.h"
#include "tests/support/rigs/ConfigRig.h"
#include "tests/operations/diagnostics/DiagnosticTree.h"
#include "tests/operations/diagnostics/layouts/LayoutCheck.h"
#include "transport/bmic/BmicCommandTable.h"
#include "transport/bmic/BmicSenseRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace DiagnosticTest;
using Operations::ReadDeviceDiagnosticInfo;

TEST(StructureLayouts, EveryTableIsRegisteredAsDeclaredInItsPlace)
{
    startDecoding();
    const DeclaredLayout layouts[] = {
        // The drive error logs and monitor-and-performance records.
        {"PHYSICAL_DRIVE_ERROR_LOG_ENTRY", 20, 12, 0},
        {"PARALLEL_SCSI_PHYSICAL_DRIVE_ERROR_LOG", 512, 7, 0},
        {"SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG", 1536, 7, 0},
        {"SENSE_MNP_STATISTICS", 512, 44, 0},
        {"SENSE_MNP_THRESHOLDS", 160, 37, 0},
        {"SENSE_MNP_VIOLATIONS", 512, 6, 0},
        {"MNP_PARAMETER_CONTROL", 128, 44, 0},
        {"MNP_DELAY", 512, 2, 0},
        {"MNP_STATUS", 512, 4, 0},
        // The controller, logical-drive and surface-scan records.
        {"ERASE_STATE", 512, 9, 0},
        {"MIRROR_DRIVE_PAIR_INFO", 1024, 6, 0},
        {"CLEAR_CONTROLLER_CONFIG", 512, 3, 0},
        {"INJECT_FAULT", 512, 15, 0},
        {"MARK_BAD_SECTOR", 8, 4, 0},
        {"REDUNDANT_CONTROLLER_PARAMETERS", 512, 30, 0},
        {"FLUSH_DISABLE_CACHE", 512, 2, 0},
        {"LABEL_LOGICAL_DRIVE", 512, 3, 0},
        {"REORDER_LOGICAL_DRIVES", 512, 6, 0},
        {"SURFACE_STATUS", 8192, 35, 0},
        {"SURFACE_DELAY", 512, 3, 0},
        // The logical-drive records.
        {"DRIVE_PARAM_TABLE", 16, 12, 0},
        {"LOGICAL_DRIVE_CONFIG", 1024, 70, 0},
        {"IDENTIFY_LOGICAL_DRIVE", 512, 12, 0},
        {"LOGICAL_DRIVE_STATUS", 1536, 50, 0},
        // The physical-drive, power and maintenance records.
        {"PHYSICAL_DRIVE_STATUS", 2560, 89, 0},
        {"TOTAL_BOARD_POWER", 4, 1, 0},
        {"GET_POWER_MODE", 12, 3, 0},
        {"SET_POWER_MODE", 4, 1, 0},
        {"MAINTENANCE_OPERATION", 512, 8, 0},
        {"FAIL_PHYSICAL_DRIVE_OPERATION", 512, 2, 0},
        {"RESET_SCSI_DEVICE_OPERATION", 512, 3, 0},
        // The subsystem, port, bus and enclosure records.
        {"PHYSICAL_PORT_INFO", 12, 3, 0},
        {"ADDITIONAL_PHYSICAL_PORT_INFO", 32, 5, 0},
        {"MANAGED_CABLE_INFO", 40, 5, 0},
        {"LONG_CONNECTOR_NAME", 8, 1, 0},
        {"SUBSYSTEM_PARAMETERS", 2048, 42, 0},
        {"BOX_INQUIRY_DATA", 36, 10, 0},
        {"ALARM_STRUCTURE", 21, 5, 0},
        {"SPROCK_BACKPLANE_INFO", 20, 5, 0},
        {"SENSE_BUS_PARAMETERS", 1536, 75, 0},
        {"EXTERNAL_BOX_PARAMETERS", 512, 10, 0},
        // The profile, inquiry, event, NVRAM, performance and manufacturing records.
        {"VOLUME_PROFILE_DATA", 1740, 9, 0},
        {"VOLUME_PROFILE_DATA_TOTAL", 24368, 3, 0},
        {"SENSE_EXPANSION_ABILITY", 512, 8, 0},
        {"SCSI_STANDARD_INQUIRY_DATA", 256, 7, 0},
        {"SCSI_DEVICE_INFORMATION", 256, 6, 0},
        {"SCSI_BALDREN_INQUIRY_DATA", 256, 5, 0},
        {"PASS_THROUGH_SPECIAL_INQUIRY", 802, 25, 0},
        {"NOTIFY_ON_EVENT", 512, 14, 0},
        {"LOCAL_NVRAM_ERROR", 12, 5, 0},
        {"DRAVIK_LOCAL_NVRAM", 1024, 25, 256},
        {"DOZNER_LOCAL_NVRAM", 8192, 27, 256},
        {"PMS_RECORD", 5464, 29, 0},
        {"PMS_VOLUME_DATA", 320, 27, 0},
        {"PMS_PHYSICAL_DATA", 52, 8, 0},
        {"MANUFACTURING_DATA", 51, 5, 0},
    };
    for (const DeclaredLayout& layout : layouts)
        checkLayout(layout);

    // Every group in the registry's order, nested layouts first: each
    // layout's position is one after the one before it.
    std::vector<std::string> order;
    std::size_t groups = 0;
    const StructureLayouts::Group* group = StructureLayouts::registrationOrder(groups);
    for (std::size_t g = 0; g < groups; ++g)
        for (std::size_t i = 0; i < group[g].count; ++i)
            order.emplace_back(group[g].structures[i].name);
    const StructureRegistry& registry = StructureRegistry::process();
    const long first = registry.findStructure(order.front().c_str());
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(first + static_cast<long>(i), registry.findStructure(order[i].c_str())) << order[i];
    const auto before = [&order](const char* a, const char* b) {
        return std::find(order.begin(), order.end(), a) < std::find(order.begin(), order.end(), b);
    };
    EXPECT_TRUE(before("MNP_STATUS", "ERASE_STATE"));
    EXPECT_TRUE(before("SURFACE_DELAY", "IDENTIFY_CONTROLLER"));
    EXPECT_TRUE(before("LU_CACHE_RAM_INFO", "DRIVE_PARAM_TABLE"));
    EXPECT_TRUE(before("LOGICAL_DRIVE_STATUS", "PHYSICAL_DRIVE_STATUS"));
    EXPECT_TRUE(before("RESET_SCSI_DEVICE_OPERATION", "PHYSICAL_PORT_INFO"));
    EXPECT_TRUE(before("EXTERNAL_BOX_PARAMETERS", "VOLUME_PROFILE_DATA"));
    EXPECT_EQ("MANUFACTURING_DATA", order.back());
}

// A command's default read length is its layout's declared size, and a
// command that learns its length reads it from the layout's
// dwTotalStructureLength.
TEST(StructureLayouts, EachRecordsReadLengthIsItsLayoutsSize)
{
    startDecoding();
    const struct {
        BmicTraitId trait;
        const char* layout;
        bool learnsLength;
    } cases[] = {
        {BmicTraitId::SenseSubsystemInformationTrait, "SUBSYSTEM_PARAMETERS", true},
        {BmicTraitId::SenseMNPStatusTrait, "MNP_STATUS", false},
        {BmicTraitId::SenseMaintenanceTrait, "MAINTENANCE_OPERATION", true},
        {BmicTraitId::SenseExpansionAbilityTrait, "SENSE_EXPANSION_ABILITY", true},
        {BmicTraitId::SenseDriveEraseProgressTrait, "ERASE_STATE", true},
        {BmicTraitId::SenseControllerParametersTrait, "CONTROLLER_PARAMETERS", false},
        {BmicTraitId::SenseControllerCacheConfigStatusTrait, "CACHE_CONFIG_STATUS", true},
        {BmicTraitId::SenseBusParametersTrait, "SENSE_BUS_PARAMETERS", true},
        {BmicTraitId::IdentifyPhysicalDriveTrait, "PHYSICAL_DRIVE_STATUS", false},
        {BmicTraitId::SenseSurfaceStatusTrait, "SURFACE_STATUS", true},
        {BmicTraitId::GetPowerModeTrait, "GET_POWER_MODE", false},
        {BmicTraitId::IdentifyControllerTrait, "IDENTIFY_CONTROLLER", true},
        {BmicTraitId::SenseLogicalDriveConfigurationTrait, "LOGICAL_DRIVE_CONFIG", true},
        {BmicTraitId::SenseLogicalDriveStatusTrait, "LOGICAL_DRIVE_STATUS", true},
        {BmicTraitId::IdentifyLogicalDriveTrait, "IDENTIFY_LOGICAL_DRIVE", false},
        {BmicTraitId::SenseMNPStatisticsTrait, "SENSE_MNP_STATISTICS", false},
        {BmicTraitId::GetSerialSCSIPhysicalDriveErrorLogTrait, "SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG", false},
        {BmicTraitId::PassThroughSpecialInquiryTrait, "PASS_THROUGH_SPECIAL_INQUIRY", false},
        {BmicTraitId::GetTotalBoardPowerTrait, "TOTAL_BOARD_POWER", false},
        {BmicTraitId::SetPowerModeTrait, "SET_POWER_MODE", false},
        {BmicTraitId::DravikLocalNVRAMTrait, "DRAVIK_LOCAL_NVRAM", false},
        {BmicTraitId::DoznerLocalNVRAMTrait, "DOZNER_LOCAL_NVRAM", false},
        {BmicTraitId::ManufacturingDataTrait, "MANUFACTURING_DATA", false},
        {BmicTraitId::MirrorDrivePairInfoTrait, "MIRROR_DRIVE_PAIR_INFO", true},
        {BmicTraitId::SamplePMSDataTrait, "PMS_RECORD", true},
    };
    for (const auto& c : cases) {
        const BmicTraitRecord& record = bmicTraitRecord(c.trait);
        SCOPED_TRACE(record.name);
        const StructureProxy layout(c.layout);
        EXPECT_EQ(layout.getStructureSize(), record.payloadSize);
        if (!c.learnsLength) {
            EXPECT_EQ(NoSizeField, record.sizeField);
            continue;
        }
        std::string type;
        unsigned long size = 0, offset = 0;
        bool nested = false;
        layout.MemberInfo("dwTotalStructureLength", type, size, offset, nested);
        EXPECT_EQ("DWORD", type);
        EXPECT_EQ(offset, record.sizeField);
    }
}

// One member's value by name among the decoded members of `node`.
std::string valueOf(const CompositePtr& node, const char* member)
{
    return text(childNamed(node, member), "ATTR_NAME_VALUE");
}

CompositePtr decoded(const char* layout, unsigned char* bytes, std::size_t size)
{
    const CompositePtr structure = structureNode(layout);
    ReadDeviceDiagnosticInfo::ProcessStructure(layout, bytes, size, structure);
    return structure;
}

CompositePtr decoded(const char* layout, std::vector<unsigned char>& bytes)
{
    return decoded(layout, bytes.data(), bytes.size());
}

void putLe(std::vector<unsigned char>& bytes, std::size_t offset, unsigned long long value, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i)
        bytes.at(offset + i) = static_cast<unsigned char>(value >> (8 * i));
}

TEST(StructureLayouts, TheSurfaceStatusGivesItsPerDriveCountersByName)
{
    startDecoding();
    std::vector<unsigned char> surface(8192, 0);
    putLe(surface, 102, 0x11111111, 4);       // pdwCurrentBlock[0]
    putLe(surface, 102 + 31 * 4, 0x1F, 4);    // pdwCurrentBlock[31]
    putLe(surface, 238, 0xABCD, 4);           // pdwInconsistentBlock[0]
    putLe(surface, 1390, 0x0203, 2);          // wCurrentVolume
    putLe(surface, 1422, 8192, 4);            // dwTotalStructureLength, unaligned
    const CompositePtr structure = decoded("SURFACE_STATUS", surface);
    EXPECT_EQ("8192", text(structure, "ATTR_NAME_SIZE"));
    const std::string current = valueOf(structure, "pdwCurrentBlock");
    EXPECT_EQ(0u, current.find("0x11111111 0x00000000 "));
    EXPECT_EQ(current.size() - 10, current.rfind("0x0000001F"));
    EXPECT_EQ(0u, valueOf(structure, "pdwInconsistentBlock").find("0x0000ABCD "));
    EXPECT_EQ("0x0203", valueOf(structure, "wCurrentVolume"));
    EXPECT_EQ("0x00002000", valueOf(structure, "dwTotalStructureLength"));
    EXPECT_EQ("1422", text(childNamed(structure, "dwTotalStructureLength"),
                           "ATTR_NAME_OFFSET"));
}

TEST(StructureLayouts, ThePhysicalDriveStatusGivesTheDrivesIdentity)
{
    startDecoding();
    std::vector<unsigned char> identify(2560, 0);
    std::memcpy(&identify[12], "MODEL-X", 7);
    std::memcpy(&identify[52], "SERIAL-1", 8);
    std::memcpy(&identify[92], "HPD1", 4);
    putLe(identify, 116, 15000, 4); // dwRPM
    putLe(identify, 122, 0x0000000100000000ull, 8);
    const CompositePtr structure = decoded("PHYSICAL_DRIVE_STATUS", identify);
    EXPECT_EQ("2560", text(structure, "ATTR_NAME_SIZE"));
    EXPECT_EQ(std::string("MODEL-X") + std::string(33, '\0'), valueOf(structure, "sDriveModel"));
    EXPECT_EQ(0u, valueOf(structure, "sDriveSerialNumber").find("SERIAL-1"));
    EXPECT_EQ(std::string("HPD1") + std::string(4, '\0'), valueOf(structure, "sDriveFirmwareRevision"));
    EXPECT_EQ("0x00003A98", valueOf(structure, "dwRPM"));
    EXPECT_EQ("0x0000000100000000", valueOf(structure, "qwBIGTotalBlockCount"));
}

TEST(StructureLayouts, TheSubsystemParametersNestTheirPortCableAndConnectorRecords)
{
    startDecoding();
    std::vector<unsigned char> subsystem(2048, 0);
    subsystem[492] = 2; // bInternalPortCount
    putLe(subsystem, 496, 0x0F, 8);                      // internalPortInfo[0].qwControllerPhyMap
    std::memcpy(&subsystem[496 + 8], "1I", 2);           // internalPortInfo[0].sPhysicalPort
    std::memcpy(&subsystem[496 + 12 + 8], "2I", 2);      // internalPortInfo[1].sPhysicalPort
    subsystem[708 + 32 + 9] = 3;                         // additionalInternalPortInfo[1].bConnectionMode
    putLe(subsystem, 1260 + 40 * 7 + 38, 150, 2);        // managedCableInfo[7].wCableLength
    std::memcpy(&subsystem[1584 + 8], "Port 2", 6);      // longConnectorNameInternal[1]
    const CompositePtr structure = decoded("SUBSYSTEM_PARAMETERS", subsystem);
    EXPECT_EQ("0x02", valueOf(structure, "bInternalPortCount"));

    const struct {
        const char* member;
        const char* type;
        std::size_t offset, instances, elementSize;
    } nested[] = {
        {"internalPortInfo", "PHYSICAL_PORT_INFO []", 496, 8, 12},
        {"externalPortInfo", "PHYSICAL_PORT_INFO []", 592, 8, 12},
        {"additionalInternalPortInfo", "ADDITIONAL_PHYSICAL_PORT_INFO []", 708, 8, 32},
        {"managedCableInfo", "MANAGED_CABLE_INFO []", 1260, 8, 40},
        {"longConnectorNameInternal", "LONG_CONNECTOR_NAME []", 1584, 8, 8},
    };
    for (const auto& n : nested) {
        SCOPED_TRACE(n.member);
        const CompositePtr member = childNamed(structure, n.member);
        EXPECT_EQ("ATTR_NAME_MEMBER_STRUCTURE", member->first);
        EXPECT_EQ(n.type, text(member, "ATTR_NAME_TYPE"));
        EXPECT_EQ(std::to_string(n.offset), text(member, "ATTR_NAME_OFFSET"));
        const auto instances = children(member);
        ASSERT_EQ(n.instances, instances.size());
        EXPECT_EQ(std::to_string(n.elementSize * 7), text(instances[7], "ATTR_NAME_OFFSET"));
        EXPECT_EQ(std::to_string(n.elementSize), text(instances[7], "ATTR_NAME_SIZE"));
    }
    const auto ports = children(childNamed(structure, "internalPortInfo"));
    EXPECT_EQ("0x000000000000000F", valueOf(ports[0], "qwControllerPhyMap"));
    EXPECT_EQ("1I", valueOf(ports[0], "sPhysicalPort"));
    EXPECT_EQ("2I", valueOf(ports[1], "sPhysicalPort"));
    EXPECT_EQ(2u, children(ports[0]).size()); // the reserved bytes leave no node
    const auto additional = children(childNamed(structure, "additionalInternalPortInfo"));
    EXPECT_EQ("0x03", valueOf(additional[1], "bConnectionMode"));
    const auto cables = children(childNamed(structure, "managedCableInfo"));
    EXPECT_EQ("0x0096", valueOf(cables[7], "wCableLength"));
    const auto names = children(childNamed(structure, "longConnectorNameInternal"));
    EXPECT_EQ("0x50 0x6F 0x72 0x74 0x20 0x32 0x00 0x00", valueOf(names[1], "bConnectorName"));
}

TEST(StructureLayouts, TheBusParametersNestTheirEnclosureRecords)
{
    startDecoding();
    std::vector<unsigned char> bus(1536, 0);
    std::memcpy(&bus[8], "VENDOR  ", 8);        // boxInquiryData.sVendorID
    putLe(bus, 37, 0x80000001u, 4);             // dwInstalledDriveMap
    putLe(bus, 107 + 3, 9, 2);                  // alarmData.wAlarmCount
    bus[216] = 0x81;                            // pbBigInstalledDriveMap[0]
    putLe(bus, 405, 1536, 2);                   // wOffsetToExtendedInstalledDriveMap
    putLe(bus, 412, 1536, 4);                   // dwTotalStructureLength
    const CompositePtr structure = decoded("SENSE_BUS_PARAMETERS", bus);
    EXPECT_EQ("0x80000001", valueOf(structure, "dwInstalledDriveMap"));
    EXPECT_EQ(0u, valueOf(structure, "pbBigInstalledDriveMap").find("0x81 0x00"));
    EXPECT_EQ("0x0600", valueOf(structure, "wOffsetToExtendedInstalledDriveMap"));
    EXPECT_EQ("0x00000600", valueOf(structure, "dwTotalStructureLength"));
    const CompositePtr box = childNamed(structure, "boxInquiryData");
    EXPECT_EQ("BOX_INQUIRY_DATA", text(box, "ATTR_NAME_TYPE"));
    ASSERT_EQ(1u, children(box).size());
    EXPECT_EQ("VENDOR  ", valueOf(children(box)[0], "sVendorID"));
    const CompositePtr alarm = childNamed(structure, "alarmData");
    ASSERT_EQ(1u, children(alarm).size());
    EXPECT_EQ("0x0009", valueOf(children(alarm)[0], "wAlarmCount"));
}

TEST(StructureLayouts, TheLogicalDriveConfigurationGivesWhatItsVisitLooksUp)
{
    startDecoding();
    std::vector<unsigned char> config(1024, 0);
    config[6] = 1;                   // bDataDistributionMode
    putLe(config, 12, 0x0005, 2);    // wFaultToleranceMode
    putLe(config, 30, 1024, 2);      // logicalDriveParamTable.wMaxCylinders
    config[30 + 15] = 0x5A;          // logicalDriveParamTable.bChecksum
    config[98] = 0x0F;               // pbBigDriveAssignmentMap[0]
    config[268] = 0x02;              // bLUCacheBits
    config[274] = 0x01;              // bLUCacheWritePolicy
    const CompositePtr structure = decoded("LOGICAL_DRIVE_CONFIG", config);
    EXPECT_EQ("1024", text(structure, "ATTR_NAME_SIZE"));
    EXPECT_EQ("0x01", valueOf(structure, "bDataDistributionMode"));
    EXPECT_EQ("0x0005", valueOf(structure, "wFaultToleranceMode"));
    EXPECT_EQ(0u, valueOf(structure, "pbBigDriveAssignmentMap").find("0x0F 0x00"));
    EXPECT_EQ("0x02", valueOf(structure, "bLUCacheBits"));
    EXPECT_EQ("0x01", valueOf(structure, "bLUCacheWritePolicy"));
    for (const char* member : {"bSurfaceAnalysisControl", "bConfigurationFlags", "bBIOSDisableFlag",
                               "pbBigSpareAssignmentMap", "bDriveTypeMixFlag", "bLUCacheState",
                               "bLUCacheCachingAlgorithm"})
        EXPECT_EQ("ATTR_NAME_MEMBER", childNamed(structure, member)->first) << member;
    const CompositePtr table = childNamed(structure, "logicalDriveParamTable");
    EXPECT_EQ("DRIVE_PARAM_TABLE", text(table, "ATTR_NAME_TYPE"));
    ASSERT_EQ(1u, children(table).size());
    EXPECT_EQ("0x0400", valueOf(children(table)[0], "wMaxCylinders"));
    EXPECT_EQ("0x5A", valueOf(children(table)[0], "bChecksum"));
}

// Sends the record to the simulated controller, which answers `answer`,
// and decodes what the record read under its layout's name.
template <class Record>
CompositePtr readAndDecode(Record& record, uint8_t opcode, const char* layout, std::vector<uint8_t> answer)
{
    ConfigTest::ControllerRig rig;
    rig.bmic->setBlock(opcode, answer);
    EXPECT_TRUE(record(*rig.controller)) << layout;
    EXPECT_EQ(opcode, rig.bmic->requests().back().opcode);
    return decoded(layout, record.payload.bytes(), record.payload.size());
}

// The answer of `size` bytes: each byte its offset's low byte plus one, and
// the total length, where the record learns it, equal to the size.
std::vector<uint8_t> answerOf(std::size_t size, uint32_t sizeField)
{
    std::vector<uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i + 1);
    if (sizeField != NoSizeField) {
        std::vector<unsigned char> field(4);
        putLe(field, 0, size, 4);
        std::copy(field.begin(), field.end(), bytes.begin() + sizeField);
    }
    return bytes;
}

TEST(StructureLayouts, EverySenseRecordsAnswerDecodesByName)
{
    startDecoding();
    struct Case {
        const char* layout;
        const char* member;
        std::string value;
    };
    const auto check = [](const CompositePtr& structure, const Case& c) {
        SCOPED_TRACE(c.layout);
        EXPECT_EQ(std::to_string(StructureProxy(c.layout).getStructureSize()), text(structure, "ATTR_NAME_SIZE"));
        EXPECT_LT(0u, children(structure).size());
        EXPECT_EQ(c.value, valueOf(structure, c.member));
    };
    {
        SenseControllerCommand<SenseSubsystemInformationTrait> record;
        check(readAndDecode(record, 0x66, "SUBSYSTEM_PARAMETERS", answerOf(2048, 704)),
              {"SUBSYSTEM_PARAMETERS", "bInternalPortCount", "0xED"});
    }
    {
        SenseControllerCommand<SenseMNPStatusTrait> record;
        check(readAndDecode(record, 0x72, "MNP_STATUS", answerOf(512, NoSizeField)), {"MNP_STATUS", "wMNPDelay", "0x0605"});
    }
    {
        SenseControllerCommand<SenseMaintenanceTrait> record;
        check(readAndDecode(record, 0x17, "MAINTENANCE_OPERATION", answerOf(512, 268)),
              {"MAINTENANCE_OPERATION", "dwTotalStructureLength", "0x00000200"});
    }
    {
        SenseControllerCommand<SenseExpansionAbilityTrait> record;
        check(readAndDecode(record, 0x59, "SENSE_EXPANSION_ABILITY", answerOf(512, 44)),
              {"SENSE_EXPANSION_ABILITY", "dwSupportFlags", "0x04030201"});
    }
    {
        SenseControllerCommand<SenseDriveEraseProgressTrait> record;
        check(readAndDecode(record, 0xE5, "ERASE_STATE", answerOf(512, 12)),
              {"ERASE_STATE", "dwTotalStructureLength", "0x00000200"});
    }
    {
        SenseControllerCommand<SenseControllerParametersTrait> record;
        check(readAndDecode(record, 0x64, "CONTROLLER_PARAMETERS", answerOf(512, NoSizeField)),
              {"CONTROLLER_PARAMETERS", "bRebuildPriority", "0x0F"});
    }
    {
        SenseControllerCommand<SenseControllerCacheConfigStatusTrait> record;
        check(readAndDecode(record, 0xC1, "CACHE_CONFIG_STATUS", answerOf(512, 16)),
              {"CACHE_CONFIG_STATUS", "wReadCacheSize", "0x0605"});
    }
    {
        SenseControllerCommand<SenseBusParametersTrait> record(2 * 256 + 1);
        check(readAndDecode(record, 0x65, "SENSE_BUS_PARAMETERS", answerOf(1536, 412)),
              {"SENSE_BUS_PARAMETERS", "dwTotalStructureLength", "0x00000600"});
    }
    {
        SensePhysicalDriveCommand<IdentifyPhysicalDriveTrait, true> record(5);
        check(readAndDecode(record, 0x15, "PHYSICAL_DRIVE_STATUS", answerOf(2560, NoSizeField)),
              {"PHYSICAL_DRIVE_STATUS", "wLogicalBlockSize", "0x0403"});
    }
    {
        SenseControllerCommand<SenseSurfaceStatusTrait> record;
        check(readAndDecode(record, 0x70, "SURFACE_STATUS", answerOf(8192, 1422)),
              {"SURFACE_STATUS", "dwTotalStructureLength", "0x00002000"});
    }
    {
        GetPowerMode record;
        check(readAndDecode(record, 0xEE, "GET_POWER_MODE", answerOf(12, NoSizeField)),
              {"GET_POWER_MODE", "dwPowerModeConfigured", "0x08070605"});
    }
}

} // namespace
