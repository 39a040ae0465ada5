// The capability of the advanced controller-parameter write: the profile
// tree for controllers in different states, and the defaults an operation
// takes from it.
#include "operations/config/controller/WriteManageAdvancedControllerParameters.h"
#include "tests/support/rigs/ConfigRig.h"
#include "tests/operations/info/PolicyTestSupport.h"

#include <gtest/gtest.h>

namespace {

using ConfigTest::Attributes;
using PolicyTest::Marks;

constexpr const char* Profile = "ATTR_NAME_PERFORMANCE_PROFILE";
constexpr const char* Default = "ATTR_VALUE_PERFORMANCE_PROFILE_DEFAULT";
constexpr const char* Vod = "ATTR_VALUE_PERFORMANCE_PROFILE_VOD";
constexpr const char* Custom = "ATTR_VALUE_PERFORMANCE_PROFILE_CUSTOM";
constexpr const char* QueueDepth = "ATTR_NAME_QUEUE_DEPTH";
constexpr const char* Mnp = "ATTR_NAME_MNP_DELAY";

const Attributes VodSupport = {{"ATTR_NAME_VOD_SUPPORTED", "ATTR_VALUE_VOD_SUPPORTED_TRUE"}};

Attributes with(Attributes base, const Attributes& more)
{
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

// Every parameter at its default, on a controller that offers all six.
const Attributes AllDefaults = {
    {"ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION", "ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_DISABLED"},
    {"ATTR_NAME_ELEVATOR_SORT", "ATTR_VALUE_ELEVATOR_SORT_ENABLED"},
    {"ATTR_NAME_INCONSISTENCY_REPAIR_POLICY", "ATTR_VALUE_INCONSISTENCY_REPAIR_POLICY_DISABLED"},
    {QueueDepth, "ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC"},
    {Mnp, "60"},
    {"ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED", "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED_TRUE"},
    {"ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SETTING", "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_DEFAULT"},
};

struct Tree {
    explicit Tree(const Attributes& attributes)
    {
        ConfigTest::ControllerRig::set(*controller, attributes);
        root = Operations::WriteManageAdvancedControllerParameters().getCapabilityPtr(controller->getDevicePtr());
    }
    // The profile instance of `value`, or null.
    const Core::Capability* profile(const std::string& value) const
    {
        for (auto c = root->beginChild(); c != root->endChild(); ++c)
            if ((*c)->getValueFor("ATTR_NAME_ATTRIBUTE_NAME") == Profile)
                for (auto i = (*c)->beginChild(); i != (*c)->endChild(); ++i)
                    if ((*i)->getValueFor(Profile) == value)
                        return i->get();
        return nullptr;
    }
    std::vector<std::string> classesOf(const Core::Capability& node) const
    {
        std::vector<std::string> names;
        for (auto c = node.beginChild(); c != node.endChild(); ++c)
            names.push_back((*c)->getValueFor("ATTR_NAME_ATTRIBUTE_NAME"));
        return names;
    }
    PolicyTest::ClassInstances under(const std::string& profileValue, const std::string& argument) const
    {
        return PolicyTest::instances(*profile(profileValue), argument);
    }
    // The profiles in order, and which is current.
    PolicyTest::ClassInstances profiles() const { return PolicyTest::instances(*root, Profile); }
    std::string currentProfile() const
    {
        for (const auto& mark : profiles().marks)
            if (mark.second.isCurrent)
                return mark.first;
        return std::string();
    }

    SchemaTest::DevicePtr top = SchemaTest::newRoot();
    Common::shared_ptr<Schema::ArrayController> controller = SchemaTest::attach(top, SchemaTest::controller("1"));
    Common::shared_ptr<Core::Capability> root;
};

TEST(ProfileCapability, TheCurrentProfileFollowsTheControllersValues)
{
    struct Case {
        const char* name;
        Attributes controller;
        std::vector<std::string> profiles;
        std::string current;
    };
    const Attributes vodPreset = {
        {"ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION", "ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_ENABLED"},
        {"ATTR_NAME_ELEVATOR_SORT", "ATTR_VALUE_ELEVATOR_SORT_DISABLED"},
        {"ATTR_NAME_INCONSISTENCY_REPAIR_POLICY", "ATTR_VALUE_INCONSISTENCY_REPAIR_POLICY_ENABLED"},
        {QueueDepth, "ATTR_VALUE_QUEUE_DEPTH_16"},
        {Mnp, "0"},
        {"ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED", "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED_TRUE"},
        {"ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SETTING", "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_MIDDLE_50"},
    };
    const std::vector<Case> cases = {
        {"elevator sort alone, on", {{"ATTR_NAME_ELEVATOR_SORT", "ATTR_VALUE_ELEVATOR_SORT_ENABLED"}},
         {Default, Custom}, Default},
        {"elevator sort alone, off, with VOD",
         with(VodSupport, {{"ATTR_NAME_ELEVATOR_SORT", "ATTR_VALUE_ELEVATOR_SORT_DISABLED"}}), {Default, Vod, Custom},
         Vod},
        {"the VOD preset without VOD support", vodPreset, {Default, Custom}, Custom},
        {"the VOD preset with VOD support", with(vodPreset, VodSupport), {Default, Vod, Custom}, Vod},
        {"every default", with(AllDefaults, VodSupport), {Default, Vod, Custom}, Default},
        {"a delay with a leading zero", with(AllDefaults, {{Mnp, "060"}}), {Default, Custom}, Custom},
        {"queue depth 8", with(with(AllDefaults, VodSupport), {{QueueDepth, "ATTR_VALUE_QUEUE_DEPTH_8"}}),
         {Default, Vod, Custom}, Custom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Tree tree(c.controller);
        EXPECT_EQ(c.profiles, tree.profiles().order);
        EXPECT_EQ(c.current, tree.currentProfile());
        EXPECT_TRUE(tree.profiles().marks.at(Default).isDefault);
    }
}

TEST(ProfileCapability, EachProfileHoldsTheParametersTheControllerOffers)
{
    const Tree bare(Attributes{{"ATTR_NAME_ELEVATOR_SORT", "ATTR_VALUE_ELEVATOR_SORT_ENABLED"}});
    for (const char* profile : {Default, Custom})
        EXPECT_EQ(std::vector<std::string>{"ATTR_NAME_ELEVATOR_SORT"}, bare.classesOf(*bare.profile(profile)));
    EXPECT_EQ((std::vector<std::string>{Profile, "ATTR_NAME_FAIL_DRIVES_WITH_SMART_ERRORS",
                                        "ATTR_NAME_FIRMWARE_REQUEST_COALESCING"}),
              bare.classesOf(*bare.root));

    const Tree full(with(with(AllDefaults, VodSupport),
                         {{"ATTR_NAME_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING",
                           "ATTR_VALUE_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING_TRUE"},
                          {"ATTR_NAME_FIRMWARE_SUPPORTS_INCONSISTENCY_EVENT_NOTIFICATION_CONTROL",
                           "ATTR_VALUE_FIRMWARE_SUPPORTS_INCONSISTENCY_EVENT_NOTIFICATION_CONTROL_TRUE"},
                          {"ATTR_NAME_RAID1_WRITE_BUFFERING", "ATTR_VALUE_RAID1_WRITE_BUFFERING_TRUE"}}));
    EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION", "ATTR_NAME_ELEVATOR_SORT",
                                        "ATTR_NAME_INCONSISTENCY_REPAIR_POLICY", QueueDepth, Mnp,
                                        "ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SETTING"}),
              full.classesOf(*full.profile(Vod)));
    EXPECT_EQ((std::vector<std::string>{Profile, "ATTR_NAME_RAID1_WRITE_BUFFERING",
                                        "ATTR_NAME_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION",
                                        "ATTR_NAME_FAIL_DRIVES_WITH_SMART_ERRORS",
                                        "ATTR_NAME_FIRMWARE_REQUEST_COALESCING"}),
              full.classesOf(*full.root));
    // Root-level classes: the first value current only when the controller
    // says so; an absent coalescing attribute makes FALSE current.
    const auto buffering = PolicyTest::instances(*full.root, "ATTR_NAME_RAID1_WRITE_BUFFERING");
    EXPECT_EQ((Marks{false, true}), buffering.marks.at("ATTR_VALUE_RAID1_WRITE_BUFFERING_TRUE"));
    EXPECT_EQ((Marks{true, false}), buffering.marks.at("ATTR_VALUE_RAID1_WRITE_BUFFERING_FALSE"));
    const auto coalescing = PolicyTest::instances(*full.root, "ATTR_NAME_FIRMWARE_REQUEST_COALESCING");
    EXPECT_EQ((Marks{true, false}), coalescing.marks.at("ATTR_VALUE_FIRMWARE_REQUEST_COALESCING_TRUE"));
    EXPECT_EQ((Marks{false, true}), coalescing.marks.at("ATTR_VALUE_FIRMWARE_REQUEST_COALESCING_FALSE"));
}

