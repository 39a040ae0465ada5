#include "operations/info/controller/ReadArrayControllerInfo.h"
#include "tests/support/rigs/ControllerProfile.h"

#include <gtest/gtest.h>

using Operations::ReadArrayControllerInfo;
using InfoTest::IdentifyBlock;

namespace {

ReadArrayControllerInfo::Identify recordOf(const IdentifyBlock& block)
{
    return ReadArrayControllerInfo::Identify(block.bytes.data(), block.bytes.size());
}

TEST(IdentifyValidity, LaterMembersCountOnlyInsideTheReportedFixedLength)
{
    struct Case {
        const char* name;
        bool reportsLength; // dwYetMoreControllerFlags bit 20
        uint32_t fixedLength;
        int mode;           // bCurrentControllerMode
        bool modeValid, extraValid, evenMoreValid, raidMode;
    } const cases[] = {
        {"all zeros", false, 0, 0, false, false, false, true},
        {"length not reported", false, 512, 1, false, false, false, true},
        {"length 268", true, 268, 1, false, false, false, true},
        {"length 269", true, 269, 1, false, false, true, true},
        {"length 287", true, 287, 1, false, true, true, true},
        {"length 292", true, 292, 1, false, true, true, true},
        {"length 293, mode 1", true, 293, 1, true, true, true, false},
        {"length 293, mode 0", true, 293, 0, true, true, true, true},
        {"length 293, mode 2", true, 293, 2, true, true, true, true},
        {"length 293, mode 3", true, 293, 3, true, true, true, false},
        {"length 2^31", true, 0x80000000u, 1, true, true, true, false},
    };
    for (const Case& c : cases) {
        IdentifyBlock block;
        block.field("dwYetMoreControllerFlags", c.reportsLength ? 0x100000 : 0)
            .field("dwFixedStructureLength", c.fixedLength)
            .field("bCurrentControllerMode", c.mode);
        const auto record = recordOf(block);
        EXPECT_EQ(c.modeValid, ReadArrayControllerInfo::isControllerModeFieldValid(record)) << c.name;
        EXPECT_EQ(c.extraValid, ReadArrayControllerInfo::isExtraControllerFlagsValid(record)) << c.name;
        EXPECT_EQ(c.evenMoreValid, ReadArrayControllerInfo::isEvenMoreControllerFlagsValid(record)) << c.name;
        EXPECT_EQ(c.raidMode, ReadArrayControllerInfo::isBrisnelMode(record)) << c.name;
    }
    // A reply shorter than the members reads them as zero.
    const ReadArrayControllerInfo::Identify shortReply(std::size_t(100));
    EXPECT_FALSE(ReadArrayControllerInfo::isExtraControllerFlagsValid(shortReply));
    EXPECT_TRUE(ReadArrayControllerInfo::isBrisnelMode(shortReply));
}

TEST(IdentifyValidity, ATransformerHasTransformationMemoryOrPowerlessTransform)
{
    struct Case {
        unsigned memory;
        bool powerless;
        bool transformer;
    } const cases[] = {{0, false, false}, {0, true, true}, {1, false, true}, {64, true, true}};
    for (const Case& c : cases) {
        auto controller = SchemaTest::controller("1");
        controller->setTransformationMemorySize(c.memory);
        controller->setPowerlessTransformSupport(c.powerless);
        EXPECT_EQ(c.transformer, ReadArrayControllerInfo::isATransformer(*controller)) << c.memory << c.powerless;
    }
}

} // namespace
