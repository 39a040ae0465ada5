/*
 * Checks how the host hooks answer when the host has nothing to offer, over a simulated adapter
 * opened read-only. Some hooks return a fixed "none" value, some return
 * FSA_STS_NOT_AVAILABLE_ON_OS, and some raise it. The first two kinds are called directly on the
 * adapter's context; the raising ones go through FsaApiCall, which turns what was raised into a
 * status. After each test the fixture checks that the adapter's request list is still empty.
 */
#include "fsaapi/windows/FsaWindowsHooks.h"
#include "tests/support/rigs/FsaTestAdapter.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The host hooks run inside a call on an open adapter; none of them may
// reach the adapter.
class WindowsEntryPointsTest : public ::testing::Test {
protected:
    // The status the public boundary of a call around `hook` returns.
    FSA_STATUS atBoundary(const std::function<FSA_STATUS(FSAAPI_CONTEXT*)>& hook)
    {
        // The needs are left at their defaults. A hook that raises never gets to its own return,
        // so the status then comes from FsaApiCall itself.
        return FsaApiCall("WindowsEntryPointsTest", adapter.handle(), FsaCallNeeds{}, hook);
    }
    void TearDown() override { EXPECT_TRUE(adapter.adapter->requests().empty()) << "a hook reached the adapter"; }

    // Must stay ahead of the adapter, whose constructor takes this environment's kernel.
    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel(), FSA_ACC_READ_ONLY};
    tag_FSA_CONTAINER container{3, 0x1234, 0xC0FFEE};
};

TEST_F(WindowsEntryPointsTest, NoDriveLettersDisksOrDynamicDisks)
{
    // The hooks are called here without a boundary around them, so one that raised would fail the
    // test instead of giving a value.
    FSAAPI_CONTEXT* context = adapter.context.get();
    for (uint32_t ctr : {0u, 1u, 63u}) {
        EXPECT_EQ(fant_GetDriveLetter(context, ctr), 0);
        // None is -1 here and not 0, because Windows numbers its disks from 0.
        EXPECT_EQ(fant_GetDiskNumber(context, ctr), -1);
        EXPECT_EQ(fant_GetDiskSignature(context, ctr), 0u);
        EXPECT_EQ(NTC_lcl_CheckFTDiskOnContainer(context, ctr), 0);
        // The dynamic-disk check of a logical drive finds nothing to stop it.
        EXPECT_EQ(NTV_IsDynamicDiskContainer(context, ctr), 0);
        EXPECT_EQ(NTV_IsDynamicDisk(context, ctr), 0);
        EXPECT_EQ(NTV_DoesCtrDynamicDiskHaveFs(context, ctr), 0);
        EXPECT_EQ(NTV_DoesDynamicDiskHaveFs(context, ctr), 0);
        EXPECT_EQ(NTV_DoesCtrDynamicDiskSpanCtrs(context, ctr), 0);
        EXPECT_EQ(NTV_DoesDynamicDiskSpanCtrs(context, ctr), 0);
        EXPECT_EQ(NTV_GetDynamicDiskPartitionCountCtr(context, ctr), 0u);
    }
    EXPECT_EQ(GetDynamicDiskDL(context, &container), 0);
    // Gives no result to compare; the test asks only that it returns and that TearDown finds no
    // request.
    SignalWatchDog();
}

TEST_F(WindowsEntryPointsTest, ReturnedUnavailableLeavesOutputsAlone)
{
    FSAAPI_CONTEXT* context = adapter.context.get();
    // 77 is a marker: finding it afterwards shows that the hook wrote nothing along with its
    // status. The 99 in returned below works the same way.
    int32_t usage = 77;
    EXPECT_EQ(fant_GetDriveLetterUsage(context, &usage), FSA_STS_NOT_AVAILABLE_ON_OS);
    EXPECT_EQ(usage, 77);
    unsigned char in[4] = {1, 2, 3, 4}, out[8] = {};
    uint32_t returned = 99;
    EXPECT_EQ(fant_DeviceDriverCall(context, 0x10, in, sizeof in, out, sizeof out, &returned),
              FSA_STS_NOT_AVAILABLE_ON_OS);
    EXPECT_EQ(returned, 99u);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(NTC_lcl_FormatW(context, 'E', 1, L"DATA", 0, 0), FSA_STS_NOT_AVAILABLE_ON_OS);
    tag_FSA_CONTAINER target = container;
    EXPECT_EQ(NTC_lcl_UpdateSnapshotW(context, &container, &target, 0), FSA_STS_NOT_AVAILABLE_ON_OS);
    EXPECT_EQ(NTC_lcl_ExtendNativeFileSystem(context, &container), FSA_STS_NOT_AVAILABLE_ON_OS);
    EXPECT_EQ(NTV_lcl_SetBenchmarkState(context, 1), FSA_STS_NOT_AVAILABLE_ON_OS);
    // The exception among these hooks: it answers unavailable and still writes its output, so 5
    // becomes 0.
    int32_t state = 5;
    EXPECT_EQ(NTV_lcl_GetBenchmarkState(context, &state), FSA_STS_NOT_AVAILABLE_ON_OS);
    EXPECT_EQ(state, 0) << "the benchmark filter reads as off";
    // A null output gives the same status, so the hook has to test the pointer before it writes
    // the 0.
    EXPECT_EQ(NTV_lcl_GetBenchmarkState(context, nullptr), FSA_STS_NOT_AVAILABLE_ON_OS);
}

