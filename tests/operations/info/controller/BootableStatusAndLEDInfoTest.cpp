// The bootable-status read against the platform's controller order on a
// machine with the simulated platform health library, and the identify-LED
// read against Sense Maintenance answers of a simulated controller.
#include "operations/info/controller/ReadArrayControllerBootableStatus.h"
#include "operations/info/controller/ReadDeviceLEDInfo.h"
#include "tests/support/rigs/ControllerProfile.h"
#include "tests/operations/info/ScopedOperations.h"
#include "schema/controllers/HostBusAdapter.h"
#include "simulator/kernel/PlatformHealthLibrary.h"
#include "transport/boot/BootRecords.h"
#include "transport/boot/PlatformVariables.h"

#include <gtest/gtest.h>

using namespace InfoTest;
using Core::SysMod::BootUtils;
using Operations::ReadArrayControllerBootableStatus;
using Operations::ReadDeviceLEDInfo;

namespace {

constexpr const char* Absent = "<absent>";
constexpr const char* NotApplicable = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";

std::string valueOf(const Core::AttributeSource& source, const char* name)
{
    return source.hasAttribute(name) ? source.getValueFor(name) : Absent;
}

// The platform's controller order as the firmware left it: places of
// (subsystem identifier, slot) in use, loaded into the process-wide image.
void firmwareOrder(const std::vector<std::pair<uint32_t, uint8_t>>& places)
{
    BootUtils::ResetRecords();
    for (std::size_t i = 0; i < places.size(); ++i) {
        BootUtils::ControllerOrderRecord& record = BootUtils::m_records[i];
        for (int b = 0; b < 4; ++b)
            record.subsystemId[b] = static_cast<unsigned char>(places[i].first >> (24 - 8 * b));
        record.slot = places[i].second;
        record.flag = 1;
    }
    BootUtils::m_recordsLength = static_cast<int>(sizeof(BootUtils::ControllerOrderRecord) * places.size());
    BootUtils::m_bRecordsValid = true;
}

// A legacy-BIOS machine with the platform health library and a controller
// at slot 3, subsystem 4660; the boot records and the library interface are
// loaded afresh in every test.
struct BootRig : ::testing::Test {
    BootRig() : tree(sim.kernel())
    {
        BootUtils::ResetRecords();
        Interface::SysMod::System::_LegacyEVInterface.close();
        library.install(sim.kernel());
        attribute("ATTR_NAME_SLOT", "3");
        attribute("ATTR_NAME_SUBSYSTEM_ID", "4660");
    }
    ~BootRig() override
    {
        BootUtils::ResetRecords();
        Interface::SysMod::System::_LegacyEVInterface.close();
    }
    void attribute(const char* name, const char* value) { tree.controller->Receive(Core::Attribute(name, value)); }
    Core::FilterReturn filter() const
    {
        return ReadArrayControllerBootableStatus().pFilter()->applyImpl(tree.controller->getDevicePtr());
    }
    // Runs the read as re-enumeration does, its filter first.
    std::string bootAttribute()
    {
        ScopedOperations operations;
        operations.add<Schema::ArrayController>(new ReadArrayControllerBootableStatus());
        tree.controller->Reenumerate(KeepControllers());
        return valueOf(*tree.controller, "ATTR_NAME_IS_BOOT_CONTROLLER");
    }

