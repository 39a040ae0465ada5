// A controller of the configuration tests: a framework tree (root,
// controller, its arrays, logical drives and physical drives) on a
// simulated BMIC controller whose writes take effect, with the requests it
// was sent.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/Filter.h"
#include "tests/support/rigs/ControllerProfile.h"
#include "tests/support/rigs/SchemaTree.h"
#include "simulator/bmic/CissDevice.h"
#include "simulator/kernel/SimKernel.h"
#include "simulator/scsi/SimScsiStatus.h"
#include "simulator/scsi/StorageModel.h"
#include "simulator/bmic/writeback/WriteBackBmicController.h"
#include "tests/support/rigs/HandleBuilder.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ConfigTest {

using Attributes = std::vector<std::pair<std::string, std::string>>;

// Joins a framework device tree to a simulated controller, so that an operation performed on the
// tree ends as requests a test can inspect. The tree's controller carries a handle naming a device
// node; behind that node, ciss passes commands to the storage model, where bmic is attached and
// records what it receives. A test adds drives, arrays and logical drives, arranges refusals if it
// needs them, performs operations, then reads the recorded requests back.
struct ControllerRig {
    explicit ControllerRig(unsigned short physicalUnits = 128, unsigned short logicalUnits = 32)
        : model(std::make_shared<Sim::StorageModel>()), bmic(std::make_shared<Sim::WriteBackBmicController>()),
          ciss(std::make_shared<Sim::CissDevice>(model)), root(SchemaTest::newRoot()),
          controller(SchemaTest::attach(
              root, SchemaTest::controller("1",
                                           TransportTest::bmicControllerHandle("/sys/devices/pci0000:00/0000:00:03.0",
                                                                               "/dev/cciss/c0d0"),
                                           logicalUnits, physicalUnits)))
    {
        // The model is the one ciss was built with, so attaching bmic here puts it behind the
        // node. The node path must be the same one given to the controller's handle in the
        // initialiser list; change both together.
        model->attachLun(Sim::Address8{}, bmic);
        sim.kernel().addNode("/dev/cciss/c0d0", ciss);
        // Each rig starts with an OK controller status, so a test need only state the attributes
        // that matter to it.
        says({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}});
    }

    // A template because controllers, drives and logical drives are all filled this way. Pairs are
    // delivered one by one in list order, and an empty list delivers nothing.
    template <class Device>
    static void set(Device& device, const Attributes& attributes)
    {
        for (const auto& attribute : attributes)
            device.Receive(Core::Attribute(attribute.first, attribute.second));
    }
    void says(const Attributes& attributes) { set(*controller, attributes); }

    // Hangs the drive directly under the controller, even when an array uses it: arrays refer to
    // drives by number only, and array() does not create them.
    Common::shared_ptr<Schema::PhysicalDrive> drive(unsigned short number, const Attributes& attributes = {})
    {
        auto drive = SchemaTest::attach(controller->getDevicePtr(), SchemaTest::drive(number));
        set(*drive, attributes);
        return drive;
    }
    // The number serves twice, as the array's own and as that of its single data drive: array(3,
    // spares) is array 3 with data drive 3.
    Common::shared_ptr<Schema::Array> array(unsigned short number, const PhysicalDriveMap& spares,
                                            const PhysicalDriveMap& activeSpares = PhysicalDriveMap(16),
                                            Schema::Array::ArraySpareType type = Schema::Array::DEDICATED_SPARES)
    {
        const PhysicalDriveMap data = SchemaTest::mapOf(16, {number});
        const PhysicalDriveMap none(16);
        return SchemaTest::attach(controller->getDevicePtr(),
                                  SchemaTest::make<Schema::Array>(number, LogicalDriveMap(4), data, none, spares,
                                                                  activeSpares, none,
                                                                  Common::list<Schema::Array::LogicalDriveDetails>(),
                                                                  type, false));
    }
    // The parent here is the array, not the controller, so the array has to be created first.
    Common::shared_ptr<Schema::LogicalDrive> logicalDrive(const Common::shared_ptr<Schema::Array>& array,
                                                          unsigned short number, const Attributes& attributes)
    {
        auto drive = SchemaTest::attach(array->getDevicePtr(), SchemaTest::logicalDrive(number));
        set(*drive, attributes);
        return drive;
    }

    // The requests of `opcode`, in order.
    std::vector<Sim::BmicController::Request> sent(uint8_t opcode) const
    {
        // Holds copies, so requests sent later do not show up in a result already taken; empty
        // when the opcode was never sent.
        std::vector<Sim::BmicController::Request> found;
        for (const auto& request : bmic->requests())
            if (request.opcode == opcode)
                found.push_back(request);
        return found;
    }
    // The controller refuses each write of `opcode` after the first
    // `taken` (CHECK CONDITION, illegal request); a refused write changes
    // nothing.
    void refuses(uint8_t opcode, unsigned taken = 0)
    {
        Sim::BmicController::Fault refused;
        // The status only announces a failure; the sense bytes carry its reason, so both are set.
        refused.scsiStatus = Sim::ScsiStatus::CheckCondition;
        refused.sense = {0x70, 0, 0x05, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x24, 0x00};
        // With taken at 2, the first two writes of the opcode succeed and the third is refused;
        // with 0, the first already is.
        bmic->injectFaultAfter(taken, opcode, refused);
    }
    // Every request's opcode, in order.
    std::vector<uint8_t> opcodes() const
    {
        // Unfiltered, so it shows the order between different opcodes, which sent() cannot.
        std::vector<uint8_t> found;
        for (const auto& request : bmic->requests())
            found.push_back(request.opcode);
        return found;
    }

    // Members are initialised in this order: model must precede ciss, and root must precede
    // controller, because each is used to build the other. Destruction runs backwards, so sim
    // outlives the tree and devices.
    Sim::Environment sim;
    std::shared_ptr<Sim::StorageModel> model;
    std::shared_ptr<Sim::WriteBackBmicController> bmic;
    std::shared_ptr<Sim::CissDevice> ciss;
    SchemaTest::DevicePtr root;
    Common::shared_ptr<Schema::ArrayController> controller;
};

// Sets each argument with the absolute action, as front ends do.
inline void setArguments(Core::DeviceOperation& operation, const Attributes& arguments)
{
    for (const auto& argument : arguments)
        operation.SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_ABSOLUTE,
                                                              Core::Attribute(argument.first, argument.second)));
}

// Performs a fresh `Operation` with `arguments` on `device` as a framework
// client does: through the device, its guard first.
template <class Operation, class Device>
Core::OperationReturn performOn(Device& device, const Attributes& arguments = {})
{
    const Common::shared_ptr<Core::DeviceOperation> operation(new Operation());
    // Arguments must be in place before perform(), since the guard and the operation both run
    // inside that call.
    setArguments(*operation, arguments);
    return device.perform(operation);
}

// The reason of a filter's answer, empty when available.
inline std::string reasonOf(const Core::FilterReturn& result)
{
    // The answer converts to true when available, so the reason attribute is looked up only for a
    // refusal.
    return result ? std::string() : result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON");
}

} // namespace ConfigTest
