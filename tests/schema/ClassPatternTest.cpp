// What every device class shares: typed dispatch, the per-class operation
// list, clones.
#include "core/module/KAVUModVocabulary.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/devicemodel/VisitorDevice.h"
#include "schema/logical/ArrayVocabulary.h"
#include "schema/drives/PhysicalDriveVocabulary.h"
#include "tests/support/rigs/SchemaTree.h"

#include <gtest/gtest.h>

using namespace SchemaTest;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;
using Interface::KAVUMod::OperationReturn::ATTR_NAME_STATUS;
using Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE;

namespace {

// A visitor of arrays only.
class ArrayVisitor : public Core::VisitorDevice, public Schema::VisitorArray {
public:
    Core::OperationReturn visit(Schema::Array&) override
    {
        ++visits;
        return Core::OperationReturn();
    }
    using Core::VisitorDevice::visit;
    int visits = 0;
};

// A visitor of physical drives and logical drives.
class DriveVisitor : public Core::VisitorDevice, public Schema::VisitorPhysicalDrive, public Schema::VisitorLogicalDrive {
public:
    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override
    {
        physical.push_back(drive.physicalDriveNumber());
        return Core::OperationReturn();
    }
    Core::OperationReturn visit(Schema::LogicalDrive& drive) override
    {
        logical.push_back(drive.logicalDriveNumber());
        return Core::OperationReturn();
    }
    using Core::VisitorDevice::visit;
    std::vector<unsigned> physical;
    std::vector<unsigned> logical;
};

TEST(ClassPattern, OperationsReachOnlyTheClassesTheyVisit)
{
    ArrayVisitor arrays;
    const Core::OperationReturn missed = drive(1)->performImpl(arrays);
    EXPECT_FALSE(missed);
    EXPECT_EQ(ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE, missed.getValueFor(ATTR_NAME_STATUS));
    EXPECT_EQ(0, arrays.visits);
    EXPECT_TRUE(array(0, mapOf(16, {1}))->performImpl(arrays));
    EXPECT_EQ(1, arrays.visits);

    DriveVisitor drives;
    EXPECT_TRUE(make<Schema::PhysicalDrive4KN>("h", 4, Schema::PhysicalDrive::NATIVE_4K_DRIVE)->performImpl(drives));
    EXPECT_TRUE(logicalDrive(2)->performImpl(drives));
    EXPECT_EQ(std::vector<unsigned>{4}, drives.physical);
    EXPECT_EQ(std::vector<unsigned>{2}, drives.logical);
    for (const DevicePtr& other : std::vector<DevicePtr>{controller("1"), make<Schema::FailedArrayController>("1"),
                                                         make<Schema::HostBusAdapter>("h"), array(0, mapOf(16, {}))})
        EXPECT_EQ(ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE, other->performImpl(drives).getValueFor(ATTR_NAME_STATUS));
}

// An operation that does nothing.
class IdleOperation : public Core::DeviceOperation {
public:
    IdleOperation() : DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_NONE) {}
    std::string nameImpl() const override { return "OPERATION_IDLE"; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_READ; }
};

TEST(ClassPattern, EveryDeviceOfAClassSharesTheClassesOperationList)
{
    auto first = make<Schema::FailedArrayController>("1");
    auto second = make<Schema::FailedArrayController>("2");
    Core::OperationRegistry& registry = *first;
    const Core::OperationRegistry& other = *second;
    EXPECT_EQ(other.beginRegisteredOperation(), other.endRegisteredOperation());

    const Common::shared_ptr<Core::DeviceOperation> idle(new IdleOperation());
    registry.RegisterOperation(idle);
    registry.RegisterOperation(idle);
    std::vector<Core::DeviceOperation*> listed;
    for (auto it = other.beginRegisteredOperation(); it != other.endRegisteredOperation(); ++it)
        listed.push_back(it->get());
    EXPECT_EQ((std::vector<Core::DeviceOperation*>{idle.get(), idle.get()}), listed);
    const Schema::ArrayController ac("h", false, 1, 1, "k");
    EXPECT_EQ(ac.beginRegisteredOperation(), ac.endRegisteredOperation());
    DeviceOperationRegistry<Schema::FailedArrayController>::sm_operations.clear();
}

TEST(ClassPattern, ClonesCarryStateAndAttributes)
{
    auto ac = controller("123");
    Common::copy_ptr<_IDENTIFY_CONTROLLER> identify = replyWith<_IDENTIFY_CONTROLLER>(512, {{145, 0x10}});
    ac->InitializeSupport(identify);
    ac->setTransformationMemorySize(64);
    const DevicePtr acClone = ac->clone();
    const auto* controllerCopy = dynamic_cast<const Schema::ArrayController*>(acClone.get());
    ASSERT_NE(nullptr, controllerCopy);
    EXPECT_EQ("AC:123", controllerCopy->toString());
    EXPECT_TRUE(controllerCopy->splitMirrorSupport());
    EXPECT_EQ(64u, controllerCopy->getTransformationMemorySize());
    EXPECT_EQ("controller-handle", controllerCopy->ConcreteBMICDevice::handle());

    auto native = make<Schema::PhysicalDrive4KN>("h", 8, Schema::PhysicalDrive::NATIVE_4K_DRIVE);
    const DevicePtr nativeClone = native->clone();
    EXPECT_EQ(nullptr, dynamic_cast<Schema::PhysicalDrive4KN*>(nativeClone.get()));
    ASSERT_NE(nullptr, dynamic_cast<Schema::PhysicalDrive*>(nativeClone.get()));
    EXPECT_EQ(Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE4KN,
              nativeClone->getValueFor(ATTR_NAME_TYPE));

    auto deleted = array(3, mapOf(16, {1, 9}));
    deleted->isDeleted(true);
    const DevicePtr arrayClone = deleted->clone();
    const auto* arrayCopy = dynamic_cast<const Schema::Array*>(arrayClone.get());
    ASSERT_NE(nullptr, arrayCopy);
    EXPECT_TRUE(arrayCopy->isDeleted());
    EXPECT_EQ(deleted->dataDriveList(), arrayCopy->dataDriveList());
    EXPECT_EQ("3", arrayCopy->getValueFor(Interface::StorageMod::Array::ATTR_NAME_ARRAY_NUMBER));
}

} // namespace