    Sim::Environment sim;
    Sim::PlatformHealthLibrary library;
    ControllerTree tree;
};

TEST_F(BootRig, OnlyTheFirstPlaceOfTheOrderNamesTheBootController)
{
    struct Case {
        const char* what;
        std::vector<std::pair<uint32_t, uint8_t>> places;
        const char* expected;
    } cases[] = {
        {"first place matches", {{4660, 3}, {1, 1}}, "ATTR_VALUE_IS_BOOT_CONTROLLER_TRUE"},
        {"only the second place matches", {{4660, 4}, {4660, 3}}, "ATTR_VALUE_IS_BOOT_CONTROLLER_FALSE"},
        {"another subsystem in the slot", {{4661, 3}}, "ATTR_VALUE_IS_BOOT_CONTROLLER_FALSE"},
        {"no places", {}, "ATTR_VALUE_IS_BOOT_CONTROLLER_FALSE"},
    };
    for (const Case& c : cases) {
        firmwareOrder(c.places);
        EXPECT_EQ(c.expected, bootAttribute()) << c.what;
    }
}

TEST_F(BootRig, WithoutBootRecordsNoControllerBoots)
{
    // The platform gives no controller order: a controller in slot 0 with
    // subsystem 0 is not taken for the one a zero-filled first place names.
    attribute("ATTR_NAME_SLOT", "0");
    attribute("ATTR_NAME_SUBSYSTEM_ID", "0");
    EXPECT_EQ("ATTR_VALUE_IS_BOOT_CONTROLLER_FALSE", bootAttribute());
}

TEST_F(BootRig, TheSlotTextIsReadByFirmwareFamily)
{
    // Family, slot text, and the slot of the first place that makes the
    // controller the boot controller (0: none does).
    struct Case {
        const char* family;
        const char* slot;
        int bootSlot;
    } cases[] = {
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STRENK", "31", 3},
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STRENK", "3", 3},
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX", "31", 31},
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX", "255", 255},
        // Not a slot number below 256: no place can name it, even one
        // that the 8-bit remainder would match.
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX", "300", 0},
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX", "256", 0},
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX", "3a", 0},
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX", "-3", 0},
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX", "", 0},
    };
    for (const Case& c : cases) {
        attribute("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", c.family);
        attribute("ATTR_NAME_SLOT", c.slot);
        const std::string where = std::string(c.family) + " slot '" + c.slot + "'";
        for (uint8_t slot : {uint8_t(3), uint8_t(31), uint8_t(255), uint8_t(44), uint8_t(0), uint8_t(253)}) {
            firmwareOrder({{4660, slot}});
            EXPECT_EQ(slot == c.bootSlot && c.bootSlot != 0 ? "ATTR_VALUE_IS_BOOT_CONTROLLER_TRUE"
                                                             : "ATTR_VALUE_IS_BOOT_CONTROLLER_FALSE",
                      bootAttribute())
                << where << ", first place slot " << unsigned(slot);
        }
    }
}

TEST_F(BootRig, TheFilterHoldsTheReadBackWithItsReason)
{
    firmwareOrder({{4660, 3}});
    EXPECT_TRUE(filter());

    struct Case {
        const char* what;
        std::function<void(BootRig&)> change;
    } cases[] = {
        {"unknown slot", [](BootRig& r) { r.attribute("ATTR_NAME_SLOT", "ATTR_VALUE_SLOT_UNKNOWN"); }},
        {"no slot", [](BootRig& r) { r.tree.controller->Clear("ATTR_NAME_SLOT"); }},
        {"no subsystem", [](BootRig& r) { r.tree.controller->Clear("ATTR_NAME_SUBSYSTEM_ID"); }},
        {"in a cabinet", [](BootRig& r) { r.attribute("ATTR_NAME_CABINET", "1"); }},
    };
    for (const Case& c : cases) {
        BootRig& rig = *this;
        c.change(rig);
        const Core::FilterReturn result = filter();
        EXPECT_FALSE(result) << c.what;
        EXPECT_EQ(NotApplicable, valueOf(result, "ATTR_NAME_UNAVAILABLE_REASON")) << c.what;
        EXPECT_EQ(Absent, bootAttribute()) << c.what;
        attribute("ATTR_NAME_SLOT", "3");
        attribute("ATTR_NAME_SUBSYSTEM_ID", "4660");
        tree.controller->Clear("ATTR_NAME_CABINET");
    }

    // A host bus adapter is no array controller.
    Common::shared_ptr<Core::Device> adapter(new Schema::HostBusAdapter("adapter-handle"));
    adapter->Receive(Core::Attribute("ATTR_NAME_SLOT", "3"));
    adapter->Receive(Core::Attribute("ATTR_NAME_SUBSYSTEM_ID", "4660"));
    const Core::FilterReturn onAdapter = ReadArrayControllerBootableStatus().pFilter()->applyImpl(adapter);
    EXPECT_EQ(NotApplicable, valueOf(onAdapter, "ATTR_NAME_UNAVAILABLE_REASON"));
}

TEST_F(BootRig, WithoutLegacyVariablesTheReadIsUnavailable)
{
    // A UEFI system, then a legacy system without the library.
    sim->addFile("/sys/firmware/efi/systab", "");
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_EV_NOT_SUPPORTED", valueOf(filter(), "ATTR_NAME_UNAVAILABLE_REASON"));
    Sim::Environment bare;
    Interface::SysMod::System::_LegacyEVInterface.close();
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_EV_NOT_SUPPORTED", valueOf(filter(), "ATTR_NAME_UNAVAILABLE_REASON"));
}

// Sense Maintenance answers of a controller of `drives` physical drives.
struct LedRig {
    explicit LedRig(unsigned short drives) : tree(sim.kernel(), "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A1", 32, drives) {}
    Core::OperationReturn perform()
    {
        return tree.controller->perform(Common::shared_ptr<Core::DeviceOperation>(new ReadDeviceLEDInfo()));
    }
    std::vector<std::string> attributes(const Core::OperationReturn& result) const
    {
        return {valueOf(result, "ATTR_NAME_IDENTIFY_ORIGINAL_DURATION"),
                valueOf(result, "ATTR_NAME_IDENTIFY_ELAPSED_DURATION"),
                valueOf(result, "ATTR_NAME_NUM_DEVICES_IDENTIFYING")};
    }
    Sim::Environment sim;
    ControllerTree tree;
};

TEST(ReadDeviceLEDInfo, CountsTheFlagsOfTheListForTheControllersSize)
{
    // Up to 128 drives: the list at 8, as long as the drive count.
    {
        LedRig rig(64);
        Block answer(512);
        answer.set(0, 4, 60).set(4, 4, 12).set(8 + 3, 1, 1).set(8 + 10, 1, 0x02);
        answer.set(8 + 64, 1, 1); // past the controller's 64 drives
        rig.tree.rig.controller->setBlock(0x17, answer.bytes);
        const Core::OperationReturn result = rig.perform();
        EXPECT_TRUE(result);
        EXPECT_EQ((std::vector<std::string>{"60", "12", "2"}), rig.attributes(result));
        EXPECT_FALSE(rig.tree.controller->hasAttribute("ATTR_NAME_IDENTIFY_ORIGINAL_DURATION"));
        // Sent past the command cache: a second perform asks again.
        rig.perform();
        unsigned senses = 0;
        for (const auto& request : rig.tree.rig.controller->requests())
            senses += request.opcode == 0x17;
        EXPECT_LE(2u, senses);
    }
    // 256 drives: the extended list at the offset the answer gives, 256
    // bytes long, in an answer whose length field asks for more room; the
    // list at 8 is not used.
    {
        LedRig rig(256);
        Block answer(1024);
        answer.set(0, 4, 90).set(4, 4, 30).set(264, 2, 600).set(268, 4, 1024);
        for (std::size_t i = 8; i < 264; ++i)
            answer.set(i, 1, 1);
        answer.set(600, 1, 1).set(600 + 200, 1, 7).set(600 + 255, 1, 1).set(600 + 256, 1, 1);
        rig.tree.rig.controller->setBlock(0x17, answer.bytes);
        EXPECT_EQ((std::vector<std::string>{"90", "30", "3"}), rig.attributes(rig.perform()));
    }
    // An extended list that runs past the answer counts only what is there.
    {
        LedRig rig(256);
        Block answer(512);
        answer.set(0, 4, 5).set(264, 2, 500);
        answer.set(500, 1, 1).set(511, 1, 1);
        rig.tree.rig.controller->setBlock(0x17, answer.bytes);
        EXPECT_EQ((std::vector<std::string>{"5", "0", "2"}), rig.attributes(rig.perform()));
    }
}

TEST(ReadDeviceLEDInfo, NoIdentificationAndAFailedSense)
{
    LedRig rig(64);
    Block answer(512);
    answer.set(4, 4, 30).set(8, 1, 1);
    rig.tree.rig.controller->setBlock(0x17, answer.bytes);
    EXPECT_EQ((std::vector<std::string>{"0", Absent, "1"}), rig.attributes(rig.perform()));

    Sim::BmicController::Fault refused;
    refused.scsiStatus = 2;
    refused.sense = {0x70, 0, 5, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x24, 0};
    rig.tree.rig.controller->injectFaultFor(0x17, refused);
    const Core::OperationReturn failed = rig.perform();
    EXPECT_FALSE(failed);
    EXPECT_EQ((std::vector<std::string>{Absent, Absent, Absent}), rig.attributes(failed));
}

TEST(ReadDeviceLEDInfo, TheRowsOfTheTableNameBothReads)
{
    EXPECT_EQ("OPERATION_READ_DEVICE_LED_INFO", ReadDeviceLEDInfo().name());
    EXPECT_EQ(Core::DeviceOperation::OPERATION_TYPE_WRITE, ReadDeviceLEDInfo().eType());
    EXPECT_EQ("OPERATION_READ_ARRAY_CONTROLLER_BOOTABLE_STATUS", ReadArrayControllerBootableStatus().name());
    EXPECT_EQ(Core::DeviceOperation::OPERATION_TYPE_READ, ReadArrayControllerBootableStatus().eType());
}

} // namespace
