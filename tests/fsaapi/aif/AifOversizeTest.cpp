// An AIF whose header Size claims more than the 512-byte FIB holds is
// dropped whole: no report of it reaches the progress callbacks.
#include "fsaapi/aif/AifDispatch.h"
#include "fsaapi/aif/TaskCallbackCalls.h"
#include "fsaapi/base/fib/FsaBytes.h"
#include "tests/support/rigs/FsaTestAdapter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A global, because record ignores the user pointer it is handed. The test clears it before the
// first AIF goes in.
std::vector<uint32_t> seen;
void record(uint32_t, FSA_TASK_INFO* info, void*) { seen.push_back(info->Task.TaskId); }

// Builds a progress AIF whose claimed Size and number of reports are chosen apart from each other.
// Reports lie 48 bytes apart and only their first word is filled, so the tasks are 70, 71 and so
// on.
_FIB progressAif(uint16_t size, uint32_t reports)
{
    _FIB fib{};
    FsaByteWriter out(fib.bytes, FSA_FIB_SIZE);
    out.u16(8, size);
    out.u32(AIF_COMMAND_OFFSET, 2);
    for (uint32_t i = 0; i < reports; ++i)
        out.u32(AIF_RECORD_OFFSET + 48 * i, 70 + i); // the job identifier
    return fib;
}

TEST(AifOversize, AnAifClaimingMoreThanItsFibIsDropped)
{
    Sim::Environment sim;
    FsaTestAdapter adapter(sim.kernel());
    adapter->m_taskCallbacks = std::make_shared<CTaskCallbackManager>();
    adapter->m_taskCallbacks->AddCallback(ProgressCallbackInfo{0, record, 0, 0, nullptr});

    const _FIB fitting = progressAif(40 + 2 * 48, 2);
    EXPECT_EQ(AIF_ProgressReportCount(&fitting), 2u);
    // Nine reports would fit, as 40 + 9 * 48 is 472, so a count clamped to the FIB would give 9
    // and not 0.
    const _FIB oversized = progressAif(2000, 9);
    EXPECT_EQ(AIF_ProgressReportCount(&oversized), 0u) << "not clamped to what fits";
    EXPECT_FALSE(AIF_SizeFits(&oversized));

    seen.clear();
    AIF_ParseAndProcessFib(adapter.context.get(), nullptr, &oversized);
    EXPECT_TRUE(seen.empty());
    // The fitting AIF shows that the callback is wired up, so the silence before it came from the
    // Size alone.
    AIF_ParseAndProcessFib(adapter.context.get(), nullptr, &fitting);
    EXPECT_EQ(seen.size(), 2u);
}

} // namespace
