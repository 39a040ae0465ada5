// A framework-family controller on the cciss-family driver: a simulated
// BMIC controller answering on the node /dev/cciss/c0d0 (with /var/log for
// the logs written beside it), and the controller's device handle naming
// that node.
#pragma once

#include "simulator/bmic/BmicControlNode.h"
#include "simulator/bmic/BmicController.h"
#include "simulator/kernel/SimKernel.h"
#include "simulator/scsi/StorageModel.h"

#include <cstddef>
#include <memory>
#include <string>

namespace QorTest {

struct CissBmicController {
    std::shared_ptr<Sim::BmicController> bmic;
    std::string handle;
};

inline CissBmicController addCissBmicController(Sim::Kernel& kernel)
{
    CissBmicController made;
    auto model = std::make_shared<Sim::StorageModel>();
    made.bmic = std::make_shared<Sim::BmicController>();
    model->attachLun(Sim::Address8{}, made.bmic);
    kernel.addNode("/dev/cciss/c0d0", std::make_shared<Sim::BmicControlNode>(model));
    kernel.addDirectory("/var/log");
    // The handle: 27 fields, one a line, of which the node, "OK" and 0 are set.
    std::string fields[27];
    fields[4] = "/dev/cciss/c0d0";
    fields[9] = "OK";
    fields[20] = "0";
    for (std::size_t k = 0; k < 27; ++k)
        made.handle += (k == 0 ? "" : "\r\n") + fields[k];
    return made;
}

} // namespace QorTest
