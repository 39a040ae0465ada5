#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/handles/FsaHandleLookups.h"
#include "fsaapi/base/sync/FaosMutex.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

// Contexts entered in a freshly reset handle table.
class ApiFrameTest : public ::testing::Test {
protected:
    void SetUp() override { UtilFreeHandleResources(); }
    void TearDown() override
    {
        for (auto& context : contexts_)
            UtilDeleteHandle(context->m_hAdapter);
        UtilFreeHandleResources();
    }

    FSAAPI_CONTEXT* add(FSA_ACCESS access)
    {
        contexts_.push_back(std::make_unique<FSAAPI_CONTEXT>());
        FSAAPI_CONTEXT* context = contexts_.back().get();
        context->m_access = access;
        context->m_apiMutex = faos_CreateMutex("VurWrapperMutexaac0");
        context->m_hAdapter = FsaHandleFromNumber(UtilCreateHandle(context));
        return context;
    }

    Sim::Environment sim;
    std::vector<std::unique_ptr<FSAAPI_CONTEXT>> contexts_;
};

TEST_F(ApiFrameTest, HandlesCountFromFirstNumberAndAreNeverReused)
{
    FSAAPI_CONTEXT* first = add(FSA_ACC_READ_ONLY);
    FSAAPI_CONTEXT* second = add(FSA_ACC_READ_ONLY);
    EXPECT_EQ(FsaNumberFromHandle(first->m_hAdapter), 4096u);
    EXPECT_EQ(FsaNumberFromHandle(second->m_hAdapter), 4097u);
    UtilDeleteHandle(first->m_hAdapter);
    EXPECT_EQ(UtilGetContextFromHandle(first->m_hAdapter), nullptr);
    EXPECT_EQ(FsaNumberFromHandle(add(FSA_ACC_READ_ONLY)->m_hAdapter), 4098u);
    EXPECT_EQ(UtilGetContextFromHandle(second->m_hAdapter), second);
}

TEST_F(ApiFrameTest, TableGrowsByTenAndDeletionMovesTheLastEntry)
{
    std::vector<FSAAPI_CONTEXT*> opened;
    for (int i = 0; i < 11; ++i)
        opened.push_back(add(FSA_ACC_READ_ONLY));
    EXPECT_EQ(UtilHandleTableCapacity(), 20u);
    UtilDeleteHandle(opened[0]->m_hAdapter);
    for (int i = 1; i < 11; ++i)
        EXPECT_EQ(UtilGetContextFromHandle(opened[i]->m_hAdapter), opened[i]) << i;
    UtilDeleteHandle(FsaHandleFromNumber(1)); // unknown: nothing changes
    EXPECT_EQ(UtilGetContextFromHandle(opened[10]->m_hAdapter), opened[10]);
}

// The frame's checks in one table: handle, open mode against the kind of
// call, pause, and option; each refusal comes before the work.
TEST_F(ApiFrameTest, FrameChecksDecideWhetherTheWorkRuns)
{
    struct Row {
        FSA_ACCESS access;
        FsaCallKind kind;
        bool knownHandle = true;
        bool paused = false;
        bool pauseCheck = true;
        bool needsOption = false;
        bool hasOption = false;
        FSA_STATUS expected = FSA_STS_SUCCESS;
    };
    std::vector<Row> rows;
    // Modes against read, write and raw-FIB calls.
    const FSA_STATUS modes[][3] = {
        {1, 122, 124}, {1, 1, 1}, {1, 122, 124}, {1, 1, 1}, {1, 122, 124},
        {1, 122, 124}, {1, 1, 1}, {123, 122, 124}, {123, 122, 124}, {123, 122, 124},
    };
    const FsaCallKind kinds[] = {FsaCallKind::Read, FsaCallKind::Write, FsaCallKind::RawFib};
    for (FSA_ACCESS access = 0; access < 10; ++access)
        for (int k = 0; k < 3; ++k) {
            Row row{access, kinds[k]};
            row.expected = modes[access][k];
            rows.push_back(row);
        }
    auto special = [&](Row row) { rows.push_back(row); };
    Row unknown{FSA_ACC_READ_WRITE, FsaCallKind::Read};
    unknown.knownHandle = false;
    unknown.expected = FSA_STS_INVALID_HANDLE;
    special(unknown);
    Row paused{FSA_ACC_READ_WRITE, FsaCallKind::Read};
    paused.paused = true;
    paused.expected = FSA_STS_CONTROLLER_PAUSED;
    special(paused);
    Row pausedWrongMode = paused; // the mode is checked first
    pausedWrongMode.access = FSA_ACC_READ_ONLY;
    pausedWrongMode.kind = FsaCallKind::Write;
    pausedWrongMode.expected = FSA_STS_NEEDS_READ_WRITE;
    special(pausedWrongMode);
    Row pauseIgnored = paused;
    pauseIgnored.pauseCheck = false;
    pauseIgnored.expected = FSA_STS_SUCCESS;
    special(pauseIgnored);
    Row missingOption{FSA_ACC_READ_WRITE, FsaCallKind::Write};
    missingOption.needsOption = true;
    missingOption.expected = FSA_STS_NOT_SUPPORTED;
    special(missingOption);
    Row offeredOption = missingOption;
    offeredOption.hasOption = true;
    offeredOption.expected = FSA_STS_SUCCESS;
    special(offeredOption);

    for (const Row& row : rows) {
        FSAAPI_CONTEXT* context = add(row.access);
        context->m_paused = row.paused ? 1 : 0;
        context->m_generalInfo.fsaSupportedOptions2 = row.hasOption ? 1u << FSA_OPT2_LARGE_TRANSFER : 0;
        FsaCallNeeds needs;
        needs.kind = row.kind;
        needs.pauseCheck = row.pauseCheck;
        if (row.needsOption) {
            needs.optionWord = &FSA_GENERAL_INFO::fsaSupportedOptions2;
            needs.optionBit = FSA_OPT2_LARGE_TRANSFER;
        }
        int ran = 0;
        const FSA_HANDLE handle = row.knownHandle ? context->m_hAdapter : FsaHandleFromNumber(99);
        const FSA_STATUS status = FsaApiCall("Test", handle, needs, [&](FSAAPI_CONTEXT*) {
            ++ran;
            return FSA_STS_SUCCESS;
        });
        EXPECT_EQ(status, row.expected) << "mode " << row.access << " kind " << static_cast<int>(row.kind);
        EXPECT_EQ(ran, row.expected == FSA_STS_SUCCESS ? 1 : 0);
        EXPECT_EQ(context->m_busy, 0u);
        EXPECT_EQ(context->m_apiMutex->locked(), 0);
    }
}

