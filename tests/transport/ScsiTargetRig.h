// One simulated SCSI target on an sg node and the SCSI transport of its
// handle.
#pragma once

#include "simulator/scsi/SgDevice.h"
#include "simulator/kernel/SimKernel.h"
#include "tests/support/rigs/HandleBuilder.h"
#include "transport/cache/ConcreteTransports.h"

#include <memory>
#include <string>
#include <vector>

namespace TransportTest {

template <class Target>
struct ScsiTargetRig {
    ScsiTargetRig() { sim->addNode("/dev/sg2", std::make_shared<Sim::SgDevice>(target)); }

    std::vector<Sim::ScsiExchange> exchanges() const { return target->exchanges(); }

    Sim::Environment sim;
    std::shared_ptr<Target> target = std::make_shared<Target>();
    std::string handle = handleWith({{3, "/sys/target2"}, {4, "/dev/sg2"}, {20, "5"}});
    ConcreteSCSIDevice device{handle};
};

} // namespace TransportTest
