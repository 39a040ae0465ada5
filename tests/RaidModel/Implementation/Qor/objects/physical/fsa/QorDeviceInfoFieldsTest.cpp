// The drive's block size as the device-information view reads it: from the
// second block-size word where the firmware wrote it (records from the
// configuration snapshot), otherwise from the capacity answer's word
// (records filled by probing the device).
#include "RaidModel/Implementation/Qor/objects/physical/fsa/QorDeviceInfoFields.h"

#include <gtest/gtest.h>

namespace {

TEST(QorDeviceInfoFields, BlockSizeFromTheWordTheRecordCarries)
{
    struct Case {
        uint32_t capacityWord, secondWord, expected;
    };
    const Case cases[] = {
        {512, 512, 512},   // snapshot: both words from the same field
        {4096, 4096, 4096},
        {512, 0, 512},     // probe: the second word is not written
        {4096, 0, 4096},
        {0, 0, 0},         // no block size at all stays unknown
    };
    for (const Case& c : cases) {
        FSA_STORAGE_DEVICE_INFO info{};
        info.blockSize = c.capacityWord;
        info.blockSize2 = c.secondWord;
        EXPECT_EQ(QorDeviceInfoFields(info).LogicalBlockSize(), c.expected) << c.capacityWord << "/" << c.secondWord;
    }
}

} // namespace
