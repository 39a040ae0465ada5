#include "transport/bmic/BmicPayloadConversion.h"
#include "transport/bmic/BmicTraits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

TEST(BmicCommandTable, SampledRowsCarryTheirCodeSizeAndLengthField)
{
    struct Case {
        BmicTraitRecord expected;
        const BmicTraitRecord& actual;
    } const cases[] = {
        {{BmicTraitId::IdentifyControllerTrait, "", 0x11, 512, 196, Use::ControllerRead, BmicConversion::Fields},
         IdentifyControllerTrait::record()},
        {{BmicTraitId::SamplePMSDataTrait, "", 0xA8, 5464, 72, Use::ControllerRead,
          BmicConversion::PowerManagementSample},
         SamplePMSDataTrait::record()},
        {{BmicTraitId::SenseSurfaceStatusTrait, "", 0x70, 8192, 1422, Use::ControllerRead, BmicConversion::Fields},
         SenseSurfaceStatusTrait::record()},
        {{BmicTraitId::FlashFBWCTrait, "", 0x6C, 49152, NoSizeField, Use::ControllerWrite, BmicConversion::None},
         FlashFBWCTrait::record()},
        {{BmicTraitId::ManufacturingDataTrait, "", 0x82, 51, NoSizeField, Use::ControllerRead | Use::ControllerWrite,
          BmicConversion::None},
         ManufacturingDataTrait::record()},
        {{BmicTraitId::SetMNPStatisticsTrait, "", 0xF3, 512, NoSizeField,
          Use::ControllerWrite | Use::PhysicalDriveWrite, BmicConversion::Fields},
         SetMNPStatisticsTrait::record()},
        {{BmicTraitId::JoinSplitLogicalDriveTrait, "", 0x5E, 1024, 256, Use::LogicalDriveWrite,
          BmicConversion::Fields},
         JoinSplitLogicalDriveTrait::record()},
        {{BmicTraitId::AcceptMediaExchangeTrait, "", 0xE0, 512, NoSizeField, Use::LogicalDriveNoData,
          BmicConversion::None},
         AcceptMediaExchangeTrait::record()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected.id, c.actual.id) << c.actual.name;
        EXPECT_EQ(c.expected.code, c.actual.code) << c.actual.name;
        EXPECT_EQ(c.expected.payloadSize, c.actual.payloadSize) << c.actual.name;
        EXPECT_EQ(c.expected.sizeField, c.actual.sizeField) << c.actual.name;
        EXPECT_EQ(c.expected.uses, c.actual.uses) << c.actual.name;
        EXPECT_EQ(c.expected.conversion, c.actual.conversion) << c.actual.name;
    }
    EXPECT_EQ(SenseControllerCacheConfigStatusTrait::code, SenseSSDCacheLUNTrait::code);
    EXPECT_EQ(sizeof(IdentifyPhysicalDriveTrait::Payload), 2560u);

    std::set<std::string> names;
    for (const BmicTraitRecord& row : BmicCommandTable) {
        names.insert(row.name);
        // A length field always lies inside the answer it describes.
        if (row.sizeField != NoSizeField) {
            EXPECT_LE(row.sizeField + 4, row.payloadSize) << row.name;
        }
    }
    EXPECT_EQ(98u, names.size());
}

std::vector<unsigned char> sampleAnswer(std::size_t size, uint32_t version)
{
    std::vector<unsigned char> answer(size, 0);
    std::memcpy(answer.data() + 4, &version, 4);
    return answer;
}

TEST(PowerManagementSample, LayoutFollowsTheFormatVersion)
{
    struct Case {
        uint32_t version;
        bool extended;
        uint32_t word80, word84;
        PowerManagementSampleLayout expected;
    } const cases[] = {
        {100, false, 0, 0, {64, 52, 32, 0, 88, 3 * 64 + 88}},
        {104, false, 0, 0, {64, 52, 56, 20, 88, 3 * 64 + 88}},
        {105, true, 120, 2000, {64, 52, 56, 20, 120, 2000}},
        {105, false, 120, 2000, {64, 52, 56, 20, 88, 3 * 64 + 88}},
        {108, false, 0, 0, {96, 52, 84, 24, 88, 3 * 96 + 88}},
        {110, false, 0, 0, {320, 52, 320, 28, 88, 3 * 320 + 88}},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> answer = sampleAnswer(5464, c.version);
        std::memcpy(answer.data() + 80, &c.word80, 4);
        std::memcpy(answer.data() + 84, &c.word84, 4);
        const PowerManagementSampleLayout layout =
            convertPowerManagementSample(answer.data(), answer.size(), c.extended, 3, 2);
        EXPECT_EQ(c.expected.deviceStride, layout.deviceStride) << c.version;
        EXPECT_EQ(c.expected.otherStride, layout.otherStride) << c.version;
        EXPECT_EQ(c.expected.deviceConversionLength, layout.deviceConversionLength) << c.version;
        EXPECT_EQ(c.expected.otherConversionLength, layout.otherConversionLength) << c.version;
        EXPECT_EQ(c.expected.firstDeviceOffset, layout.firstDeviceOffset) << c.version;
        EXPECT_EQ(c.expected.firstOtherOffset, layout.firstOtherOffset) << c.version;
    }
}

TEST(PowerManagementSample, RecordsBeyondTheAnswerAreLeftAlone)
{
    // Counts and offsets that point far past a short answer.
    std::vector<unsigned char> answer = sampleAnswer(200, 110);
    const uint32_t far = 0xFFFFFF00;
    std::memcpy(answer.data() + 80, &far, 4);
    std::memcpy(answer.data() + 84, &far, 4);
    const std::vector<unsigned char> before = answer;
    const PowerManagementSampleLayout layout =
        convertPowerManagementSample(answer.data(), answer.size(), true, 65535, 65535);
    EXPECT_EQ(far, layout.firstDeviceOffset);
    EXPECT_EQ(before, answer); // little-endian host: nothing changes
    EXPECT_EQ(88u, convertPowerManagementSample(answer.data(), 3, false, 1, 1).firstDeviceOffset);
}

} // namespace
