// Which operations a device offers: write registration at the end of a run
// or on first demand, predicates that leave operations out, and renewal of
// the lists without a re-enumeration.
#include <gtest/gtest.h>

#include "tests/core/StubSystem.h"

namespace {

using Common::shared_ptr;
using Core::Device;
using TreeStubs::StubSystem;
namespace Ops = TreeStubs::Ops;

using OperationAvailability = StubSystem;

// Leaves the write operations pending after a run, so that the first question about a device's
// operations has to register them.
class DeferWrites : public Device::ReenumeratePredicate {
public:
    bool deferWriteOperationRegistration() const override { return true; }
};

// Declines a single write operation by name and accepts the others.
class NoWriteStub : public Device::ReenumeratePredicate {
public:
    bool canRegisterWriteOperationsFor(shared_ptr<Device>, const std::string& operation) const override
    {
        return operation != Ops::OPERATION_WRITE_STUB;
    }
};

TEST_F(OperationAvailability, DeferredWritesAreRegisteredOnFirstDemandOnly)
{
    model.controllers = {1};
    rootHandle->Reenumerate(DeferWrites());
    // The count of filter runs stands for registration throughout these tests: zero means that the
    // write has not been looked at yet.
    EXPECT_EQ(0, writeStub->filterApplications);

    shared_ptr<Device> controller1 = controller(1);
    // This question triggers the pending registration, which runs the filter once. The later calls
    // must be answered from its result, so the count stays at 1.
    EXPECT_TRUE(controller1->hasOperation(Ops::OPERATION_WRITE_STUB));
    EXPECT_EQ(1, writeStub->filterApplications);
    EXPECT_TRUE(controller1->getOperation(Ops::OPERATION_WRITE_STUB));
    controller1->beginOperation();
    EXPECT_EQ(1, writeStub->filterApplications);
    // Writes are listed after the reads, although the fixture adds this one between them.
    EXPECT_EQ(Ops::OPERATION_WRITE_STUB, operationNames(*controller1).back());
}

TEST_F(OperationAvailability, AWriteThePredicateDeclinesHasNeitherEntryNorReason)
{
    model.controllers = {1};
    // The filter is set to withhold as well. If it were asked, it would leave a reason, so the
    // missing reason and the zero count show that the predicate decides first.
    writeStub->withheldReason = Ops::ATTR_VALUE_UNAVAILABLE_REASON_STUB;
    rootHandle->Reenumerate(NoWriteStub());
    shared_ptr<Device> controller1 = controller(1);
    EXPECT_FALSE(controller1->hasOperation(Ops::OPERATION_WRITE_STUB));
    EXPECT_FALSE(controller1->hasUnavailableOperationReason(Ops::OPERATION_WRITE_STUB));
    EXPECT_EQ(0, writeStub->filterApplications);
}

TEST_F(OperationAvailability, RegisteredWritesCarryNoArgumentsAndTheDefaultContext)
{
    model.controllers = {1};
    // The operation object is shared by all controllers, so an argument left from earlier use
    // would otherwise show up on each device that lists it.
    writeStub->SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_ABSOLUTE,
                                                           Core::Attribute("ATTR_NAME_LEFT_OVER", "1")));
    reenumerate();
    EXPECT_FALSE(writeStub->hasArgument("ATTR_NAME_LEFT_OVER"));
    // The pointers are compared: it has to be the default context object itself, not an equal one.
    EXPECT_EQ(Device::DefaultOperationContext.get(), writeStub->getOperationContext().get());
}

