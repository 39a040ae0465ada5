#include "fsaapi/checks/PckDeviceChecks.h"
#include "fsaapi/context/FsaContext.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

FSA_STATUS raisedBy(const FSAAPI_CONTEXT* context, FSAAPI_CHANNEL_MODE mode, const FSA_STORAGE_DEVICE* devices,
                    uint32_t count)
{
    try {
        return PCK_ValidateChannelMode(context, mode, devices, count);
    } catch (FSA_STATUS status) {
        return status;
    }
}

FSA_STORAGE_DEVICE onBus(uint32_t bus)
{
    FSA_STORAGE_DEVICE device{};
    device.bus = bus;
    device.target = 3;
    return device;
}

// Three buses: 0 and 2 carry drives, 1 is the expander bus.
struct ChannelModeCheck : ::testing::Test {
    ChannelModeCheck()
    {
        context.m_generalInfo.fsaNumberOfBuses = 3;
        context.m_busMode[0] = FSA_CHANNEL_MODE_SCSI;
        context.m_busMode[1] = FSA_CHANNEL_MODE_EXPANDER;
        context.m_busMode[2] = FSA_CHANNEL_MODE_SCSI;
    }
    FSAAPI_CONTEXT context;
};

TEST_F(ChannelModeCheck, EveryDeviceMustLieOnAnExistingBusOfTheMode)
{
    struct Case {
        FSAAPI_CHANNEL_MODE mode;
        std::vector<uint32_t> buses;
        FSA_STATUS expected;
    } const cases[] = {
        {FSA_CHANNEL_MODE_SCSI, {0, 2, 0}, FSA_STS_SUCCESS},
        {FSA_CHANNEL_MODE_EXPANDER, {1}, FSA_STS_SUCCESS},
        {FSA_CHANNEL_MODE_SCSI, {0, 1}, 28},     // the second is on the expander bus
        {FSA_CHANNEL_MODE_EXPANDER, {1, 2}, 28},
        {FSA_CHANNEL_MODE_SCSI, {0, 3}, 36},     // beyond the adapter's three buses
        {FSA_CHANNEL_MODE_SCSI, {3, 1}, 36},     // the first failure decides
        {FSA_CHANNEL_MODE_SCSI, {0xFFFFFFFF}, 36},
    };
    for (const Case& c : cases) {
        std::vector<FSA_STORAGE_DEVICE> devices;
        for (uint32_t bus : c.buses)
            devices.push_back(onBus(bus));
        EXPECT_EQ(raisedBy(&context, c.mode, devices.data(), static_cast<uint32_t>(devices.size())), c.expected)
            << "mode " << c.mode << ", first bus " << c.buses[0];
    }
}

TEST_F(ChannelModeCheck, EmptyListPassesButMissingArgumentsDoNot)
{
    const FSA_STORAGE_DEVICE beyond = onBus(7);
    EXPECT_EQ(raisedBy(&context, FSA_CHANNEL_MODE_SCSI, &beyond, 0), FSA_STS_SUCCESS);
    EXPECT_EQ(raisedBy(&context, FSA_CHANNEL_MODE_SCSI, nullptr, 0), FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(raisedBy(nullptr, FSA_CHANNEL_MODE_SCSI, &beyond, 1), FSA_STS_BAD_PARAMETER);
}

TEST_F(ChannelModeCheck, BusCountBeyondTheModeTableIsNotBelieved)
{
    // An adapter claiming more buses than the table holds: a device on a bus
    // past the table is refused rather than read from beyond it.
    context.m_generalInfo.fsaNumberOfBuses = 40;
    const FSA_STORAGE_DEVICE far = onBus(12);
    EXPECT_EQ(raisedBy(&context, FSA_CHANNEL_MODE_NONE, &far, 1), 36);
}

} // namespace