TEST(ProfileCapability, QueueDepthAndDelayUnderEachProfile)
{
    const Tree eight(with(with(AllDefaults, VodSupport), {{QueueDepth, "ATTR_VALUE_QUEUE_DEPTH_8"}}));
    const auto current = [&](const char* profile, const char* argument) {
        std::vector<std::string> values;
        for (const auto& mark : eight.under(profile, argument).marks)
            if (mark.second.isCurrent)
                values.push_back(mark.first);
        return values;
    };
    EXPECT_EQ(std::vector<std::string>{"ATTR_VALUE_QUEUE_DEPTH_8"}, current(Custom, QueueDepth));
    EXPECT_EQ(std::vector<std::string>{"ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC"}, current(Default, QueueDepth));
    EXPECT_EQ(std::vector<std::string>{"ATTR_VALUE_QUEUE_DEPTH_16"}, current(Vod, QueueDepth));
    EXPECT_EQ((std::vector<std::string>{"ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC", "ATTR_VALUE_QUEUE_DEPTH_32",
                                        "ATTR_VALUE_QUEUE_DEPTH_16", "ATTR_VALUE_QUEUE_DEPTH_8",
                                        "ATTR_VALUE_QUEUE_DEPTH_4", "ATTR_VALUE_QUEUE_DEPTH_2"}),
              eight.under(Custom, QueueDepth).order);
    // The controller's delay at the default: one instance, default and
    // current; under VOD its own "0" first.
    EXPECT_EQ(std::vector<std::string>{"60"}, eight.under(Custom, Mnp).order);
    EXPECT_EQ((Marks{true, true}), eight.under(Default, Mnp).marks.at("60"));
    EXPECT_EQ((std::vector<std::string>{"0", "60"}), eight.under(Vod, Mnp).order);
    EXPECT_EQ((Marks{false, true}), eight.under(Vod, Mnp).marks.at("0"));
    EXPECT_EQ((Marks{true, false}), eight.under(Vod, Mnp).marks.at("60"));

    const Tree other(with(AllDefaults, {{QueueDepth, "ATTR_VALUE_QUEUE_DEPTH_12"}, {Mnp, "30"}}));
    for (const auto& mark : other.under(Custom, QueueDepth).marks)
        EXPECT_FALSE(mark.second.isCurrent) << mark.first;
    EXPECT_EQ((std::vector<std::string>{"30", "60"}), other.under(Custom, Mnp).order);
    EXPECT_EQ((Marks{false, true}), other.under(Custom, Mnp).marks.at("30"));
    // The open delay class states its bounds.
    for (auto c = other.profile(Custom)->beginChild(); c != other.profile(Custom)->endChild(); ++c)
        if ((*c)->getValueFor("ATTR_NAME_ATTRIBUTE_NAME") == Mnp) {
            EXPECT_EQ("1440", (*c)->getValueFor("ATTR_NAME_MAXIMUM_VALUE"));
            EXPECT_EQ("0", (*c)->getValueFor("ATTR_NAME_MINIMUM_VALUE"));
            EXPECT_EQ("ATTR_VALUE_INSTANCE_TYPE_TIME", (*c)->getValueFor("ATTR_NAME_INSTANCE_TYPE"));
            EXPECT_EQ("ATTR_VALUE_INSTANCE_RANGE_OPEN", (*c)->getValueFor("ATTR_NAME_INSTANCE_RANGE"));
        }
}

