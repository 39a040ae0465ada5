// One adapter at /dev/aac0 behind the aacraid driver on SCSI host 3, for
// the tests that open it through the API.
#pragma once

#include "fsaapi/entry/FsaAdapterOpen.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "simulator/aac/AacAdapter.h"
#include "simulator/aac/AacDriverTree.h"
#include "simulator/kernel/SimKernel.h"

#include <memory>

// One adapter at /dev/aac0 behind the aacraid driver on SCSI host 3.
struct OpenWorld {
    OpenWorld()
    {
        UtilFreeHandleResources();
        tree.addDriver();
        tree.addHost(3);
        tree.addAdapter(0, adapter);
        model().options = (1u << 16) | (1u << 11); // supplement and alarm
        model().options2 = 1u << FSA_OPT2_CONNECTOR_MAP;
        model().connectors = 2;
        model().lanes = 1;
        model().connectorMap.assign(2 * 16 + 12, 0xC5);
    }
    FSA_STATUS open(const char* name = "aac0", FSA_ACCESS access = FSA_ACC_READ_WRITE, uint32_t build = 20538,
                    const char* domain = nullptr)
    {
        handle = nullptr;
        return FsaOpenAdapter2A(name, domain, build, access, 1, nullptr, nullptr, &handle, &extra);
    }
    Sim::AacAdapterModel& model() { return adapter->model(); }
    Sim::Kernel* operator->() { return &sim.kernel(); }

    Sim::Environment sim;
    Sim::AacDriverTree tree{sim.kernel()};
    std::shared_ptr<Sim::AacAdapter> adapter = std::make_shared<Sim::AacAdapter>();
    FSA_HANDLE handle = nullptr;
    uint32_t extra = 7;
};