TEST_F(WindowsEntryPointsTest, RaisedUnavailableReachesTheCallersBoundary)
{
    // Both values are read again after the loop, to show that the hooks given their addresses
    // raised before writing to them.
    int32_t enabled = 1;
    uint32_t number = 0;
    char text[4] = "abc";
    // Each entry pairs a label with a call. The first two hooks return nothing, so their lambdas
    // end in FSA_STS_SUCCESS; seeing the unavailable status instead proves that the hook raised
    // and the return was skipped. The four monitor hooks take no context, yet they run inside the
    // boundary too, since they raise in the same way. Lambdas that capture do so by reference, so
    // the table must not outlive the locals above.
    const std::pair<const char*, std::function<FSA_STATUS(FSAAPI_CONTEXT*)>> hooks[] = {
        {"remote init", [](FSAAPI_CONTEXT* c) { fant_InitForRemote(c); return FSA_STS_SUCCESS; }},
        {"remote delete", [](FSAAPI_CONTEXT* c) { fant_DeleteForRemote(c); return FSA_STS_SUCCESS; }},
        {"link", [&](FSAAPI_CONTEXT* c) { return faos_NTLinkForContainer(c, 1, &container, 0, text, 0, 0); }},
        {"by letter", [](FSAAPI_CONTEXT* c) { return NTC_lcl_GetByDriveLetter(c, 'E', 0, nullptr); }},
        {"by container", [&](FSAAPI_CONTEXT* c) { return NTC_lcl_GetByContainer(c, &container, 0, nullptr); }},
        {"remove partition", [&](FSAAPI_CONTEXT* c) { return NTC_lcl_RemovePartition(c, &container, 0); }},
        {"create file system", [&](FSAAPI_CONTEXT* c) { return NTC_lcl_CreateFileSystem(c, &container, 0, 1); }},
        {"create partition", [&](FSAAPI_CONTEXT* c) { return NTC_lcl_CreatePartition(c, &container, 0, 0, 512, &number); }},
        {"remove letters", [&](FSAAPI_CONTEXT* c) { return NTC_lcl_RemoveDriveLetters(c, &container, 0); }},
        {"remove letter", [](FSAAPI_CONTEXT* c) { return NTC_lcl_RemoveDriveLetter(c, 'E'); }},
        {"assign letter", [&](FSAAPI_CONTEXT* c) { return NTC_lcl_AssignDriveLetter(c, 'E', &container, 0); }},
        {"file-system monitor read", [&](FSAAPI_CONTEXT*) { return faos_UtilIsFSPerfMonEnabled(L"svc", L"key", &enabled); }},
        {"adapter monitor read", [&](FSAAPI_CONTEXT*) { return faos_UtilIsAdapPerfMonEnabled(L"svc", L"key", &enabled); }},
        {"file-system monitor set", [](FSAAPI_CONTEXT*) { return faos_UtilSetFSPerfMonEnabled(L"svc", L"key", 1); }},
        {"adapter monitor set", [](FSAAPI_CONTEXT*) { return faos_UtilSetAdapPerfMonEnabled(L"svc", L"key", 1); }},
    };
    // The label is printed on a mismatch, as the loop gives every hook the same source line.
    for (const auto& hook : hooks)
        EXPECT_EQ(atBoundary(hook.second), FSA_STS_NOT_AVAILABLE_ON_OS) << hook.first;
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(number, 0u);
}

} // namespace
