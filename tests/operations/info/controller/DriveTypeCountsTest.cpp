/*
 * Builds small device trees by hand and checks the counts and warnings that publishDriveTypeCounts
 * leaves on the controller. Logical drives hang below arrays, while physical drives hang below the
 * controller and name their array through an association. The helpers attach a device first and
 * then set the attributes that the counting reads, so a tree must be complete before countsOf is
 * called. The first test counts one mixed tree; the second goes through the conditions of the
 * battery warning and the removal of old values.
 */
#include "core/devicemodel/DeviceAssociation.h"
#include "operations/info/controller/ReadArrayControllerInfo.h"
#include "tests/operations/info/controller/IdentifyInfoSupport.h"

using namespace SchemaTest;
using InfoTest::Expected;
using InfoTest::expectAttributes;

namespace {

const char* const Cache = "ATTR_VALUE_ARRAY_TYPE_CACHE";

void set(const DevicePtr& device, const std::string& name, const std::string& value)
{
    device->Receive(Core::Attribute(name, value));
}

// The drive's role is the type attribute, not its place: it may differ from the type of the array
// it is attached to. Encryption and write-back are set only when asked for; otherwise the
// attributes are left as the logicalDrive helper made them.
DevicePtr logical(const DevicePtr& array, unsigned short number, const char* type, bool encrypted,
                  bool writeBack = false)
{
    DevicePtr drive = attach(array, logicalDrive(number));
    set(drive, "ATTR_NAME_LOGICAL_DRIVE_TYPE", type);
    if (encrypted)
        set(drive, "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON");
    if (writeBack)
        set(drive, "ATTR_NAME_CACHE_WRITE_POLICY", "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK");
    return drive;
}

// A null type stands for a drive without any type attribute, which is not the same as an empty
// type. A null inArray leaves the drive outside every array.
DevicePtr physical(const DevicePtr& controller, unsigned short number, const char* type, bool exposed = false,
                   const DevicePtr& inArray = DevicePtr())
{
    DevicePtr drive = attach(controller, SchemaTest::drive(number));
    if (type != nullptr)
        set(drive, "ATTR_NAME_DRIVE_TYPE", type);
    else
        drive->Clear("ATTR_NAME_DRIVE_TYPE");
    // Cleared rather than skipped, so that a type given by the drive helper cannot remain.
    if (exposed)
        set(drive, "ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE");
    if (inArray) {
        // The drive's parent is the controller, so its array has to be given separately: the
        // association is filled with the array and then handed to the drive. This is how a drive
        // of type DATA can be recognised as belonging to a cache array.
        Common::shared_ptr<Core::DeviceAssociation> arrays(new Core::DeviceAssociation("ASSOCIATION_DATA_DRIVE"));
        arrays->receive(inArray);
        drive->receive(arrays);
    }
    return drive;
}

void countsOf(Schema::ArrayController& controller)
{
    Operations::ReadArrayControllerInfo read;
    read.publishDriveTypeCounts(controller);
}

TEST(DriveTypeCounts, ArraysLogicalDrivesAndDrivesByRole)
{
    DevicePtr root = newRoot();
    auto ac = controller("1");
    attach(root, ac);
    set(ac, "ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE");
    // The map names drives 0 to 3, but only 0 and 1 are attached below, and only 0 is associated
    // with this array.
    DevicePtr encryptedArray = attach(ac, array(0, mapOf(16, {0, 1, 2, 3})));
    for (unsigned short n : {0, 1, 2})
        logical(encryptedArray, n, "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA", true);
    DevicePtr firstCache = attach(ac, array(1, mapOf(16, {4})));
    set(firstCache, "ATTR_NAME_ARRAY_TYPE", Cache);
    logical(firstCache, 3, "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE", false);
    // A second cache array is what raises CACHE_ARRAY_COUNT_ERROR; both still count, giving 2
    // cache arrays out of 3.
    DevicePtr secondCache = attach(ac, array(2, mapOf(16, {5})));
    set(secondCache, "ATTR_NAME_ARRAY_TYPE", Cache);
    logical(secondCache, 4, "", false); // a type that counts nowhere

    physical(ac, 0, "ATTR_VALUE_DRIVE_TYPE_DATA", false, encryptedArray);
    physical(ac, 1, "ATTR_VALUE_DRIVE_TYPE_DATA");
    // Has the DATA type like drives 0 and 1 but sits in a cache array, so it counts as a cache
    // drive: three DATA drives give 2 data and 1 cache.
    physical(ac, 4, "ATTR_VALUE_DRIVE_TYPE_DATA", false, firstCache);
    physical(ac, 6, "ATTR_VALUE_DRIVE_TYPE_SPARE");
    physical(ac, 7, "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED", true);
    physical(ac, 8, "ATTR_VALUE_DRIVE_TYPE_HBA_MODE_PENDING", false);
    physical(ac, 9, "ATTR_VALUE_DRIVE_TYPE_HBA_MODE_PENDING", true);
    physical(ac, 10, "ATTR_VALUE_DRIVE_TYPE_HBA_MODE");
    // Without a type there is no role to count it under: nine drives are attached, and the role
    // counts add up to 2 + 1 + 1 + 1 + 3 = 8.
    physical(ac, 11, nullptr);

    countsOf(*ac);
    expectAttributes(*ac,
                     {{"ATTR_NAME_ARRAY_COUNT", "3"},
                      {"ATTR_NAME_CACHE_ARRAY_COUNT", "2"},
                      {"ATTR_NAME_CACHE_ARRAY_COUNT_ERROR", "ATTR_VALUE_CACHE_ARRAY_COUNT_ERROR_TRUE"},
                      {"ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT", "3"},
                      {"ATTR_NAME_ENCRYPTED_DATA_LOGICAL_DRIVE_COUNT", "3"},
                      {"ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT", "1"},
                      {"ATTR_NAME_ENCRYPTION_PHYSICAL_DRIVE_COUNT", "4"},
                      {"ATTR_NAME_DATA_PHYSICAL_DRIVE_COUNT", "2"},
                      {"ATTR_NAME_CACHE_PHYSICAL_DRIVE_COUNT", "1"},
                      {"ATTR_NAME_SPARE_PHYSICAL_DRIVE_COUNT", "1"},
                      {"ATTR_NAME_UNASSIGNED_PHYSICAL_DRIVE_COUNT", "1"},
                      {"ATTR_NAME_HBA_MODE_PHYSICAL_DRIVE_COUNT", "3"},
                      {"ATTR_NAME_SSD_CACHING_NOBATTERY_WARNING", ""}},
                     "small tree");
}

TEST(DriveTypeCounts, AnEmptyControllerAndTheTwoWarnings)
{
    // The second row meets every condition of the battery warning: write cache without battery
    // enabled, SSD caching supported, no version 1, no battery status OK and a write-back logical
    // drive. Each later row changes one of these and expects the warning to be gone. A missing
    // version or battery status does not hold the warning back.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> controllerAttributes;
        bool writeBackDrive;
        Expected expected;
    } const cases[] = {
        {"nothing below, encryption off", {}, false,
         {{"ATTR_NAME_ARRAY_COUNT", "0"}, {"ATTR_NAME_HBA_MODE_PHYSICAL_DRIVE_COUNT", "0"},
          {"ATTR_NAME_CACHE_ARRAY_COUNT_ERROR", ""}, {"ATTR_NAME_ENCRYPTION_PHYSICAL_DRIVE_COUNT", ""},
          {"ATTR_NAME_SSD_CACHING_NOBATTERY_WARNING", ""}}},
        {"write-back without a working battery",
         {{"ATTR_NAME_NO_BATTERY_WRITE_CACHE", "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED"},
          {"ATTR_NAME_SSD_CACHING_SUPPORTED", "ATTR_VALUE_SSD_CACHING_SUPPORTED_TRUE"}},
         true, {{"ATTR_NAME_SSD_CACHING_NOBATTERY_WARNING", "ATTR_VALUE_SSD_CACHING_NOBATTERY_WARNING_TRUE"}}},
        {"caching version 1",
         {{"ATTR_NAME_NO_BATTERY_WRITE_CACHE", "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED"},
          {"ATTR_NAME_SSD_CACHING_SUPPORTED", "ATTR_VALUE_SSD_CACHING_SUPPORTED_TRUE"},
          {"ATTR_NAME_SSD_CACHING_VERSION", "1"}},
         true, {{"ATTR_NAME_SSD_CACHING_NOBATTERY_WARNING", ""}}},
        {"a working battery",
         {{"ATTR_NAME_NO_BATTERY_WRITE_CACHE", "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED"},
          {"ATTR_NAME_SSD_CACHING_SUPPORTED", "ATTR_VALUE_SSD_CACHING_SUPPORTED_TRUE"},
          {"ATTR_NAME_BATTERY_STATUS", "ATTR_VALUE_BATTERY_STATUS_OK"}},
         true, {{"ATTR_NAME_SSD_CACHING_NOBATTERY_WARNING", ""}}},
        {"no write-back logical drive",
         {{"ATTR_NAME_NO_BATTERY_WRITE_CACHE", "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED"},
          {"ATTR_NAME_SSD_CACHING_SUPPORTED", "ATTR_VALUE_SSD_CACHING_SUPPORTED_TRUE"}},
         false, {{"ATTR_NAME_SSD_CACHING_NOBATTERY_WARNING", ""}, {"ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT", "1"}}},
    };
    for (const Case& c : cases) {
        DevicePtr root = newRoot();
        auto ac = controller("1");
        attach(root, ac);
        // Left by an earlier run: cleared first.
        set(ac, "ATTR_NAME_SSD_CACHING_NOBATTERY_WARNING", "ATTR_VALUE_SSD_CACHING_NOBATTERY_WARNING_TRUE");
        set(ac, "ATTR_NAME_ENCRYPTION_PHYSICAL_DRIVE_COUNT", "9");
        for (const auto& attribute : c.controllerAttributes)
            set(ac, attribute.first, attribute.second);
        // The row without attributes gets no array at all, which is what its array count of 0
        // relies on. The others get one array with one data logical drive, so only its write
        // policy differs between them.
        if (!c.controllerAttributes.empty())
            logical(attach(ac, array(0, mapOf(16, {0}))), 0, "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA", false,
                    c.writeBackDrive);
        countsOf(*ac);
        expectAttributes(*ac, c.expected, c.name);
    }
}

} // namespace
