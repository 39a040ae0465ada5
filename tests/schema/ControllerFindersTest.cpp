// The upward searches for a device's controller and storage system.
#include "schema/ControllerFinders.h"
#include "tests/schema/SchemaTree.h"

#include <gtest/gtest.h>

using namespace SchemaTest;

namespace {

TEST(ControllerFinders, NearestOfEachKindInTheirOrder)
{
    DevicePtr root = newRoot();
    auto hba = attach(root, make<Schema::HostBusAdapter>("hba"));
    auto failed = attach(hba, make<Schema::FailedArrayController>("9"));
    auto behindFailed = attach(failed, drive(1));
    auto ac = attach(hba, controller("1"));
    auto behindController = attach(attach(ac, array(0, mapOf(16, {2}))), logicalDrive(0));
    auto behindAdapter = attach(hba, drive(3));
    struct Case {
        const char* what;
        DevicePtr start;
        DevicePtr storageSystem;
        DevicePtr arrayController;
    };
    const Case cases[] = {
        {"the controller itself", ac, ac, ac},
        {"two levels below a controller under an adapter", behindController, ac, ac},
        {"below a failed controller under an adapter", behindFailed, hba, failed},
        {"below an adapter alone", behindAdapter, hba, DevicePtr()},
        {"the root", root, DevicePtr(), DevicePtr()},
        {"no device", DevicePtr(), DevicePtr(), DevicePtr()},
        {"a device outside the tree", drive(4), DevicePtr(), DevicePtr()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.storageSystem.get(), storageSystemFinder(c.start).get()) << c.what;
        EXPECT_EQ(c.arrayController.get(), arrayControllerFinder(c.start).get()) << c.what;
    }
}

} // namespace
