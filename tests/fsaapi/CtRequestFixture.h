// A simulated adapter with an open context for the logical-drive, pool and
// creation request tests: scripted answers, the requests the adapter got,
// and what a request raised.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "tests/support/rigs/FsaTestAdapter.h"

#include <gtest/gtest.h>

#include <vector>

class CtRequestFixture : public ::testing::Test {
protected:
    // Answers `subcommand` with `ctStatus`, `result1` and `data`.
    void answer(uint32_t subcommand, uint32_t ctStatus, std::vector<unsigned char> data = {}, uint32_t result1 = 0,
                uint32_t vmStatus = 0)
    {
        Sim::AacContainerAnswer a;
        a.ctStatus = ctStatus;
        a.result1 = result1;
        a.vmStatus = vmStatus;
        a.data = std::move(data);
        adapter.adapter->setContainerHandler(2, subcommand, [a](const Sim::AacContainerRequest&) { return a; });
    }
    // Answers `subcommand` with a bad VM status, which the exchange gives as 37.
    void refuseVm(uint32_t subcommand) { answer(subcommand, 0, {}, 0, 22); }

    std::vector<Sim::AacContainerRequest> sent(uint32_t subcommand) const
    {
        std::vector<Sim::AacContainerRequest> found;
        for (const auto& request : adapter.adapter->containerRequests())
            if (request.subcommand == subcommand)
                found.push_back(request);
        return found;
    }
    // The only request of `subcommand`; fails the test when there is not exactly one.
    Sim::AacContainerRequest sentOnce(uint32_t subcommand) const
    {
        const auto found = sent(subcommand);
        EXPECT_EQ(found.size(), 1u) << "subcommand " << subcommand;
        return found.empty() ? Sim::AacContainerRequest{} : found.front();
    }
    size_t sentCount() const { return adapter.adapter->containerRequests().size(); }

    FSAAPI_CONTEXT* context() { return adapter.context.get(); }

    // Runs `body` and returns what it raised, 1 when nothing.
    template <typename Body>
    static FSA_STATUS raised(Body&& body)
    {
        try {
            body();
        } catch (FSA_STATUS status) {
            return status;
        }
        return FSA_STS_SUCCESS;
    }

    // Marks the cached configuration trusted and counts the change
    // notifications that follow.
    void trustCache()
    {
        context()->m_cacheValid = 1;
        context()->m_cacheChanged = 1;
        context()->m_cacheChangeValue = reinterpret_cast<uint64_t>(&notifications);
        context()->m_cacheChangeCallback = [](FSA_HANDLE, uint64_t value) { ++*reinterpret_cast<int*>(value); };
        notifications = 0;
    }
    bool cacheDropped() const { return adapter.context->m_cacheValid == 0 && notifications == 1; }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
    int notifications = 0;
};
