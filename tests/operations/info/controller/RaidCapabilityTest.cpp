#include "core/capabilities/Capability.h"
#include "operations/info/controller/ReadArrayControllerInfo.h"
#include "tests/support/rigs/ControllerProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

using Operations::ReadArrayControllerInfo;
using namespace SchemaTest;

namespace {

// The menu as level -> its stripe sizes, "*" after the default one.
using Menu = std::map<std::string, std::string>;

// The levels in menu order and their sizes.
std::pair<std::vector<std::string>, Menu> menuOf(const Core::Capability& root)
{
    std::vector<std::string> order;
    Menu menu;
    for (auto c = root.beginChild(); c != root.endChild(); ++c) {
        if ((*c)->getValueFor("ATTR_NAME_ATTRIBUTE_NAME") != "ATTR_NAME_RAID")
            continue;
        EXPECT_EQ("ATTR_VALUE_ACTION_NONE", (*c)->getValueFor("ATTR_NAME_ACTION"));
        for (auto level = (*c)->beginChild(); level != (*c)->endChild(); ++level) {
            const std::string name = (*level)->getValueFor("ATTR_NAME_RAID").substr(std::string("ATTR_VALUE_RAID_").size());
            order.push_back(name);
            std::string sizes;
            for (auto stripes = (*level)->beginChild(); stripes != (*level)->endChild(); ++stripes)
                for (auto size = (*stripes)->beginChild(); size != (*stripes)->endChild(); ++size) {
                    sizes += (sizes.empty() ? "" : ",") + (*size)->getValueFor("ATTR_NAME_STRIPE_SIZE");
                    if ((*size)->hasAttribute("ATTR_NAME_DEFAULT_VALUE"))
                        sizes += "*";
                    EXPECT_FALSE((*size)->hasAttribute("ATTR_NAME_CURRENT_VALUE"));
                }
            menu[name] = sizes;
        }
    }
    return {order, menu};
}

struct Controller {
    std::string name;
    std::string family;
    unsigned m01, m45, m6;
    bool raid56, nWay;
    std::vector<std::string> trueFlags; // among QVG, RAID 50, RAID 60, MPG
};

Common::shared_ptr<Schema::ArrayController> controllerOf(const DevicePtr& root, const Controller& c)
{
    auto ac = attach(root, controller("1"));
    ac->Receive(Core::Attribute("ATTR_NAME_CONTROLLER_NAME", c.name));
    ac->Receive(Core::Attribute("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", c.family));
    ac->Receive(Core::Attribute("ATTR_NAME_RAID_01_STRIPE_SIZE", static_cast<unsigned short>(c.m01)));
    ac->Receive(Core::Attribute("ATTR_NAME_RAID_45_STRIPE_SIZE", static_cast<unsigned short>(c.m45)));
    ac->Receive(Core::Attribute("ATTR_NAME_RAID_6_STRIPE_SIZE", static_cast<unsigned short>(c.m6)));
    for (const std::string& flag : c.trueFlags)
        ac->Receive(Core::Attribute("ATTR_NAME_" + flag, "ATTR_VALUE_" + flag + "_TRUE"));
    InfoTest::IdentifyBlock identify;
    identify.field("dwYetMoreControllerFlags", c.raid56 ? 0 : 1).feature(5, c.nWay ? 0x01 : 0);
    ac->InitializeSupport(ReadArrayControllerInfo::Identify(identify.bytes.data(), identify.bytes.size()));
    return ac;
}

const std::string S512 = "16,32,64,128,256,512";
const std::vector<std::string> AllFlags = {"IS_QVG_SUPPORTED", "RAID_50_ENABLED", "RAID_60_ENABLED", "MPG_SUPPORTED"};

TEST(RaidCapability, TheMenuOfEachProfileInBothLists)
{
    struct Case {
        const char* name;
        Controller controller;
        std::vector<std::string> levels;
        Menu sizes; // the levels checked
    } const cases[] = {
        {"no profile, fixed list", {"ATTR_VALUE_CONTROLLER_NAME_NOWHERE", "", 0, 0, 0, true, false, {}},
         {"0", "1", "10", "5"},
         {{"0", "16,32,64,128,256*,512"}, {"10", "16,32,64,128,256*,512"}, {"5", "16,32*,64,128"}}},
        {"MERCAN, fixed list", {"ATTR_VALUE_CONTROLLER_NAME_MERCAN_M1", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MERCAN", 0, 0, 0, true, true, AllFlags},
         {"0", "1", "10", "5", "6", "50", "60"},
         {{"0", "16,32,64,128,256,512*"}, {"5", "16,32,64,128*,256,512"}, {"6", "16,32,64,128*,256,512"},
          {"50", "16,32*,64,128,256,512"}, {"60", "16,32*,64,128,256,512"}}},
        {"fixed list, multiple parity groups without QVG", {"", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_DOZNER", 0, 0, 0, true, false, {"MPG_SUPPORTED", "RAID_50_ENABLED"}},
         {"0", "1", "10", "5", "50", "60"}, {{"50", "16,32,64,128,256,512*"}}},
        {"no parity levels", {"", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_DOZNER", 0, 0, 0, false, true, AllFlags},
         {"0", "1", "10"}, {}},
        {"limits under ceiling 512", {"ATTR_VALUE_CONTROLLER_NAME_NOWHERE", "", 300, 65535, 8, true, true, AllFlags},
         {"0", "1", "1ZDQ", "10", "10ZDQ", "5", "6", "50", "60"},
         {{"0", "16,32,64,128,256*"}, {"1ZDQ", "16,32,64,128,256*"}, {"5", "16,32*,64,128,256,512,1024,2048"},
          {"6", ""}, {"60", ""}, {"50", "16,32*,64,128,256,512,1024,2048"}}},
        {"a limit above the ceiling", {"ATTR_VALUE_CONTROLLER_NAME_NOWHERE", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PURSUVEX", 4096, 16, 16, false, false, {}},
         {"0", "1", "10"}, {{"0", "16,32,64,128,256*,512"}}},
        {"ceiling 2048", {"ATTR_VALUE_CONTROLLER_NAME_A1", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX", 4096, 0, 0, true, false, {}},
         {"0", "1", "10", "5"}, {{"0", "16,32,64,128,256,512*,1024,2048"}, {"5", ""}}},
        {"no default offered", {"ATTR_VALUE_CONTROLLER_NAME_NOWHERE", "", 128, 0, 0, false, false, {}},
         {"0", "1", "10"}, {{"0", "16,32,64,128"}, {"1", "16,32,64,128"}}},
        {"worked example", {"ATTR_VALUE_CONTROLLER_NAME_TROLLAN_R1", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TROLLAN", 1024, 512, 256, true, true, {"IS_QVG_SUPPORTED", "RAID_50_ENABLED"}},
         {"0", "1", "1ZDQ", "10", "10ZDQ", "5", "6", "50"},
         {{"0", "16,32,64,128,256,512*,1024"}, {"1ZDQ", "16,32,64,128,256,512*,1024"},
          {"10ZDQ", "16,32,64,128,256,512*,1024"}, {"5", "16,32,64,128,256,512*"}, {"6", "16,32,64,128,256"},
          {"50", "16,32,64,128,256,512*"}}},
        {"first name set over its family", {"ATTR_VALUE_CONTROLLER_NAME_STELLIX_A3", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX", 4096, 0, 0, false, false, {}},
         {"0", "1", "10"}, {{"0", "16,32,64,128,256*,512"}}},
        {"second name set, family without a profile", {"ATTR_VALUE_CONTROLLER_NAME_GARNOL_G1", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_GARNOL", 0, 0, 0, true, false, {}},
         {"0", "1", "10", "5"}, {{"5", "16,32,64,128*,256,512"}}},
        {"second name set, family with a profile", {"ATTR_VALUE_CONTROLLER_NAME_GARNOL_G1", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_DOZNER", 0, 0, 0, true, false, {}},
         {"0", "1", "10", "5"}, {{"5", "16,32,64,128,256,512*"}}},
    };
    for (const Case& c : cases) {
        DevicePtr root = newRoot();
        auto ac = controllerOf(root, c.controller);
        auto ld = attach(attach(ac, array(0, mapOf(16, {1}))), logicalDrive(0));
        ReadArrayControllerInfo read;
        const auto menu = menuOf(*read.getCapabilityPtr(ac->getDevicePtr()));
        EXPECT_EQ(c.levels, menu.first) << c.name;
        for (const auto& level : c.sizes)
            EXPECT_EQ(level.second, menu.second.count(level.first) ? menu.second.at(level.first) : "(absent)")
                << c.name << " / RAID " << level.first;
        // Asked for a device below the controller, the menu is the same.
        EXPECT_EQ(menu, menuOf(*read.getCapabilityPtr(ld))) << c.name;
    }
}

TEST(RaidCapability, TheNWayAttributeAndTheOfferedLevelsReadOneBit)
{
    // Feature byte 5 through the whole identify read: the published flag
    // and the n-way levels offered follow bit 0 together; bit 1 is another
    // feature.
    const struct {
        uint8_t featureByte5;
        bool nWay;
    } cases[] = {{0x00, false}, {0x01, true}, {0x02, false}, {0x03, true}};
    for (const auto& c : cases) {
        Sim::Environment sim;
        InfoTest::ControllerTree tree(sim.kernel(), "ATTR_VALUE_CONTROLLER_NAME_NOWHERE");
        InfoTest::IdentifyBlock identify;
        identify.field("wMaximumRAID01StripeSize", 256).feature(5, c.featureByte5);
        ReadArrayControllerInfo read;
        read.publishIdentifyInfo(*tree.controller,
                                 ReadArrayControllerInfo::Identify(identify.bytes.data(), identify.bytes.size()));
        const std::vector<std::string> levels = menuOf(*read.getCapabilityPtr(tree.controller->getDevicePtr())).first;
        const auto offered = [&](const char* level) {
            return std::find(levels.begin(), levels.end(), level) != levels.end();
        };
        const std::string published = tree.controller->getValueFor("ATTR_NAME_NWAY_MIRRORING_SUPPORTED");
        EXPECT_EQ(c.nWay ? "ATTR_VALUE_NWAY_MIRRORING_SUPPORTED_TRUE" : "ATTR_VALUE_NWAY_MIRRORING_SUPPORTED_FALSE",
                  published)
            << int(c.featureByte5);
        EXPECT_EQ(c.nWay, offered("1ZDQ")) << int(c.featureByte5);
        EXPECT_EQ(c.nWay, offered("10ZDQ")) << int(c.featureByte5);
        EXPECT_TRUE(offered("1")) << int(c.featureByte5);
    }
}

TEST(RaidCapability, OnlyAnUnsigned16BitMaximumSelectsTheFirmwareLimits)
{
    DevicePtr root = newRoot();
    auto ac = controllerOf(root, {"", "", 0, 0, 0, true, false, {}});
    ac->Receive(Core::Attribute("ATTR_NAME_RAID_01_STRIPE_SIZE", "1024")); // a text
    ReadArrayControllerInfo read;
    EXPECT_EQ(S512.substr(0, 16) + "*,512", menuOf(*read.getCapabilityPtr(ac->getDevicePtr())).second.at("0"));
}

TEST(RaidCapability, NoMenuBelowAHostBusAdapterOrAFailedController)
{
    DevicePtr root = newRoot();
    auto hba = attach(root, make<Schema::HostBusAdapter>("hba-handle"));
    auto failed = attach(root, make<Schema::FailedArrayController>("9"));
    ReadArrayControllerInfo read;
    for (const DevicePtr& device : {DevicePtr(hba), DevicePtr(failed)}) {
        const auto capability = read.getCapabilityPtr(device);
        ASSERT_TRUE(capability);
        EXPECT_EQ(capability->beginChild(), capability->endChild());
    }
}

} // namespace
