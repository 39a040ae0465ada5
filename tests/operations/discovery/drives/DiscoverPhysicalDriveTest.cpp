/*
 * Checks which physical drives a discovery pass places under a simulated controller, what type and
 * marks they get, and what a later pass keeps, refreshes or removes. A test fills a controller
 * profile, hands it to controllerWith, runs reenumerate and reads the resulting device tree
 * through byNumber and numbersOf. Arrays without logical drives are handed to the controller
 * between two passes, because the controller must exist before it can receive them. The
 * SimController that controllerWith returns lets a test read the commands sent, change the answers
 * or inject a fault before the next pass.
 */
#include "operations/discovery/drives/DiscoverPhysicalDrive.h"
#include "schema/drives/PhysicalDrive.h"
#include "tests/operations/discovery/ArrayFixture.h"
#include "tests/support/rigs/DiscoveryModule.h"
#include "transport/handles/DeviceHandle.h"

#include <gtest/gtest.h>

namespace {

using namespace DiscoveryTest;
using Sim::BmicOpcode::SenseBusParameters;
using Sim::BmicOpcode::SenseLogicalDriveStatus;
using Drive = Schema::PhysicalDrive;

// Both ends are included: upTo(3) gives 0, 1, 2, 3, so a profile filled with it has last + 1
// drives.
std::vector<uint16_t> upTo(uint16_t last)
{
    std::vector<uint16_t> numbers;
    for (uint16_t n = 0; n <= last; ++n)
        numbers.push_back(n);
    return numbers;
}

// Devices that are not physical drives are skipped by the cast, and of two drives with one number
// the later would win. The pointers own nothing: they may be dereferenced only while the device
// tree, or the list passed in, still holds the drives.
std::map<unsigned, Drive*> byNumber(const std::vector<Common::shared_ptr<Core::Device>>& devices)
{
    std::map<unsigned, Drive*> drives;
    for (const auto& device : devices)
        if (auto* drive = dynamic_cast<Drive*>(device.get()))
            drives[drive->physicalDriveNumber()] = drive;
    return drives;
}

// Going through the map makes the numbers ascending and free of duplicates, so tests can compare
// them with a literal list whatever order the children come in.
std::vector<unsigned> numbersOf(const std::vector<Common::shared_ptr<Core::Device>>& devices)
{
    std::vector<unsigned> numbers;
    for (const auto& entry : byNumber(devices))
        numbers.push_back(entry.first);
    return numbers;
}

// Builds an array that names no logical drive: its logical drive map is left without an entry, and
// only the data and spare maps are filled. The caller takes ownership of the raw pointer; the
// tests wrap it in a shared_ptr at once when the controller receives it.
Schema::Array* bareArray(std::vector<uint16_t> data, std::vector<uint16_t> spares, bool deleted = false)
{
    PhysicalDriveMap drives(uint64_t(16)), spareMap(uint64_t(16)), none(uint64_t(16));
    for (uint16_t n : data)
        drives.set(n);
    for (uint16_t n : spares)
        spareMap.set(n);
    auto* array = new Schema::Array(0, LogicalDriveMap(uint64_t(4)), drives, none, spareMap, none, none, {},
                                    Schema::Array::DEDICATED_SPARES, false);
    array->isDeleted(deleted);
    return array;
}

class PhysicalDriveDiscovery : public ::testing::Test, public ControllerFixture {
protected:
    // Looks only at the controller's direct children. A drive that sits in a cage is not among
    // them, so tests with boxes have to walk down through the enclosure instead.
    std::map<unsigned, Drive*> controllerDrives() const
    {
        return byNumber(DiscoveryMachine::children(controller(), PhysicalDriveType));
    }
};

// Puts several drives into more than one set at once, so that the expected type shows which set is
// asked first. Drive 1 is data of logical drive 0 and spare of logical drive 1, for example, and
// has to come out as data.
TEST_F(PhysicalDriveDiscovery, EachDriveTakesTheTypeOfItsFirstMatchingSet)
{
    Sim::BmicControllerProfile profile;
    profile.drivesPresent = upTo(11);
    profile.nonDisk = {9};
    Sim::BmicLogicalDriveProfile first = logicalDrive(0, {0, 1}, {2});
    first.activeSpares = {2};
    Sim::BmicLogicalDriveProfile moving = logicalDrive(1, {3}, {1, 10});
    moving.hasOriginal = true;
    // Drive 3 is in both the current and the original set, so it counts as plain data. Drives 4
    // and 11 are in the original set alone, which is what earns the transient mark.
    moving.originalDataDrives = {3, 4, 11};
    Sim::BmicLogicalDriveProfile kept = logicalDrive(2, {5});
    // An original set equal to the current one must leave no transient mark on drive 5.
    kept.hasOriginal = true;
    kept.originalDataDrives = {5};
    profile.logicalDrives = {first, moving, kept};
    SimController& sim = controllerWith(profile);
    // This pass only serves to create the controller that receives the two arrays; the second pass
    // sorts the drives with those arrays in place.
    machine.reenumerate();
    ASSERT_TRUE(controller());
    controller()->receive(Common::shared_ptr<Core::Device>(bareArray({7}, {8})));
    // A deleted array claims nothing: drive 6 falls back to unassigned, while drive 11 is still
    // data through the original set of logical drive 1.
    controller()->receive(Common::shared_ptr<Core::Device>(bareArray({6, 11}, {}, true)));
    machine.reenumerate();

    struct Expected {
        unsigned number;
        Drive::EnDriveType type;
        const char* typeText;
        const char* transient; // null: no mark
        // Null means the attribute must be absent, which is not the same as the FALSE that an idle
        // spare carries.
        const char* activeSpare;
    };
    const Expected expected[] = {
        {0, Drive::DATA_DRIVE, "ATTR_VALUE_DRIVE_TYPE_DATA", nullptr, nullptr},
        {1, Drive::DATA_DRIVE, "ATTR_VALUE_DRIVE_TYPE_DATA", nullptr, nullptr}, // data wins over spare
        {2, Drive::SPARE_DRIVE, "ATTR_VALUE_DRIVE_TYPE_SPARE", nullptr, "ATTR_VALUE_IS_ACTIVE_SPARE_TRUE"},
        {3, Drive::DATA_DRIVE, "ATTR_VALUE_DRIVE_TYPE_DATA", nullptr, nullptr},
        {4, Drive::DATA_DRIVE, "ATTR_VALUE_DRIVE_TYPE_DATA", "ATTR_VALUE_TRANSIENT_DATA_DRIVE_TRUE", nullptr},
        {5, Drive::DATA_DRIVE, "ATTR_VALUE_DRIVE_TYPE_DATA", nullptr, nullptr},
        {6, Drive::UNASSIGNED_DRIVE, "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED", nullptr, nullptr}, // deleted bare array
        {7, Drive::BARE_ARRAY_DATA_DRIVE, "ATTR_VALUE_DRIVE_TYPE_DATA", nullptr, nullptr},
        {8, Drive::BARE_ARRAY_SPARE_DRIVE, "ATTR_VALUE_DRIVE_TYPE_SPARE", nullptr, "ATTR_VALUE_IS_ACTIVE_SPARE_FALSE"},
        {10, Drive::SPARE_DRIVE, "ATTR_VALUE_DRIVE_TYPE_SPARE", nullptr, "ATTR_VALUE_IS_ACTIVE_SPARE_FALSE"},
        {11, Drive::DATA_DRIVE, "ATTR_VALUE_DRIVE_TYPE_DATA", "ATTR_VALUE_TRANSIENT_DATA_DRIVE_TRUE", nullptr},
    };
    const auto drives = controllerDrives();
    // Twelve drives are present and number 9 is no disk, which leaves eleven rows.
    EXPECT_EQ(std::size(expected), drives.size());
    EXPECT_EQ(0u, drives.count(9)); // a non-disk device
    for (const Expected& e : expected) {
        auto found = drives.find(e.number);
        ASSERT_NE(drives.end(), found) << e.number;
        const Drive& drive = *found->second;
        EXPECT_EQ(e.type, drive.driveType()) << e.number;
        EXPECT_EQ(e.typeText, drive.getValueFor("ATTR_NAME_DRIVE_TYPE")) << e.number;
        // Presence is checked apart from the value, so a mark on a drive that should have none
        // fails too.
        EXPECT_EQ(e.transient != nullptr, drive.hasAttribute("ATTR_NAME_TRANSIENT_DATA_DRIVE")) << e.number;
        if (e.transient != nullptr) {
            EXPECT_EQ(e.transient, drive.getValueFor("ATTR_NAME_TRANSIENT_DATA_DRIVE")) << e.number;
        }
        EXPECT_EQ(e.activeSpare != nullptr, drive.hasAttribute("ATTR_NAME_IS_ACTIVE_SPARE")) << e.number;
        if (e.activeSpare != nullptr) {
            EXPECT_EQ(e.activeSpare, drive.getValueFor("ATTR_NAME_IS_ACTIVE_SPARE")) << e.number;
        }
        // The drive's own handle must carry its number as device index, not just the attributes
        // shown for it.
        EXPECT_EQ(std::to_string(e.number),
                  Core::SysMod::handleField(drive.ConcreteSCSIDevice::handle(), Core::SysMod::HandleField::DeviceIndex));
    }
    EXPECT_EQ(controller()->getValueFor("ATTR_NAME_UNIQUE_ID") + ",PD:4",
              drives.at(4)->getValueFor("ATTR_NAME_UNIQUE_ID"));
    EXPECT_TRUE(sim.parametersOf(SenseBusParameters).empty()); // no boxes counted
}

// A drive found again stays the same device and takes what a new drive of
// its type merged into it gives: every attribute cleared, then the type,
// number, drive type and unique id; whether its type stays (drives 0 to 2)
// or changes (drive 3 joins a bare array).
TEST_F(PhysicalDriveDiscovery, ADriveFoundAgainIsClearedAndTakesItsNewDrivesAttributes)
{
    Sim::BmicControllerProfile profile;
    profile.drivesPresent = upTo(3);
    profile.logicalDrives = {logicalDrive(0, {0}, {1})};
    controllerWith(profile);
    machine.reenumerate();
    const auto before = controllerDrives();
    ASSERT_EQ(4u, before.size());
    // Spoils each drive in three ways: a stray attribute that must vanish, a wrong drive type that
    // must be overwritten and a missing number that must come back. An update that only added or
    // only replaced attributes would fail one of these checks.
    for (const auto& entry : before) {
        entry.second->Receive(Core::Attribute("ATTR_NAME_LEFT_OVER", "left"));
        entry.second->Receive(Core::Attribute("ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_HBA_MODE"));
        entry.second->Clear(std::string("ATTR_NAME_DEVICE_NUMBER"));
    }
    // Drive 3 was unassigned in the first pass; this array is what changes its type in the second.
    controller()->receive(Common::shared_ptr<Core::Device>(bareArray({3}, {})));
    machine.reenumerate();

    struct Expected {
        unsigned number;
        Drive::EnDriveType type;
        const char* typeText;
    };
    const Expected expected[] = {{0, Drive::DATA_DRIVE, "ATTR_VALUE_DRIVE_TYPE_DATA"},
                                 {1, Drive::SPARE_DRIVE, "ATTR_VALUE_DRIVE_TYPE_SPARE"},
                                 {2, Drive::UNASSIGNED_DRIVE, "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED"},
                                 {3, Drive::BARE_ARRAY_DATA_DRIVE, "ATTR_VALUE_DRIVE_TYPE_DATA"}};
    const auto after = controllerDrives();
    ASSERT_EQ(std::size(expected), after.size());
    for (const Expected& e : expected) {
        const Drive* drive = after.at(e.number);
        // Equal pointers show that the same object was updated. The old pointer is only compared
        // here, never followed.
        EXPECT_EQ(before.at(e.number), drive) << e.number;
        EXPECT_EQ(e.type, drive->driveType()) << e.number;
        EXPECT_EQ(e.typeText, drive->getValueFor("ATTR_NAME_DRIVE_TYPE")) << e.number;
        EXPECT_FALSE(drive->hasAttribute("ATTR_NAME_LEFT_OVER")) << e.number;
        EXPECT_EQ(std::to_string(e.number), drive->getValueFor("ATTR_NAME_DEVICE_NUMBER")) << e.number;
        EXPECT_EQ("ATTR_VALUE_TYPE_PHYSICAL_DRIVE", drive->getValueFor("ATTR_NAME_TYPE")) << e.number;
        EXPECT_EQ(controller()->getValueFor("ATTR_NAME_UNIQUE_ID") + ",PD:" + std::to_string(e.number),
                  drive->getValueFor("ATTR_NAME_UNIQUE_ID"))
            << e.number;
    }
    // The spare mark also has to return after the clearing; it is FALSE because the profile names
    // no active spare.
    EXPECT_EQ("ATTR_VALUE_IS_ACTIVE_SPARE_FALSE", after.at(1)->getValueFor("ATTR_NAME_IS_ACTIVE_SPARE"));
}

// Runs one data drive and one unassigned drive through different controller states. Only drive 1
// may change its type; drive 0 is the control that stays a data drive in all cases.
TEST_F(PhysicalDriveDiscovery, UnassignedDrivesFollowTheControllersHbaState)
{
    struct Case {
        std::map<std::string, std::string> state;
        Drive::EnDriveType unassigned;
    };
    // The last row shows that the enabled flag does not decide alone: by itself it gives
    // HBA_MODE_DRIVE, but together with the mixed mode it gives HBA_MODE_PENDING_DRIVE.
    const Case cases[] = {
        {{}, Drive::UNASSIGNED_DRIVE},
        {{{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"}}, Drive::HBA_MODE_DRIVE},
        {{{"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE"}}, Drive::HBA_MODE_DRIVE},
        {{{"ATTR_NAME_PENDING_CONTROLLER_MODE", "ATTR_VALUE_PENDING_CONTROLLER_MODE_HBA"}},
         Drive::HBA_MODE_PENDING_DRIVE},
        {{{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_MIXED"},
          {"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE"}},
         Drive::HBA_MODE_PENDING_DRIVE},
    };
    for (const Case& c : cases) {
        // Declared before the fixture, so it is in place during the pass and is destroyed after
        // the fixture. Each case gets a fresh machine and inherits no drives from the one before.
        ControllerState state(c.state);
        ControllerFixture fixture;
        Sim::BmicControllerProfile profile;
        profile.drivesPresent = {0, 1};
        profile.logicalDrives = {logicalDrive(0, {0})};
        fixture.controllerWith(profile);
        fixture.machine.reenumerate();
        const auto drives = byNumber(DiscoveryMachine::children(fixture.controller(), PhysicalDriveType));
        ASSERT_EQ(2u, drives.size());
        EXPECT_EQ(Drive::DATA_DRIVE, drives.at(0)->driveType());
        EXPECT_EQ(c.unassigned, drives.at(1)->driveType()) << int(c.unassigned);
    }
}

TEST_F(PhysicalDriveDiscovery, TheBusScanStopsOnceTheCountedBoxesHaveAnswered)
{
    struct Case {
        uint8_t enclosureCount;
        std::vector<uint32_t> asked;
    };
    // Boxes answer on buses 0, 2 and 5. With a count of 3 the third box is found on bus 5 and the
    // scan ends there; with a count of 20 it is never satisfied and runs through bus 15.
    const Case cases[] = {{3, {0, 1, 2, 3, 4, 5}}, {20, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}}};
    for (const Case& c : cases) {
        ControllerFixture fixture;
        Sim::BmicControllerProfile profile;
        profile.enclosureCount = c.enclosureCount;
        profile.drivesPresent = upTo(5);
        for (uint32_t bus : {0u, 2u, 5u}) {
            Sim::BmicBoxProfile box;
            box.bus = bus;
            // Each box holds the drive whose number equals its bus, so drives 0, 2 and 5 leave the
            // controller's own list.
            box.drives = {static_cast<uint16_t>(bus)};
            profile.boxes.push_back(box);
        }
        Sim::BmicBoxProfile empty; // answers, but reports no box
        empty.bus = 1;
        // If this answer counted as a box, the third one would already be reached on bus 2 and bus
        // 5 would not be asked. Drive 1, listed here, therefore stays directly under the
        // controller.
        empty.inquiryValid = 0;
        empty.drives = {1};
        profile.boxes.push_back(empty);
        SimController& sim = fixture.controllerWith(profile);
        fixture.machine.reenumerate();
        // One bus scan goes out, the enclosure discovery's: the drive
        // discovery's scan, stopping where it stops, and each enclosure's
        // cage sensing its own box take its answers.
        EXPECT_EQ(c.asked, sim.parametersOf(SenseBusParameters));
        EXPECT_EQ((std::vector<unsigned>{1, 3, 4}),
                  numbersOf(DiscoveryMachine::children(fixture.controller(), PhysicalDriveType)));
    }
}

TEST_F(PhysicalDriveDiscovery, ABoxedDriveIsCreatedUnderItsCageOnly)
{
    Sim::BmicControllerProfile profile;
    // The count has to be set for the box to be looked for: with no boxes counted, no bus is
    // sensed at all.
    profile.enclosureCount = 1;
    profile.drivesPresent = upTo(4);
    Sim::BmicBoxProfile box;
    box.drives = {0, 1};
    box.bayCount = 8;
    box.port = "1I";
    profile.boxes = {box};
    // The logical drive spans a boxed drive and an unboxed one, which shows that a drive's place
    // in the tree does not affect its type.
    profile.logicalDrives = {logicalDrive(0, {1, 2})};
    controllerWith(profile);
    machine.reenumerate();

    EXPECT_EQ((std::vector<unsigned>{2, 3, 4}), numbersOf(DiscoveryMachine::children(controller(), PhysicalDriveType)));
    // The cages hang under the box's enclosure.
    const auto enclosures = DiscoveryMachine::children(controller(), "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE");
    ASSERT_EQ(1u, enclosures.size());
    const auto cages = DiscoveryMachine::children(enclosures[0], "ATTR_VALUE_TYPE_DRIVE_CAGE");
    // The enclosure's one cage is the box's location, with its port.
    ASSERT_EQ(1u, cages.size());
    EXPECT_EQ("1I", cages[0]->getValueFor("ATTR_NAME_PORT"));
    const auto caged = byNumber(DiscoveryMachine::children(cages[0], PhysicalDriveType));
    ASSERT_EQ((std::vector<unsigned>{0, 1}), numbersOf(DiscoveryMachine::children(cages[0], PhysicalDriveType)));
    EXPECT_EQ(Drive::UNASSIGNED_DRIVE, caged.at(0)->driveType());
    EXPECT_EQ(Drive::DATA_DRIVE, caged.at(1)->driveType());
}

TEST_F(PhysicalDriveDiscovery, ExtendedMapsAboveOneHundredTwentyEightUnits)
{
    Sim::BmicControllerProfile profile;
    profile.maxPhysicalUnits = 256;
    profile.drivesPresent = {1, 150, 200, 255};
    // Drive 255 is present but no disk, so the exclusion is tested at the top of the extended
    // range as well.
    profile.nonDisk = {255};
    profile.logicalDrives = {logicalDrive(0, {1, 200})};
    SimController& sim = controllerWith(profile);
    machine.reenumerate();
    const auto drives = controllerDrives();
    EXPECT_EQ((std::vector<unsigned>{1, 150, 200}), numbersOf(DiscoveryMachine::children(controller(), PhysicalDriveType)));
    EXPECT_EQ(Drive::DATA_DRIVE, drives.at(200)->driveType());
    EXPECT_EQ(Drive::UNASSIGNED_DRIVE, drives.at(150)->driveType());

    // A present map said to lie beyond the identify answer names no drive.
    std::vector<uint8_t> identify = profile.identifyController();
    // The two bytes are read low byte first: 0x00 and 0x02 make 0x0200, which is 512.
    identify[162] = 0x00;
    identify[163] = 0x02; // offset 512: nothing of it is in the answer
    sim.bmic->setBlock(Sim::BmicOpcode::IdentifyController, identify);
    machine.reenumerate();
    // Drives 1 and 200 survive because the logical drive still names them. Drive 150 was known
    // from the present map alone and disappears with it.
    EXPECT_EQ((std::vector<unsigned>{1, 200}), numbersOf(DiscoveryMachine::children(controller(), PhysicalDriveType)));
}

// Three passes over one controller: the first creates the drives, the second updates them in
// place, and the third meets a failing command and must leave none behind.
TEST_F(PhysicalDriveDiscovery, AFailedSenseRemovesTheDrivesAndFailsTheReenumeration)
{
    Sim::BmicControllerProfile profile;
    profile.drivesPresent = {0, 1, 2};
    profile.logicalDrives = {logicalDrive(0, {0}, {2})};
    SimController& sim = controllerWith(profile);
    machine.reenumerate();
    const auto before = controllerDrives();
    ASSERT_EQ(3u, before.size());
    EXPECT_EQ("ATTR_VALUE_IS_ACTIVE_SPARE_FALSE", before.at(2)->getValueFor("ATTR_NAME_IS_ACTIVE_SPARE"));

    // A second pass keeps the devices and takes the new state.
    profile.logicalDrives[0].activeSpares = {2};
    // The profile is a plain description, so a change to it reaches the simulated controller only
    // when it is applied again.
    profile.applyTo(*sim.bmic);
    machine.reenumerate();
    const auto after = controllerDrives();
    ASSERT_EQ(3u, after.size());
    EXPECT_EQ(before.at(2), after.at(2));
    EXPECT_EQ("ATTR_VALUE_IS_ACTIVE_SPARE_TRUE", after.at(2)->getValueFor("ATTR_NAME_IS_ACTIVE_SPARE"));

    // Sense key 3 is a medium error; the same key must turn up in the reported failure below.
    sim.bmic->injectFaultFor(SenseLogicalDriveStatus, Sim::checkCondition(3, 0x11, 0));
    const Core::Device::ResultList results = machine.reenumerate();
    // The drives are dropped rather than kept with stale state, so the pointers in before and
    // after must not be followed from here on.
    EXPECT_TRUE(controllerDrives().empty());
    ASSERT_NE(nullptr, firstFailure(results));
    EXPECT_EQ("3", firstFailure(results)->getValueFor("ATTR_NAME_SCSI_SENSE_KEY"));
    // The list must also end in a failure, so the pass as a whole does not look successful.
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", results.back().getValueFor("ATTR_NAME_STATUS"));
}

} // namespace
