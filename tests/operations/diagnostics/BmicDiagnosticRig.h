// A controller of the diagnostic-data tests: a framework tree (root, array
// controller, physical drives) on a simulated BMIC controller reached
// through the cciss pass-through, and one simulated disk on an sg node that
// every drive's own SCSI handle reaches. The layouts and type proxies are
// registered as the program has them before it decodes.
#pragma once

#include "common/containers/Pair.h"
#include "core/attributes/Attribute.h"
#include "core/devicemodel/DeviceOperation.h"
#include "tests/operations/diagnostics/DeviceVisitRig.h"
#include "tests/operations/diagnostics/DiagnosticTree.h"
#include "tests/support/rigs/SchemaTree.h"
#include "tests/support/rigs/ControllerProfile.h"
#include "simulator/scsi/SgDevice.h"
#include "simulator/drives/SimDisk.h"
#include "simulator/kernel/SimKernel.h"
#include "tests/support/rigs/BmicControllerRig.h"
#include "tests/support/rigs/HandleBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace DiagnosticTest {

using Bytes = std::vector<uint8_t>;
using Attributes = std::vector<std::pair<std::string, std::string>>;

using Reply = InfoTest::Block;

struct BmicDiagnosticRig {
    explicit BmicDiagnosticRig(unsigned short physicalUnits = 128, unsigned short logicalUnits = 32)
        : controllerRig(sim.kernel()), bmic(controllerRig.controller), disk(std::make_shared<Sim::SimDisk>()),
          sg(std::make_shared<Sim::SgDevice>(disk)), root(SchemaTest::newRoot()),
          controller(SchemaTest::attach(
              root, SchemaTest::controller("1", controllerRig.handle, logicalUnits, physicalUnits)))
    {
        sim.kernel().addNode("/dev/sg0", sg);
        startDecoding();
    }

    // A drive's handle: its own sg node.
    static std::string driveHandle()
    {
        return TransportTest::handleWith({{3, "/sys/class/scsi_generic/sg0"}, {4, "/dev/sg0"}, {22, "SCSI"}});
    }
    // A drive below `parent` (the controller when null).
    Common::shared_ptr<Schema::PhysicalDrive> drive(unsigned short number, const Attributes& attributes = {},
                                                    SchemaTest::DevicePtr parent = SchemaTest::DevicePtr())
    {
        auto drive = SchemaTest::make<Schema::PhysicalDrive>(driveHandle(), number, Schema::PhysicalDrive::DATA_DRIVE);
        SchemaTest::attach(parent ? parent : controller->getDevicePtr(), drive);
        for (const auto& attribute : attributes)
            drive->Receive(Core::Attribute(attribute.first, attribute.second));
        return drive;
    }

    // Logical drives of these numbers on one array below the controller.
    void logicalDrives(std::initializer_list<unsigned short> numbers)
    {
        const auto array = SchemaTest::attach(controller->getDevicePtr(),
                                              SchemaTest::array(0, SchemaTest::mapOf(16, {0})));
        for (unsigned short number : numbers)
            SchemaTest::attach(array->getDevicePtr(), SchemaTest::logicalDrive(number));
    }

    // The requests of `opcode`, in order.
    std::vector<Sim::BmicController::Request> sent(uint8_t opcode) const
    {
        std::vector<Sim::BmicController::Request> found;
        for (const auto& request : bmic->requests())
            if (request.opcode == opcode)
                found.push_back(request);
        return found;
    }

    Sim::Environment sim;
    TransportTest::BmicControllerRig controllerRig;
    std::shared_ptr<Sim::BmicController> bmic;
    std::shared_ptr<Sim::SimDisk> disk;
    std::shared_ptr<Sim::SgDevice> sg;
    SchemaTest::DevicePtr root;
    Common::shared_ptr<Schema::ArrayController> controller;
};

// Performs the diagnostic-data operation on `device` as the framework does
// and answers its device node (a stand-in named "missing" without one);
// the result must be a success.
inline CompositePtr performDiagnosticRead(Core::Device& device) { return performDiagnostics(device); }

// The meta-value of a node's map as (attribute, text); ("<absent>", "")
// without one.
inline std::pair<std::string, std::string> metaValueOf(const CompositePtr& node)
{
    using MetaValue = Common::pair<std::string, Core::AttributeValue>;
    const AttributeMap map = mapOf(node);
    const auto entry = map.find("ATTR_NAME_META_VALUE");
    if (entry == map.end() || !entry->second.holds<MetaValue>())
        return {"<absent>", ""};
    const MetaValue pair = entry->second.get<MetaValue>();
    return {pair.first, pair.second.text()};
}

} // namespace DiagnosticTest
