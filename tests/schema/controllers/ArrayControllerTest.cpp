// The array controller: support flags from identify, child order, taking
// over a rediscovered controller, status marking and the code maps.
#include "core/module/KAVUModVocabulary.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "tests/support/rigs/SchemaTree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace SchemaTest;
namespace Vocabulary = Interface::StorageMod::ArrayController;

namespace {

// A snapshot of the six support answers, so a test compares them in one step and sees a flag that
// changed when it should not have. The fields are filled by position: {true, false, false, false,
// false, false} means RAID 5/6 allowed and the rest off.
struct Flags {
    bool raid56, nWayMirror, extendedDrivemap, over2TB, sas, splitMirror;
    bool operator==(const Flags& o) const
    {
        // A field added to the struct must be added here too, or the tests would pass whatever its
        // value.
        return raid56 == o.raid56 && nWayMirror == o.nWayMirror && extendedDrivemap == o.extendedDrivemap &&
               over2TB == o.over2TB && sas == o.sas && splitMirror == o.splitMirror;
    }
};

// Turns a controller's getters into a Flags value. The calls must stay in the order of the
// struct's fields: they are bools, so two swapped calls would still compile and mix up the
// expected values.
Flags flagsOf(const Schema::ArrayController& c)
{
    return {c.allowRAID56(), c.allowNWayMirror(), c.extendedDrivemapSupport(), c.over2TBSupport(),
            c.sasFeatureSupport(), c.splitMirrorSupport()};
}

TEST(ArrayControllerSupport, FlagsComeFromTheIdentifyReply)
{
    // Before any identify reply, RAID 5/6 counts as allowed and the other five features as absent.
    EXPECT_EQ((Flags{true, false, false, false, false, false}), flagsOf(*controller("k")));
    struct Case {
        const char* what;
        std::size_t size;
        // Pairs of byte offset and value to place in the reply. The list does not own its pairs:
        // they live as long as the cases array below, so a Case must not be copied out to outlive
        // it.
        std::initializer_list<std::pair<std::size_t, uint8_t>> bytes;
        Flags flags;
    };
    // Byte 184 has the opposite sense to the others: its bit 0 set takes RAID 5/6 away, while 0xFE
    // there, with bit 0 clear, leaves it allowed. In byte 145 a set bit grants a feature: 0x10
    // split mirror, 0x20 SAS, 0x40 the extended drive map and 0x80 drives over 2 TB, so 0xF0 turns
    // on four flags. The 150-byte reply still holds byte 145 but not byte 184, so 0x40 is taken
    // and RAID 5/6 keeps its default.
    const Case cases[] = {
        {"all clear", 512, {}, {true, false, false, false, false, false}},
        {"RAID 5/6 barred", 512, {{184, 0x01}}, {false, false, false, false, false, false}},
        {"other bits of the barring word", 512, {{184, 0xFE}, {187, 0xFF}}, {true, false, false, false, false, false}},
        {"n-way mirror", 512, {{123, 0x01}}, {true, true, false, false, false, false}},
        {"n-way mirror needs bit 0", 512, {{123, 0xFE}}, {true, false, false, false, false, false}},
        {"byte 145 high nibble", 512, {{145, 0xF0}}, {true, false, true, true, true, true}},
        {"split mirror alone", 512, {{145, 0x10}}, {true, false, false, false, false, true}},
        {"reply ending before byte 184", 150, {{145, 0x40}}, {true, false, true, false, false, false}},
    };
    for (const Case& c : cases) {
        // A new controller for each row, because flags outlast a reply that does not hold them and
        // could carry over from the row before.
        auto ac = controller("k");
        ac->InitializeSupport(replyWith<_IDENTIFY_CONTROLLER>(c.size, c.bytes));
        EXPECT_EQ(c.flags, flagsOf(*ac)) << c.what;
    }
}

TEST(ArrayControllerSupport, AShortReplyLeavesTheFlagsItDoesNotHold)
{
    auto ac = controller("k");
    // Moves two flags away from their defaults: 0x01 at byte 184 bars RAID 5/6 and 0x80 at byte
    // 145 grants over 2 TB.
    ac->InitializeSupport(replyWith<_IDENTIFY_CONTROLLER>(512, {{184, 0x01}, {145, 0x80}}));
    // The empty reply holds neither byte, so both flags must stay as the first reply left them.
    // RAID 5/6 in particular must not go back to its default of true.
    ac->InitializeSupport(replyWith<_IDENTIFY_CONTROLLER>(0, {}));
    EXPECT_EQ((Flags{false, false, false, true, false, false}), flagsOf(*ac));
}

TEST(ArrayControllerTree, ArraysFollowEveryOtherChildInArrivalOrder)
{
    DevicePtr root = newRoot();
    auto ac = attach(root, controller("1"));
    // Arrays and drives arrive mixed: A:0, A:1, PD:7, A:2, PD:8. Each drive has to be placed
    // before the arrays already there, and neither group may be reordered within itself.
    attach(ac, array(0, mapOf(16, {0})));
    attach(ac, array(1, mapOf(16, {1})));
    attach(ac, drive(7));
    attach(ac, array(2, mapOf(16, {2})));
    attach(ac, drive(8));
    std::vector<std::string> order;
    for (auto it = ac->beginChild(); it != ac->endChild(); ++it)
        order.push_back((*it)->toString());
    EXPECT_EQ((std::vector<std::string>{"AC:1,PD:7", "AC:1,PD:8", "AC:1,A:0", "AC:1,A:1", "AC:1,A:2"}), order);
}

TEST(ArrayControllerTree, ARediscoveredControllerReplacesAttributesAndFlags)
{
    DevicePtr root = newRoot();
    auto existing = attach(root, controller("1"));
    existing->Receive(Core::Attribute("ATTR_NAME_STALE", "x"));
    // A size cached on the existing controller, which the newer one lacks, to show that the cache
    // is not part of what is taken over.
    existing->WriteSizeToCacheFor(0x15, 4096);
    auto newer = controller("1", "other-handle");
    // Byte 184 bars RAID 5/6 and 0x20 in byte 145 grants SAS, so both flags differ from the
    // defaults the existing controller still has.
    newer->InitializeSupport(replyWith<_IDENTIFY_CONTROLLER>(512, {{184, 1}, {145, 0x20}}));
    newer->setTransformationMemorySize(8);
    newer->setPowerlessTransformSupport(true);
    newer->Receive(Core::Attribute("ATTR_NAME_FRESH", "y"));

    // False means that no child was added: the controller with the same number was already there
    // and took over the newer one's data. Pointers to the existing object therefore stay valid and
    // see the new values.
    EXPECT_FALSE(root->receive(newer));
    EXPECT_FALSE(existing->hasAttribute("ATTR_NAME_STALE"));
    EXPECT_EQ("y", existing->getValueFor("ATTR_NAME_FRESH"));
    EXPECT_EQ("AC:1", existing->getValueFor(Interface::KAVUMod::Device::ATTR_NAME_UNIQUE_ID));
    EXPECT_EQ((Flags{false, false, false, false, true, false}), flagsOf(*existing));
    EXPECT_TRUE(existing->hasTransformationMemory());
    EXPECT_TRUE(existing->getPowerlessTransformSupport());
    // The cached size and the handle belong to the existing object and survive the takeover,
    // although the newer controller came with "other-handle".
    EXPECT_EQ(4096u, existing->readSizeFromCacheFor(0x15));
    EXPECT_EQ("controller-handle", existing->ConcreteBMICDevice::handle());

    auto other = controller("2");
    other->Receive(Core::Attribute("ATTR_NAME_KEPT", "z"));
    // Updating from a device that is not a controller still replaces the attributes, but there are
    // no support flags to take, so RAID 5/6 stays allowed.
    other->UpdateWith(drive(1));
    EXPECT_FALSE(other->hasAttribute("ATTR_NAME_KEPT"));
    EXPECT_TRUE(other->allowRAID56());
}

TEST(ArrayControllerState, NotOkStatusAndFirmwareFamily)
{
    auto ac = controller("1");
    EXPECT_FALSE(ac->isTessivController());
    ac->SetControllerStatusNotOk("LOCKUP 0x12");
    EXPECT_EQ(Vocabulary::ATTR_VALUE_STATUS_NOT_OK, ac->getValueFor(Vocabulary::ATTR_NAME_STATUS));
    EXPECT_EQ("LOCKUP 0x12", ac->getValueFor(Vocabulary::ATTR_NAME_CONTROLLER_STATE));
    // The answer follows the firmware family attribute: it was false without one and turns true
    // once this value is received.
    ac->Receive(Core::Attribute(Vocabulary::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                Vocabulary::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX));
    EXPECT_TRUE(ac->isTessivController());
}

TEST(ArrayControllerState, TheOneButtonQuestionFillsItsFieldWithPrintableText)
{
    const char* question = Schema::ArrayController::WriteSetEncryptionOneButtonSetupQuestion;
    // An assertion that ends the test, because the loop below reads indexes 0 to 254 and would run
    // past the terminator of a shorter text.
    ASSERT_EQ(255u, std::strlen(question));
    for (std::size_t i = 0; i < 255; ++i)
        EXPECT_TRUE(question[i] >= 0x20 && question[i] <= 0x7E) << i;
}

TEST(ArrayControllerCodeMaps, CodesGiveTheirTextsAndUnknownCodesTheDefault)
{
    using Schema::ArrayController;
    using namespace Vocabulary;
    struct Case {
        const char* map;
        // Holds the call rather than its result, so the map runs inside the checking loop and rows
        // for functions with different parameters fit one table.
        std::function<std::string()> text;
        std::string expected;
    };
    // Many rows sit on both sides of a limit. Expand priority is low at 0, medium at 0x75 and high
    // from 0x76, but a count of 0 gives medium whatever the value. Rebuild priority takes the
    // rapid flag first, and a count of 0 then gives medium without it and rapid high with it. With
    // the flag, 0x40 is low, 'D' and 'H' are medium and 'L' is medium high, while 0x41, between
    // those codes, falls to high.
    const Case cases[] = {
        {"expand, count 0", [] { return ArrayController::expandPriority(0, 0); }, ATTR_VALUE_EXPAND_PRIORITY_MEDIUM},
        {"expand 0", [] { return ArrayController::expandPriority(1, 0); }, ATTR_VALUE_EXPAND_PRIORITY_LOW},
        {"expand 0x75", [] { return ArrayController::expandPriority(1, 0x75); }, ATTR_VALUE_EXPAND_PRIORITY_MEDIUM},
        {"expand 0x76", [] { return ArrayController::expandPriority(1, 0x76); }, ATTR_VALUE_EXPAND_PRIORITY_HIGH},
        {"rebuild, count 0", [] { return ArrayController::rebuildPriority(false, 0, 0x76); },
         ATTR_VALUE_REBUILD_PRIORITY_MEDIUM},
        {"rebuild 0", [] { return ArrayController::rebuildPriority(false, 3, 0); }, ATTR_VALUE_REBUILD_PRIORITY_LOW},
        {"rebuild 0xFF", [] { return ArrayController::rebuildPriority(false, 3, 0xFF); },
         ATTR_VALUE_REBUILD_PRIORITY_HIGH},
        {"rapid, count 0", [] { return ArrayController::rebuildPriority(true, 0, 0); },
         ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH},
        {"rapid 0x40", [] { return ArrayController::rebuildPriority(true, 1, 0x40); },
         ATTR_VALUE_REBUILD_PRIORITY_RAPID_LOW},
        {"rapid 0x41", [] { return ArrayController::rebuildPriority(true, 1, 0x41); },
         ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH},
        {"rapid 'D'", [] { return ArrayController::rebuildPriority(true, 1, 'D'); },
         ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM},
        {"rapid 'H'", [] { return ArrayController::rebuildPriority(true, 1, 'H'); },
         ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM},
        {"rapid 'L'", [] { return ArrayController::rebuildPriority(true, 1, 'L'); },
         ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM_HIGH},
        {"rapid 0x76", [] { return ArrayController::rebuildPriority(true, 1, 0x76); },
         ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH},
        {"vorn 5", [] { return ArrayController::vornSupport(5); },
         ATTR_VALUE_VORN_SUPPORT_UNSUPPORTED_CONFIGURATION_DATA_ON_DRIVE},
        {"vorn 6", [] { return ArrayController::vornSupport(6); }, ATTR_VALUE_VORN_SUPPORT_UNKNOWN},
        {"path 4", [] { return ArrayController::devicePathSelectionMethod(4); },
         ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_ACTIVE_ACTIVE_LOAD_BALANCED},
        {"path 5", [] { return ArrayController::devicePathSelectionMethod(5); },
         ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_UNKNOWN},
        {"width 1", [] { return ArrayController::forcedTransferWidth(1); }, ATTR_VALUE_FORCED_TRANSFER_WIDTH_NARROW},
        {"width 0", [] { return ArrayController::forcedTransferWidth(0); },
         ATTR_VALUE_FORCED_TRANSFER_WIDTH_AUTOMATIC_DETECTION},
        {"mode 2", [] { return ArrayController::forcedTransferMode(2); },
         ATTR_VALUE_FORCED_TRANSFER_MODE_AUTOMATIC_DETECTION},
        {"mode 10", [] { return ArrayController::forcedTransferMode(10); },
         ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_320_ENABLE},
        {"mode 11", [] { return ArrayController::forcedTransferMode(11); },
         ATTR_VALUE_FORCED_TRANSFER_MODE_AUTOMATIC_DETECTION},
        {"redundancy 0", [] { return ArrayController::redundancyFailReason(0); }, ""},
        {"redundancy 8", [] { return ArrayController::redundancyFailReason(8); },
         ATTR_VALUE_REDUNDANCY_STATE_FAIL_DRIVE_DISPARITY},
        {"redundancy 11", [] { return ArrayController::redundancyFailReason(11); },
         ATTR_VALUE_REDUNDANCY_STATE_FAIL_UNKNOWN_REASON},
        {"cache 0x00", [] { return ArrayController::cacheDisableCode(0x00); },
         ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_CONFIG_SIGNATURE_MISMATCH},
        {"cache 0x0A", [] { return ArrayController::cacheDisableCode(0x0A); },
         ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_PENALIZE_RAID_6_WITHOUT_ENABLER},
        {"cache 0x0D", [] { return ArrayController::cacheDisableCode(0x0D); },
         ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_VORUVADOVA_FLASH_MEMORY_ERASING},
        {"cache 0x0E", [] { return ArrayController::cacheDisableCode(0x0E); }, ATTR_VALUE_CACHE_DISABLE_CODE_UNKNOWN},
        {"cache 0x1F", [] { return ArrayController::cacheDisableCode(0x1F); },
         ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_INCOMPATIBLE_CACHE_MODULE},
        {"cache 0x20", [] { return ArrayController::cacheDisableCode(0x20); }, ATTR_VALUE_CACHE_DISABLE_CODE_UNKNOWN},
        {"cache 0x110", [] { return ArrayController::cacheDisableCode(0x110); },
         ATTR_VALUE_CACHE_DISABLE_CODE_UNKNOWN},
    };
    // A default need not read as unknown: transfer mode 11 gives automatic detection, the same
    // text as mode 2, and redundancy reason 0 gives an empty text.
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.text()) << c.map;
}

} // namespace
