// The capability of the logical-drive creation on arrays of the simulated
// controller: the levels its RAID menu offers for the array's drives, the
// parity-group counts, the size and volume-count ranges under each
// sectors value, the masking and experimental switches, the encryption
// choices, the accelerator and the trees of storage systems that offer no
// RAID menu.
#include "tests/operations/config/CapabilityText.h"
#include "tests/support/rigs/CreationRig.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

using ConfigTest::Attributes;
using ConfigTest::capabilityLines;
using Mask = Interface::StorageMod::GlobalCapabilityMaskClass;
using Capability = Common::shared_ptr<Core::Capability>;

// Both the first step of most look-up paths below and the prefix by which raidLine picks its line.
constexpr const char* Raid = "ATTR_NAME_RAID";
// The root's name line: a length of 0 to 64 and an empty default. It goes together with the RAID
// menu, so the tree built without that menu lacks it too.
const std::string Name = "ATTR_NAME_LOGICAL_DRIVE_NAME [0..64]: (d)(c)";
// The two lines that stand first at the root, in this order. They do not depend on the RAID menu,
// but they go when the masking switch is on.
const std::string Leading[] = {"ATTR_NAME_AUTO_REENUMERATE: YES NO(d)",
                               "ATTR_NAME_VOLUME_VISIBLE: ATTR_VALUE_VOLUME_VISIBLE_TRUE(d) ATTR_VALUE_VOLUME_VISIBLE_FALSE"};
// Told to the controller only in the parity-group test. The other tests stay at four drives or
// fewer and do without these attributes.
const Attributes Parity = {{"ATTR_NAME_IS_QVG_SUPPORTED", "ATTR_VALUE_IS_QVG_SUPPORTED_TRUE"},
                           {"ATTR_NAME_MPG_SUPPORTED", "ATTR_VALUE_MPG_SUPPORTED_TRUE"}};

// A controller whose information read is offered, so that its RAID menu
// is there for the creation's capability.
struct CapabilityRig : ConfigTest::CreationRig {
    // With `menu` false the controller offers no RAID menu, which the last test needs. The other
    // tests take the default, since without the menu no level would be in the tree.
    explicit CapabilityRig(bool menu = true)
    {
        if (!menu)
            return;
        offerControllerMenu();
    }
    // The switches are static and outlive the rig, so a test that turns them on would change the
    // trees of the tests after it. Resetting them here also covers a test that a failed ASSERT
    // ends early.
    ~CapabilityRig()
    {
        Mask::m_EnableTBXMasking = false;
        Mask::m_EnableExperimental = false;
    }
    // Each call asks a new operation object, so the tree shows the controller, the array and the
    // switches as they are at that moment. Set all of them before the call, and keep the returned
    // pointer as long as nodes from at() are in use, because those are plain pointers into the
    // tree.
    Capability tree(const Common::shared_ptr<Schema::Array>& array)
    {
        return Operations::WriteCreateLogicalDrive().getCapabilityPtr(array->getDevicePtr());
    }
};

// The node reached from `root` through alternating class and instance
// values; null when a step is missing.
const Core::Capability* at(const Core::Capability& root, std::initializer_list<const char*> path)
{
    // The path starts with a class. For RAID, RAID 5, stripe size, 64 the walk finds the child
    // named as the RAID class, then below it the child whose RAID value is RAID 5, then the
    // stripe-size class and its instance 64. An empty path gives the root itself.
    const Core::Capability* node = &root;
    std::string argument;
    bool isClass = true;
    for (const char* step : path) {
        const Core::Capability* next = nullptr;
        // The test on `next` ends the scan at the first match, so of two equal children the
        // earlier one counts.
        for (auto it = node->beginChild(); it != node->endChild() && next == nullptr; ++it) {
            if (isClass && (*it)->getValueFor("ATTR_NAME_ATTRIBUTE_NAME") == step)
                next = it->get();
            else if (!isClass && (*it)->getValueFor(argument) == step)
                next = it->get();
        }
        if (next == nullptr)
            return nullptr;
        // An instance carries its value under the name of its class, so the class just passed has
        // to be remembered for the next step.
        if (isClass)
            argument = step;
        node = next;
        isClass = !isClass;
    }
    return node;
}

