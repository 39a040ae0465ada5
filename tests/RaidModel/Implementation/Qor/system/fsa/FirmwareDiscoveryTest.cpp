/*
 * Checks how controllers reported by the firmware enumeration become QorAdapter objects beside the
 * framework ones, and how later reads reuse their open handles. The numbering and counting tables
 * build a fresh machine for each row, run a discovery and compare numbers, statuses and return
 * codes. The handle tests read the configuration repeatedly through one library, because a handle
 * passes from the previous tree to the next. They tell a reused handle from a new open by counting
 * the CheckRevision fibs that the simulated adapter received.
 */
#include "tests/RaidModel/Implementation/Qor/QorSystemFixture.h"

#include "RaidModel/Implementation/Qor/system/NexlorSDK.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Implementation/Qor/system/QorLib.h"
#include "fsaapi/base/fib/FsaFib.h"

#include <cstdlib>

namespace {

// What one discovery left in a system.
struct Found {
    std::vector<uint64_t> framework; // controller indices of the framework-family objects, in order
    std::vector<uint64_t> indices;   // and of the firmware-API objects
    std::vector<int> statuses;       // of the firmware-API objects
};

// Splits the system's adapters by family. With two framework controllers and a firmware one
// numbered 3, the result is framework {0, 1}, indices {3} and one status; framework controllers
// contribute no status.
Found found(const QorSystem& system)
{
    Found result;
    // The first null adapter ends the walk, so a system in which nothing was built gives three
    // empty lists.
    for (unsigned long i = 0; QorAdapter* adapter = system.getQorAdapter(i); ++i) {
        uint64_t index = adapter->getAddr().getAdapterID();
        if (isBrisnelController(adapter)) {
            result.framework.push_back(index);
            continue;
        }
        result.indices.push_back(index);
        result.statuses.push_back(static_cast<int>(adapter->getAdapterStatus()));
    }
    return result;
}

std::size_t occurrences(const std::string& text, const std::string& line)
{
    std::size_t count = 0;
    // The search resumes one character after each match, so overlapping matches would count too.
    for (std::string::size_type at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++count;
    return count;
}

// Gives 0 up to count - 1, the numbers framework controllers are expected to have. A count of 0
// gives an empty list, which fits the rows without framework controllers.
std::vector<uint64_t> firstIndices(int count)
{
    std::vector<uint64_t> indices;
    for (int i = 0; i < count; ++i)
        indices.push_back(static_cast<uint64_t>(i));
    return indices;
}

// A record that is passed over still uses up its number. In the first row the framework
// controllers take 0 and 1, the skipped product takes 2, and the RAID controller becomes 3. A
// controller that cannot be opened stays with status 5, and the result then carries -5 and 301
// even if another controller opened, as in the fourth row.
TEST_F(QorSystemTest, FirmwareControllersAreNumberedAfterTheFrameworkOnes)
{
    struct Case {
        const char* title;
        int framework;
        std::vector<std::string> products; // "paused:" opens with 301
        std::vector<uint64_t> indices;
        std::vector<int> statuses;
        int returnCode;
        int apiCode;
    } cases[] = {
        {"passed over, then A", 2, {"Vessor HBA 8e", "Sim RAID 8i"}, {3}, {0}, 0, 0},
        {"two firmware controllers alone", 0, {"Sim RAID 8i", "Sim RAID 16i"}, {0, 1}, {0, 0}, 0, 0},
        // Alone it stays, with nothing built below it; the result holds
        // the open failure.
        {"unopenable alone stays inaccessible", 0, {"paused:Sim RAID 8i"}, {0}, {5}, -5, 301},
        // Beside framework controllers it stays too, keeping its number,
        // when the records hold no controller the framework side serves.
        {"unopenable beside framework controllers stays inaccessible", 1, {"paused:Sim RAID 8i", "Sim RAID 4i"},
         {1, 2}, {5, 0}, -5, 301},
        {"model-number match inside a longer name", 0, {"X Vessor 7408 Y", "Sim RAID 8i"}, {1}, {0}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Declared before the system, so the machine is destroyed after the controllers that were
        // built on it.
        std::unique_ptr<Machine> world = machine(c.framework);
        for (std::size_t i = 0; i < c.products.size(); ++i) {
            std::string product = c.products[i];
            // 7 is the length of the "paused:" mark, which is cut off again below before the
            // product name reaches the adapter.
            bool paused = product.compare(0, 7, "paused:") == 0;
            // Serial numbers run from 0x100, so no two controllers of a row share one.
            auto adapter = makeAdapter(paused ? product.substr(7) : product, 0x100 + static_cast<uint32_t>(i));
            // The flag has to be set before the discovery, which is when the controller is opened.
            adapter->model().paused = paused;
            world->addAdapter(static_cast<unsigned>(i), adapter);
        }
        QorSystem system;
        Ret ret(0);
        system.buildChildren(nullptr, ret);
        Found result = found(system);
        EXPECT_EQ(firstIndices(c.framework), result.framework);
        EXPECT_EQ(c.indices, result.indices);
        EXPECT_EQ(c.statuses, result.statuses);
        EXPECT_EQ(c.returnCode, ret.ReturnCode);
        EXPECT_EQ(c.apiCode, ret.APIReturnCode);
        // Checked apart from the adapter walk, because the system keeps its framework controllers
        // in a list of their own.
        EXPECT_EQ(static_cast<std::size_t>(c.framework), system.getFrameworkControllers().size());
    }
}

// When the enumeration says its records include controllers the framework
// side serves, an unopenable record beside framework controllers is taken
// for one of those and dropped.
TEST_F(QorSystemTest, UnopenableRecordBesideFrameworkServedOnesIsDropped)
{
    // The framework controller is 0 and the dropped record still uses up 1, so the controller that
    // opens is numbered 2.
    std::unique_ptr<Machine> world = machine(1);
    auto unopenable = makeAdapter("Sim RAID 8i", 0x180);
    unopenable->model().paused = true;
    world->addAdapter(0, unopenable);
    world->addAdapter(1, makeAdapter("Sim RAID 4i", 0x181));
    // This device is what changes the enumeration's answer. Without it, an unopenable record
    // beside a framework controller stays in the list with status 5, as the table above shows.
    world->drivers.addScsiDevice("MORVANE", "Dorsine 1");
    QorSystem system;
    Ret ret(0);
    system.buildChildren(nullptr, ret);
    Found result = found(system);
    EXPECT_EQ(firstIndices(1), result.framework);
    EXPECT_EQ(std::vector<uint64_t>{2}, result.indices);
    EXPECT_EQ(std::vector<int>{0}, result.statuses);
}

// One framework controller comes first, so index n names record n - 1: index 2 builds the record
// in slot 1 and nothing else. The skipped product in slot 0 still owns index 1, and asking for it
// is a bad parameter.
TEST_F(QorSystemTest, SingleAdapterDiscoveryBuildsOnlyTheNamedRecord)
{
    addFrameworkController();
    addAdapter(0, "Kyrell IOC 2", 0x201);
    addAdapter(1, "Sim RAID 8i", 0x202);
    addAdapter(2, "Sim RAID 16i", 0x203);
    struct Case {
        unsigned long index;
        int returnCode;
        std::vector<uint64_t> indices;
    } cases[] = {
        {2, 0, {2}},   // the second record
        {3, 0, {3}},
        {1, -2, {}},   // passed over by its product name
        {0, -2, {}},   // the framework controller's index
        {4, -2, {}},   // past the last record
    };
    for (const Case& c : cases) {
        UtilFreeHandleResources();
        QorSystem system;
        Ret ret(0);
        system.buildChildrenForSingleAdapter(nullptr, c.index, ret);
        EXPECT_EQ(c.returnCode, ret.ReturnCode) << c.index;
        // Only a refused index is handed back in SignedReturnValue, so the successful rows do not
        // look at it.
        if (c.returnCode == -2) {
            EXPECT_EQ(static_cast<int32_t>(c.index), ret.SignedReturnValue);
        }
        EXPECT_EQ(c.indices, found(system).indices) << c.index;
        // The framework controller is listed in every row, also when the requested index was
        // refused.
        EXPECT_EQ(firstIndices(1), found(system).framework) << c.index;
    }
}

// Status 1 adds both families, so 2 framework controllers and 1 adapter give 3. Status 3 fails
// only when there are no framework controllers to count. Status 1071 reports the enumeration's own
// number together with -5: one controller of each family gives 1, not 2.
TEST_F(QorSystemTest, CountingByEnumerationStatus)
{
    struct Case {
        const char* title;
        int framework;
        int adapters;
        bool secondFamilyDevice; // the enumeration then answers 1071
        unsigned long count;
        int returnCode;
        int apiCode;
    } cases[] = {
        {"status 1", 0, 2, false, 2, 0, 0},
        {"status 1 beside framework controllers", 2, 1, false, 3, 0, 0},
        {"status 3 alone", 0, 0, false, 0, -5, 3},
        {"status 3 beside framework controllers", 1, 0, false, 1, 0, 0},
        {"status 1071 does not add the framework controllers", 1, 1, true, 1, -5, 1071},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        std::unique_ptr<Machine> world = machine(c.framework);
        for (int i = 0; i < c.adapters; ++i)
            world->addAdapter(static_cast<unsigned>(i), makeAdapter("Sim RAID 8i", 0x400 + static_cast<uint32_t>(i)));
        if (c.secondFamilyDevice)
            world->drivers.addScsiDevice("MORVANE", "Dorsine 1");
        QorSystem system;
        Ret discovery(0);
        // The discovery has to come first, since it records the framework controllers that the
        // count adds. Its outcome goes into a separate Ret so that the codes below belong to the
        // count.
        system.buildChildren(nullptr, discovery);
        Ret ret(0);
        EXPECT_EQ(c.count, system.getControllerCount(nullptr, ret));
        EXPECT_EQ(c.returnCode, ret.ReturnCode);
        EXPECT_EQ(c.apiCode, ret.APIReturnCode);
    }
}

// Follows one controller through three reads: opened by the first, taken over by the second, and
// opened again by the third after its handle was closed.
TEST_F(QorSystemTest, ConfigurationReadsReuseTheOpenHandle)
{
    auto adapter = addAdapter(0, "Sim RAID 8i", 0x301);
    sim->addFile("/var/log/qortrace.txt", ""); // traces are written while the file exists
    // Written once for each controller that finds no earlier object to take a handle from, so the
    // number of these lines should go 1, 1, 2 over the three reads.
    const std::string notReused = "Did not find cached adapter object to reuse for serial number:0x301 0x42 0xffffffff";
    // The library belongs to this object, so the reference below is valid only as long as it
    // lives.
    qorSDK::NexlorSDK sdk;
    QorLib& library = *sdk.getLibHandle();

    EXPECT_EQ(Ret(0), library.getSystemConfig());
    EXPECT_EQ(1u, occurrences(sim->readFile("/var/log/qortrace.txt"), notReused));
    ASSERT_EQ(1ul, library.getNumQorAdapters());
    FSA_HANDLE handle = library.getQorAdapter(0)->getAdapterHandle();
    ASSERT_NE(nullptr, handle);
    // Opening the controller sends one CheckRevision, which makes the number of these fibs a count
    // of opens.
    std::size_t opens = adapter->fibs(CheckRevision).size();
    EXPECT_EQ(1u, opens);

    // The second read takes the handle over; freeing the first tree leaves
    // it open.
    EXPECT_EQ(Ret(0), library.getSystemConfig());
    ASSERT_EQ(1ul, library.getNumQorAdapters());
    EXPECT_EQ(handle, library.getQorAdapter(0)->getAdapterHandle());
    // An equal handle value alone could also come from closing and opening again; the unchanged
    // number of opens rules that out.
    EXPECT_EQ(opens, adapter->fibs(CheckRevision).size());
    EXPECT_EQ(1u, occurrences(sim->readFile("/var/log/qortrace.txt"), notReused));
    unsigned long count = 0;
    EXPECT_EQ(Ret(0), library.getControllerCount(count));
    EXPECT_EQ(1ul, count);

    // A controller of the previous tree with the same serial words but no
    // handle: the new object opens the controller itself.
    library.getQorAdapter(0)->fsaClose();
    EXPECT_EQ(Ret(0), library.getSystemConfig());
    // Exactly one more open, and one more trace line: matching serial words are not enough when
    // the earlier object has no handle.
    EXPECT_EQ(opens + 1, adapter->fibs(CheckRevision).size());
    EXPECT_EQ(2u, occurrences(sim->readFile("/var/log/qortrace.txt"), notReused));
}

// The library answers through the system created last, and here that one has been deleted. It must
// then report no adapters rather than follow the old pointer. Checking that a controller was built
// first shows that there was something to forget.
TEST_F(QorSystemTest, TheLibraryForgetsADeletedSystem)
{
    addAdapter(0, "Sim RAID 8i", 0x701);
    // The log switches last for the process: they are thrown in a child.
    EXPECT_EXIT(
        {
            QorLib library;
            bool built = library.getSystemConfig() == Ret(0) && library.getNumQorAdapters() == 1;
            // Creates and deletes a scratch System, the last one created.
            library.disableDebugLogs();
            bool forgotten = library.getNumQorAdapters() == 0 && library.getQorAdapter(0) == nullptr;
            std::exit(built && forgotten ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Children and controllers are looked up in two ways, through getChild and getQorAdapter. Deleting
// has to clear both, or the second would hand out a freed controller.
TEST_F(QorSystemTest, DeletedControllersLeaveTheControllerList)
{
    addAdapter(0, "Sim RAID 8i", 0x601);
    QorSystem system;
    Ret ret(0);
    system.buildChildren(nullptr, ret);
    ASSERT_NE(nullptr, system.getQorAdapter(0));
    EXPECT_EQ(nullptr, system.getQorAdapter(1));
    // The type is read from the controller before the call, which then destroys that controller.
    system.DeleteAdapters(system.getQorAdapter(0)->getAddr().getNexlorType());
    EXPECT_EQ(nullptr, system.getChild(0));
    EXPECT_EQ(nullptr, system.getQorAdapter(0));
    EXPECT_EQ(0ul, system.getNumQorAdapters());
}

// With equal serial words, both new controllers match the same earlier object. If both took its
// handle, two objects would share it, so only the first may take it and the other has to open its
// own.
TEST_F(QorSystemTest, AHandleIsHandedOnToOneControllerOnly)
{
    // Two controllers that report the same serial words.
    auto first = addAdapter(0, "Sim RAID 8i", 0x501);
    auto second = addAdapter(1, "Sim RAID 8i", 0x501);
    QorLib library;
    EXPECT_EQ(Ret(0), library.getSystemConfig());
    ASSERT_EQ(2ul, library.getNumQorAdapters());
    FSA_HANDLE handed = library.getQorAdapter(0)->getAdapterHandle();
    // Summed over both adapters, so the check holds whichever of them is opened again.
    std::size_t opens = first->fibs(CheckRevision).size() + second->fibs(CheckRevision).size();

    EXPECT_EQ(Ret(0), library.getSystemConfig());
    ASSERT_EQ(2ul, library.getNumQorAdapters());
    EXPECT_EQ(handed, library.getQorAdapter(0)->getAdapterHandle());
    EXPECT_NE(handed, library.getQorAdapter(1)->getAdapterHandle());
    // One open more, not two: one controller reused the handle and one did not.
    EXPECT_EQ(opens + 1, first->fibs(CheckRevision).size() + second->fibs(CheckRevision).size());
}

} // namespace
