#include "fsaapi/adapter/FsaAdapterQueries.h"
#include "fsaapi/adapter/FsaGeneralInformation.h"
#include "fsaapi/ctrequests/adapter/CtAdapterRequests.h"
#include "fsaapi/ctrequests/adapter/CtConfigRequests.h"
#include "fsaapi/ctrequests/exchange/CtInvalidateCache.h"
#include "fsaapi/ctrequests/exchange/CtReadMemo.h"
#include "fsaapi/handles/fib/FsaFibTransport.h"
#include "fsaapi/device/channels/FsaChannelEnum.h"
#include "fsaapi/devicerequest/ScsiSendFib.h"
#include "fsaapi/flash/FsaFlashRequests.h"
#include "fsaapi/nvram/NvramScsiMethod.h"
#include "fsaapi/os/services/FaosServices.h"
#include "tests/fsaapi/AdapterOpenWorld.h"
#include "tests/support/rigs/FsaTestAdapter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

// An adapter opened through the API; what the opener reads right after the
// open (the general information, the container options, the RAID limits
// with the logical-drive count, the channels) and how often the adapter
// was asked for each answer that describes it.
struct OpenedAdapter : OpenWorld {
    OpenedAdapter()
    {
        model().options2 |= 1u << FSA_OPT2_EXTENDED_OPTIONS;
        EXPECT_EQ(open(), FSA_STS_SUCCESS);
        context = UtilGetContextFromHandle(handle);
    }
    ~OpenedAdapter() { FsaCloseAdapter(handle); }

    struct Asked {
        std::size_t information, supplement, options, extendedOptions, count, buses;
        bool operator==(const Asked& o) const { return text() == o.text(); }
        std::string text() const
        {
            return "information " + std::to_string(information) + ", supplement " + std::to_string(supplement) +
                   ", options " + std::to_string(options) + ", extended options " + std::to_string(extendedOptions) +
                   ", count " + std::to_string(count) + ", buses " + std::to_string(buses);
        }
    };
    Asked asked() const
    {
        const auto requests = adapter->containerRequests();
        const auto ct = [&](uint32_t subcommand) {
            return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(), [&](const auto& request) {
                return request.vmCommand == 2 && request.subcommand == subcommand;
            }));
        };
        const auto controls = adapter->fibs(ContainerCommand);
        const auto buses = static_cast<std::size_t>(std::count_if(controls.begin(), controls.end(), [](const auto& fib) {
            return fib.payloadWord(0) == 3 && fib.payloadWord(16) == EnhancedGetBusInfo;
        }));
        return Asked{adapter->fibs(RequestAdapterInfo).size(),
                     adapter->fibs(RequestSupplementAdapterInfo).size(),
                     ct(CT_CONTAINER_OPTIONS),
                     ct(CT_CONTAINER_OPTIONS_500),
                     ct(CT_GET_CONTAINER_COUNT),
                     buses};
    }

    static void countChannel(uint32_t, const _tagFSA_CHANNEL_ENUM_INFO*, void* data) { ++*static_cast<int*>(data); }

    // Returns the general information read.
    FSA_GENERAL_INFO2 readAsTheOpenerDoes()
    {
        FSA_GENERAL_INFO2 info{};
        EXPECT_EQ(FsaGetGeneralInformation2Ex(handle, 0, &info, 0), FSA_STS_SUCCESS);
        uint32_t options[FSA_CONTAINER_OPTIONS_WORDS] = {};
        EXPECT_EQ(FsaGetContainerOptions(handle, &options), FSA_STS_SUCCESS);
        EXPECT_EQ(options[0], model().containerOptions[0][0]);
        FsaRefreshSupportedRAIDFeatures(handle);
        int channels = 0;
        EXPECT_EQ(FsaEnumChannels(handle, &channels, &countChannel), FSA_STS_SUCCESS);
        EXPECT_EQ(channels, 2);
        return info;
    }

    FSAAPI_CONTEXT* context = nullptr;
};

class AdapterAnswersKeptTest : public ::testing::Test, public OpenedAdapter {};

