#include "core/operations/OperationContext.h"
#include "operations/info/controller/ReadArrayControllerInfo.h"
#include "operations/info/policy/WriteBusRescanType.h"
#include "schema/controllers/BusRescanPolicy.h"
#include "tests/support/rigs/ControllerProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

using Operations::ReadArrayControllerInfo;
using namespace InfoTest;

namespace {

const char* const A1 = "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A1";

Core::OperationReturn runRead(Schema::ArrayController& controller, bool bottomUp = false)
{
    ReadArrayControllerInfo read;
    if (bottomUp)
        read.SetOperationContext(Common::shared_ptr<Core::OperationContext>(
            new Core::OperationContext(Core::OperationContext::REENUMERATE_CONTEXT_BOTTOM_UP)));
    return read.visit(controller);
}

class ControllerInfoRead : public ::testing::Test {
protected:
    ~ControllerInfoRead() override { Operations::BusRescanSwitches::set(true, true); }
    Sim::Environment sim;
};

TEST_F(ControllerInfoRead, EachPathSendsItsCommandsAndLeavesItsStatusAndState)
{
    struct Case {
        const char* name;
        std::string controllerName;
        std::function<void(ControllerProfile&, Schema::ArrayController&)> setup;
        bool bottomUp;
        std::vector<std::string> commands;
        const char* status;   // on the controller; "" when not published
        const char* state;    // "" when absent
        bool succeeded;       // the operation's return
    } const cases[] = {
        {"bottom-up pass", A1, [](ControllerProfile&, Schema::ArrayController&) {}, true, {"11"}, "", "", true},
        {"generic controller (unknown family)", "ATTR_VALUE_CONTROLLER_NAME_GENERIC",
         [](ControllerProfile&, Schema::ArrayController&) {}, false, {"11"}, "ATTR_VALUE_STATUS_NOT_OK",
         "ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_NOT_RECOGNIZED", true},
        {"name in no table", "ATTR_VALUE_CONTROLLER_NAME_NOWHERE",
         [](ControllerProfile&, Schema::ArrayController&) {}, false, {"11", "66", "C1", "64", "70", "72"},
         "ATTR_VALUE_STATUS_OK", "", true},
        {"firmware 2.04 on a listed model", "ATTR_VALUE_CONTROLLER_NAME_PURSUVEX_P2",
         [](ControllerProfile&, Schema::ArrayController& ac) {
             ac.Receive(Core::Attribute("ATTR_NAME_FIRMWARE_VERSION", "2.04"));
         },
         false, {"11", "66", "C1", "64", "70", "72"}, "ATTR_VALUE_STATUS_NOT_OK",
         "ATTR_VALUE_CONTROLLER_STATE_PURSUVEX_204_FIRMWARE_NEEDS_UPGRADE", true},
        {"firmware 2.04x on a listed model", "ATTR_VALUE_CONTROLLER_NAME_PURSUVEX_P2",
         [](ControllerProfile&, Schema::ArrayController& ac) {
             ac.Receive(Core::Attribute("ATTR_NAME_FIRMWARE_VERSION", "2.045"));
         },
         false, {"11", "66", "C1", "64", "70", "72"}, "ATTR_VALUE_STATUS_OK", "", true},
        {"unknown controller mode", A1,
         [](ControllerProfile& p, Schema::ArrayController&) {
             // Mode 2 is no mode this system knows; the power modes are
             // still read.
             p.identify.field("bConfiguredLogicalDrives", 1).field("bCurrentControllerMode", 2).feature(10, 0x01);
             p.replies[0xEE].set(0, 4, 4);
         },
         false, {"11", "ED", "EE"}, "ATTR_VALUE_STATUS_NOT_OK", "ATTR_VALUE_CONTROLLER_STATE_UNSUPPORTED_CONTROLLER_MODE", true},
        {"logical drive of a newer configuration version", A1,
         [](ControllerProfile& p, Schema::ArrayController&) {
             p.identify.field("bConfiguredLogicalDrives", 3);
             p.logicalDrive(0, 16);
             p.logicalDrive(2, 17);
             p.logicalDrive(3, 1);
         },
         false, {"11", "50:0", "50:1", "50:2"}, "ATTR_VALUE_STATUS_NOT_OK",
         "ATTR_VALUE_CONTROLLER_STATE_NEED_UPDATED_STORAGEMOD_VERSION", true},
        {"normal, with logical drives counted past 255", A1,
         [](ControllerProfile& p, Schema::ArrayController&) {
             p.identify.field("bConfiguredLogicalDrives", 0xFF).field("wExtendedLogicalUnitCount", 2);
             p.logicalDrive(1, 16);
             p.logicalDrive(2, 1);
             p.logicalDrive(5, 1);
         },
         false, {"11", "50:0", "50:1", "50:2", "66", "C1", "64", "70", "72"}, "ATTR_VALUE_STATUS_OK", "", true},
        {"expansion ability, not in RAID mode", A1,
         [](ControllerProfile& p, Schema::ArrayController&) {
             p.identify.field("dwYetMoreControllerFlags", p.identify.bytesValue("dwYetMoreControllerFlags") | 0x400000)
                 .field("dwFixedStructureLength", 293)
                 .field("bCurrentControllerMode", 1);
         },
         false, {"11", "59", "66", "64"}, "ATTR_VALUE_STATUS_OK", "", true},
        {"family without MNP status", "ATTR_VALUE_CONTROLLER_NAME_VORN_TALONIX_T1",
         [](ControllerProfile&, Schema::ArrayController&) {}, false, {"11", "66", "C1", "64", "70"},
         "ATTR_VALUE_STATUS_OK", "", true},
        {"failed guarded sense", A1, [](ControllerProfile& p, Schema::ArrayController&) { p.replies.erase(0x66); },
         false, {"11", "66"}, "ATTR_VALUE_STATUS_NOT_OK", "ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_COMMUNICATION_ERROR",
         false},
        {"failed parameters sense", A1, [](ControllerProfile& p, Schema::ArrayController&) { p.replies.erase(0x64); },
         false, {"11", "66", "C1", "64"}, "ATTR_VALUE_STATUS_NOT_OK",
         "ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_COMMUNICATION_ERROR", false},
    };
    for (const Case& c : cases) {
        Sim::Environment local;
        ControllerTree tree(local.kernel(), c.controllerName);
        ControllerProfile profile;
        c.setup(profile, *tree.controller);
        profile.install(*tree.rig.controller);
        const Core::OperationReturn result = runRead(*tree.controller, c.bottomUp);
        EXPECT_EQ(c.commands, tree.commands()) << c.name;
        EXPECT_EQ(c.status, tree.controller->getValueFor("ATTR_NAME_STATUS")) << c.name;
        EXPECT_EQ(c.state, tree.controller->getValueFor("ATTR_NAME_CONTROLLER_STATE")) << c.name;
        EXPECT_EQ(c.succeeded, static_cast<bool>(result)) << c.name;
    }
}

TEST_F(ControllerInfoRead, FamilyAdapterTypeAndDisplayName)
{
    struct Case {
        std::string name;
        const char* family;
        const char* adapterType;
        const char* displayName;
    } const cases[] = {
        {A1, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX", "ATTR_VALUE_ADAPTER_TYPE_BRISNEL",
         "Stellix A1 Array Controller"},
        {"ATTR_VALUE_CONTROLLER_NAME_TROLLAN_H1", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TROLLAN",
         "ATTR_VALUE_ADAPTER_TYPE_OSTQUIN", "Trollan H1 Host Bus Adapter"},
        {"ATTR_VALUE_CONTROLLER_NAME_TROLLAN_R1", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TROLLAN",
         "ATTR_VALUE_ADAPTER_TYPE_BRISNEL", "Trollan R1 Array Controller"},
        {"ATTR_VALUE_CONTROLLER_NAME_GENERIC", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_UNKNOWN",
         "ATTR_VALUE_ADAPTER_TYPE_GENERIC_ARRAY_CONTROLLER", "Brisnel"},
        // Vendor and product identification from the identify reply.
        {"ATTR_VALUE_CONTROLLER_NAME_NOWHERE", "", "ATTR_VALUE_ADAPTER_TYPE_BRISNEL", "VNDR PRODUCT 9"},
        {"", "", "ATTR_VALUE_ADAPTER_TYPE_BRISNEL", "Brisnel"},
    };
    for (const Case& c : cases) {
        Sim::Environment local;
        ControllerTree tree(local.kernel(), c.name);
        ControllerProfile profile;
        profile.identify.field("dwTotalStructureLength", 512).characters("sVendorID", "VNDR").characters("sProductID",
                                                                                                      "PRODUCT 9");
        profile.install(*tree.rig.controller);
        runRead(*tree.controller);
        EXPECT_EQ(c.family, tree.controller->getValueFor("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY")) << c.name;
        EXPECT_TRUE(tree.controller->hasAttribute("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY")) << c.name;
        EXPECT_EQ(c.adapterType, tree.controller->getValueFor("ATTR_NAME_ADAPTER_TYPE")) << c.name;
        EXPECT_EQ(c.displayName, tree.controller->getValueFor("ATTR_NAME_MARKETING_NAME")) << c.name;
    }
}

TEST_F(ControllerInfoRead, TheReadsOwnAttributesAndStoredTransformValues)
{
    struct Case {
        const char* name;
        std::string controllerName;
        std::function<void(ControllerProfile&)> setup;
        std::map<std::string, std::string> expected; // "" expects the attribute absent
        unsigned memory;
        bool powerless;
    } const cases[] = {
        {"flags clear", A1, [](ControllerProfile&) {},
         {{"ATTR_NAME_PMS_RUNNING", "ATTR_VALUE_PMS_RUNNING_FALSE"},
          {"ATTR_NAME_DRIVE_ERASE_ENABLED", "ATTR_VALUE_DRIVE_ERASE_ENABLED_FALSE"},
          {"ATTR_NAME_DRIVE_ERASE_SUPPORTED", "ATTR_VALUE_DRIVE_ERASE_SUPPORTED_FALSE"},
          {"ATTR_NAME_ENCRYPTION_CONFIG_LOCKOUT", "stale"}, // another model's: not touched
          {"ATTR_NAME_CONTROLLER_CURRENT_POWER_MW", "0"}},
         0, false},
        {"flags set", A1,
         [](ControllerProfile& p) {
             p.identify.field("wTaskFlags", 0x400).feature(0, 0x03);
             p.replies[0x66].set(Offsets::CurrentPowerMw, 4, 12500);
         },
         {{"ATTR_NAME_PMS_RUNNING", "ATTR_VALUE_PMS_RUNNING_TRUE"},
          {"ATTR_NAME_DRIVE_ERASE_ENABLED", "ATTR_VALUE_DRIVE_ERASE_ENABLED_TRUE"},
          {"ATTR_NAME_DRIVE_ERASE_SUPPORTED", "ATTR_VALUE_DRIVE_ERASE_SUPPORTED_TRUE"},
          {"ATTR_NAME_CONTROLLER_CURRENT_POWER_MW", "12500"}},
         0, false},
        {"power not reported by older firmware", A1,
         [](ControllerProfile& p) {
             p.identify.field("dwFixedStructureLength", 286);
             p.replies[0x66].set(Offsets::CurrentPowerMw, 4, 12500);
         },
         {{"ATTR_NAME_CONTROLLER_CURRENT_POWER_MW", ""}}, 0, false},
        {"encryption configuration locked", "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A4", [](ControllerProfile&) {},
         {{"ATTR_NAME_ENCRYPTION_CONFIG_LOCKOUT", "ATTR_VALUE_ENCRYPTION_CONFIG_LOCKOUT_TRUE"}}, 0, false},
        {"encryption configuration open", "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A4",
         [](ControllerProfile& p) { p.identify.field("dwEncryptionStatus", 1); },
         {{"ATTR_NAME_ENCRYPTION_CONFIG_LOCKOUT", ""}}, 0, false},
        {"ZMR mode", A1, [](ControllerProfile& p) { p.identify.field("dwEvenMoreControllerFlags", 0x100); },
         {{"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_UNSUPPORTED_ZMR_MODE"}}, 0, false},
        {"expansion ability", A1,
         [](ControllerProfile& p) {
             p.identify.field("dwYetMoreControllerFlags", p.identify.bytesValue("dwYetMoreControllerFlags") | 0x400000);
             p.replies[0x59].set(Offsets::ExpansionSupportFlags, 4, 0x20).set(Offsets::ExpansionMemorySize, 4, 4096);
         },
         {}, 4096, true},
    };
    for (const Case& c : cases) {
        Sim::Environment local;
        ControllerTree tree(local.kernel(), c.controllerName);
        // A lockout left by an earlier run is removed first.
        tree.controller->Receive(Core::Attribute("ATTR_NAME_ENCRYPTION_CONFIG_LOCKOUT", "stale"));
        ControllerProfile profile;
        c.setup(profile);
        profile.install(*tree.rig.controller);
        runRead(*tree.controller);
        for (const auto& attribute : c.expected) {
            if (attribute.second.empty())
                EXPECT_FALSE(tree.controller->hasAttribute(attribute.first)) << c.name << " / " << attribute.first;
            else
                EXPECT_EQ(attribute.second, tree.controller->getValueFor(attribute.first))
                    << c.name << " / " << attribute.first;
        }
        EXPECT_EQ(c.memory, tree.controller->getTransformationMemorySize()) << c.name;
        EXPECT_EQ(c.powerless, tree.controller->getPowerlessTransformSupport()) << c.name;
    }
}

TEST_F(ControllerInfoRead, AFailedIdentifyIsACommunicationErrorWithNothingDecoded)
{
    ControllerTree tree(sim.kernel());
    ControllerProfile profile;
    profile.install(*tree.rig.controller);
    tree.rig.controller->setBlock(0x11, {}); // refused below
    tree.rig.controller->injectFault(Sim::checkCondition(4, 0x44, 0), Sim::BmicController::Forever);
    const Core::OperationReturn result = runRead(*tree.controller);
    tree.rig.controller->clearFaults();
    EXPECT_FALSE(result);
    EXPECT_EQ("2", result.getValueFor("ATTR_NAME_SCSI_STATUS"));
    EXPECT_EQ("4", result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"));
    EXPECT_EQ((std::vector<std::string>{"11"}), tree.commands());
    EXPECT_EQ("ATTR_VALUE_STATUS_NOT_OK", tree.controller->getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ("ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_COMMUNICATION_ERROR",
              tree.controller->getValueFor("ATTR_NAME_CONTROLLER_STATE"));
    for (const char* decoded : {"ATTR_NAME_PMS_RUNNING", "ATTR_NAME_DRIVE_ERASE_SUPPORTED",
                                "ATTR_NAME_RAID_01_STRIPE_SIZE", "ATTR_NAME_HARDWARE_REVISION"})
        EXPECT_FALSE(tree.controller->hasAttribute(decoded)) << decoded;
    EXPECT_EQ("Stellix A1 Array Controller", tree.controller->getValueFor("ATTR_NAME_MARKETING_NAME"));

    // The bottom-up pass still counts and succeeds.
    tree.rig.controller->injectFault(Sim::checkCondition(4, 0x44, 0), Sim::BmicController::Forever);
    EXPECT_TRUE(runRead(*tree.controller, true));
    tree.rig.controller->clearFaults();
}

TEST_F(ControllerInfoRead, AFailedSenseLeavesItsStatusWordsInTheReturn)
{
    ControllerTree tree(sim.kernel());
    ControllerProfile profile;
    profile.replies.erase(0x70); // refused: CHECK CONDITION, ILLEGAL REQUEST, invalid field in CDB
    profile.install(*tree.rig.controller);
    const Core::OperationReturn result = runRead(*tree.controller);
    EXPECT_FALSE(result);
    EXPECT_EQ("2", result.getValueFor("ATTR_NAME_SCSI_STATUS"));
    EXPECT_EQ("5", result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"));
    EXPECT_EQ("36", result.getValueFor("ATTR_NAME_SCSI_ASC"));
    EXPECT_FALSE(result.hasAttribute("ATTR_NAME_LOW_LEVEL_STATUS"));
    EXPECT_EQ((std::vector<std::string>{"11", "66", "C1", "64", "70"}), tree.commands());
}

TEST_F(ControllerInfoRead, ReadSizesAreProbedOnceAndCappedAtWhatTheCommandCarries)
{
    struct Case {
        const char* name;
        uint32_t totalLength;
        std::vector<uint32_t> lengths; // of the identify requests of the first run
        uint32_t learned;
    } const cases[] = {
        {"fits the default", 512, {512}, 512},
        {"longer reply", 600, {512, 600}, 600},
        {"no length reported", 0, {512}, 512},
        {"length beyond the command", 0xFFFFFFFF, {512, 0xFFFF}, 0xFFFF},
    };
    for (const Case& c : cases) {
        Sim::Environment local;
        ControllerTree tree(local.kernel());
        ControllerProfile profile;
        profile.identify.field("dwTotalStructureLength", c.totalLength);
        profile.install(*tree.rig.controller);
        runRead(*tree.controller);
        std::vector<uint32_t> lengths;
        for (const auto& request : tree.rig.controller->requests())
            if (request.opcode == 0x11)
                lengths.push_back(request.length);
        EXPECT_EQ(c.lengths, lengths) << c.name;
        EXPECT_EQ(c.learned, tree.controller->readSizeFromCacheFor(0x11)) << c.name;
        // Once learned, one send per run.
        tree.rig.controller->clearRequests();
        runRead(*tree.controller);
        const std::vector<std::string> again = tree.commands();
        EXPECT_EQ(1, std::count(again.begin(), again.end(), "11")) << c.name;
    }
}

TEST_F(ControllerInfoRead, LogicalDriveConfigurationsAreProbedOnlyOnLargeControllers)
{
    for (unsigned short units : {32, 33}) {
        Sim::Environment local;
        ControllerTree tree(local.kernel(), A1, units);
        ControllerProfile profile;
        profile.identify.field("bConfiguredLogicalDrives", 1);
        profile.logicalDrive(0, 1);
        profile.install(*tree.rig.controller);
        runRead(*tree.controller);
        std::vector<uint32_t> lengths;
        for (const auto& request : tree.rig.controller->requests())
            if (request.opcode == 0x50)
                lengths.push_back(request.length);
        const std::vector<uint32_t> expected = units == 32 ? std::vector<uint32_t>(1, 1024) : std::vector<uint32_t>(2, 1024);
        EXPECT_EQ(expected, lengths) << units;
    }
}

TEST_F(ControllerInfoRead, TheBusIsRescannedOnlyWhileBothSwitchesAllowIt)
{
    struct Case {
        bool all, discovery;
        unsigned rescans;
    } const cases[] = {{true, true, 1}, {true, false, 0}, {false, false, 0}};
    for (const Case& c : cases) {
        Sim::Environment local;
        ControllerTree tree(local.kernel());
        ControllerProfile().install(*tree.rig.controller);
        Operations::BusRescanSwitches::set(c.all, c.discovery);
        runRead(*tree.controller);
        EXPECT_EQ(c.rescans, tree.rig.ciss->registrations()) << c.all << c.discovery;
        runRead(*tree.controller, true);
        EXPECT_EQ(c.rescans, tree.rig.ciss->registrations()) << "bottom-up " << c.all << c.discovery;
    }
}

TEST_F(ControllerInfoRead, AReenumerationRunsTheReadInBothPassesWithABoundedCommandCount)
{
    ControllerTree tree(sim.kernel());
    ControllerProfile profile;
    profile.identify.field("bConfiguredLogicalDrives", 1);
    profile.logicalDrive(0, 1);
    profile.install(*tree.rig.controller);
    Core::OperationRegistry& registry = *tree.controller;
    registry.RegisterOperation(Common::shared_ptr<Core::DeviceOperation>(new ReadArrayControllerInfo()));
    tree.controller->Reenumerate(Core::Device::ReenumeratePredicate());
    // Top down: the identify (probed once), one configuration sense, the
    // guarded senses; bottom up: the identify the run already had.
    const std::vector<std::string> run = {"11", "50:0", "66", "C1", "64", "70", "72"};
    EXPECT_EQ(run, tree.commands());
    EXPECT_EQ("ATTR_VALUE_STATUS_OK", tree.controller->getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ("ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX",
              tree.controller->getValueFor("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY"));
    EXPECT_EQ("1", tree.controller->getValueFor("ATTR_NAME_LOGICAL_DRIVE_COUNT"));
    // The bottom-up pass counted what lies below: nothing in this tree.
    EXPECT_EQ("0", tree.controller->getValueFor("ATTR_NAME_ARRAY_COUNT"));
    EXPECT_EQ("0", tree.controller->getValueFor("ATTR_NAME_DATA_PHYSICAL_DRIVE_COUNT"));

    // The next run asks the controller again.
    tree.rig.controller->clearRequests();
    tree.controller->Reenumerate(Core::Device::ReenumeratePredicate());
    DeviceOperationRegistry<Schema::ArrayController>::sm_operations.clear();
    EXPECT_EQ(run, tree.commands());
}

} // namespace

namespace {

TEST(ControllerDisplayName, TableThenIdentificationThenTheFamilyName)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> attributes;
        std::string displayName;
    } const cases[] = {
        {"no controller name", {{"ATTR_NAME_CONTROLLER_VENDOR_ID", "V1"}, {"ATTR_NAME_CONTROLLER_PRODUCT_ID", "P2"}},
         "Brisnel"},
        {"listed", {{"ATTR_NAME_CONTROLLER_NAME", A1}, {"ATTR_NAME_CONTROLLER_VENDOR_ID", "V1"},
                    {"ATTR_NAME_CONTROLLER_PRODUCT_ID", "P2"}},
         "Stellix A1 Array Controller"},
        {"two names, one model", {{"ATTR_NAME_CONTROLLER_NAME", "ATTR_VALUE_CONTROLLER_NAME_STELLIX_B5"}},
         "Stellix A5 Array Controller"},
        {"other letter case", {{"ATTR_NAME_CONTROLLER_NAME", "attr_value_controller_name_stellix_a1"},
                               {"ATTR_NAME_CONTROLLER_VENDOR_ID", "V1"}, {"ATTR_NAME_CONTROLLER_PRODUCT_ID", "P2"}},
         "V1 P2"},
        {"only the vendor", {{"ATTR_NAME_CONTROLLER_NAME", "X"}, {"ATTR_NAME_CONTROLLER_VENDOR_ID", "V1"}}, "Brisnel"},
    };
    for (const Case& c : cases) {
        auto controller = SchemaTest::controller("1");
        for (const auto& attribute : c.attributes)
            controller->Receive(Core::Attribute(attribute.first, attribute.second));
        EXPECT_EQ(c.displayName, ArrayControllerMarketingNameFor(controller.get())) << c.name;
    }
}

} // namespace

namespace {

TEST(ControllerInfoReadCache, ANormalRunPublishesTheCacheAndACacheFaultMarksTheController)
{
    for (uint16_t disableCode : {uint16_t(1), uint16_t(18)}) {
        Sim::Environment sim;
        ControllerTree tree(sim.kernel());
        ControllerProfile profile;
        profile.identify.field("bConfiguredLogicalDrives", 1);
        profile.logicalDrive(0, 1);
        profile.replies[0xC1]
            .set(210, 1, 1)             // board present
            .set(32, 4, 0x2)            // temporarily disabled
            .set(36, 2, disableCode)
            .set(38, 2, 512)            // total memory, KiB
            .set(224, 1, 40).set(225, 1, 60);
        profile.install(*tree.rig.controller);
        EXPECT_TRUE(runRead(*tree.controller));
        EXPECT_EQ("ATTR_VALUE_CACHE_STATUS_TEMPORARILY_DISABLED", tree.controller->getValueFor("ATTR_NAME_CACHE_STATUS"));
        EXPECT_EQ("1024", tree.controller->getValueFor("ATTR_NAME_CACHE_SIZE_TOTAL"));
        EXPECT_EQ("ATTR_VALUE_CACHE_RATIO_40_60", tree.controller->getValueFor("ATTR_NAME_CACHE_RATIO"));
        if (disableCode == 18) {
            EXPECT_EQ("ATTR_VALUE_STATUS_NOT_OK", tree.controller->getValueFor("ATTR_NAME_STATUS"));
            EXPECT_EQ("ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM",
                      tree.controller->getValueFor("ATTR_NAME_CONTROLLER_STATE"));
        } else {
            EXPECT_EQ("ATTR_VALUE_STATUS_OK", tree.controller->getValueFor("ATTR_NAME_STATUS"));
        }
    }
}

} // namespace
