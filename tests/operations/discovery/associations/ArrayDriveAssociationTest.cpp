#include "operations/discovery/associations/AssociationArrayPhysicalDrive.h"
#include "core/memo/DeviceSearchMemo.h"
#include "schema/drives/PhysicalDrive.h"
#include "tests/operations/discovery/ArrayFixture.h"
#include "tests/support/rigs/DiscoveryModule.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace DiscoveryTest;

const char* const Data = "ASSOCIATION_DATA_DRIVE";
const char* const Spare = "ASSOCIATION_SPARE_DRIVE";
const char* const Transient = "ASSOCIATION_TRANSIENT_DATA_DRIVE";

class ArrayDriveAssociation : public ::testing::Test, public ControllerFixture {
protected:
    std::map<unsigned, Common::shared_ptr<Core::Device>> drives() const
    {
        std::map<unsigned, Common::shared_ptr<Core::Device>> found;
        for (const auto& device : machine.all(PhysicalDriveType))
            found[std::stoul(device->getValueFor("ATTR_NAME_DEVICE_NUMBER"))] = device;
        return found;
    }
    // How many arrays the drive's association `name` holds.
    static std::size_t arraysIn(const Common::shared_ptr<Core::Device>& drive, const char* name)
    {
        const auto types = memberTypes(drive, name);
        return static_cast<std::size_t>(std::count(types.begin(), types.end(), std::string(ArrayType)));
    }
};

TEST_F(ArrayDriveAssociation, DataSpareAndTransientDrivesBothWays)
{
    Sim::BmicControllerProfile profile;
    profile.drivesPresent = {0, 1, 2, 3, 4, 5};
    Sim::BmicLogicalDriveProfile first = logicalDrive(0, {0, 1}, {2});
    first.hasOriginal = true;
    first.originalDataDrives = {0, 1, 3};
    profile.logicalDrives = {first, logicalDrive(1, {4}, {2})};
    controllerWith(profile);
    machine.reenumerate();
    const std::vector<Schema::Array*> found = arrays();
    ASSERT_EQ(2u, found.size());
    const Common::shared_ptr<Core::Device> array = found[0]->getDevicePtr();
    EXPECT_EQ((std::vector<unsigned>{0, 1}), associated(array, Data));
    EXPECT_EQ((std::vector<unsigned>{2}), associated(array, Spare));
    EXPECT_EQ((std::vector<unsigned>{3}), associated(array, Transient));
    EXPECT_EQ((std::vector<unsigned>{4}), associated(found[1]->getDevicePtr(), Data));

    auto byNumber = drives();
    EXPECT_EQ(1u, arraysIn(byNumber.at(0), Data));
    EXPECT_EQ(1u, arraysIn(byNumber.at(1), Data));
    EXPECT_EQ(0u, arraysIn(byNumber.at(2), Data));
    // The spare of both arrays holds both.
    EXPECT_EQ(2u, arraysIn(byNumber.at(2), Spare));
    EXPECT_EQ(1u, arraysIn(byNumber.at(3), Transient));
    EXPECT_EQ(0u, arraysIn(byNumber.at(5), Data) + arraysIn(byNumber.at(5), Spare));

    // A second pass adds nothing on either side.
    machine.reenumerate();
    EXPECT_EQ((std::vector<unsigned>{0, 1}), associated(arrays()[0]->getDevicePtr(), Data));
    byNumber = drives();
    EXPECT_EQ(2u, arraysIn(byNumber.at(2), Spare));
    EXPECT_EQ(1u, arraysIn(byNumber.at(0), Data));
}

TEST_F(ArrayDriveAssociation, ADriveBeyondTheMapOrOfAnotherTypeIsNoCandidate)
{
    Sim::BmicControllerProfile profile;
    profile.drivesPresent = {0, 1};
    profile.logicalDrives = {logicalDrive(0, {0})};
    controllerWith(profile);
    machine.reenumerate();
    const Common::shared_ptr<Core::Device> array = arrays().at(0)->getDevicePtr();
    // Drive 200 lies beyond the array's 16-byte maps.
    auto* far = new Schema::PhysicalDrive("", 200, Schema::PhysicalDrive::DATA_DRIVE);
    const Common::shared_ptr<Core::Device> farDrive(far);
    controller()->receive(farDrive);
    const Operations::DataDrivePredicate data;
    EXPECT_TRUE(data(array, drives().at(0)));
    EXPECT_FALSE(data(array, farDrive));
    EXPECT_FALSE(data(array, controller()));
    // One predicate asked about another device and back.
    EXPECT_FALSE(data(controller(), drives().at(0))) << "no array";
    EXPECT_TRUE(data(array, drives().at(0)));
    Operations::AssociationArrayPhysicalDrive association;
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", association.visit(*array).getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ((std::vector<unsigned>{0}), associated(array, Data));
}

// While a search memo is open the arrays are handed the memo's candidate
// list and take the drives numbered for the first of them; a drive attached
// since is a candidate of the next array all the same.
TEST_F(ArrayDriveAssociation, TheArraysOfOneMemoSeeTheDrivesOfTheTreeAsItIsNow)
{
    Sim::BmicControllerProfile profile;
    profile.drivesPresent = {0, 1, 2, 3};
    profile.logicalDrives = {logicalDrive(0, {0, 2}), logicalDrive(1, {1, 3})};
    controllerWith(profile);
    machine.reenumerate();
    const std::vector<Schema::Array*> found = arrays();
    ASSERT_EQ(2u, found.size());
    const Common::shared_ptr<Core::Device> first = found[0]->getDevicePtr();
    const Common::shared_ptr<Core::Device> second = found[1]->getDevicePtr();
    const Common::shared_ptr<Core::Device> drive3 = drives().at(3);
    Operations::AssociationArrayPhysicalDrive association;
    {
        Core::DeviceSearchMemo memo;
        first->removeAssociation(Data);
        second->removeAssociation(Data);
        controller()->clear(drive3);
        association.visit(*first);
        association.visit(*second);
        EXPECT_EQ((std::vector<unsigned>{0, 2}), associated(first, Data));
        EXPECT_EQ((std::vector<unsigned>{1}), associated(second, Data));

        second->removeAssociation(Data);
        controller()->receive(drive3);
        association.visit(*second);
        EXPECT_EQ((std::vector<unsigned>{1, 3}), associated(second, Data));
        association.visit(*first);
        EXPECT_EQ((std::vector<unsigned>{0, 2}), associated(first, Data));
    }
    // Without a memo the drives are numbered for the array alone.
    second->removeAssociation(Data);
    association.visit(*second);
    EXPECT_EQ((std::vector<unsigned>{1, 3}), associated(second, Data));
}

} // namespace
