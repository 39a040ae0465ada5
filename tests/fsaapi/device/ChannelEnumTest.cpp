/*
 * Checks how the channel enumerations turn the adapter's bus information into one callback per
 * bus. The mode recorded for a bus decides which of the two calls lists it, and the form of the
 * information decides whether type and speed come from the bus entry or from the adapter. The
 * collecting callback copies what it gets into a vector, which the tests compare with the buses
 * they set.
 */
#include "fsaapi/device/channels/FsaChannelEnum.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "simulator/aac/physical/AacBusModel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One call of the callback; the record is copied, so the tests do not depend on the pointer after
// the callback returns.
struct Seen {
    uint32_t busCount;
    _tagFSA_CHANNEL_ENUM_INFO record;
};

void collect(uint32_t busCount, const _tagFSA_CHANNEL_ENUM_INFO* record, void* userData)
{
    // userData is the vector that the fixture hands to the enumeration.
    static_cast<std::vector<Seen>*>(userData)->push_back({busCount, *record});
}

class ChannelEnumTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Buses 0 and 2 have the mode that FsaEnumChannels lists, and bus 1 the one that
        // FsaEnumScsiChannels lists.
        adapter->m_busMode[0] = 1;
        adapter->m_busMode[1] = 2;
        adapter->m_busMode[2] = 1;
        adapter->m_generalInfo.fsaMaxNumberPorts = 8;
    }
    std::vector<Seen> channels(FSA_STATUS (*enumerate)(FSA_HANDLE, void*, FSA_CHANNEL_ENUM_CALLBACK) = FsaEnumChannels)
    {
        std::vector<Seen> seen;
        // The status is kept in a member, since the return value is taken by the records.
        status = enumerate(adapter.handle(), &seen, collect);
        return seen;
    }

    // The order matters: the adapter is built on this environment's kernel and the bus model on
    // the adapter.
    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel(), FSA_ACC_READ_ONLY};
    Sim::AacBusModel buses{*adapter.adapter};
    FSA_STATUS status = 0;
};

TEST_F(ChannelEnumTest, EnhancedBusInformationGivesOneRecordPerBusOfTheMode)
{
    buses.setBuses({{0xFF, 1, 12, 0xFE, 0}, {7, 3, 11, 4, 600}, {5, 9, 99, 2, 1200}}, 128, 4);

    const std::vector<Seen> drives = channels();
    ASSERT_EQ(status, FSA_STS_SUCCESS);
    ASSERT_EQ(drives.size(), 2u);
    const _tagFSA_CHANNEL_ENUM_INFO& first = drives[0].record;
    // The count covers the three buses of the adapter, not the two records delivered.
    EXPECT_EQ(drives[0].busCount, 3u);
    EXPECT_EQ(first.channelIndex, 0u);
    EXPECT_EQ(first.channelId, -1); // the identifier byte is signed
    EXPECT_EQ(first.maxTargets, 128u);
    EXPECT_EQ(first.channelType, 12u);
    EXPECT_EQ(first.reserved[0], 0u);
    EXPECT_EQ(first.partner[0], -1);
    EXPECT_EQ(first.partner[1], -1);
    EXPECT_EQ(first.channelKind, 0u);
    // The port byte is signed too: 0xFE comes out as -2.
    EXPECT_EQ(first.portCount, -2);
    EXPECT_EQ(first.channelSpeed, 300u) << "a bus without a speed has its type's";
    const _tagFSA_CHANNEL_ENUM_INFO& third = drives[1].record;
    // The index is the bus number, so it skips bus 1 and is not the position among the records.
    EXPECT_EQ(third.channelIndex, 2u);
    EXPECT_EQ(third.channelType, 0u) << "an unknown firmware bus type";
    EXPECT_EQ(third.channelKind, 4u);
    EXPECT_EQ(third.channelSpeed, 1200u);

    const std::vector<Seen> expander = channels(FsaEnumScsiChannels);
    ASSERT_EQ(status, FSA_STS_SUCCESS);
    ASSERT_EQ(expander.size(), 1u);
    EXPECT_EQ(expander[0].record.channelIndex, 1u);
    EXPECT_EQ(expander[0].record.channelKind, 3u);
    EXPECT_EQ(expander[0].record.channelSpeed, 600u);
}

