/*
 * Checks the table that turns attribute texts into numeric return codes. Both tests first fill the
 * global returnCodeMap through the initializer, then read it through getFsaReturnCode or walk its
 * rows directly. One test pins chosen codes and the shape of the numbered range, the other covers
 * texts that have no row and a repeated initialization.
 */
#include "RaidModel/Implementation/Qor/familycalls/framework/QorReturnCodes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(ReturnCodes, TableCodes)
{
    IntializeReturnCodesForBrisnelController();
    struct Case {
        const char* text;
        FSA_STATUS code;
    } cases[] = {
        {"ATTR_VALUE_STATUS_SUCCESS", 1},
        {"ATTR_VALUE_STATUS_ARGUMENT_INVALID", 7},
        {"ATTR_VALUE_STATUS_DEVICE_DELETED", 12},
        {"ATTR_VALUE_STATUS_FAILURE", 6},
        {"ATTR_VALUE_STATUS_NOT_SUPPORTED", 31},
        {"ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_ERASING", 145},
        {"ATTR_VALUE_UNAVAILABLE_REASON_MAX_LOGICAL_DRIVE_COUNT_REACHED", 17},
        {"ATTR_VALUE_UNAVAILABLE_REASON_SPACE_FOR_CREATION_NOT_AVAILABLE", 496},
        {"ATTR_VALUE_UNAVAILABLE_REASON_MINIMUM_PHYSICAL_DRIVES_REACHED", 574},
        {"ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED", 31},
        {"ATTR_VALUE_UNAVAILABLE_REASON_KRX_NOT_SUPPORTED", 702},
        {"ATTR_VALUE_UNAVAILABLE_REASON_ZUB_NOT_SUPPORTED", 702},
        {"ATTR_VALUE_STATUS_ARGUMENT_MISSING", 901},
        {"ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_CONTROLLER_NOT_REDUNDANT", 903},
        {"ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_NO_GAPS", 909},
        {"ATTR_VALUE_UNAVAILABLE_REASON_DEVICE_ALREADY_BOOTABLE", 919},
        {"ATTR_VALUE_UNAVAILABLE_REASON_MAX_PHYSICAL_DRIVE_AND_STRIPE_SIZE_REACHED", 941},
        {"ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_ERASING_LOGICAL_DRIVE", 1012},
        {"ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED", 1044},
        {"ATTR_VALUE_OPERATION_FAILURE_REASON_NOT_AVAILABLE_WITH_ZORVIKORVANE", 1045},
        {"ATTR_VALUE_OPERATION_FAILURE_REASON_UNABLE_TO_RETRIEVE_CONTROLLER_KEY", 1050},
        {"ATTR_VALUE_OPERATION_FAILURE_REASON_MAX_STRIP_SIZE_EXCEEDED", 1059},
        // A drive whose mounts cannot be known, refused or failed: one code
        // of its own, in a gap of the numbering.
        {"ATTR_VALUE_UNAVAILABLE_REASON_MOUNTS_UNKNOWN", 1060},
        {"ATTR_VALUE_OPERATION_FAILURE_REASON_MOUNTS_UNKNOWN", 1060},
        {"ATTR_VALUE_UNAVAILABLE_REASON_CACHE_MODE_CHANGE_NOT_SUPPORTED", 1065},
    };
    // The text is streamed into the message because a failure in this loop would otherwise not
    // tell which row broke.
    for (const Case& c : cases)
        EXPECT_EQ(c.code, getFsaReturnCode(c.text)) << c.text;

    // The numbered codes are unique (but for the two texts of a drive whose
    // mounts cannot be known) and leave exactly the unused ones out.
    std::set<FSA_STATUS> numbered;
    // Uniqueness is checked from 901 up because lower codes are shared: 31 and 702 each serve two
    // texts above. The skipped row repeats 1060, which still enters the set through its
    // UNAVAILABLE twin.
    for (const auto& row : returnCodeMap) {
        if (row.second >= 901 && row.first != "ATTR_VALUE_OPERATION_FAILURE_REASON_MOUNTS_UNKNOWN") {
            EXPECT_TRUE(numbered.insert(row.second).second) << row.first;
        }
    }
    for (FSA_STATUS unused : {902, 918, 926, 940, 1011, 1049, 1061, 1062, 1063, 1064})
        EXPECT_EQ(0u, numbered.count(unused)) << unused;
    // 901 to 1065 spans 165 values; less the ten unused ones that leaves 155. With the highest
    // code pinned below, the count proves there is no further gap.
    EXPECT_EQ(155u, numbered.size());
    EXPECT_EQ(1065, *numbered.rbegin());
}

TEST(ReturnCodes, TextsOutsideTheTableAreFailures)
{
    IntializeReturnCodesForBrisnelController();
    std::size_t size = returnCodeMap.size();
    // A second initialization must leave the row count as it was.
    IntializeReturnCodesForBrisnelController();
    EXPECT_EQ(size, returnCodeMap.size());
    EXPECT_EQ(169u, size);

    // Never success for a failure the table does not know.
    EXPECT_EQ(6, getFsaReturnCode("ATTR_VALUE_UNAVAILABLE_REASON_SOMETHING_NEW"));
    // This is the beginning of longer texts in the table, so a lookup that accepted a prefix would
    // return 17 or 941 here instead of 6.
    EXPECT_EQ(6, getFsaReturnCode("ATTR_VALUE_UNAVAILABLE_REASON_MAX"));
    EXPECT_EQ(6, getFsaReturnCode(""));
    EXPECT_EQ(6, getFsaReturnCode(static_cast<const char*>(nullptr)));
    // The end marker must not become a row that a lookup could find.
    EXPECT_EQ(0u, returnCodeMap.count(ReturnCodeEndMarker));
}

} // namespace
