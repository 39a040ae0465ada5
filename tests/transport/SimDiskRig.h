// One simulated disk on an sg node and the SCSI transport of its handle.
#pragma once

#include "simulator/scsi/SgDevice.h"
#include "simulator/drives/SimDisk.h"
#include "simulator/kernel/SimKernel.h"
#include "tests/support/rigs/HandleBuilder.h"
#include "transport/cache/ConcreteTransports.h"

#include <memory>
#include <string>
#include <vector>

namespace TransportTest {

struct SimDiskRig {
    SimDiskRig()
    {
        sim->addNode("/dev/sg1", std::make_shared<Sim::SgDevice>(disk));
    }
    // The last command that reached the disk.
    Sim::ScsiExchange last() const
    {
        const std::vector<Sim::ScsiExchange> all = disk->exchanges();
        return all.empty() ? Sim::ScsiExchange() : all.back();
    }

    Sim::Environment sim;
    std::shared_ptr<Sim::SimDisk> disk = std::make_shared<Sim::SimDisk>();
    std::string handle = handleWith({{3, "/sys/disk1"}, {4, "/dev/sg1"}, {20, "5"}});
    ConcreteSCSIDevice device{handle};
};

inline Sim::ScsiAnswer answerWith(std::vector<uint8_t> bytes)
{
    Sim::ScsiAnswer answer;
    answer.dataIn = std::move(bytes);
    return answer;
}

} // namespace TransportTest
