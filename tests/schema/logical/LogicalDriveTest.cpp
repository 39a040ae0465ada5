// The logical drive: number and block size, its state list, the status
// tests, volume status from the status reply, and whether its volume is in
// use.
#include "core/devicemodel/DeviceAssociation.h"
#include "schema/logical/LogicalDriveVocabulary.h"
#include "schema/volumes/StorageVolumeVocabulary.h"
#include "tests/support/rigs/SchemaTree.h"

#include <gtest/gtest.h>

using namespace SchemaTest;
using Schema::LogicalDrive;
using namespace Interface::StorageMod::LogicalDrive;
namespace Volume = Interface::StorageMod::StorageVolume;

namespace {

std::vector<std::string> statesOf(const LogicalDrive& drive)
{
    std::vector<std::string> states;
    const Core::AttributeValue value = drive.getPublicValueFor(ATTR_NAME_STATE);
    for (const Core::AttributeValue& state : value.get<Common::list<Core::AttributeValue>>())
        states.push_back(state.text());
    return states;
}

TEST(LogicalDriveAttributes, NumberAndBlockSizeComeFromAttributes)
{
    auto ld = logicalDrive(12);
    EXPECT_EQ(12, ld->logicalDriveNumber());
    EXPECT_EQ(512, ld->logicalDriveBlockSize());
    ld->Receive(Core::Attribute(ATTR_NAME_BLOCK_SIZE, "4096"));
    EXPECT_EQ(4096, ld->logicalDriveBlockSize());
    ld->Clear(ATTR_NAME_DRIVE_NUMBER);
    EXPECT_EQ(0, ld->logicalDriveNumber());
}

TEST(LogicalDriveAttributes, StatesAreAppendedInCallOrder)
{
    auto ld = logicalDrive(1);
    ld->Receive(Core::Attribute(ATTR_NAME_STATE, "PLAIN"));
    ld->AddState("A");
    ld->AddState("B");
    ld->AddState("A");
    EXPECT_EQ((std::vector<std::string>{"A", "B", "A"}), statesOf(*ld));
}

TEST(LogicalDriveStatus, ConfigurationIsRefusedOnlyForTheListedStatuses)
{
    struct Case {
        const char* status; // null: no status attribute
        bool ok;
    };
    const Case cases[] = {
        {nullptr, true},
        {ATTR_VALUE_STATUS_OK, true},
        {ATTR_VALUE_STATUS_INTERIM_RECOVERY, true},
        {ATTR_VALUE_STATUS_RPI_QUEUED, true},
        {ATTR_VALUE_STATUS_FAILED, false},
        {ATTR_VALUE_STATUS_NOT_CONFIGURED, false},
        {ATTR_VALUE_STATUS_WRONG_DRIVE_REPLACED, false},
        {ATTR_VALUE_STATUS_NOT_YET_AVAILABLE, false},
        {ATTR_VALUE_STATUS_DRIVE_IMPROPERLY_CONNECTED, false},
        {ATTR_VALUE_STATUS_EJECTED, false},
        {ATTR_VALUE_STATUS_ERASE_IN_PROGRESS, false},
        {ATTR_VALUE_STATUS_RPI_IN_PROGRESS, false},
    };
    for (const Case& c : cases) {
        auto ld = logicalDrive(1);
        if (c.status != nullptr)
            ld->Receive(Core::Attribute(ATTR_NAME_STATUS, c.status));
        EXPECT_EQ(c.ok, LogicalDrive::IsStatusOK(ld.get())) << (c.status ? c.status : "no status");
    }
    EXPECT_FALSE(LogicalDrive::IsStatusOK(nullptr));
}

TEST(LogicalDriveStatus, VolumeStatusOfTheStatusReply)
{
    struct Case {
        const char* what;
        std::size_t size;
        uint8_t status;
        uint8_t flags;
        const char* text;
    };
    const Case cases[] = {
        {"OK", 1536, 0, 0, ATTR_VALUE_STATUS_OK},
        {"OK while erasing", 1536, 0, 0x80, ATTR_VALUE_STATUS_ERASE_IN_PROGRESS},
        {"other flags", 1536, 0, 0x7F, ATTR_VALUE_STATUS_OK},
        {"interim recovery while erasing", 1536, 3, 0x80, ATTR_VALUE_STATUS_INTERIM_RECOVERY},
        {"15", 1536, 15, 0, ATTR_VALUE_STATUS_ERASE_IN_PROGRESS},
        {"16", 1536, 16, 0, ATTR_VALUE_STATUS_UNKNOWN},
        {"17", 1536, 17, 0, ATTR_VALUE_STATUS_UNKNOWN},
        {"18", 1536, 18, 0, ATTR_VALUE_STATUS_RPI_IN_PROGRESS},
        {"27", 1536, 27, 0, ATTR_VALUE_STATUS_UNSUPPORTED_ON_THIS_CONTROLLER},
        {"28", 1536, 28, 0, ATTR_VALUE_STATUS_UNKNOWN},
        {"200", 1536, 200, 0, ATTR_VALUE_STATUS_UNKNOWN},
        {"reply without the flags byte", 500, 0, 0x80, ATTR_VALUE_STATUS_OK},
        {"empty reply", 0, 0, 0, ATTR_VALUE_STATUS_UNKNOWN},
    };
    for (const Case& c : cases) {
        const auto reply = replyWith<_LOGICAL_DRIVE_STATUS>(c.size, {{0, c.status}, {538, c.flags}});
        EXPECT_EQ(c.text, LogicalDrive::volumeStatus(reply)) << c.what;
    }
}

TEST(LogicalDriveVolume, InUseFollowsTheFirstAssociatedVolumeOnly)
{
    DevicePtr root = newRoot();
    auto volume = [&](const char* inUse) {
        auto device = make<Schema::FailedArrayController>(inUse);
        device->Receive(Core::Attribute(Volume::ATTR_NAME_VOLUME_IN_USE, inUse));
        return DevicePtr(device);
    };
    auto associate = [](LogicalDrive& drive, std::vector<DevicePtr> volumes) {
        Common::shared_ptr<Core::DeviceAssociation> association(
            new Core::DeviceAssociation(Volume::ASSOCIATION_STORAGE_VOLUME_DEVICE));
        for (const DevicePtr& v : volumes)
            association->receive(v);
        drive.receive(association);
    };
    const DevicePtr used = volume(Volume::ATTR_VALUE_VOLUME_IN_USE_TRUE);
    const DevicePtr unused = volume(Volume::ATTR_VALUE_VOLUME_IN_USE_FALSE);

    auto none = attach(root, logicalDrive(1));
    EXPECT_FALSE(none->isLogicalDriveInUse());
    auto first = attach(root, logicalDrive(2));
    associate(*first, {used, unused});
    EXPECT_TRUE(first->isLogicalDriveInUse());
    auto second = attach(root, logicalDrive(3));
    associate(*second, {unused, used});
    EXPECT_FALSE(second->isLogicalDriveInUse());
    // A volume whose use cannot be known (no mount table to read) is not
    // taken as unused, and is told apart from one known to be in use.
    const DevicePtr unknown = volume(Volume::ATTR_VALUE_VOLUME_IN_USE_UNKNOWN);
    auto third = attach(root, logicalDrive(4));
    associate(*third, {unknown, unused});
    EXPECT_TRUE(third->isLogicalDriveInUse());
    EXPECT_TRUE(third->isLogicalDriveUseUnknown());
    auto fourth = attach(root, logicalDrive(5));
    associate(*fourth, {unused, unknown});
    EXPECT_FALSE(fourth->isLogicalDriveInUse());
    EXPECT_FALSE(fourth->isLogicalDriveUseUnknown());
    for (const auto& drive : {none, first, second})
        EXPECT_FALSE(drive->isLogicalDriveUseUnknown());
}

} // namespace
