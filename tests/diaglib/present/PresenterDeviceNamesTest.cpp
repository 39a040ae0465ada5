// The names the report gives devices by their type, and the controller an
// association search starts from.
#include "common/text/ByteOrder.h"
#include "diaglib/DisplayNames.h"
#include "diaglib/present/CKWTPresenter.h"
#include "tests/diaglib/AttributeDevice.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using DiagLibTest::deviceWith;
using KVXSDL_PRIVATE::CKWTPresenter;
using Attributes = std::map<std::string, std::string>;

// The type is set last and so replaces one already in the attributes passed. They come by value,
// so the caller's own set stays as it was.
Attributes typed(const std::string& type, Attributes more = {})
{
    more["ATTR_NAME_TYPE"] = type;
    return more;
}

TEST(PresenterDeviceNames, ControllersAndAdapters)
{
    const Attributes controller = typed("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", {{"ATTR_NAME_MARKETING_NAME", "Stellix A1"},
                                                                            {"ATTR_NAME_SLOT", "3"}});
    // The library's own answer serves as the expected base name, so this test fixes only what the
    // presenter adds to it and need not know how the library builds the name.
    const std::string library = KVXCOMMON::GetControllerName(deviceWith(controller));
    // An assertion that ends the test, because with an empty base the comparisons below would say
    // little about the name.
    ASSERT_FALSE(library.empty());

    struct Case {
        std::string state;
        std::string suffix;
    };
    // Only standby and active have a suffix. Another state leaves the library's name bare, as does
    // a controller without the attribute, which is checked after the loop.
    for (const Case& c : std::vector<Case>{{"ATTR_VALUE_REDUNDANT_STATE_STANDBY", " (Standby)"},
                                           {"ATTR_VALUE_REDUNDANT_STATE_ACTIVE", " (Active)"},
                                           {"ATTR_VALUE_REDUNDANT_STATE_OTHER", ""}}) {
        // A copy for each state, so the shared controller keeps no redundant state and can still
        // be used for the case without one.
        Attributes withState = controller;
        withState["ATTR_NAME_REDUNDANT_STATE"] = c.state;
        EXPECT_EQ(library + c.suffix, CKWTPresenter::marketingName(deviceWith(withState))) << c.state;
    }
    EXPECT_EQ(library, CKWTPresenter::marketingName(deviceWith(controller)));
    Attributes failed = controller;
    // A failed controller is a type of its own but is named by the same library call. Only the
    // type is replaced; slot and marketing name are kept.
    failed["ATTR_NAME_TYPE"] = "ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER";
    EXPECT_EQ(KVXCOMMON::GetControllerName(deviceWith(failed)), CKWTPresenter::marketingName(deviceWith(failed)));

    EXPECT_EQ("Host Bus Adapter",
              CKWTPresenter::marketingName(deviceWith(typed("ATTR_VALUE_TYPE_HBA", {{"ATTR_NAME_MARKETING_NAME", ""}}))));
    // An adapter with a marketing name shows it unchanged, without the slot or state that may
    // accompany a controller's name.
    EXPECT_EQ("Simulated Adapter", CKWTPresenter::marketingName(deviceWith(
                                       typed("ATTR_VALUE_TYPE_HBA", {{"ATTR_NAME_MARKETING_NAME", "Simulated Adapter"}}))));
}

