// A small simulated system for re-enumeration: a root that discovers stub
// controllers, controllers that discover stub drives, read operations on
// both, a write operation and an association operation on the controller.
// What discovery finds is the `model` a test edits between runs. The
// fixture installs the operations in the classes' shared lists and takes
// them out again afterwards.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/associations/DeviceAssociationOperation.h"
#include "core/search/DeviceFinder.h"
#include "core/devicemodel/ModRoot.h"
#include "tests/core/TreeStubs.h"

namespace TreeStubs {

namespace Ops {
VOCABULARY_TEXT(OPERATION_DISCOVER_STUB_CONTROLLERS)
VOCABULARY_TEXT(OPERATION_DISCOVER_STUB_DRIVES)
VOCABULARY_TEXT(OPERATION_READ_STUB_CONTROLLER)
VOCABULARY_TEXT(OPERATION_READ_STUB_LISTED_ONLY)
VOCABULARY_TEXT(OPERATION_READ_STUB_DRIVE)
VOCABULARY_TEXT(OPERATION_WRITE_STUB)
VOCABULARY_TEXT(OPERATION_ASSOCIATION_STUB)
VOCABULARY_TEXT(ASSOCIATION_STUB_DRIVE)
VOCABULARY_TEXT(ATTR_NAME_STATE)
VOCABULARY_TEXT(ATTR_VALUE_UNAVAILABLE_REASON_STUB)
} // namespace Ops

// What the hardware shows: controller numbers and, per controller, its
// drive numbers; `state` is published on every controller found.
struct StubModel {
    // Discovery hands controllers to the root in this order.
    std::vector<unsigned int> controllers;
    // A controller without an entry here simply has no drives.
    std::map<unsigned int, std::vector<unsigned int>> drives;
    std::string state = "ok";
    // While set, drive discovery reports failure on every controller before it hands over any
    // drive.
    bool failDriveDiscovery = false;
};

// Links each controller with its drives, both ways.
class StubAssociationOperation : public Core::DeviceAssociationOperation {
public:
    // Accepts a candidate whose parent is the very device asked about. Pointers are compared, so
    // an equal device elsewhere does not match.
    class OwnDrive : public AssociationPredicate {
    public:
        OwnDrive() : AssociationPredicate(Ops::ASSOCIATION_STUB_DRIVE, STORE_ON_BOTH) {}
        bool operator()(Common::shared_ptr<Core::Device> device,
                        Common::shared_ptr<Core::Device> candidate) const override
        {
            return candidate->pParent().get() == device.get();
        }
    };

    StubAssociationOperation() : DeviceAssociationOperation(Names::ATTR_VALUE_TYPE_STUB_DRIVE) {}
    std::string nameImpl() const override { return Ops::OPERATION_ASSOCIATION_STUB; }
    // Defined after the filter class below, which has to be complete before an object of it can be
    // made.
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
    Core::OperationReturn visit(Core::Device& device) override
    {
        ++performed;
        Common::shared_ptr<Core::Device> self = device.getDevicePtr();
        // One operation object serves all controllers: `links` keeps the result of the latest
        // visit only, while `performed` adds up over all of them.
        links = buildAssociation(self, OwnDrive(), self);
        return Core::OperationReturn();
    }

    int performed = 0;
    unsigned int links = 0;
    std::string withheldReason;
};

// Holds its own copy of the reason, so a filter already made does not notice a later change to the
// operation's `withheldReason`.
class StubAssociationFilter : public Core::Filter {
public:
    explicit StubAssociationFilter(const std::string& reason) : m_reason(reason) {}
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device>) const override
    {
        // An answer left as constructed lets the operation pass; assigning a reason withholds it.
        Core::FilterReturn answer;
        if (!m_reason.empty())
            answer = m_reason.c_str();
        return answer;
    }

private:
    std::string m_reason;
};

// A new filter is made on each call, which is how an edited reason takes effect the next time the
// operation is filtered.
inline Common::shared_ptr<Core::Filter> StubAssociationOperation::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new StubAssociationFilter(withheldReason));
}

// The discovery actions capture the fixture and read `model` when they run, not when they are
// installed. A test can therefore edit the model, enumerate again and see the difference.
class StubSystem : public ::testing::Test {
protected:
    using Device = Core::Device;
    using Op = Core::DeviceOperation;

