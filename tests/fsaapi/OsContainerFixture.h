// A simulated machine whose adapter (host 2, eight containers) has a driver
// presenting container 3 as the disk at bus `bus`, target 3, lun 0.
#pragma once

#include "fsaapi/context/FsaContext.h"
#include "fsaapi/context/FauxCommContext.h"
#include "fsaapi/os/container/FaosContainerOs.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "simulator/aac/AacDiskNodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The status `call` throws, or 1 when it returns.
template <class Call> FSA_STATUS thrownBy(Call call)
{
    try {
        call();
    } catch (FSA_STATUS thrown) {
        return thrown;
    }
    return FSA_STS_SUCCESS;
}

struct ContainerMachine {
    explicit ContainerMachine(int bus = 0)
    {
        adapter->m_generalInfo.fsaMaxContainerNumber = 7;
        adapter->m_osComm->scsiHostNumber = 2;
        driver.present(3, disk(bus));
    }

    static Sim::AacPresentedDisk disk(int bus = 0)
    {
        Sim::AacPresentedDisk presented;
        presented.instance = 2;
        presented.bus = bus;
        presented.target = 3;
        return presented;
    }

    std::shared_ptr<Sim::SdDiskNode> addDisk(const std::string& name, int host, int channel, int id, int lun = 0)
    {
        auto node = std::make_shared<Sim::SdDiskNode>(host, channel, id, lun);
        sim->addNode("/dev/" + name, node);
        return node;
    }

    std::string specialFile(uint32_t ctr)
    {
        char buffer[48];
        return faos_ContainerSpecialFile(adapter.context.get(), "aac0", buffer, sizeof buffer, ctr);
    }

    FSAAPI_CONTEXT* context() const { return adapter.context.get(); }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
    Sim::AacDiskDriver driver{*adapter.adapter};
};

// The machine with sd nodes for two disks of other addresses.
class OsContainerTest : public ::testing::Test, protected ContainerMachine {
protected:
    void SetUp() override
    {
        addDisk("sda", 0, 0, 0);
        addDisk("sdb", 2, 0, 4);
    }
};
