// One simulated SCSI target behind a controller's cciss pass-through, at
// a LUN of its own, and the SCSI transport of its handle: the controller's
// command status comes back beside the target's SCSI status.
#pragma once

#include "simulator/bmic/CissDevice.h"
#include "simulator/kernel/SimKernel.h"
#include "simulator/scsi/StorageModel.h"
#include "tests/support/rigs/HandleBuilder.h"
#include "transport/cache/ConcreteTransports.h"

#include <memory>
#include <string>

namespace TransportTest {

template <class Target>
struct CissTargetRig {
    CissTargetRig()
    {
        model->attachLun(Sim::Address8{0x00, 0x00, 0x40, 0x01}, target);
        sim->addNode("/dev/cciss/c0d0", std::make_shared<Sim::CissDevice>(model));
    }

    Sim::Environment sim;
    std::shared_ptr<Sim::StorageModel> model = std::make_shared<Sim::StorageModel>();
    std::shared_ptr<Target> target = std::make_shared<Target>();
    std::string handle =
        handleWith({{3, "/sys/ctl0"}, {4, "/dev/cciss/c0d0"}, {20, "0"}, {21, "CISS:0000400100000000"}});
    ConcreteSCSIDevice device{handle};
};

} // namespace TransportTest