    void SetUp() override
    {
        // The operation lists are static and outlive a test, so anything left in them would be
        // listed beside the operations added below.
        clearRegistries();
        rootHandle = (new Schema::ModRoot())->getDevicePtr();

        discoverControllers = makeOperation(Ops::OPERATION_DISCOVER_STUB_CONTROLLERS, Op::OPERATION_TYPE_DISCOVER, 7,
                                            [this](Device& root, StubOperation&) {
                                                // Every run makes new device objects, also for
                                                // controllers that the tree already knows.
                                                for (unsigned int number : model.controllers) {
                                                    Common::shared_ptr<Device> controller = make<Controller>(number);
                                                    // The state is set before the root receives the
                                                    // controller, so the root gets a complete device.
                                                    controller->Receive(Core::Attribute(Ops::ATTR_NAME_STATE,
                                                                                        model.state));
                                                    root.receive(controller);
                                                }
                                                return Core::OperationReturn();
                                            });
        discoverDrives = makeOperation(
            Ops::OPERATION_DISCOVER_STUB_DRIVES, Op::OPERATION_TYPE_DISCOVER, 7,
            [this](Device& controller, StubOperation&) {
                if (model.failDriveDiscovery)
                    return Core::OperationReturn(Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE);
                // The cast is unchecked and holds only because this operation is installed in the
                // controller list alone; installed on another class it would be undefined
                // behaviour. Looking up a number without an entry adds an empty drive list to the
                // model.
                for (unsigned int number : model.drives[static_cast<Controller&>(controller).number()])
                    controller.receive(make<Drive>(number));
                return Core::OperationReturn();
            });
        readController = makeOperation(Ops::OPERATION_READ_STUB_CONTROLLER, Op::OPERATION_TYPE_READ, 0xF);
        listedOnly = makeOperation(Ops::OPERATION_READ_STUB_LISTED_ONLY, Op::OPERATION_TYPE_READ, 0);
        writeStub = makeOperation(Ops::OPERATION_WRITE_STUB, Op::OPERATION_TYPE_WRITE, 0);
        associate = Common::shared_ptr<StubAssociationOperation>(new StubAssociationOperation());
        readDrive = makeOperation(Ops::OPERATION_READ_STUB_DRIVE, Op::OPERATION_TYPE_READ, 0xF);

        Schema::ModRoot::sm_operations.push_back(discoverControllers);
        // Registration order: the write operation between the reads shows
        // that listing follows kind, not position.
        Controller::sm_operations.push_back(discoverDrives);
        // The list and the fixture member share one object, so a reason that a test sets through
        // `writeStub` reaches the listed operation.
        Controller::sm_operations.push_back(writeStub);
        Controller::sm_operations.push_back(readController);
        Controller::sm_operations.push_back(listedOnly);
        Controller::sm_operations.push_back(associate);
        Drive::sm_operations.push_back(readDrive);
    }

    void TearDown() override
    {
        // The handle is empty if SetUp stopped before making the root. Otherwise the tree is reset
        // and released while its operations are still installed, and the lists are emptied last.
        if (rootHandle)
            rootHandle->Reset();
        rootHandle = Common::shared_ptr<Device>();
        clearRegistries();
    }

    // Has to cover each class whose list SetUp fills; a list forgotten here would carry its
    // operations over into the next test.
    static void clearRegistries()
    {
        Schema::ModRoot::sm_operations.clear();
        Controller::sm_operations.clear();
        Drive::sm_operations.clear();
    }

    // The unmodified predicate neither defers nor declines writes, so they are registered by the
    // end of the run.
    Device::ResultList reenumerate() { return rootHandle->Reenumerate(Device::ReenumeratePredicate()); }

    // The device of that type and number below the root; empty when none.
    Common::shared_ptr<Device> find(const char* type, unsigned int number)
    {
        // Both attributes are needed, because a controller and a drive may carry the same number.
        // The number is compared as text, in the form in which the stub devices publish it.
        Core::DeviceFinder finder(rootHandle);
        finder.AddAttribute(Core::Attribute(Interface::KAVUMod::Device::ATTR_NAME_TYPE, type));
        finder.AddAttribute(Core::Attribute(Names::ATTR_NAME_NUMBER, std::to_string(number)));
        return finder.find(Core::DeviceFinder::DOWN);
    }
    Common::shared_ptr<Device> controller(unsigned int number)
    {
        return find(Names::ATTR_VALUE_TYPE_STUB_CONTROLLER, number);
    }
    Common::shared_ptr<Device> drive(unsigned int number) { return find(Names::ATTR_VALUE_TYPE_STUB_DRIVE, number); }

    // Keeps the device's listing order, which the tests compare as well as the names.
    static std::vector<std::string> operationNames(const Device& device)
    {
        std::vector<std::string> names;
        for (auto it = device.beginOperation(); it != device.endOperation(); ++it)
            names.push_back((*it)->name());
        return names;
    }
    // Joins operation name and device identifier with "@", so one comparison checks which
    // operation ran on which device and in what order.
    static std::vector<std::string> resultNames(const Device::ResultList& results)
    {
        std::vector<std::string> names;
        for (auto it = results.begin(); it != results.end(); ++it)
            names.push_back(it->getValueFor(Interface::KAVUMod::OperationReturn::ATTR_NAME_OPERATION_NAME) + "@" +
                            it->getValueFor(Interface::KAVUMod::OperationReturn::ATTR_NAME_UNIQUE_ID));
        return names;
    }

    // Starts out empty: without edits by the test, a run finds no controllers.
    StubModel model;
    Common::shared_ptr<Device> rootHandle;
    // Kept so that a test can change an operation's reasons and read its counters after SetUp has
    // installed it.
    Common::shared_ptr<StubOperation> discoverControllers, discoverDrives, readController, listedOnly, writeStub,
        readDrive;
    Common::shared_ptr<StubAssociationOperation> associate;
};

} // namespace TreeStubs
