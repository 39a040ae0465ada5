// The configuration filters that hold back the backup half of a split
// mirror (a backup logical drive, or an array holding one) and a cached
// logical drive whose cache volume is not OK.
#include "schema/filters/FilterIsCacheVolumeStatusOK.h"
#include "schema/filters/FilterIsNotBackupSet.h"

#include "tests/support/rigs/SchemaTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using SchemaTest::DevicePtr;

constexpr const char* DriveType = "ATTR_NAME_LOGICAL_DRIVE_TYPE";
constexpr const char* Backup = "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP";
constexpr const char* Orphan = "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN";
constexpr const char* Reason = "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_BACKUP_SET";
constexpr const char* DriveComment =
    "The ATTR_NAME_LOGICAL_DRIVE_TYPE value of this logical drive is ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP";
constexpr const char* ArrayComment = "This array has one or more logical volumes with ATTR_NAME_LOGICAL_DRIVE_TYPE set "
                                     "to ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP";

// A controller with one array whose logical drives have the given types
// ("" for none published).
struct Tree {
    explicit Tree(const std::vector<const char*>& types)
        : root(SchemaTest::newRoot()), controller(SchemaTest::attach(root, SchemaTest::controller("1"))->getDevicePtr()),
          array(SchemaTest::attach(controller, SchemaTest::array(0, SchemaTest::mapOf(16, {0, 1})))->getDevicePtr())
    {
        unsigned short number = 0;
        for (const char* type : types) {
            const DevicePtr drive = SchemaTest::attach(array, SchemaTest::logicalDrive(number++))->getDevicePtr();
            if (*type != '\0')
                drive->Receive(Core::Attribute(DriveType, type));
            drives.push_back(drive);
        }
    }
    DevicePtr root, controller, array;
    std::vector<DevicePtr> drives;
};

std::string reasonAndComment(const Core::FilterReturn& result)
{
    if (result)
        return "available";
    return result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON") + " / " +
           result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT") +
           (result.hasAttribute("ATTR_NAME_FIX_ADVICE") ? " / advice" : "");
}

TEST(BackupSetFilter, ABackupLogicalDriveAndAnArrayHoldingOne)
{
    const std::string driveRefused = std::string(Reason) + " / " + DriveComment;
    const std::string arrayRefused = std::string(Reason) + " / " + ArrayComment;
    struct Case {
        const char* what;
        std::vector<const char*> types;
        std::string array;      // the answer for the array
        std::string lastDrive;  // the answer for its last logical drive
    };
    const Case cases[] = {
        {"no logical drive", {}, "available", ""},
        {"a plain drive", {""}, "available", "available"},
        {"a data drive and a backup", {"ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA", Backup}, arrayRefused, driveRefused},
        {"a backup first", {Backup, ""}, arrayRefused, "available"},
        {"an orphaned backup", {Orphan}, "available", "available"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tree tree(c.types);
        EXPECT_EQ(reasonAndComment(FilterIsNotBackupSet().applyImpl(tree.array)), c.array);
        if (!tree.drives.empty()) {
            EXPECT_EQ(reasonAndComment(FilterIsNotBackupSet().applyImpl(tree.drives.back())), c.lastDrive);
        }
    }

    // Only arrays and logical drives are judged: a controller over a backup
    // logical drive, or a physical drive with the type, passes.
    Tree tree({Backup});
    EXPECT_TRUE(static_cast<bool>(FilterIsNotBackupSet().applyImpl(tree.controller)));
    const DevicePtr drive = SchemaTest::attach(tree.controller, SchemaTest::drive(4))->getDevicePtr();
    drive->Receive(Core::Attribute(DriveType, Backup));
    EXPECT_TRUE(static_cast<bool>(FilterIsNotBackupSet().applyImpl(drive)));
    EXPECT_TRUE(static_cast<bool>(FilterIsNotBackupSet().applyImpl(DevicePtr())));
}

TEST(CacheVolumeFilter, TheCacheVolumeNamedByTheCachedDriveMustBeOK)
{
    struct Case {
        const char* what;
        const char* cacheLun;     // of the cached drive; nullptr: none
        const char* volumeStatus; // of logical drive 5; nullptr: none published
        bool available;
    };
    const Case cases[] = {
        {"cache volume OK", "5", "ATTR_VALUE_STATUS_OK", true},
        {"cache volume not OK", "5", "ATTR_VALUE_STATUS_NOT_OK", false},
        {"cache volume without a status", "5", nullptr, false},
        {"cache volume not in the tree", "9", "ATTR_VALUE_STATUS_NOT_OK", true},
        // Without a cache LUN the search looks for an empty drive number.
        {"no cache LUN", nullptr, "ATTR_VALUE_STATUS_NOT_OK", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tree tree({""});
        const DevicePtr cached = tree.drives.front();
        cached->Receive(Core::Attribute("ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN"));
        if (c.cacheLun != nullptr)
            cached->Receive(Core::Attribute("ATTR_NAME_CACHE_LUN", c.cacheLun));
        // The cache volume lies in another array of the same controller.
        const DevicePtr other =
            SchemaTest::attach(tree.controller, SchemaTest::array(1, SchemaTest::mapOf(16, {2})))->getDevicePtr();
        const DevicePtr volume = SchemaTest::attach(other, SchemaTest::logicalDrive(5))->getDevicePtr();
        if (c.volumeStatus != nullptr)
            volume->Receive(Core::Attribute("ATTR_NAME_STATUS", c.volumeStatus));
        const Core::FilterReturn result = FilterIsCacheVolumeStatusOK().applyImpl(cached);
        EXPECT_EQ(reasonAndComment(result),
                  c.available ? std::string("available")
                              : std::string("ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK / The ATTR_NAME_STATUS "
                                            "value of the cache volume is not OK"));
    }
    // The first match alone decides.
    Tree tree({""});
    tree.drives.front()->Receive(Core::Attribute("ATTR_NAME_CACHE_LUN", "0"));
    tree.drives.front()->Receive(Core::Attribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"));
    const DevicePtr other =
        SchemaTest::attach(tree.controller, SchemaTest::array(1, SchemaTest::mapOf(16, {2})))->getDevicePtr();
    SchemaTest::attach(other, SchemaTest::logicalDrive(0))->Receive(Core::Attribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"));
    EXPECT_TRUE(static_cast<bool>(FilterIsCacheVolumeStatusOK().applyImpl(tree.drives.front())));
}

} // namespace
