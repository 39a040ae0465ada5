// A framework-family controller's answers to the writes that edit a sensed
// record before sending it back: a simulated controller of 128 or 256
// drives (first input byte) with a RAID 1 array over drives 0 and 1 answers
// the logical-drive configuration (0x50), the erase state (0xE5), the
// maintenance record (0x17) and the mirror pair info (0x5D) with blocks
// from the input, and the spare-drive write, the split-mirror backup (its
// capability and its creation), a physical drive's erase and the
// identification blink of the controller, the array and a drive are
// performed with valid arguments.
#include "operations/config/arrays/mirrors/WriteCreateSplitMirrorBackup.h"
#include "operations/config/drives/WriteDeviceBlink.h"
#include "operations/config/erase/WriteEraseDrive.h"
#include "operations/config/arrays/spares/WriteManageSpareDrive.h"
#include "fuzz/FuzzInput.h"
#include "schema/drivemaps/DriveMapTemplates.h"
#include "tests/support/rigs/ConfigRig.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

constexpr uint8_t Opcodes[] = {0x50, 0xE5, 0x17, 0x5D};
constexpr unsigned Drives = 8;

using ConfigTest::Attributes;

struct Rig : ConfigTest::ControllerRig {
    Rig(unsigned short physical, unsigned short logical) : ControllerRig(physical, logical)
    {
        says({{"ATTR_NAME_ROAMING_SPARES_SUPPORTED", "ATTR_VALUE_ROAMING_SPARES_SUPPORTED_TRUE"},
              {"ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED"},
              {"ATTR_NAME_SPLIT_MIRROR_SUPPORTED", "ATTR_VALUE_SPLIT_MIRROR_SUPPORTED_TRUE"},
              {"ATTR_NAME_ONLINE_SPLIT_MIRROR_SUPPORTED", "ATTR_VALUE_ONLINE_SPLIT_MIRROR_SUPPORTED_TRUE"},
              {"ATTR_NAME_IS_ROLLBACK_SUPPORTED", "ATTR_VALUE_IS_ROLLBACK_SUPPORTED_TRUE"},
              {"ATTR_NAME_LOGICAL_DRIVE_COUNT", "1"},
              {"ATTR_NAME_DRIVE_ERASE_SUPPORTED", "ATTR_VALUE_DRIVE_ERASE_SUPPORTED_TRUE"}});
        for (unsigned short n = 0; n < Drives; ++n)
            drives.push_back(drive(n, {{"ATTR_NAME_UNIQUE_ID", "PD-" + std::to_string(n)},
                                       {"ATTR_NAME_DEVICE_NUMBER", std::to_string(n)},
                                       {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                                       {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"},
                                       {"ATTR_NAME_TOTAL_BLOCKS", "1000"},
                                       {"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED"}}));
        const PhysicalDriveMap none(Schema::physicalDriveMapBytes(physical));
        mirror = SchemaTest::attach(
            controller->getDevicePtr(),
            SchemaTest::make<Schema::Array>(0, SchemaTest::mapOf<LogicalDriveMap>(4, {0}),
                                            SchemaTest::mapOf(none.byteCount(), {0, 1}), none, none, none, none,
                                            Common::list<Schema::Array::LogicalDriveDetails>(),
                                            Schema::Array::DEDICATED_SPARES, false));
        set(*mirror, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                      {"ATTR_NAME_ARRAY_NUMBER", "0"},
                      {"ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", "1000"},
                      {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"},
                      {"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_DATA"},
                      {"ATTR_NAME_HAS_FAULT_TOLERANT_DRIVE", "ATTR_VALUE_HAS_FAULT_TOLERANT_DRIVE_TRUE"}});
        logicalDrive(mirror, 0,
                     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                      {"ATTR_NAME_RAID", "ATTR_VALUE_RAID_1"},
                      {"ATTR_NAME_DRIVE_NUMBER", "0"},
                      {"ATTR_NAME_TOTAL_BLOCKS", "1000"},
                      {"ATTR_NAME_STRIPE_SIZE", "256"},
                      {"ATTR_NAME_SECTORS", "32"},
                      {"ATTR_NAME_DATA_OFFSET", "0"}});
    }
    std::vector<Common::shared_ptr<Schema::PhysicalDrive>> drives;
    Common::shared_ptr<Schema::Array> mirror;
};

template <class Operation, class Device>
void perform(Device& device, const Attributes& arguments)
{
    Operation operation;
    ConfigTest::setArguments(operation, arguments);
    operation.visit(device);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    const uint8_t shape = input.u8();
    const bool large = (shape & 1) != 0;
    Rig rig(large ? 256 : 128, large ? 64 : 32);
    // Each block answers its opcode for logical drive 0 or 1 (the split's
    // source and its backup) or, otherwise, for every index.
    for (unsigned record = 0; record < 16 && !input.done(); ++record) {
        const uint8_t opcode = Opcodes[input.u8() % sizeof Opcodes];
        const unsigned index = input.u8() % 3;
        // The length's two bytes read in order, low byte first.
        const unsigned low = input.u8();
        const unsigned high = input.u8();
        std::vector<uint8_t> block = input.bytes((low | high << 8) % 8193);
        if (index < 2)
            rig.bmic->setBlock(opcode, 0, static_cast<uint16_t>(index), std::move(block));
        else
            rig.bmic->setBlock(opcode, std::move(block));
    }

    perform<Operations::WriteManageSpareDrive>(*rig.mirror, {{"ATTR_NAME_SPARE_REBUILD_MODE", "ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING"},
                                                             {"ATTR_NAME_UNIQUE_ID", "PD-5"}});
    Operations::WriteCreateSplitMirrorBackup split;
    split.getCapabilityPtr(rig.mirror->getDevicePtr());
    perform<Operations::WriteCreateSplitMirrorBackup>(*rig.mirror, {{"ATTR_NAME_UNIQUE_ID", "PD-0"}});
    perform<Operations::WriteEraseDrive>(*rig.drives[7], {{"ATTR_NAME_ERASE_PATTERN", "ATTR_VALUE_ERASE_PATTERN_1"}});
    const Attributes blink = (shape & 2) != 0
                                 ? Attributes{{"ATTR_NAME_BLINK_INTERVAL", "5"}, {"ATTR_NAME_CONCATENATE", "ATTR_VALUE_CONCATENATE_TRUE"}}
                                 : Attributes{{"ATTR_NAME_BLINK_INTERVAL", "5"}};
    perform<Operations::WriteDeviceBlink>(*rig.controller, blink);
    perform<Operations::WriteDeviceBlink>(*rig.mirror, blink);
    perform<Operations::WriteDeviceBlink>(*rig.drives[3], blink);
    return 0;
}
