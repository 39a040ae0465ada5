// The programs' heap as they link it: mimalloc holds every block, and an
// allocation it cannot make throws std::bad_alloc, as the language says,
// where the allocator's own operator new would end the process; the
// nothrow forms answer null, a new-handler is asked first, and the
// process allocates on afterwards. Each failure is had in a child whose
// address space is limited.
#include "tests/support/ChildRun.h"

#include <gtest/gtest.h>

#include <mimalloc.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr std::size_t Gigabyte = std::size_t(1) << 30;

// Runs `body` in a child that may map 256 MB more than it has: what the
// child said, and how it ended.
TestSupport::ChildEnd underMemoryLimit(const std::function<std::string()>& body)
{
    return TestSupport::runInChild([&](int sayTo) {
        if (!TestSupport::limitAddressSpace(rlim_t(256) << 20))
            return 3;
        const std::string said = body();
        return ::write(sayTo, said.data(), said.size()) == static_cast<ssize_t>(said.size()) ? 0 : 4;
    });
}

// Where each block made is put, so that no allocation is left out as
// unused.
const void* volatile kept = nullptr;

bool keep(const void* block)
{
    kept = block;
    return block != nullptr;
}

// What became of an allocation of a gigabyte: "threw", "null" or "made".
std::string outcomeOf(const std::function<bool()>& allocation)
{
    try {
        return allocation() ? "made" : "null";
    } catch (const std::bad_alloc&) {
        return "threw";
    }
}

int newHandlerCalls = 0;

void countedHandler()
{
    ++newHandlerCalls;
    std::set_new_handler(nullptr);
}

} // namespace

TEST(Heap, EveryBlockIsTheAllocators)
{
    const std::unique_ptr<char[]> made(new char[64]);
    const std::string text(1000, 'x');
    void* block = std::malloc(64);
    EXPECT_TRUE(mi_is_in_heap_region(made.get()));
    EXPECT_TRUE(mi_is_in_heap_region(text.data()));
    EXPECT_TRUE(mi_is_in_heap_region(block));
    std::free(block);
}

TEST(Heap, AFailedAllocationThrowsBadAlloc)
{
    struct Case {
        const char* name;
        std::function<bool()> allocation;
        const char* outcome;
    };
    struct alignas(4096) Page {
        char bytes[4096];
    };
    const std::vector<Case> cases = {
        {"new[]", [] { return keep(std::unique_ptr<char[]>(new char[Gigabyte]).get()); }, "threw"},
        {"a string's text", [] { return keep(std::string(Gigabyte, '\0').data()); }, "threw"},
        {"a vector", [] { return keep(std::vector<char>(Gigabyte).data()); }, "threw"},
        {"aligned new", [] { return keep(std::unique_ptr<Page[]>(new Page[Gigabyte / sizeof(Page)]).get()); },
         "threw"},
        {"nothrow new[]", [] { return keep(std::unique_ptr<char[]>(new (std::nothrow) char[Gigabyte]).get()); },
         "null"},
        {"nothrow aligned new",
         [] { return keep(std::unique_ptr<Page[]>(new (std::nothrow) Page[Gigabyte / sizeof(Page)]).get()); },
         "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TestSupport::ChildEnd end = underMemoryLimit([&] {
            const std::string outcome = outcomeOf(c.allocation);
            // The heap serves on after the failure.
            return outcome + (keep(std::unique_ptr<char[]>(new char[4096]).get()) ? "" : " then none");
        });
        ASSERT_TRUE(end.started);
        ASSERT_TRUE(end.exited) << "stopped by signal " << end.signal;
        EXPECT_EQ(end.exitCode, 0);
        EXPECT_EQ(end.said, c.outcome);
    }
}

// A new-handler set is asked before the allocation fails; one that takes
// itself away then lets it throw.
TEST(Heap, ANewHandlerIsAskedBeforeTheAllocationFails)
{
    const TestSupport::ChildEnd end = underMemoryLimit([] {
        std::set_new_handler(countedHandler);
        const std::string outcome = outcomeOf([] { return keep(std::unique_ptr<char[]>(new char[Gigabyte]).get()); });
        return outcome + " after " + std::to_string(newHandlerCalls) + " call";
    });
    ASSERT_TRUE(end.exited) << "stopped by signal " << end.signal;
    EXPECT_EQ(end.said, "threw after 1 call");
}
