// The filters a transformation chains on an array: the stripe-too-large
// test under its two comments, and the logical-drive status test (failed
// drives first, then each drive's encryption state and key backup).
#include "schema/filters/ArrayTransformationFilters.h"

#include "core/memo/DeviceSearchMemo.h"
#include "tests/support/rigs/SchemaTree.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using SchemaTest::attach;
using Values = std::vector<std::pair<const char*, const char*>>;

constexpr const char* Status = "ATTR_NAME_STATUS";
constexpr const char* Keys = "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS";
constexpr const char* TooLarge = "ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM";

// An array with two logical drives, each given its attributes.
struct ArrayTree {
    // The tree is built from the root down, since each device is attached to its parent's device
    // pointer. An empty list gives a logical drive with none of the tested attributes.
    ArrayTree(const Values& first, const Values& second)
        : root(SchemaTest::newRoot()), controller(attach(root, SchemaTest::controller("1"))),
          array(attach(controller->getDevicePtr(), SchemaTest::array(0, SchemaTest::mapOf(16, {0, 1}))))
    {
        // The counter has its initial 0 before this body runs and doubles as the drive number, so
        // the two drives become 0 and 1, the numbers the array's map was made with.
        for (const Values* values : {&first, &second}) {
            auto drive = attach(array->getDevicePtr(), SchemaTest::logicalDrive(static_cast<unsigned short>(drives)));
            ++drives;
            for (const auto& value : *values)
                drive->Receive(Core::Attribute(value.first, value.second));
        }
    }
    SchemaTest::DevicePtr root;
    Common::shared_ptr<Schema::ArrayController> controller;
    Common::shared_ptr<Schema::Array> array;
    unsigned drives = 0;
};

struct Verdict {
    std::string reason, comment, advice;
};
// A passing filter gives three empty strings, so an empty reason stands for a pass and one
// comparison covers both outcomes. The texts are read from the result only when it is a refusal.
Verdict verdictOf(const Core::FilterReturn& result)
{
    if (result)
        return {};
    return {result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"),
            result.getValueFor("ATTR_NAME_FIX_ADVICE")};
}

TEST(ArrayTransformationFilters, StripeTooLargeUnderEitherComment)
{
    const Values large = {{TooLarge, "ATTR_VALUE_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM_TRUE"}};
    const Values fits = {{TooLarge, "ATTR_VALUE_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM_FALSE"}};
    const Values none = {};
    // A drive that fits and a drive without the attribute both pass, in either position; a missing
    // value does not count as too large.
    EXPECT_TRUE(FilterArrayLDTransformStatus().applyImpl(ArrayTree(fits, none).array->getDevicePtr()));
    EXPECT_TRUE(FilterArrayTransformationCapable().applyImpl(ArrayTree(none, fits).array->getDevicePtr()));
    // The offending drive is the second one, so a filter that looked only at the first would pass.
    // Both filters give the same reason and differ in the comment.
    const ArrayTree tree(fits, large);
    const Verdict volume = verdictOf(FilterArrayLDTransformStatus().applyImpl(tree.array->getDevicePtr()));
    EXPECT_EQ(volume.reason, "ATTR_VALUE_UNAVAILABLE_REASON_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM");
    EXPECT_EQ(volume.comment, "The volume full stripe size is larger than the controller transformation memory");
    const Verdict drive = verdictOf(FilterArrayTransformationCapable().applyImpl(tree.array->getDevicePtr()));
    EXPECT_EQ(drive.reason, volume.reason);
    EXPECT_EQ(drive.comment, "A logical drive in the array has a stripe size too large to transform");
    EXPECT_EQ(drive.advice, "");
}