// The class lines below the node at `path` (empty when it is missing).
std::vector<std::string> linesAt(const Core::Capability& root, std::initializer_list<const char*> path)
{
    const Core::Capability* node = at(root, path);
    // A missing node gives the single line "(missing)", while a node that is there with no classes
    // below it gives an empty vector. Tests rely on this to tell a level that is not offered from
    // a choice that asks nothing more.
    return node ? capabilityLines(*node) : std::vector<std::string>{"(missing)"};
}

// The encryption role table with the crypto officer's rights (entry 0);
// the user and nobody have none.
std::vector<uint8_t> roleTable(uint32_t crypto)
{
    // Three entries of 20 bytes start at byte 4, so the loop numbers them 0, 1 and 2 at bytes 4,
    // 24 and 44. Everything not set stays zero, which is what leaves entries 1 and 2 without
    // rights.
    std::vector<uint8_t> table(512, 0);
    table[0] = 3;
    for (int i = 0; i < 3; ++i)
        table[4 + 20 * i] = static_cast<uint8_t>(i);
    // The rights fill the last four bytes of entry 0, lowest byte first: 0x40 puts 0x40 into byte
    // 20 and zero into bytes 21 to 23.
    for (int b = 0; b < 4; ++b)
        table[20 + b] = static_cast<uint8_t>(crypto >> (8 * b));
    return table;
}

// The root's line of levels alone, for tests that do not care about the lines around it. An empty
// string means that no level is offered.
std::string raidLine(const Core::Capability& root)
{
    for (const std::string& line : capabilityLines(root))
        if (line.rfind(Raid, 0) == 0)
            return line;
    return "";
}

// Follows one level all the way down: the root, the stripe sizes of RAID 5, the sector counts
// under stripe 64, and the sizes and volume counts under each sector count.
TEST(CreationCapability, FourDriveRaid5WithBothSectorCounts)
{
    CapabilityRig rig;
    // Of 400000 free blocks RAID 5 on four drives leaves three quarters for data, 300000. That
    // figure is behind the maximum sizes expected below.
    auto array = rig.dataArray({0, 1, 2, 3}, {}, {}, 400000);
    const Capability root = rig.tree(array);
    EXPECT_EQ((std::vector<std::string>{Leading[0], Leading[1],
                                        "ATTR_NAME_RAID: ATTR_VALUE_RAID_0 ATTR_VALUE_RAID_10 ATTR_VALUE_RAID_5(d)",
                                        Name}),
              capabilityLines(*root));
    EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_STRIPE_SIZE: 16 32(d) 64 128"}),
              linesAt(*root, {Raid, "ATTR_VALUE_RAID_5"}));
    EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_SECTORS: 63 32(d)"}),
              linesAt(*root, {Raid, "ATTR_VALUE_RAID_5", "ATTR_NAME_STRIPE_SIZE", "64"}));
    // 1 MiB alignment of 512-byte blocks: both steps are 32768.
    const char* sizes[][2] = {{"63", "289170"}, {"32", "293760"}};
    // Sizes are whole multiples of the minimum. Nine times 32130 is 289170 and nine times 32640 is
    // 293760, and a tenth step would pass 300000 in both cases. The volume count divides by the
    // aligned step instead: 289170 / 32768 and 293760 / 32768 both round down to 8, not 9.
    for (const auto& size : sizes) {
        SCOPED_TRACE(size[0]);
        const std::string minimum = size[0] == std::string("63") ? "32130" : "32640";
        EXPECT_EQ((std::vector<std::string>{
                      "ATTR_NAME_USEABLE_BLOCKS [" + minimum + ".." + size[1] + "]: " + size[1] + "(d)",
                      "ATTR_NAME_VOLUMES_TO_CREATE [1..8]: 1(d)",
                      "ATTR_NAME_USEABLE_BLOCKS_MODIFIER: ATTR_VALUE_USEABLE_BLOCKS_MODIFIER_TOTAL(d) "
                      "ATTR_VALUE_USEABLE_BLOCKS_MODIFIER_PER_VOLUME"}),
                  linesAt(*root, {Raid, "ATTR_VALUE_RAID_5", "ATTR_NAME_STRIPE_SIZE", "64", "ATTR_NAME_SECTORS",
                                  size[0]}));
    }
}

