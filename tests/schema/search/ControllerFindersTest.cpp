// The upward searches for a device's controller and storage system.
#include "core/memo/DeviceSearchMemo.h"
#include "core/module/KAVUModVocabulary.h"
#include "schema/search/ControllerFinders.h"
#include "schema/controllers/HostBusAdapterVocabulary.h"
#include "tests/support/rigs/SchemaTree.h"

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

    // The first array controller at or below the storage system: the
    // controller itself, else the first one below the adapter in walk
    // order (for a drive below the failed controller too).
    const struct {
        const char* what;
        DevicePtr start;
        DevicePtr found;
    } below[] = {
        {"a controller's logical drive", behindController, ac},
        {"the controller", ac, ac},
        {"below the failed controller", behindFailed, ac},
        {"below the adapter", behindAdapter, ac},
        {"the root", root, DevicePtr()},
    };
    for (const auto& c : below)
        EXPECT_EQ(c.found.get(), storageArrayControllerFinder(c.start).get()) << c.what;
    DevicePtr lone = newRoot();
    auto bare = attach(lone, make<Schema::HostBusAdapter>("bare"));
    EXPECT_EQ(nullptr, storageArrayControllerFinder(attach(bare, drive(5))).get()) << "an adapter without one";
    hba->clear(ac);
    EXPECT_EQ(nullptr, storageArrayControllerFinder(behindAdapter).get()) << "the controller taken out";
}

} // namespace

namespace {

// While a device search memo is open the answers are kept, and each change
// the answer rests on is seen by the next one: the types on the path, the
// path itself, a device taken out, the memo closing.
TEST(ControllerFinders, KeptAnswersFollowEveryChangeOfThePath)
{
    DevicePtr root = newRoot();
    auto hba = attach(root, make<Schema::HostBusAdapter>("hba"));
    auto ac = attach(hba, controller("1"));
    auto arrayNode = attach(ac, array(0, mapOf(16, {2})));
    auto ld = attach(arrayNode, logicalDrive(0));
    auto other = attach(root, controller("2"));
    const std::string type = Interface::KAVUMod::Device::ATTR_NAME_TYPE;

    Core::DeviceSearchMemo memo;
    EXPECT_EQ(ac.get(), arrayControllerFinder(ld).get());
    EXPECT_EQ(ac.get(), storageSystemFinder(ld).get());
    EXPECT_EQ(nullptr, arrayControllerFinder(hba).get()) << "an empty answer kept";

    EXPECT_EQ(ac.get(), storageSystemFinder(arrayNode).get()) << "kept on the way up from the logical drive";
    EXPECT_EQ(arrayNode.get(), arrayAboveFinder(ld).get());

    // The controller's type goes: the adapter is the storage system, for
    // the devices whose answers were kept on the way too.
    const std::string controllerType = ac->getValueFor(type);
    ac->Clear(type);
    EXPECT_EQ(hba.get(), storageSystemFinder(arrayNode).get());
    EXPECT_EQ(nullptr, arrayControllerFinder(ld).get());
    EXPECT_EQ(hba.get(), storageSystemFinder(ld).get());
    ac->Receive(Core::Attribute(type, controllerType));
    EXPECT_EQ(ac.get(), arrayControllerFinder(ld).get());
    const std::string arrayType = arrayNode->getValueFor(type);
    arrayNode->Clear(type);
    EXPECT_EQ(nullptr, arrayAboveFinder(ld).get());
    arrayNode->Receive(Core::Attribute(type, arrayType));

    // A type that comes where none was kept.
    hba->Receive(Core::Attribute(type, controllerType));
    EXPECT_EQ(hba.get(), arrayControllerFinder(hba).get());
    hba->Receive(Core::Attribute(type, Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA));

    // The logical drive moves below the other controller.
    arrayNode->clear(ld);
    EXPECT_EQ(nullptr, arrayControllerFinder(ld).get()) << "a device out of the tree";
    other->receive(ld);
    EXPECT_EQ(other.get(), arrayControllerFinder(ld).get());
    EXPECT_EQ(other.get(), storageSystemFinder(ld).get());

    // A device below the array is marked deleted when the array is taken
    // out: its path ends there.
    auto below = attach(arrayNode, logicalDrive(1));
    EXPECT_EQ(ac.get(), arrayControllerFinder(below).get());
    ac->clear(arrayNode);
    EXPECT_EQ(nullptr, arrayControllerFinder(below).get());
    EXPECT_EQ(nullptr, arrayControllerFinder(arrayNode).get());
}

// A change no revision tells (a validity a device answers by itself) is
// seen once the memo closes: nothing is kept beyond it.
TEST(ControllerFinders, NothingIsKeptBeyondTheMemo)
{
    class Vanishing : public Schema::ArrayController {
    public:
        Vanishing() : Schema::ArrayController("controller-handle", false, 32, 128, "7") {}
        bool isValid() const override { return valid && Schema::ArrayController::isValid(); }
        bool valid = true;
    };
    DevicePtr root = newRoot();
    auto vanishing = attach(root, make<Vanishing>());
    auto ld = attach(vanishing, logicalDrive(0));
    {
        Core::DeviceSearchMemo memo;
        EXPECT_EQ(vanishing.get(), arrayControllerFinder(ld).get());
    }
    EXPECT_EQ(vanishing.get(), arrayControllerFinder(ld).get());
    vanishing->valid = false;
    EXPECT_EQ(nullptr, arrayControllerFinder(ld).get());
    Core::DeviceSearchMemo memo;
    EXPECT_EQ(nullptr, storageSystemFinder(ld).get());
}

} // namespace