TEST_F(OperationAvailability, RefreshOperationsRenewsWritesAndTheirReasons)
{
    model.controllers = {1};
    // One operation of each kind is withheld, a write, an association and a read, because a
    // refresh treats the three differently.
    writeStub->withheldReason = Ops::ATTR_VALUE_UNAVAILABLE_REASON_STUB;
    associate->withheldReason = Ops::ATTR_VALUE_UNAVAILABLE_REASON_STUB;
    listedOnly->withheldReason = Ops::ATTR_VALUE_UNAVAILABLE_REASON_STUB;
    reenumerate();
    shared_ptr<Device> controller1 = controller(1);
    ASSERT_TRUE(controller1->hasUnavailableOperationReason(Ops::OPERATION_WRITE_STUB));
    ASSERT_TRUE(controller1->hasUnavailableOperationReason(Ops::OPERATION_ASSOCIATION_STUB));

    // The association's own reason stays set. The refresh still drops the reason recorded on the
    // device, and the operation does not appear in the list either.
    writeStub->withheldReason.clear();
    listedOnly->withheldReason.clear(); // read lists change only by re-enumeration
    controller1->RefreshOperations();

    EXPECT_EQ(std::vector<std::string>({Ops::OPERATION_DISCOVER_STUB_DRIVES, Ops::OPERATION_READ_STUB_CONTROLLER,
                                        Ops::OPERATION_WRITE_STUB}),
              operationNames(*controller1));
    EXPECT_FALSE(controller1->hasUnavailableOperationReason(Ops::OPERATION_WRITE_STUB));
    EXPECT_FALSE(controller1->hasUnavailableOperationReason(Ops::OPERATION_ASSOCIATION_STUB));
    // The read's recorded reason outlives the refresh even though its filter would now let it
    // pass.
    EXPECT_TRUE(controller1->hasUnavailableOperationReason(Ops::OPERATION_READ_STUB_LISTED_ONLY));

    // And back: a write whose filter fails now leaves a reason again.
    writeStub->withheldReason = Ops::ATTR_VALUE_UNAVAILABLE_REASON_STUB;
    controller1->RefreshOperations();
    EXPECT_FALSE(controller1->hasOperation(Ops::OPERATION_WRITE_STUB));
    EXPECT_TRUE(controller1->hasUnavailableOperationReason(Ops::OPERATION_WRITE_STUB));
}

TEST_F(OperationAvailability, RefreshOperationsWhilePendingOnlyRegistersTheWrites)
{
    model.controllers = {1};
    rootHandle->Reenumerate(DeferWrites());
    shared_ptr<Device> controller1 = controller(1);
    readController->withheldReason = Ops::ATTR_VALUE_UNAVAILABLE_REASON_STUB; // not looked at again
    // With writes still pending, the refresh only completes their registration. The read withheld
    // a moment ago therefore stays listed, and the write's filter runs once, not twice.
    controller1->RefreshOperations();
    EXPECT_EQ(std::vector<std::string>({Ops::OPERATION_DISCOVER_STUB_DRIVES, Ops::OPERATION_READ_STUB_CONTROLLER,
                                        Ops::OPERATION_READ_STUB_LISTED_ONLY, Ops::OPERATION_WRITE_STUB}),
              operationNames(*controller1));
    EXPECT_EQ(1, writeStub->filterApplications);
}

TEST_F(OperationAvailability, EachWriteFilterIsTracedOnce)
{
    model.controllers = {1, 2};
    // The capture must exist before the run, and its mask keeps lines of other kinds out of the
    // comparison.
    TreeStubs::LogCapture log(0x1000);
    reenumerate();
    // Two controllers with one write each give two identical lines.
    const std::vector<std::string> expected(2, std::string("Apply filter for operation: ") + Ops::OPERATION_WRITE_STUB);
    EXPECT_EQ(expected, log.lines());
}

TEST_F(OperationAvailability, ARemovedDeviceOffersNoWrites)
{
    // A device gone from the tree has no handle for the filters: its
    // pending writes stay unregistered instead of being filtered blind.
    model.controllers = {1};
    // Deferring matters here: the write must still be pending when the controller disappears.
    rootHandle->Reenumerate(DeferWrites());
    shared_ptr<Device> controller1 = controller(1);
    model.controllers = {};
    // This run finds no controllers, so the device leaves the tree while the test still holds its
    // handle.
    rootHandle->Reenumerate(DeferWrites());
    EXPECT_FALSE(controller1->isValid());
    // On a valid device this question would register the pending write and run its filter.
    EXPECT_FALSE(controller1->hasOperation(Ops::OPERATION_WRITE_STUB));
    EXPECT_EQ(0, writeStub->filterApplications);
}

} // namespace
