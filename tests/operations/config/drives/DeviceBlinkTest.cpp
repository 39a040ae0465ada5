// The identification blink on the simulated controller: the maintenance
// record sent back for each way of asking (adding to, stopping and
// replacing the drives that blink), the flag list's place on small and
// large controllers, the drives each kind of device names, the drives on
// HBA-mode ports left out, and the devices on which it is not offered.
#include "core/capabilities/Capability.h"
#include "core/devicemodel/DeviceAssociation.h"
#include "operations/config/drives/WriteDeviceBlink.h"
#include "schema/controllers/Port.h"
#include "tests/support/rigs/ConfigRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using ConfigTest::Attributes;
using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr std::size_t Flags = 8, ExtendedOffsetField = 264, TotalLength = 268;
constexpr uint8_t SenseMaintenance = 0x17, SetMaintenance = 0x16;
const Attributes Concatenated = {{"ATTR_NAME_CONCATENATE", "ATTR_VALUE_CONCATENATE_TRUE"}};

void putLe(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

struct Rig : ConfigTest::ControllerRig {
    explicit Rig(unsigned short units = 128) : ControllerRig(units)
    {
        for (unsigned short n = 0; n < 4; ++n)
            drives.push_back(drive(n));
    }
    // The maintenance record the controller answers: `size` bytes, the
    // durations given, `extended` as the place of the longer flag list and
    // the flag bytes set at `at` (from the legacy list unless given).
    void record(std::vector<std::pair<unsigned, uint8_t>> flags, uint32_t duration = 0, uint32_t elapsed = 0,
                uint16_t extended = 0, std::size_t size = 512, std::size_t at = Flags)
    {
        std::vector<uint8_t> bytes(size, 0);
        putLe(bytes, 0, duration, 4);
        putLe(bytes, 4, elapsed, 4);
        putLe(bytes, ExtendedOffsetField, extended, 2);
        putLe(bytes, TotalLength, static_cast<uint32_t>(size), 4);
        for (const auto& flag : flags)
            bytes[at + flag.first] = flag.second;
        bmic->setBlock(SenseMaintenance, bytes);
        sensed = bytes;
    }
    template <class Device>
    Core::OperationReturn blink(Device& device, const Attributes& arguments)
    {
        Operations::WriteDeviceBlink operation;
        ConfigTest::setArguments(operation, arguments);
        return operation.visit(device);
    }
    // The one record written back.
    std::vector<uint8_t> written() const
    {
        const auto writes = sent(SetMaintenance);
        EXPECT_EQ(1u, writes.size());
        return writes.empty() ? std::vector<uint8_t>() : writes[0].dataOut;
    }
    // The drive numbers flagged as blinking in the written record's list
    // at `at`, of `count` entries.
    std::vector<unsigned> blinking(std::size_t at = Flags, std::size_t count = 128) const
    {
        const std::vector<uint8_t> bytes = written();
        std::vector<unsigned> found;
        for (std::size_t n = 0; n < count && at + n < bytes.size(); ++n)
            if (bytes[at + n] & 0x01)
                found.push_back(static_cast<unsigned>(n));
        return found;
    }
    std::string reason(const DevicePtr& device) const
    {
        return ConfigTest::reasonOf(Operations::WriteDeviceBlink().pFilter()->applyImpl(device));
    }
    // A port of the controller in `mode`, linked with the devices listed.
    DevicePtr port(const char* mode, std::initializer_list<DevicePtr> devices)
    {
        auto made = SchemaTest::attach(controller->getDevicePtr(), SchemaTest::make<Schema::Port>("c", ports++));
        set(*made, {{"ATTR_NAME_PORT_MODE", mode}});
        for (const DevicePtr& device : devices) {
            Common::shared_ptr<Core::DeviceAssociation> link(new Core::DeviceAssociation("ASSOCIATION_PORT_DEVICE"));
            link->receive(made->getDevicePtr());
            device->receive(link);
        }
        return made->getDevicePtr();
    }

    std::vector<Common::shared_ptr<Schema::PhysicalDrive>> drives;
    std::vector<uint8_t> sensed;
    unsigned short ports = 0;
};

TEST(DeviceBlink, EachWayOfAskingChangesOnlyWhatItShould)
{
    using Flags_ = std::vector<std::pair<unsigned, uint8_t>>;
    struct Case {
        const char* name;
        Attributes arguments;
        uint32_t duration;
        uint32_t elapsed;
        Flags_ after; // the flag bytes written back
    };
    // Drive 1 blinks, drive 2 (the one asked) blinks and runs both load
    // tests, drive 3 runs the load tests only.
    const Flags_ before = {{1, 0x01}, {2, 0x07}, {3, 0x06}};
    const std::vector<Case> cases = {
        {"added for 30 seconds", {{"ATTR_NAME_BLINK_INTERVAL", "30"}, Concatenated[0]}, 301, 0, before},
        {"added for a day", {{"ATTR_NAME_BLINK_INTERVAL", "86400"}, Concatenated[0]}, 864001, 0, before},
        {"replacing the others", {{"ATTR_NAME_BLINK_INTERVAL", "30"}}, 301, 0, {{2, 0x01}}},
        {"replacing without an interval", {}, 1, 0, {{2, 0x01}}},
        {"a text for the interval reads as 0", {{"ATTR_NAME_BLINK_INTERVAL", "abc"}}, 1, 0, {{2, 0x01}}},
        // The back end stops with the stop value first and the seconds
        // after it: the first interval held is read, as 0, and the
        // durations stay as read.
        {"stopped",
         {{"ATTR_NAME_BLINK_INTERVAL", "ATTR_VALUE_DURATION_STOP"}, {"ATTR_NAME_BLINK_INTERVAL", "30"}, Concatenated[0]},
         77, 5, {{1, 0x01}, {2, 0x06}, {3, 0x06}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.record(before, 77, 5);
        const Core::OperationReturn result = rig.blink(*rig.drives[2], c.arguments);
        ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_STATUS");
        std::vector<uint8_t> expected = rig.sensed;
        putLe(expected, 0, c.duration, 4);
        putLe(expected, 4, c.elapsed, 4);
        std::fill_n(expected.begin() + Flags, 256, 0);
        for (const auto& flag : c.after)
            expected[Flags + flag.first] = flag.second;
        EXPECT_EQ(expected, rig.written());
    }
}

TEST(DeviceBlink, TheFlagListLiesWhereTheControllerSizeSaysAndOutsideTheRecordIsLeftAlone)
{
    {
        SCOPED_TRACE("128 drives, a second list at 300");
        Rig rig;
        rig.record({}, 0, 0, 300);
        ASSERT_TRUE(rig.blink(*rig.drives[3], {{"ATTR_NAME_BLINK_INTERVAL", "5"}}));
        EXPECT_EQ((std::vector<unsigned>{3}), rig.blinking());
        EXPECT_EQ((std::vector<unsigned>{3}), rig.blinking(300, 128));
    }
    {
        SCOPED_TRACE("256 drives: the list at its offset, the legacy bytes zero");
        Rig rig(256);
        auto far = rig.drive(200);
        rig.record({{7, 0x01}}, 0, 0, 600, 1024);
        ASSERT_TRUE(rig.blink(*far, {{"ATTR_NAME_BLINK_INTERVAL", "5"}}));
        EXPECT_EQ((std::vector<unsigned>{200}), rig.blinking(600, 256));
        const std::vector<uint8_t> written = rig.written();
        EXPECT_TRUE(std::all_of(written.begin() + Flags, written.begin() + Flags + 256, [](uint8_t b) { return b == 0; }));
    }
    {
        SCOPED_TRACE("256 drives, a list running past the record's end");
        Rig rig(256);
        auto far = rig.drive(250);
        rig.record({}, 0, 0, 400, 512);
        ASSERT_TRUE(rig.blink(*far, {{"ATTR_NAME_BLINK_INTERVAL", "5"}}));
        EXPECT_EQ(512u, rig.written().size());
        EXPECT_TRUE(rig.blinking(400, 256).empty());
    }
    {
        SCOPED_TRACE("256 drives and no place for the list");
        Rig rig(256);
        rig.record({}, 0, 0, 0);
        EXPECT_FALSE(rig.blink(*rig.drives[0], {{"ATTR_NAME_BLINK_INTERVAL", "5"}}));
        EXPECT_TRUE(rig.sent(SetMaintenance).empty());
    }
    {
        SCOPED_TRACE("256 drives, a list placed past the record's end");
        Rig rig(256);
        rig.record({}, 0, 0, 600, 512);
        EXPECT_FALSE(rig.blink(*rig.drives[0], {{"ATTR_NAME_BLINK_INTERVAL", "5"}}));
        EXPECT_TRUE(rig.sent(SetMaintenance).empty());
    }
    for (const std::size_t size : {std::size_t(0), Flags}) {
        SCOPED_TRACE("128 drives, a short answer of " + std::to_string(size) + " bytes ending before the list");
        Rig rig;
        rig.bmic->setBlock(SenseMaintenance, std::vector<uint8_t>(size, 0));
        EXPECT_FALSE(rig.blink(*rig.drives[0], {{"ATTR_NAME_BLINK_INTERVAL", "5"}}));
        EXPECT_TRUE(rig.sent(SetMaintenance).empty());
    }
}

TEST(DeviceBlink, EachDeviceNamesItsDrives)
{
    Rig rig;
    rig.record({});
    const PhysicalDriveMap data = SchemaTest::mapOf(16, {0, 1});
    const PhysicalDriveMap spares = SchemaTest::mapOf(16, {3});
    const PhysicalDriveMap none(16);
    auto array = SchemaTest::attach(rig.controller->getDevicePtr(),
                                    SchemaTest::make<Schema::Array>(0, LogicalDriveMap(4), data, none, spares, none, none,
                                                                    Common::list<Schema::Array::LogicalDriveDetails>(),
                                                                    Schema::Array::DEDICATED_SPARES, false));
    auto raid0 = rig.logicalDrive(array, 0, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_0"}});
    auto raid5 = rig.logicalDrive(array, 1, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_5"}});
    auto unknown = rig.logicalDrive(array, 2, {});
    auto cage = SchemaTest::attach(rig.controller->getDevicePtr(),
                                   SchemaTest::make<Schema::DriveCage>(1, 0, "1I", SchemaTest::mapOf(16, {1, 2})));
    auto enclosure = SchemaTest::attach(rig.controller->getDevicePtr(),
                                        SchemaTest::make<Schema::StorageEnclosure>(1, "SN", "EN-1", 0));
    SchemaTest::attach(enclosure->getDevicePtr(),
                       SchemaTest::make<Schema::DriveCage>(2, 0, "2I", SchemaTest::mapOf(16, {0})));
    SchemaTest::attach(enclosure->getDevicePtr(),
                       SchemaTest::make<Schema::DriveCage>(2, 1, "2I", SchemaTest::mapOf(16, {3})));

    const Attributes arguments = {{"ATTR_NAME_BLINK_INTERVAL", "10"}};
    const auto blinked = [&](const std::function<Core::OperationReturn()>& perform) {
        rig.bmic->clearRequests();
        EXPECT_TRUE(perform());
        return rig.blinking();
    };
    using V = std::vector<unsigned>;
    EXPECT_EQ((V{0, 1, 2, 3}), blinked([&] { return rig.blink(*rig.controller, arguments); }));
    EXPECT_EQ((V{0, 1, 3}), blinked([&] { return rig.blink(*array, arguments); }));
    EXPECT_EQ((V{0, 1}), blinked([&] { return rig.blink(*raid0, arguments); }));
    EXPECT_EQ((V{0, 1, 3}), blinked([&] { return rig.blink(*raid5, arguments); }));
    EXPECT_EQ((V{0, 1}), blinked([&] { return rig.blink(*unknown, arguments); }));
    EXPECT_EQ((V{1, 2}), blinked([&] { return rig.blink(*cage, arguments); }));
    EXPECT_EQ((V{0, 3}), blinked([&] { return rig.blink(*enclosure, arguments); }));
    // Controllers of three firmware families blink entry 0 with the rest.
    rig.says({{"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SAS"}});
    rig.drives[0]->getDevicePtr()->Receive(Core::Attribute("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE4KN"));
    EXPECT_EQ((V{0, 1, 2, 3}), blinked([&] { return rig.blink(*rig.controller, arguments); }));
    rig.says({{"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OTHER"}});
    EXPECT_EQ((V{1, 2, 3}), blinked([&] { return rig.blink(*rig.controller, arguments); }));
}

TEST(DeviceBlink, AFailedSenseWritesNothing)
{
    Rig rig;
    rig.record({});
    rig.bmic->injectFaultFor(SenseMaintenance, Sim::checkCondition(5, 0x24, 0));
    const Core::OperationReturn result = rig.blink(*rig.drives[0], {{"ATTR_NAME_BLINK_INTERVAL", "5"}});
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.hasAttribute("ATTR_NAME_SCSI_SENSE_KEY"));
    EXPECT_TRUE(rig.sent(SetMaintenance).empty());
}

TEST(DeviceBlink, DrivesOnHbaModePortsOfAMixedModeControllerAreLeftOut)
{
    Rig rig;
    rig.record({});
    rig.says({{"ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE"}});
    rig.port("ATTR_VALUE_PORT_MODE_BRISNEL", {rig.drives[0]->getDevicePtr(), rig.drives[1]->getDevicePtr()});
    rig.port("ATTR_VALUE_PORT_MODE_HBA", {rig.drives[2]->getDevicePtr()});
    auto cage = SchemaTest::attach(rig.controller->getDevicePtr(),
                                   SchemaTest::make<Schema::DriveCage>(1, 0, "1I", SchemaTest::mapOf(16, {1, 2, 3})));
    const Attributes arguments = {{"ATTR_NAME_BLINK_INTERVAL", "10"}};
    ASSERT_TRUE(rig.blink(*rig.controller, arguments));
    EXPECT_EQ((std::vector<unsigned>{0, 1, 3}), rig.blinking());
    rig.bmic->clearRequests();
    ASSERT_TRUE(rig.blink(*cage, arguments));
    EXPECT_EQ((std::vector<unsigned>{1, 3}), rig.blinking());

    EXPECT_EQ("", rig.reason(rig.controller->getDevicePtr()));
    EXPECT_EQ("", rig.reason(rig.drives[0]->getDevicePtr()));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_HBA_MODE", rig.reason(rig.drives[2]->getDevicePtr()));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", rig.reason(rig.drives[3]->getDevicePtr()));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", rig.reason(cage->getDevicePtr()));
}

TEST(DeviceBlinkFilter, ControllersInOrBoundForHbaModeAreRefused)
{
    struct Case {
        const char* name;
        Attributes controller;
        const char* port; // a port in this mode, or none
        const char* comment;
    };
    const char* Mixed = "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE";
    const std::vector<Case> cases = {
        {"in HBA mode", {{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"}}, nullptr,
         "Cannot blink LEDs in HBA mode"},
        {"bound for HBA mode", {{"ATTR_NAME_PENDING_CONTROLLER_MODE", "ATTR_VALUE_PENDING_CONTROLLER_MODE_HBA"}}, nullptr,
         "Cannot blink LEDs if the controller is scheduled to be in HBA mode after the next reboot"},
        {"mixed mode, every port HBA", {{"ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", Mixed}}, "ATTR_VALUE_PORT_MODE_HBA",
         "Cannot blink LEDs if all ports are in HBA mode"},
        {"mixed mode, no port", {{"ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", Mixed}}, nullptr,
         "Cannot blink LEDs if all ports are in HBA mode"},
        {"mixed mode, a mixed port", {{"ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", Mixed}}, "ATTR_VALUE_PORT_MODE_MIXED", ""},
        {"RAID mode", {}, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.says(c.controller);
        if (c.port != nullptr)
            rig.port(c.port, {});
        const Core::FilterReturn result =
            Operations::WriteDeviceBlink().pFilter()->applyImpl(rig.controller->getDevicePtr());
        EXPECT_EQ(c.comment[0] == '\0', static_cast<bool>(result));
        EXPECT_EQ(c.comment, result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
    }
}

TEST(DeviceBlink, TheCapabilityOffersTheIntervalAndTheConcatenation)
{
    Rig rig;
    const Common::shared_ptr<Core::Capability> root =
        Operations::WriteDeviceBlink().getCapabilityPtr(rig.controller->getDevicePtr());
    std::vector<std::string> classes;
    for (auto it = root->beginChild(); it != root->endChild(); ++it)
        classes.push_back((*it)->getValueFor("ATTR_NAME_ATTRIBUTE_NAME"));
    EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_BLINK_INTERVAL", "ATTR_NAME_CONCATENATE"}), classes);
    EXPECT_EQ("86400", (*root->beginChild())->getValueFor("ATTR_NAME_MAXIMUM_VALUE"));
}

} // namespace