TEST_F(ChannelEnumTest, OlderBusInformationTakesTypeFromTheAdapterAndSpeedFromTheType)
{
    struct Case {
        uint32_t adapterType;
        bool ultra320Option;
        uint32_t type;
        uint32_t speed;
    };
    // Adapter type 18 gives type 9 at 160 without the option and type 10 at 320 with it; adapter
    // types 3 and 22 fall back to type 0 at speed 1.
    const Case cases[] = {
        {5, false, 6, 40},   {8, false, 7, 80},   {12, false, 9, 160}, {18, false, 9, 160},
        {18, true, 10, 320}, {20, false, 10, 320}, {3, false, 0, 1},   {22, false, 0, 1},
    };
    // The entry's own type 12 and speed 900 must not show up in the results, as the older form
    // does not supply them.
    buses.setBuses({{7, 0, 12, 4, 900}}, 16, 1);
    for (const Case& c : cases) {
        adapter->m_generalInfo.adapterType = c.adapterType;
        adapter->m_generalInfo.fsaSupportedOptions = c.ultra320Option ? 1u << 7 : 0;
        const std::vector<Seen> seen = channels();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].record.channelType, c.type) << "adapter type " << c.adapterType;
        EXPECT_EQ(seen[0].record.channelSpeed, c.speed) << "adapter type " << c.adapterType;
        EXPECT_EQ(seen[0].record.channelKind, 1u);
        EXPECT_EQ(seen[0].record.portCount, 8) << "the one bus has the adapter's ports";
    }

    buses.setBuses({{7, 0, 0, 4, 0}, {7, 0, 0, 4, 0}, {7, 0, 0, 4, 0}}, 16, 2);
    const std::vector<Seen> seen = channels();
    ASSERT_EQ(seen.size(), 2u);
    // With more than one bus the adapter's eight ports cannot be given to a single one, so the
    // count is 0.
    EXPECT_EQ(seen[0].record.portCount, 0);
}

TEST_F(ChannelEnumTest, BusCountIsHeldToTheBusArrays)
{
    // Every bus gets the listed mode, so the ten records below come from the limit on the count
    // and not from the mode.
    for (uint32_t& mode : adapter->m_busMode)
        mode = 1;
    buses.setBuses(std::vector<Sim::AacBusEntry>(40), 16, 4);
    const std::vector<Seen> seen = channels();
    ASSERT_EQ(status, FSA_STS_SUCCESS);
    ASSERT_EQ(seen.size(), 10u);
    EXPECT_EQ(seen.back().busCount, 10u);
    EXPECT_EQ(seen.back().record.channelIndex, 9u);
}

TEST_F(ChannelEnumTest, Refusals)
{
    std::vector<Seen> seen;
    EXPECT_EQ(FsaEnumChannels(adapter.handle(), &seen, nullptr), FSA_STS_BAD_PARAMETER);
    // No adapter was opened under this number.
    EXPECT_EQ(FsaEnumChannels(FsaHandleFromNumber(0x999), &seen, collect), FSA_STS_INVALID_HANDLE);

    // Neither form of the bus information is answered.
    for (uint32_t command : {Sim::AacBusModel::EnhancedGetBusInfo, Sim::AacBusModel::GetBusInfo})
        adapter.adapter->setDeviceControlHandler(command, [](const Sim::AacAdapter::DeviceControl&, Sim::Aac::Bytes) {
            return 5u;
        });
    EXPECT_EQ(FsaEnumChannels(adapter.handle(), &seen, collect), FSA_STS_NOT_IMPLEMENTED);
    // The vector is shared by the three refused calls, so none of them reached the callback.
    EXPECT_TRUE(seen.empty());
}

} // namespace
