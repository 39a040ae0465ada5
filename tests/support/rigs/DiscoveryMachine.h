// A simulated machine for the discovery tests: BMIC controllers on cciss
// control nodes, each answering from a Sim::BmicControllerProfile, whose
// adapter descriptions are planted as the command cache's adapter list (so
// a test chooses every field the operating system would report), and the
// framework root that re-enumerates them with the registered module.
#pragma once

#include "core/devicemodel/Device.h"
#include "simulator/bmic/BmicController.h"
#include "simulator/bmic/BmicControllerProfile.h"
#include "simulator/bmic/CissDevice.h"
#include "simulator/bmic/LogicalReportBmicController.h"
#include "simulator/kernel/SimKernel.h"
#include "simulator/scsi/StorageModel.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace DiscoveryTest {

struct SimController {
    std::shared_ptr<Sim::StorageModel> model;
    std::shared_ptr<Sim::BmicController> bmic;
    // The same controller, for its logical-unit report.
    std::shared_ptr<Sim::LogicalReportBmicController> luns;
    std::shared_ptr<Sim::CissDevice> ciss;
    std::string handle;
    // The opcodes of the BMIC requests it received, in order.
    std::vector<uint8_t> opcodes() const;
    // The drive indexes of its requests of `opcode`, in order.
    std::vector<uint16_t> indexesOf(uint8_t opcode) const;
    std::vector<uint32_t> parametersOf(uint8_t opcode) const;

private:
    template <class T>
    std::vector<T> valuesOf(uint8_t opcode, T Sim::BmicController::Request::*member) const;
};

class DiscoveryMachine {
public:
    // Default policy (every controller enabled), the command cache off.
    DiscoveryMachine();
    ~DiscoveryMachine();

    // A controller on /dev/cciss/c<n>d0 named by the static table, working
    // ("OK") in an unknown slot; `fields` overrides handle fields.
    SimController& addController(const std::map<std::size_t, std::string>& fields = {});
    // Plants every added controller's handle, in order, as the adapter list.
    void plantAdapters();
    // A full re-enumeration from the root; its results.
    Core::Device::ResultList reenumerate();
    Core::Device::ResultList reenumerate(Common::shared_ptr<Core::Device> device);

    Common::shared_ptr<Core::Device> root() const { return m_root; }
    // The children of `device` whose "ATTR_NAME_TYPE" is `type`, in order.
    static std::vector<Common::shared_ptr<Core::Device>> children(const Common::shared_ptr<Core::Device>& device,
                                                                   const std::string& type);
    // Every descendant of type `type`, depth first.
    std::vector<Common::shared_ptr<Core::Device>> all(const std::string& type) const;

    Sim::Environment sim;
    std::vector<std::unique_ptr<SimController>> controllers;

private:
    Common::shared_ptr<Core::Device> m_root;
};

// The first failing result of a re-enumeration, or null.
const Core::OperationReturn* firstFailure(const Core::Device::ResultList& results);

} // namespace DiscoveryTest