// The reset-to-defaults step fills the arguments from the tree and performs
// the write: every default is a listed value the write accepts.
TEST(ProfileCapability, DefaultArgumentsWalkTheTreeAndTheWriteTakesThem)
{
    ConfigTest::ControllerRig rig;
    rig.says(with(with(AllDefaults, VodSupport),
                  {{"ATTR_NAME_ELEVATOR_SORT", "ATTR_VALUE_ELEVATOR_SORT_DISABLED"},
                   {"ATTR_NAME_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING",
                    "ATTR_VALUE_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING_TRUE"}}));
    std::vector<uint8_t> sensed(512, 0);
    sensed[10] = 1;     // elevator sort off
    sensed[5] = 0xC0;   // write buffering on, coalescing off
    sensed[125] = 0x40; // failing drives with SMART errors
    rig.bmic->setBlock(0x64, sensed);

    Operations::WriteManageAdvancedControllerParameters write;
    EXPECT_EQ(Core::DeviceOperation::DEFAULT_ARGUMENTS_COMPLETE, write.setDefaultArguments(rig.controller->getDevicePtr()));
    const std::vector<std::pair<const char*, const char*>> defaults = {
        {Profile, Default},
        {"ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION", "ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_DISABLED"},
        {"ATTR_NAME_ELEVATOR_SORT", "ATTR_VALUE_ELEVATOR_SORT_ENABLED"},
        {"ATTR_NAME_INCONSISTENCY_REPAIR_POLICY", "ATTR_VALUE_INCONSISTENCY_REPAIR_POLICY_DISABLED"},
        {QueueDepth, "ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC"},
        {Mnp, "60"},
        {"ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SETTING", "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_DEFAULT"},
        {"ATTR_NAME_RAID1_WRITE_BUFFERING", "ATTR_VALUE_RAID1_WRITE_BUFFERING_FALSE"},
        {"ATTR_NAME_FAIL_DRIVES_WITH_SMART_ERRORS", "ATTR_VALUE_FAIL_DRIVES_WITH_SMART_ERRORS_DISABLED"},
        {"ATTR_NAME_FIRMWARE_REQUEST_COALESCING", "ATTR_VALUE_FIRMWARE_REQUEST_COALESCING_TRUE"},
    };
    for (const auto& d : defaults)
        EXPECT_EQ(d.second, write.getArgValue(d.first)) << d.first;

    ASSERT_EQ("ATTR_VALUE_STATUS_SUCCESS", write.visit(*rig.controller).getValueFor("ATTR_NAME_STATUS"));
    const auto sets = rig.sent(0x63);
    ASSERT_EQ(1u, sets.size());
    EXPECT_EQ(0, sets[0].dataOut[10]);
    EXPECT_EQ(0x00, sets[0].dataOut[5]);
    EXPECT_EQ(0xFF, sets[0].dataOut[6]);
    EXPECT_EQ(0x00, sets[0].dataOut[125]);
    ASSERT_EQ(1u, rig.sent(0x62).size());
    EXPECT_EQ(60, rig.sent(0x62)[0].dataOut[0]);
}

} // namespace