// Which levels appear depends on the number of drives, on the room each level would leave for
// data, and on the kind of spares the array keeps.
TEST(CreationCapability, LevelsAndSectorsForTheDrivesAndTheirRoom)
{
    struct Case {
        const char* what;
        std::initializer_list<unsigned> drives;
        unsigned long long freeBlocks;
        Attributes controller;
        const char* raid;
        const char* sectors; // under RAID 5 or 1, stripe 64 ("" when the level is missing)
    };
    const Attributes roaming = {{"ATTR_NAME_ROAMING_SPARES_SUPPORTED", "ATTR_VALUE_ROAMING_SPARES_SUPPORTED_TRUE"}};
    // Mirroring halves 80000 to 40000 blocks, which holds one step of 32130 or 32640, so maximum
    // and minimum meet and the level stays. RAID 5 on three drives keeps two thirds of 48300, or
    // 32200, and the level then goes as a whole instead of staying with fewer sector choices.
    const Case cases[] = {
        {"one drive", {0}, 1000000, {}, "ATTR_NAME_RAID: ATTR_VALUE_RAID_0(d)", ""},
        {"two drives, minimums inclusive", {0, 1}, 80000, {},
         "ATTR_NAME_RAID: ATTR_VALUE_RAID_0 ATTR_VALUE_RAID_1(d)", "ATTR_NAME_SECTORS: 63 32(d)"},
        {"three drives too small for RAID 5", {0, 1, 2}, 48300, {}, "ATTR_NAME_RAID: ATTR_VALUE_RAID_0(d)", ""},
        {"no RAID 0 on a roaming spare array", {0, 1}, 1000000, roaming, "ATTR_NAME_RAID: ATTR_VALUE_RAID_1(d)",
         "ATTR_NAME_SECTORS: 63 32(d)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CapabilityRig rig;
        rig.says(c.controller);
        auto array = rig.dataArray(c.drives, {}, {}, c.freeBlocks);
        // Only the roaming case brings controller attributes, so they also decide whether the
        // array is given roaming spares. RAID 0 goes when the controller supports such spares and
        // the array uses them.
        if (!c.controller.empty())
            array->SpareTypeIs(Schema::Array::ROAMING_SPARES);
        const Capability root = rig.tree(array);
        EXPECT_EQ(c.raid, raidLine(*root));
        // An empty string means there is nothing to look up. The cases with a sectors line have
        // two drives, so the mirrored level is the one to descend into.
        if (*c.sectors != 0) {
            EXPECT_EQ(std::vector<std::string>{c.sectors},
                      linesAt(*root, {Raid, "ATTR_VALUE_RAID_1", "ATTR_NAME_STRIPE_SIZE", "64"}));
        }
    }
    // Predictive spare rebuild brings RAID 0 back.
    CapabilityRig rig;
    // Takes the attributes of the last table entry by index, so a case inserted before it has to
    // move this index along. The second call adds to the first: roaming support stays on while the
    // rebuild mode is enabled.
    rig.says(cases[3].controller);
    rig.says({{"ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED"}});
    auto array = rig.dataArray({0, 1});
    array->SpareTypeIs(Schema::Array::ROAMING_SPARES);
    EXPECT_EQ("ATTR_NAME_RAID: ATTR_VALUE_RAID_0 ATTR_VALUE_RAID_1(d)", raidLine(*rig.tree(array)));
}

// A RAID 50 group needs at least three drives and a RAID 60 group at least four, and the groups
// are of equal size. Twelve drives split into 2, 3 or 4 groups for RAID 50 but only 2 or 3 for
// RAID 60, as four groups would have three drives each. Six drives make two groups of three,
// enough for RAID 50 and too few for RAID 60.
TEST(CreationCapability, ParityGroupCounts)
{
    struct Case {
        unsigned drives;
        const char* level;
        const char* groups; // empty: the level is missing
    };
    const Case cases[] = {
        {12, "ATTR_VALUE_RAID_50", "ATTR_NAME_PARITY_GROUP_COUNT: 2(d) 3 4"},
        {12, "ATTR_VALUE_RAID_60", "ATTR_NAME_PARITY_GROUP_COUNT: 2(d) 3"},
        {6, "ATTR_VALUE_RAID_50", "ATTR_NAME_PARITY_GROUP_COUNT: 2(d)"},
        {6, "ATTR_VALUE_RAID_60", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " on " + std::to_string(c.drives));
        CapabilityRig rig;
        rig.says(Parity);
        auto array = c.drives == 12 ? rig.dataArray({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})
                                    : rig.dataArray({0, 1, 2, 3, 4, 5});
        const Capability root = rig.tree(array);
        const std::vector<std::string> expected =
            *c.groups ? std::vector<std::string>{c.groups} : std::vector<std::string>{"(missing)"};
        std::vector<std::string> found = linesAt(*root, {Raid, c.level});
        // Only the first line below the level is compared, so the parity-group class has to come
        // before the other classes there.
        if (!found.empty() && found[0] != "(missing)")
            found.resize(1);
        EXPECT_EQ(expected, found);
    }
}

// The upper bound is the smaller of what the space holds and what the controller still has room
// for in logical drives.
TEST(CreationCapability, VolumeCountBounds)
{
    struct Case {
        const char* what;
        const char* alignment;
        Attributes controller;
        const char* logicalDrives;
        const char* line;
    };
    // With 30 drives and no stated maximum, 32 - 30 leaves 2 although the space would hold 9. With
    // 4 of 4 drives the bound is 0, and with 6 of 4 it is 0 as well rather than a negative or
    // wrapped number. The lower bound and the default stay 1 even then.
    const Case cases[] = {
        // Without an alignment the minimum is the step: 289170 / 32130 = 9.
        {"no alignment", "0", {}, "0", "ATTR_NAME_VOLUMES_TO_CREATE [1..9]: 1(d)"},
        {"absent maximum is 32", "0", {}, "30", "ATTR_NAME_VOLUMES_TO_CREATE [1..2]: 1(d)"},
        {"full controller", "0", {{"ATTR_NAME_MAX_LOGICAL_VOLUMES", "4"}}, "4",
         "ATTR_NAME_VOLUMES_TO_CREATE [1..0]: 1(d)"},
        {"more drives than the maximum", "0", {{"ATTR_NAME_MAX_LOGICAL_VOLUMES", "4"}}, "6",
         "ATTR_NAME_VOLUMES_TO_CREATE [1..0]: 1(d)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CapabilityRig rig;
        rig.says(c.controller);
        rig.says({{"ATTR_NAME_LOGICAL_DRIVE_COUNT", c.logicalDrives}});
        auto array = rig.dataArray({0, 1, 2, 3}, {}, {}, 400000);
        // Replaces the 1 MiB alignment that the first test sees. It has to reach the array before
        // the tree is built.
        array->Receive(Core::Attribute("ATTR_NAME_ALIGNMENT_SIZE", std::string(c.alignment)));
        const Capability root = rig.tree(array);
        const auto lines =
            linesAt(*root, {Raid, "ATTR_VALUE_RAID_5", "ATTR_NAME_STRIPE_SIZE", "64", "ATTR_NAME_SECTORS", "63"});
        // The lines are the size, the volume count and the size modifier, in that order. The
        // assertion guards the index used next.
        ASSERT_EQ(3u, lines.size());
        EXPECT_EQ(c.line, lines[1]);
    }
}

TEST(CreationCapability, TheSafeFullStripeLimitDropsWideStripes)
{
    CapabilityRig rig;
    // 4 drives x 32 is beyond 64: only 16 is left for RAID 5, and it
    // becomes the default; the mirrored levels are exempt.
    rig.says({{"ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE", "64"}});
    // The limit is inclusive: 4 drives x 16 is exactly 64 and stays. RAID 5 loses its usual
    // default of 32 along with the wider stripes, so the default has to move to a size that is
    // left.
    const Capability root = rig.tree(rig.dataArray({0, 1, 2, 3}, {}, {}, 400000));
    EXPECT_EQ(std::vector<std::string>{"ATTR_NAME_STRIPE_SIZE: 16(d)"}, linesAt(*root, {Raid, "ATTR_VALUE_RAID_5"}));
    EXPECT_EQ(std::vector<std::string>{"ATTR_NAME_STRIPE_SIZE: 16 32 64 128 256(d) 512"},
              linesAt(*root, {Raid, "ATTR_VALUE_RAID_10"}));
}

// Both switches are on together, so the changes seen here are their joint effect. The last test
// turns on masking alone and shows that the two leading root lines go with that switch.
TEST(CreationCapability, MaskingAndExperimentalSwitches)
{
    CapabilityRig rig;
    auto array = rig.dataArray({0, 1, 2, 3}, {}, {}, 400000);
    Mask::m_EnableTBXMasking = true;
    Mask::m_EnableExperimental = true;
    const Capability root = rig.tree(array);
    EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_RAID: ATTR_VALUE_RAID_0 ATTR_VALUE_RAID_10 ATTR_VALUE_RAID_5(d)",
                                        Name}),
              capabilityLines(*root));
    // The volume count and the size modifier are gone, while the size range is the same as in the
    // first test.
    EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_USEABLE_BLOCKS [32130..289170]: 289170(d)"}),
              linesAt(*root, {Raid, "ATTR_VALUE_RAID_5", "ATTR_NAME_STRIPE_SIZE", "64", "ATTR_NAME_SECTORS", "63"}));
    // The parity layout choices follow the stripe size and appear under RAID 5. RAID 10 has no
    // parity to place and keeps its single class.
    EXPECT_EQ((std::vector<std::string>{
                  "ATTR_NAME_STRIPE_SIZE: 16 32(d) 64 128",
                  "ATTR_NAME_PARITY_DISTRIBUTION: ATTR_VALUE_PARITY_DISTRIBUTION_LEFT_ASYMMETRIC(d) "
                  "ATTR_VALUE_PARITY_DISTRIBUTION_RIGHT_ASYMMETRIC ATTR_VALUE_PARITY_DISTRIBUTION_LEFT_SYMMETRIC "
                  "ATTR_VALUE_PARITY_DISTRIBUTION_RIGHT_SYMMETRIC",
                  "ATTR_NAME_PARITY_SHIFT: ATTR_VALUE_PARITY_SHIFT_EVERY_STRIPE "
                  "ATTR_VALUE_PARITY_SHIFT_EVERY_16_STRIPES(d) ATTR_VALUE_PARITY_SHIFT_NEVER"}),
              linesAt(*root, {Raid, "ATTR_VALUE_RAID_5"}));
    EXPECT_EQ(1u, linesAt(*root, {Raid, "ATTR_VALUE_RAID_10"}).size());
}