// While a search memo keeps the array's answers, each filter keeps its own
// comment and a logical drive's change is seen.
TEST(ArrayTransformationFilters, KeptAnswersStayEachFiltersOwn)
{
    const ArrayTree tree({{TooLarge, "ATTR_VALUE_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM_TRUE"}}, {});
    const SchemaTest::DevicePtr array = tree.array->getDevicePtr();
    Core::DeviceSearchMemo memo;
    // The second pass asks again while the memo is alive, when answers may come from it. The two
    // stripe filters take turns on one array, so a kept answer that included the comment would
    // show up under the wrong filter.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(verdictOf(FilterArrayLDTransformStatus().applyImpl(array)).comment,
                  "The volume full stripe size is larger than the controller transformation memory");
        EXPECT_EQ(verdictOf(FilterArrayTransformationCapable().applyImpl(array)).comment,
                  "A logical drive in the array has a stripe size too large to transform");
        EXPECT_TRUE(FilterArrayLDStatus().applyImpl(array));
    }
    // This is the drive that was too large. Its attributes change with the memo still in scope, so
    // both verdicts must turn round: the stripe filter now passes, and the status filter, which
    // passed twice, refuses.
    const SchemaTest::DevicePtr first = *array->beginChild();
    first->Receive(Core::Attribute(TooLarge, "ATTR_VALUE_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM_FALSE"));
    first->Receive(Core::Attribute(Status, "ATTR_VALUE_STATUS_FAILED"));
    EXPECT_TRUE(FilterArrayLDTransformStatus().applyImpl(array));
    EXPECT_EQ(verdictOf(FilterArrayLDStatus().applyImpl(array)).reason,
              "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE");
}

TEST(ArrayTransformationFilters, LogicalDriveStatusFirstOffenceDecides)
{
    const char* lockout = "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONFIG_LOCKOUT";
    // One comment serves every refused encryption state and lists them all, so it does not tell
    // which state the drive was in.
    const std::string lockoutComment =
        "The ATTR_NAME_STATUS attribute is ENCRYPTED_VOLUME_ENCRYPTION_OFF or ENCRYPTED_VOLUME_WITHOUT_KEY or "
        "ENCRYPTION_MIGRATION or ENCRYPTED_VOLUME_REKEYING or PLAINTEXT_VOLUME_REJECTED_IN_ENCRYPTING_MODE or UNKNOWN";
    struct Case {
        const char* what;
        Values first, second;
        Verdict expected;
    };
    // The cases fix the precedence. A failed second drive beats a first drive without its key, so
    // failure is looked for across the whole array before any other state. Within one drive the
    // encryption state comes before the key backup: migration together with a backup in progress
    // reports the lockout. Only the failed-drive refusal carries advice.
    const Case cases[] = {
        {"all well", {{Status, "ATTR_VALUE_STATUS_OK"}}, {{Keys, "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_NO_OP"}}, {}},
        {"a failed drive wins over an earlier locked one",
         {{Status, "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY"}},
         {{Status, "ATTR_VALUE_STATUS_FAILED"}},
         {"ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE",
          "One or more logical drives have failed - ATTR_NAME_STATUS = FAILED",
          "Replace the failed physical drives or perform Heal Array"}},
        {"unknown status", {}, {{Status, "ATTR_VALUE_STATUS_UNKNOWN"}}, {lockout, lockoutComment, ""}},
        {"locked and backing up: the state is reported",
         {{Status, "ATTR_VALUE_STATUS_ENCRYPTION_MIGRATION"},
          {Keys, "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_BACKUP_IN_PROGRESS"}},
         {},
         {lockout, lockoutComment, ""}},
        {"key backup", {}, {{Keys, "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_RESTORE_IN_PROGRESS"}},
         {"ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", "DEK backup/restore is in progress", ""}},
    };
    // All three texts are compared, so a right reason with another refusal's comment or advice
    // still fails. The case name is printed with each mismatch, as the loop sets no trace.
    for (const Case& c : cases) {
        const ArrayTree tree(c.first, c.second);
        const Verdict got = verdictOf(FilterArrayLDStatus().applyImpl(tree.array->getDevicePtr()));
        EXPECT_EQ(got.reason, c.expected.reason) << c.what;
        EXPECT_EQ(got.comment, c.expected.comment) << c.what;
        EXPECT_EQ(got.advice, c.expected.advice) << c.what;
    }
}

} // namespace