TEST_F(AdapterAnswersKeptTest, TheOpenersFirstPassIsAnsweredFromTheOpen)
{
    ASSERT_NE(context, nullptr);
    // The open asks its identity once, through the descriptor it keeps,
    // and the limits, the count and the buses once.
    const Asked atOpen{1, 1, 1, 1, 1, 1};
    EXPECT_EQ(asked().text(), atOpen.text());
    const FSA_GENERAL_INFO2 first = readAsTheOpenerDoes();
    const FSA_GENERAL_INFO2 second = readAsTheOpenerDoes();
    EXPECT_EQ(asked().text(), atOpen.text());
    EXPECT_EQ(first.fsaSupportedOptions2, model().options2);
    EXPECT_EQ(second.fsaSupportedOptions2, first.fsaSupportedOptions2);
    EXPECT_EQ(second.fsaMaxContainerNumber, model().containerLimit - 1);
    EXPECT_EQ(second.maxRaid5Members, first.maxRaid5Members);

    // Within the opener's first hold of the answers they still stand; its
    // end closes the first pass, and with no valid partition cache a later
    // read asks again, once.
    ASSERT_EQ(FsaConfigReadsBegin(handle), FSA_STS_SUCCESS);
    readAsTheOpenerDoes();
    EXPECT_EQ(asked().text(), atOpen.text());
    ASSERT_EQ(FsaConfigReadsEnd(handle), FSA_STS_SUCCESS);
    const FSA_GENERAL_INFO2 later = readAsTheOpenerDoes();
    const Asked again{1, 2, 3, 3, 2, 2}; // the options are read by two calls
    EXPECT_EQ(asked().text(), again.text());
    EXPECT_EQ(later.fsaSupportedOptions2, first.fsaSupportedOptions2);
    EXPECT_EQ(later.fsaMaxContainerNumber, first.fsaMaxContainerNumber);
}

// Everything that may change what the adapter answers drops the kept
// answers; the reads in between keep them.
TEST(AdapterAnswersKept, AChangeASleepOrAnUnknownRequestDropsThem)
{
    struct Row {
        const char* what;
        std::function<void(FSAAPI_CONTEXT*)> happen;
        bool dropped;
    };
    const Row rows[] = {
        {"a sleep", [](FSAAPI_CONTEXT*) { faos_Sleep(1); }, true},
        {"an invalidation", [](FSAAPI_CONTEXT* c) { CT_InvalidateCache(c); }, true},
        {"a boot-record write", [](FSAAPI_CONTEXT* c) { FsaRaisedStatus([&] { CT_WriteMBR(c, 3, 7); }); }, true},
        {"an unknown FIB",
         [](FSAAPI_CONTEXT* c) {
             _FIB fib;
             FsaFibPrepare(fib.bytes, FSA_FIB_SIZE, 999, 4);
             FsaInternalSendReceiveFib(c, fib.bytes, 0, FSA_FIB_SIZE);
         },
         true},
        {"a flash chunk write",
         [](FSAAPI_CONTEXT* c) {
             const uint8_t chunk[4] = {1, 2, 3, 4};
             FsaRaisedStatus([&] { FsaFlashRequest(c, FLASH_OP_WRITE_CHUNK, 0, sizeof chunk, chunk); });
         },
         true},
        {"a new battery", [](FSAAPI_CONTEXT* c) {
             unsigned char data[2] = {};
             SCSI_sendfib(c, 0, BATTERY_CTL_NEW_BATTERY, data, sizeof data, 0);
         },
         true},
        {"the flash identify",
         [](FSAAPI_CONTEXT* c) { FsaRaisedStatus([&] { FsaFlashRequest(c, FLASH_OP_IDENTIFY, 0, 0, nullptr); }); },
         false},
        {"a battery read",
         [](FSAAPI_CONTEXT* c) {
             unsigned char data[24] = {};
             SCSI_sendfib(c, 0, BATTERY_CTL_BASIC, data, sizeof data, 0);
         },
         false},
        {"a configuration read", [](FSAAPI_CONTEXT* c) { CT_GetScsiMethod(c); }, false},
    };
    for (const Row& row : rows) {
        OpenedAdapter world;
        ASSERT_NE(world.context, nullptr) << row.what;
        world.readAsTheOpenerDoes();
        world.adapter->clearRequests();
        row.happen(world.context);
        // A drop also ends the first pass: what is asked again is kept
        // only while the opener holds the answers.
        ASSERT_EQ(FsaConfigReadsBegin(world.handle), FSA_STS_SUCCESS);
        world.readAsTheOpenerDoes();
        world.readAsTheOpenerDoes();
        ASSERT_EQ(FsaConfigReadsEnd(world.handle), FSA_STS_SUCCESS);
        const OpenedAdapter::Asked askedOnce{0, 1, 1, 1, 1, 1};
        const OpenedAdapter::Asked none{0, 0, 0, 0, 0, 0};
        EXPECT_EQ(world.asked().text(), (row.dropped ? askedOnce : none).text()) << row.what;
    }
}

} // namespace