// The plaintext choice needs encryption to be on and mixed volumes to be allowed, and one-button
// mode takes it away. What must be entered under it depends on the login and on whether a user
// password is set.
TEST(CreationCapability, EncryptionChoices)
{
    const Attributes encrypted = {
        {"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"},
        {"ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED", "ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_TRUE"}};
    const std::string plaintext = "ATTR_NAME_ENCRYPTION_CREATE_PLAINTEXT_VOLUME: "
                                  "ATTR_VALUE_ENCRYPTION_CREATE_PLAINTEXT_VOLUME_TRUE "
                                  "ATTR_VALUE_ENCRYPTION_CREATE_PLAINTEXT_VOLUME_FALSE(d)";
    const std::string role =
        "ATTR_NAME_ENCRYPTION_MYROLE: ATTR_VALUE_ENCRYPTION_MYROLE_CRYPTO(d) ATTR_VALUE_ENCRYPTION_MYROLE_USER";
    const std::string password = "ATTR_NAME_ENCRYPTION_PASSWORD [8..16]: ";
    struct Case {
        const char* what;
        Attributes controller;
        bool offered;
        std::vector<std::string> underTrue;
    };
    // With only the crypto officer's password to give, the role is not asked. Once a user password
    // is set there are two possible roles, and the role choice comes before the password.
    const Case cases[] = {
        {"not logged in", encrypted, true, {password}},
        {"not logged in, user password set",
         {encrypted[0], encrypted[1],
          {"ATTR_NAME_ENCRYPTION_USER_PASSWORD_SET", "ATTR_VALUE_ENCRYPTION_USER_PASSWORD_SET_TRUE"}},
         true,
         {role, password}},
        {"one-button mode",
         {encrypted[0], encrypted[1],
          {"ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE"}},
         false,
         {}},
        {"mixed volumes not allowed", {encrypted[0]}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CapabilityRig rig;
        rig.says(c.controller);
        const Capability root = rig.tree(rig.dataArray({0, 1}));
        const auto lines = capabilityLines(*root);
        // The whole line has to match, so a tree that offers the choice with another default
        // counts as not offering it.
        EXPECT_EQ(c.offered, std::find(lines.begin(), lines.end(), plaintext) != lines.end());
        if (c.offered) {
            EXPECT_EQ(c.underTrue, linesAt(*root, {"ATTR_NAME_ENCRYPTION_CREATE_PLAINTEXT_VOLUME",
                                                   "ATTR_VALUE_ENCRYPTION_CREATE_PLAINTEXT_VOLUME_TRUE"}));
        }
    }
    // Logged in: the plaintext choice only with the rekey right, and no
    // password under it.
    for (uint32_t rights : {0x40u, 0x10u}) {
        SCOPED_TRACE(rights);
        CapabilityRig rig;
        rig.says(encrypted);
        // The rights have to be in the controller's role table before the login and before the
        // tree is built.
        rig.bmic->setBlock(0x1E, 2, 0, roleTable(rights));
        Encryption encryption(rig.controller->getDevicePtr());
        std::string secret = "Pa55word!";
        ASSERT_TRUE(encryption.Login(Encryption::CRYPTO_OFFICER, secret));
        const Capability root = rig.tree(rig.dataArray({0, 1}));
        const auto lines = capabilityLines(*root);
        const bool offered = std::find(lines.begin(), lines.end(), plaintext) != lines.end();
        EXPECT_EQ(rights == 0x40u, offered);
        if (offered) {
            // Empty here means that the TRUE node exists and asks for nothing more, since a
            // missing node would have given the line "(missing)".
            EXPECT_TRUE(linesAt(*root, {"ATTR_NAME_ENCRYPTION_CREATE_PLAINTEXT_VOLUME",
                                        "ATTR_VALUE_ENCRYPTION_CREATE_PLAINTEXT_VOLUME_TRUE"})
                            .empty());
        }
    }
}

// A usable cache comes either from a cache board that is neither disabled nor without its battery,
// or, without a board, from non-battery cache memory on one firmware family. The same 256 on the
// other family does not count.
TEST(CreationCapability, TheAcceleratorWhenTheCacheIsUsable)
{
    const std::string accelerator =
        "ATTR_NAME_ARRAY_ACCELERATOR: ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED(d) ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED";
    const Attributes board = {{"ATTR_NAME_CACHE_BOARD_PRESENT", "ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE"}};
    struct Case {
        const char* what;
        Attributes controller;
        bool offered;
    };
    const Case cases[] = {
        {"no board", {}, false},
        {"board", board, true},
        {"board, cache disabled", {board[0], {"ATTR_NAME_CACHE_DISABLED", "ATTR_VALUE_CACHE_DISABLED_TRUE"}}, false},
        {"board, battery hot-removed",
         {board[0], {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_BATTERY_WAS_HOT_REMOVED"}},
         false},
        {"no board, non-battery cache of this family",
         {{"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MERCAN"},
          {"ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC", "256"}},
         true},
        {"no board, non-battery cache of another family",
         {{"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_DOZNER"},
          {"ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC", "256"}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CapabilityRig rig;
        rig.says(c.controller);
        const auto lines = capabilityLines(*rig.tree(rig.dataArray({0, 1})));
        EXPECT_EQ(c.offered, std::find(lines.begin(), lines.end(), accelerator) != lines.end());
    }
}

// Three features in one tree, each tied to its own place: over-provisioning at the root before the
// name, rapid parity under the parity level, and the accelerated path by what it takes away.
TEST(CreationCapability, RapidParityOverProvisioningAndTheAcceleratedPath)
{
    CapabilityRig rig;
    rig.says({{"ATTR_NAME_ENHANCED_RPI_SUPPORTED", "ATTR_VALUE_ENHANCED_RPI_SUPPORTED_TRUE"},
              {"ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_SUPPORTED",
               "ATTR_VALUE_OVERPROVISIONING_OPTIMIZATION_SUPPORTED_TRUE"},
              {"ATTR_NAME_CACHE_BOARD_PRESENT", "ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE"}});
    auto array = rig.dataArray({0, 1, 2, 3}, {}, {}, 400000);
    array->Receive(Core::Attribute("ATTR_NAME_INTERFACE", std::string("ATTR_VALUE_INTERFACE_SAS_SSD")));
    // The cache board is present, which on its own would offer the accelerator. With the array on
    // the accelerated path the root expected below has no accelerator line.
    array->Receive(Core::Attribute("ATTR_NAME_ACCELERATION_MODE",
                                   std::string("ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH")));
    const Capability root = rig.tree(array);
    EXPECT_EQ((std::vector<std::string>{
                  Leading[0], Leading[1], "ATTR_NAME_RAID: ATTR_VALUE_RAID_0 ATTR_VALUE_RAID_10 ATTR_VALUE_RAID_5(d)",
                  "ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_ENABLED: "
                  "ATTR_VALUE_OVERPROVISIONING_OPTIMIZATION_ENABLED_TRUE "
                  "ATTR_VALUE_OVERPROVISIONING_OPTIMIZATION_ENABLED_FALSE(d)(c)",
                  Name}),
              capabilityLines(*root));
    EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_STRIPE_SIZE: 16 32(d) 64 128",
                                        "ATTR_NAME_PARITY_INITIALIZATION_METHOD: "
                                        "ATTR_VALUE_PARITY_INITIALIZATION_METHOD_DEFAULT(d) "
                                        "ATTR_VALUE_PARITY_INITIALIZATION_METHOD_RAPID"}),
              linesAt(*root, {Raid, "ATTR_VALUE_RAID_5"}));
    EXPECT_EQ(1u, linesAt(*root, {Raid, "ATTR_VALUE_RAID_10"}).size());
}

// Without the menu only the two leading lines are left, and the name line goes along with the
// levels.
TEST(CreationCapability, WithoutTheControllersRaidMenuNoLevelIsOffered)
{
    CapabilityRig rig(false);
    auto array = rig.dataArray({0, 1});
    EXPECT_EQ((std::vector<std::string>{Leading[0], Leading[1]}), capabilityLines(*rig.tree(array)));
    // The same array is asked again, so the switch has to act on the next tree without a new rig.
    // It removes the two remaining lines and leaves the root empty.
    Mask::m_EnableTBXMasking = true;
    EXPECT_TRUE(capabilityLines(*rig.tree(array)).empty());
}

} // namespace