TEST(PresenterDeviceNames, TypesNamedHereOrByTheLibrary)
{
    // Drives and arrays are compared with the library's functions for the same attributes, so the
    // presenter has to hand these types on without adding anything.
    const Attributes drive = typed("ATTR_VALUE_TYPE_PHYSICAL_DRIVE", {{"ATTR_NAME_PORT", "1I"},
                                                                      {"ATTR_NAME_BOX", "1"},
                                                                      {"ATTR_NAME_BAY", "2"}});
    EXPECT_EQ(KVXCOMMON::GetPhysicalOrTapeDriveName(deviceWith(drive)), CKWTPresenter::marketingName(deviceWith(drive)));
    const Attributes array = typed("ATTR_VALUE_TYPE_ARRAY", {{"ATTR_NAME_LABEL", "A"}});
    EXPECT_EQ(KVXCOMMON::GetArrayName(deviceWith(array)), CKWTPresenter::marketingName(deviceWith(array)));

    struct Case {
        Attributes attributes;
        std::string expected;
    };
    // Sizes are blocks of 512 bytes shown in decimal units: 1172123568 blocks are 600127266816
    // bytes, hence 600 GB, and 1953525168 blocks are just over 10^12 bytes, hence 1 TB. The blank
    // between size and interface is always written, so a missing size leaves a leading blank,
    // PARALLEL, which has no text here, leaves two in a row, and a drive with neither gives a
    // single blank. The serial number and its brackets appear only when it is known.
    const std::vector<Case> cases = {
        {typed("ATTR_VALUE_TYPE_DRIVE_CAGE", {{"ATTR_NAME_PORT", "2I"}}), "Drive Cage on Port 2I"},
        {typed("ATTR_VALUE_TYPE_DRIVE_CAGE"), "Drive Cage"},
        {typed("ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE", {{"ATTR_NAME_TOTAL_BLOCKS", "1172123568"},
                                                              {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"},
                                                              {"ATTR_NAME_SERIAL_NUMBER", "SIMD0"}}),
         "600 GB SAS HDD (SN: SIMD0)"},
        {typed("ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE", {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA_SSD"}}),
         " SATA SSD"},
        {typed("ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE", {{"ATTR_NAME_TOTAL_BLOCKS", "1953525168"},
                                                              {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_PARALLEL"},
                                                              {"ATTR_NAME_SERIAL_NUMBER", "SIMD1"}}),
         "1 TB  (SN: SIMD1)"},
        {typed("ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE"), " "},
        {typed("ATTR_VALUE_TYPE_PHY"), ""},
        {Attributes{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, CKWTPresenter::marketingName(deviceWith(c.attributes)));
}

TEST(PresenterDeviceNames, AnExpanderIsNamedAfterItsParent)
{
    struct Case {
        std::string parentType;
        std::string expected;
    };
    // The array stands for a parent that is neither enclosure nor controller; it gives the same
    // plain name as an expander with no parent, tested after the loop.
    for (const Case& c : std::vector<Case>{{"ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", "Enclosure Expander"},
                                           {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "Controller Expander"},
                                           {"ATTR_VALUE_TYPE_ARRAY", "Expander"}}) {
        // A root above the parent gives the parent a place in a tree of its own, so that the
        // expander can reach it. The devices are joined from the top down.
        auto top = deviceWith(typed("ATTR_VALUE_TYPE_MOD_ROOT"));
        auto parent = deviceWith(typed(c.parentType));
        auto expander = deviceWith(typed("ATTR_VALUE_TYPE_EXPANDER"));
        top->receive(parent);
        parent->receive(expander);
        EXPECT_EQ(c.expected, CKWTPresenter::marketingName(expander)) << c.parentType;
    }
    EXPECT_EQ("Expander", CKWTPresenter::marketingName(deviceWith(typed("ATTR_VALUE_TYPE_EXPANDER"))));
}

// Builds a root with two branches of adapter, cage and drive before each test. The adapters differ
// in their ID and name, but the cages and drives of the two branches are alike, so a test tells
// the branches apart by adapter ID or by pointer.
class AssociatedDevice : public testing::Test {
protected:
    void SetUp() override
    {
        root = deviceWith(typed("ATTR_VALUE_TYPE_MOD_ROOT", {{"ATTR_NAME_UNIQUE_ID", "root"}}));
        for (int n = 0; n < 2; ++n) {
            auto controller = deviceWith(typed("ATTR_VALUE_TYPE_HBA", {{"ATTR_NAME_UNIQUE_ID", "C" + std::to_string(n)},
                                                                       {"ATTR_NAME_MARKETING_NAME", "Adapter " + std::to_string(n)}}));
            auto cage = deviceWith(typed("ATTR_VALUE_TYPE_DRIVE_CAGE", {{"ATTR_NAME_PORT", "1I"}, {"ATTR_NAME_INDEX", "0"}}));
            auto drive = deviceWith(typed("ATTR_VALUE_TYPE_PHYSICAL_DRIVE", {{"ATTR_NAME_PORT", "1I"}}));
            root->receive(controller);
            controller->receive(cage);
            cage->receive(drive);
            // Both lists are filled in the same pass, so equal indexes belong to the same branch:
            // controllers[1] is above drives[1].
            controllers.push_back(controller);
            drives.push_back(drive);
        }
    }
    // Wraps each plain text in an AttributeValue, the form in which the search and the association
    // meta values take their criteria.
    static KVXSDL_PRIVATE::MetaAttributeMap criteria(const Attributes& attributes)
    {
        KVXSDL_PRIVATE::MetaAttributeMap map;
        for (const auto& a : attributes)
            map[a.first] = Core::AttributeValue(a.second);
        return map;
    }

    // Holds the whole tree for the length of a test; the two lists below are shortcuts into it.
    Common::shared_ptr<Core::Device> root;
    std::vector<Common::shared_ptr<Core::Device>> controllers;
    std::vector<Common::shared_ptr<Core::Device>> drives;
};

TEST_F(AssociatedDevice, TheSearchStartsAtTheDrivesOwnController)
{
    // Compares pointers and not attributes, since the point is which device is found. The drive
    // gets there by way of its cage, an adapter is its own result, and the root, which has no
    // controller above it, also comes back as itself.
    EXPECT_EQ(controllers[1].get(), KVXSDL_PRIVATE::__getController(drives[1]).get());
    EXPECT_EQ(controllers[1].get(), KVXSDL_PRIVATE::__getController(controllers[1]).get());
    EXPECT_EQ(root.get(), KVXSDL_PRIVATE::__getController(root).get());

    const auto cage = criteria({{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_DRIVE_CAGE"}, {"ATTR_NAME_INDEX", "0"}});
    // The two cages have the same port and index, so this shows that a cage below the controller
    // is found and named. That the search stays within the branch is shown by the next check,
    // which looks for the other adapter by its ID.
    EXPECT_EQ("Drive Cage on Port 1I", CKWTPresenter::findAssociatedDevice(cage, drives[1]));
    // The other controller is outside the drive's search.
    EXPECT_EQ("", CKWTPresenter::findAssociatedDevice(criteria({{"ATTR_NAME_UNIQUE_ID", "C0"}}), drives[1]));
    // From the root (its own start) the first match in the whole tree.
    EXPECT_EQ("Adapter 0", CKWTPresenter::findAssociatedDevice(criteria({{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_HBA"}}), root));
    // Matching the root itself gives nothing.
    EXPECT_EQ("", CKWTPresenter::findAssociatedDevice(criteria({{"ATTR_NAME_UNIQUE_ID", "root"}}), root));
}

TEST_F(AssociatedDevice, AnAssociationMetaValueShowsTheAssociatedDevice)
{
    using NamedValue = Common::pair<std::string, Core::AttributeValue>;
    KVXSDL_PRIVATE::MetaAttributeMap meta;
    // The value is nested: the entry holds a pair of name and value, and that value is itself a
    // map of criteria. The name ATTR_NAME_ASSOCIATION makes the presenter search for a device
    // instead of printing the map.
    meta["ATTR_NAME_META_VALUE"] = Core::AttributeValue(NamedValue(
        "ATTR_NAME_ASSOCIATION", Core::AttributeValue(criteria({{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_DRIVE_CAGE"}}))));
    // The device passed along sets where the search begins, here the first branch.
    EXPECT_EQ("Drive Cage on Port 1I", CKWTPresenter::kavuMetaValue(meta.begin(), drives[0]));
    // Assigning to the same key replaces the entry, so begin() leads to the new criteria.
    meta["ATTR_NAME_META_VALUE"] = Core::AttributeValue(
        NamedValue("ATTR_NAME_ASSOCIATION", Core::AttributeValue(criteria({{"ATTR_NAME_UNIQUE_ID", "nowhere"}}))));
    // When nothing matches, the criteria themselves are shown as text. The expectation goes
    // through toString() too, so it does not depend on how a map is printed.
    EXPECT_EQ(Core::AttributeValue(criteria({{"ATTR_NAME_UNIQUE_ID", "nowhere"}})).toString(),
              CKWTPresenter::kavuMetaValue(meta.begin(), drives[0]));
}

} // namespace
