// A controller for the logical-drive deletion tests: the creation rig's
// controller (templates, identify, write-back configuration) whose logical
// drives each have a volume, an in-memory disk reached through the drive's
// own handle, so the partition tables a deletion invalidates and an undo
// puts back are real blocks. Operations a test registers on a device type
// are taken out again when the rig goes, and the controller can be hung
// below the framework's own root, where the history's undo looks for it.
#pragma once

#include "core/devicemodel/DeviceAssociation.h"
#include "core/devicemodel/DeviceFactory.h"
#include "operations/config/module/CommandManager.h"
#include "operations/config/logical/WriteDeleteLogicalDrive.h"
#include "schema/logical/LogicalDrive.h"
#include "tests/support/rigs/CreationRig.h"
#include "tests/operations/info/ScopedOperations.h"
#include "simulator/drives/SimDisk.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>

namespace ConfigTest {

inline std::string volumeHandle(unsigned short number);

// Hands the array its logical drives by its logical-drive map, each with
// its volume's handle, as the logical-drive discovery of a pass started on
// the array does.
class DiscoverByMap : public Core::DeviceOperation, public Schema::VisitorArray {
public:
    DiscoverByMap() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    using Core::DeviceOperation::visit;
    Core::OperationReturn visit(Schema::Array& array) override
    {
        const LogicalDriveMap& map = array.logicalDriveMap();
        for (uint64_t n = 0; n < map.size(); ++n)
            if (map.isSet(n))
                array.receive(Common::shared_ptr<Core::Device>(
                    new Schema::LogicalDrive(static_cast<unsigned short>(n), volumeHandle(static_cast<unsigned short>(n)))));
        return Core::OperationReturn();
    }
    std::string nameImpl() const override { return "OPERATION_DISCOVER_LOGICAL_DRIVES"; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_DISCOVER; }
};

struct DeletionRig : CreationRig {
    explicit DeletionRig(unsigned short units = 128) : CreationRig(units) { says({{"ATTR_NAME_UNIQUE_ID", key}}); }
    ~DeletionRig()
    {
        while (ConfigMod::CommandManager.GetUndoSize(key) + ConfigMod::CommandManager.GetRedoSize(key) > 0)
            ConfigMod::CommandManager.Reset(key);
        if (underFactoryRoot)
            Core::DeviceFactory().pRoot()->clear(controller->getDevicePtr());
    }

    // Moves the controller below the framework's root.
    void hangBelowFactoryRoot()
    {
        const Common::shared_ptr<Core::Device> self = controller->getDevicePtr();
        root->clear(self);
        Core::DeviceFactory().pRoot()->receive(self);
        underFactoryRoot = true;
        // Hanging the node renames it: the history key is said again.
        says({{"ATTR_NAME_UNIQUE_ID", key}});
    }

    // A controller with logical drives whose history records can be
    // replayed: below the framework's root, creation and deletion offered
    // by name, the array's drives discovered by its map.
    void replayable()
    {
        hangBelowFactoryRoot();
        identify(1);
        operations.add<Schema::Array>(new DiscoverByMap());
        operations.add<Schema::Array>(new Operations::WriteCreateLogicalDrive());
        operations.add<Schema::LogicalDrive>(new Operations::WriteDeleteLogicalDrive());
    }

    // A data array over drives 0 to 2 (physical drive devices with status
    // OK below the controller) whose last deletable logical drive is
    // `last`.
    Common::shared_ptr<Schema::Array> array(const std::string& last)
    {
        for (unsigned short n = 0; n < 3; ++n)
            drive(n, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}});
        auto made = dataArray({0, 1, 2});
        set(*made, {{"ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE", last}});
        return made;
    }

    // Logical drive `number` of `array` with a volume, a 55 AA boot
    // signature and GPT headers at blocks 1 and 63 unless `blank`.
    Common::shared_ptr<Schema::LogicalDrive> volume(const Common::shared_ptr<Schema::Array>& array,
                                                    unsigned short number, const Attributes& attributes,
                                                    bool blank = false)
    {
        auto& disk = disks[number];
        if (!disk) {
            disk = std::make_shared<Sim::SimDisk>();
            disk->blockCount = 64;
            model->attachLun(lunOf(number), disk);
        }
        if (!blank) {
            std::vector<uint8_t> mbr(512, 0x11);
            mbr[510] = 0x55;
            mbr[511] = 0xAA;
            disk->blocks[0] = mbr;
            disk->blocks[1] = gptHeader(63);
            disk->blocks[63] = gptHeader(1);
        }
        auto made = SchemaTest::attach(array->getDevicePtr(),
                                       SchemaTest::make<Schema::LogicalDrive>(number, handleOf(number)));
        set(*made, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_5"},
                    {"ATTR_NAME_STRIPE_SIZE", "128"},
                    {"ATTR_NAME_SECTORS", "32"},
                    {"ATTR_NAME_USEABLE_BLOCKS", "1000000"},
                    {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                    {"ATTR_NAME_UNIQUE_ID", "LD-" + std::to_string(number)}});
        set(*made, attributes);
        array->AddLogicalDriveNumber(number);
        return made;
    }

    static Sim::Address8 lunOf(unsigned short number)
    {
        return Sim::Address8{0x05, 0x00, static_cast<uint8_t>(number), 0x40, 0, 0, 0, 0};
    }
    static std::string handleOf(unsigned short number) { return volumeHandle(number); }
    static std::vector<uint8_t> gptHeader(uint64_t other)
    {
        std::vector<uint8_t> header(512, 0x22);
        const char signature[] = "EFI PART";
        std::copy(signature, signature + 8, header.begin());
        for (int i = 0; i < 8; ++i)
            header[32 + i] = static_cast<uint8_t>(other >> (8 * i));
        return header;
    }
    std::vector<uint8_t> block(unsigned short number, uint64_t index)
    {
        auto it = disks[number]->blocks.find(index);
        return it == disks[number]->blocks.end() ? std::vector<uint8_t>(512, 0) : it->second;
    }
    // The boot signature of a volume's block 0, as a 16-bit number.
    unsigned bootSignature(unsigned short number) { return (block(number, 0)[510] << 8) | block(number, 0)[511]; }
    std::string gptSignature(unsigned short number, uint64_t index)
    {
        const auto bytes = block(number, index);
        return std::string(bytes.begin(), bytes.begin() + 8);
    }

    static void associate(const Common::shared_ptr<Core::Device>& device, const char* name,
                          std::initializer_list<Common::shared_ptr<Core::Device>> others)
    {
        Common::shared_ptr<Core::DeviceAssociation> links(new Core::DeviceAssociation(name));
        for (const auto& other : others)
            links->receive(other);
        device->receive(links);
    }

    const std::string key = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::map<unsigned short, std::shared_ptr<Sim::SimDisk>> disks;
    InfoTest::ScopedOperations operations;
    bool underFactoryRoot = false;
};

// The handle of logical drive `number`'s volume: its logical unit on the
// controller's cciss node.
inline std::string volumeHandle(unsigned short number)
{
    char address[40];
    std::snprintf(address, sizeof address, "CISS:0500%02X4000000000", number);
    return TransportTest::handleWith({{4, "/dev/cciss/c0d0"}, {20, "0"}, {21, address}, {24, "CISS:0000000000000000"}});
}

} // namespace ConfigTest
