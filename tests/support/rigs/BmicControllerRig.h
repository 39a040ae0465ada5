// A simulated BMIC controller on a cciss control node, with the handle and
// the BMIC transport that reach it.
#pragma once

#include "simulator/bmic/BmicController.h"
#include "simulator/bmic/CissDevice.h"
#include "simulator/kernel/SimKernel.h"
#include "tests/support/rigs/HandleBuilder.h"

#include <memory>
#include <string>

namespace TransportTest {

struct BmicControllerRig {
    explicit BmicControllerRig(Sim::Kernel& kernel, const std::string& node = "/dev/cciss/c0d0",
                               const std::string& directory = "/sys/devices/pci0000:00/0000:00:03.0")
        : model(std::make_shared<Sim::StorageModel>()), controller(std::make_shared<Sim::BmicController>()),
          ciss(std::make_shared<Sim::CissDevice>(model)),
          handle(bmicControllerHandle(directory, node))
    {
        model->attachLun(Sim::Address8{}, controller);
        kernel.addNode(node, ciss);
    }

    std::shared_ptr<Sim::StorageModel> model;
    std::shared_ptr<Sim::BmicController> controller;
    std::shared_ptr<Sim::CissDevice> ciss;
    std::string handle;
};

// A block of `size` bytes with a little-endian 32-bit value at `offset`.
inline std::vector<uint8_t> blockWithLength(std::size_t size, std::size_t offset, uint32_t value)
{
    std::vector<uint8_t> block(size, 0xA5);
    for (int i = 0; i < 4; ++i)
        block[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    return block;
}

} // namespace TransportTest