TEST_F(ApiFrameTest, ThrownStatusIsReturnedAndEverythingIsReleased)
{
    FSAAPI_CONTEXT* context = add(FSA_ACC_READ_WRITE);
    const FSA_STATUS status = FsaApiCall("Test", context->m_hAdapter, FsaCallNeeds{}, [&](FSAAPI_CONTEXT* c) -> FSA_STATUS {
        c->m_scratch = std::malloc(64);
        EXPECT_EQ(c->m_busy, 1u);
        FsaThrow(FSA_STS_UX_IOCTL_FAILED);
    });
    EXPECT_EQ(status, FSA_STS_UX_IOCTL_FAILED);
    EXPECT_EQ(context->m_busy, 0u);
    EXPECT_EQ(context->m_scratch, nullptr);
    EXPECT_EQ(context->m_apiMutex->locked(), 0);
}

TEST_F(ApiFrameTest, NestedCallRunsWithoutOwnershipAndOnlyTheOuterReleases)
{
    FSAAPI_CONTEXT* context = add(FSA_ACC_READ_WRITE);
    const FSA_STATUS status = FsaApiCall("Outer", context->m_hAdapter, FsaCallNeeds{}, [&](FSAAPI_CONTEXT* c) {
        const FSA_STATUS inner = FsaApiCall("Inner", c->m_hAdapter, FsaCallNeeds{}, [](FSAAPI_CONTEXT*) { return FSA_STS_SUCCESS; });
        EXPECT_EQ(inner, FSA_STS_SUCCESS);
        EXPECT_EQ(c->m_busy, 1u); // still inside the outer call
        EXPECT_EQ(c->m_apiMutex->LockCount.load(), 1u);
        return FSA_STS_SUCCESS;
    });
    EXPECT_EQ(status, FSA_STS_SUCCESS);
    EXPECT_EQ(context->m_busy, 0u);
    EXPECT_EQ(context->m_apiMutex->locked(), 0);
}

TEST_F(ApiFrameTest, AnotherThreadWaitsForTheApiMutexAndGivesUpWith486)
{
    FSAAPI_CONTEXT* context = add(FSA_ACC_READ_WRITE);
    context->m_apiMutex->waitForAndGetMutex();
    FSA_STATUS status = 0;
    std::thread other([&] {
        status = FsaApiCall("Test", context->m_hAdapter, FsaCallNeeds{}, [](FSAAPI_CONTEXT*) { return FSA_STS_SUCCESS; });
    });
    other.join();
    context->m_apiMutex->releaseMutex();
    EXPECT_EQ(status, FSA_STS_UX_MUTEX_GET_LOCK);
    EXPECT_GE(sim->sleptMicroseconds(), 120000000u);
}

TEST_F(ApiFrameTest, HandleLookupsReadTheContextsOwnTable)
{
    FSAAPI_CONTEXT* context = add(FSA_ACC_READ_ONLY);
    context->m_handleTable[0] = {context->m_hAdapter, 0x1234, 7};
    context->m_handleTable[1] = {FsaHandleFromNumber(5000), 0x5678, 8};
    context->m_handleTableCount = 2;

    FSA_HANDLE found = FsaHandleFromNumber(1);
    EXPECT_EQ(FsaGetHandleFromIndex(context->m_hAdapter, 1, &found), FSA_STS_SUCCESS);
    EXPECT_EQ(FsaNumberFromHandle(found), 5000u);
    EXPECT_EQ(FsaGetHandleFromIndex(context->m_hAdapter, 2, &found), FSA_STS_ADAPTER_NOT_FOUND);
    EXPECT_EQ(found, nullptr);

    uint32_t index = 9;
    EXPECT_EQ(FsaGetIndexFromSerial(context->m_hAdapter, 0x5678, &index), FSA_STS_SUCCESS);
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(FsaGetIndexFromSerial(context->m_hAdapter, 0x9999, &index), FSA_STS_ADAPTER_NOT_FOUND);
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(FsaGetHandleFromSerial(context->m_hAdapter, 0x1234, &found), FSA_STS_SUCCESS);
    EXPECT_EQ(found, context->m_hAdapter);
    EXPECT_EQ(FsaGetHandleFromSerial(FsaHandleFromNumber(1), 0x1234, &found), FSA_STS_INVALID_HANDLE);
    EXPECT_EQ(FsaIsRunningAsServer(), 0);
}

} // namespace
