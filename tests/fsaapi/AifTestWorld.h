// The simulated adapter with its event channels and job service, opened
// through the real open (so with its event thread), for the tests of the
// event and job calls; and a real-time wait for what another thread does.
#pragma once

#include "fsaapi/entry/FsaAdapterOpen.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/handles/FsaHandleTable.h"
#include "simulator/aac/AacAifChannels.h"
#include "simulator/aac/AacDriverTree.h"
#include "simulator/aac/jobs/AacJobService.h"
#include "simulator/kernel/SimKernel.h"

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

// Waits in real time until `condition` holds; false after `limit`.
template <typename Condition>
bool eventually(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// An AIF's contents from offset 40: u32 words.
inline std::vector<unsigned char> aifWords(std::initializer_list<uint32_t> words, size_t size = 0)
{
    std::vector<unsigned char> bytes(std::max(size, words.size() * 4), 0);
    size_t offset = 0;
    for (uint32_t word : words) {
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = static_cast<unsigned char>(word >> (8 * i));
        offset += 4;
    }
    return bytes;
}

struct AifOpenWorld {
    AifOpenWorld()
    {
        UtilFreeHandleResources();
        tree.addDriver();
        tree.addHost(3);
        tree.addAdapter(0, adapter);
    }
    ~AifOpenWorld()
    {
        if (handle != nullptr && UtilGetContextFromHandle(handle) != nullptr)
            FsaCloseAdapter(handle);
    }
    FSA_STATUS open(FSA_ACCESS access = FSA_ACC_READ_WRITE)
    {
        handle = nullptr;
        uint32_t extra = 0;
        return FsaOpenAdapter2A("aac0", nullptr, 20538, access, 1, nullptr, nullptr, &handle, &extra);
    }
    FSAAPI_CONTEXT* context() const { return UtilGetContextFromHandle(handle); }

    Sim::Environment sim;
    Sim::AacDriverTree tree{sim.kernel()};
    std::shared_ptr<Sim::AacAdapter> adapter = std::make_shared<Sim::AacAdapter>();
    Sim::AacAifChannels channels{*adapter};
    Sim::AacJobService jobs{*adapter, &channels};
    FSA_HANDLE handle = nullptr;
};