namespace {

// The answers kept for every device on a walked path are those a walk from
// each device gives, whatever order the devices are asked in: nested kinds
// of each rank, ties between two devices of one kind, a path too deep to
// keep whole, and a device whose path ends at one marked deleted.
TEST(ControllerFinders, AnswersKeptAlongAPathAreEachDevicesOwn)
{
    DevicePtr root = newRoot();
    auto hba = attach(root, make<Schema::HostBusAdapter>("hba"));
    auto failed = attach(hba, make<Schema::FailedArrayController>("9"));
    auto innerFailed = attach(failed, make<Schema::FailedArrayController>("8"));
    auto innerController = attach(innerFailed, controller("3"));
    auto innerArray = attach(innerController, array(0, mapOf(16, {2})));
    auto innerDrive = attach(innerArray, logicalDrive(0));
    auto failedDrive = attach(innerFailed, drive(4));
    auto ac = attach(root, controller("1"));
    auto adapterBelow = attach(ac, make<Schema::HostBusAdapter>("inner"));
    auto adapterDrive = attach(adapterBelow, drive(5));
    // Forty adapters deep below a controller.
    DevicePtr deep = ac;
    for (int i = 0; i < 40; ++i)
        deep = attach(deep, make<Schema::HostBusAdapter>("chain" + std::to_string(i)));
    auto deepDrive = attach(deep, drive(6));
    auto goneArray = attach(ac, array(1, mapOf(16, {7})));
    auto goneDrive = attach(goneArray, logicalDrive(1));
    ac->clear(goneArray);

    const std::vector<DevicePtr> devices = {root,          hba,      failed,   innerFailed, innerController,
                                            innerArray,    innerDrive, failedDrive, ac,     adapterBelow,
                                            adapterDrive,  deep,     deepDrive, goneArray,  goneDrive};
    using Finder = DevicePtr (*)(const DevicePtr&);
    const struct {
        const char* what;
        Finder find;
    } finders[] = {
        {"controller", [](const DevicePtr& d) { return arrayControllerFinder(d); }},
        {"storage system", [](const DevicePtr& d) { return storageSystemFinder(d); }},
        {"array above", [](const DevicePtr& d) { return arrayAboveFinder(d); }},
    };
    for (const auto& finder : finders) {
        std::vector<Core::Device*> walked;
        for (const DevicePtr& device : devices)
            walked.push_back(finder.find(device).get());
        // Deepest first, then the rest, then all again from the kept
        // answers; then the top first.
        for (bool topFirst : {false, true}) {
            Core::DeviceSearchMemo memo;
            for (int pass = 0; pass < 2; ++pass)
                for (std::size_t n = 0; n < devices.size(); ++n) {
                    const std::size_t i = topFirst ? n : devices.size() - 1 - n;
                    EXPECT_EQ(walked[i], finder.find(devices[i]).get())
                        << finder.what << " of device " << i << (topFirst ? ", top first" : ", deepest first")
                        << " in pass " << pass;
                }
        }
    }
    EXPECT_EQ(innerController.get(), arrayControllerFinder(innerDrive).get()) << "a controller before failed ones";
    EXPECT_EQ(innerFailed.get(), arrayControllerFinder(failedDrive).get()) << "the nearer failed controller";
    EXPECT_EQ(ac.get(), storageSystemFinder(deepDrive).get()) << "a controller above forty adapters";
    EXPECT_EQ(nullptr, arrayControllerFinder(goneDrive).get()) << "a path that ends at a device taken out";
}

} // namespace
