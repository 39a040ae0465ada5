// Preserved-cache logical drives: the defaults of the base, the firmware-API
// form made from the controller's preserved-cache list, clearing a drive's
// preserved cache on the simulated adapter, and their place in the tree.
#include "RaidLib/library/FilterCollection.h"
#include "RaidModel/Interface/records/logical/PreservedLogicalDrive.h"
#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorPreservedLogicalDrive.h"
#include "fsaapi/ctrequests/adapter/CtAdapterSettings.h"
#include "tests/RaidModel/Implementation/Qor/QorLogicalDriveWorld.h"
#include "simulator/aac/services/AacAdapterSettingsCache.h"
#include "simulator/aac/logical/AacDeadPartitions.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <memory>

namespace QorTest {
namespace {

using ::testing::HasSubstr;

TEST(PreservedLogicalDriveTest, DefaultsAndClassNames)
{
    PreservedLogicalDrive drive;
    EXPECT_EQ(drive.getLogicalDriveNumber(), 0u);
    EXPECT_EQ(drive.getPreservedPercentage(), 0u);
    // The default page count is the largest signed 32-bit value, unlike the zero defaults around
    // it, so a count of 0 remains distinguishable from one never set.
    EXPECT_EQ(drive.getPreservedPageCount(), 2147483647u);
    // The base has no controller call to make and answers -1; the firmware-API class overrides
    // this.
    EXPECT_EQ(drive.clearPreservedLogicalDriveCache(), Ret(-1));
    EXPECT_STREQ(drive.serializedName(), "PreservedLogicalDrive");

    // The entry word has eight different bytes, so a loss of its upper half or a swap in copying
    // would show.
    PreservedLogicalDrive copy(PreservedLogicalDrive(3, 40, 1200, 0x1122334455667788ull));
    EXPECT_EQ(copy.getLogicalDriveNumber(), 3u);
    EXPECT_EQ(copy.getPreservedPageCount(), 1200u);
    EXPECT_EQ(copy.getEntryWord(), 0x1122334455667788ull);
    EXPECT_TRUE(copy.isInstanceOf("PreservedLogicalDrive"));
    EXPECT_TRUE(copy.isInstanceOf("RaidObject"));
    // The class test climbs towards the base classes and does not match a derived class.
    EXPECT_FALSE(copy.isInstanceOf("QorPreservedLogicalDrive"));
}

class QorPreservedLogicalDriveTest : public QorLogicalDriveWorld {
protected:
    void SetUp() override
    {
        QorLogicalDriveWorld::SetUp();
        // Logical drive 3 holds 40 percent in 1200 pages, drive 1 ten pages.
        cache.entries = {{3, {3, 0, 40, 0, 0xB0, 0x04, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}},
                         {1, {1, 0, 2, 0, 10, 0, 0, 0}}};
        // The list is filled before the controller is opened. In the first entry byte 2 is the
        // percentage, 40, and bytes 4 and 5 are the page count, low byte first: 0xB0 + 0x04 * 256
        // = 1200.
        open();
    }
    // One object per entry of the controller's list, below the controller.
    std::vector<QorPreservedLogicalDrive*> fromList()
    {
        FSA_PRESERVED_CACHE_INFO info{};
        EXPECT_EQ(FsaGetPreservedLogicalDriveInfo(controller->getAdapterHandle(), &info), FSA_STS_SUCCESS);
        std::vector<QorPreservedLogicalDrive*> made;
        // The count comes from the controller, so it is also held to the size of the entries
        // array.
        for (uint32_t i = 0; i < info.count && i < FSA_PRESERVED_CACHE_MAX_ENTRIES; ++i) {
            made.push_back(new QorPreservedLogicalDrive(preservedCacheEntry(info.entries[i]), controller.get()));
            controller->addChild(made.back());
        }
        return made;
    }

    // The initialiser dereferences adapter while the fixture is constructed, so the base class
    // must have created it by then, before SetUp() runs. Within this fixture the member's name
    // hides the cache() helper that the other fixtures call.
    Sim::AacAdapterStatsAndCache cache{*adapter};
};

TEST_F(QorPreservedLogicalDriveTest, EntriesOfTheControllersList)
{
    const auto drives = fromList();
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(drives[0]->getLogicalDriveNumber(), 3u);
    EXPECT_EQ(drives[0]->getPreservedPercentage(), 40u);
    EXPECT_EQ(drives[0]->getPreservedPageCount(), 1200u);
    // The last eight bytes of the entry, 1 to 8, are read low byte first, which puts 08 at the
    // top.
    EXPECT_EQ(drives[0]->getEntryWord(), 0x0807060504030201ull);
    EXPECT_STREQ(drives[0]->serializedName(), "QorPreservedLogicalDrive");
    EXPECT_TRUE(drives[0]->isInstanceOf("PreservedLogicalDrive"));

    // A collection of them is in logical-drive order.
    FilterCollection collection(controller.get());
    collection.apply("PreservedLogicalDrive", true);
    ASSERT_EQ(collection.size(), 2);
    // The controller listed drive 3 before drive 1, so the second object made must now come first.
    EXPECT_EQ(collection.elementAt(0), static_cast<RaidObjectInterface*>(drives[1]));
}

TEST_F(QorPreservedLogicalDriveTest, ClearingTheCacheOfTheDrivesNumber)
{
    const auto drives = fromList();
    adapter->clearRequests();
    // The controller keeps descriptors of its own open, so the count is compared with this value
    // and not with zero.
    const size_t before = sim->openDescriptors();
    EXPECT_EQ(drives[0]->clearPreservedLogicalDriveCache(), Ret(0));
    const auto sent = Sim::containerRequestsOf(*adapter, Sim::AacAdapterStatsAndCache::ClearPreserved);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].parameters[0], 3u);
    // Drive 3's entry has left the simulated list and drive 1's remains for the refusal below.
    EXPECT_EQ(cache.entries.size(), 1u);
    EXPECT_EQ(sim->openDescriptors(), before) << "the read-write handle is closed again";

    // The adapter's refusal reaches the caller as -5 with the API status FSA_STS_FAILURE, which
    // the error line prints as 6.
    cache.clearStatus = 226;
    Ret refused = drives[1]->clearPreservedLogicalDriveCache();
    EXPECT_EQ(refused.ReturnCode, -5);
    EXPECT_EQ(refused.APIReturnCode, FSA_STS_FAILURE);
    EXPECT_THAT(errors(),
                HasSubstr("*** FSA API Error: FsaClearPreservedLogicalDriveCache() fsaStatus=6 ***"));
}

TEST_F(QorPreservedLogicalDriveTest, ClearingWithoutAReadWriteHandleSendsNothing)
{
    const auto drives = fromList();
    // The drives were made before the pause, so the first open to meet it is the one made for
    // clearing.
    model().paused = true; // a write open answers 301
    adapter->clearRequests();
    Ret ret = drives[0]->clearPreservedLogicalDriveCache();
    // Failing to get a handle is -6, distinct from the -5 of a call the firmware refused; the
    // open's own status 301 is kept beside it.
    EXPECT_EQ(ret.ReturnCode, -6);
    EXPECT_EQ(ret.APIReturnCode, 301);
    EXPECT_TRUE(Sim::containerRequestsOf(*adapter, Sim::AacAdapterStatsAndCache::ClearPreserved).empty());
    // The pause is lifted first, so the -6 of the drive below comes from its missing controller.
    model().paused = false;

    QorPreservedLogicalDrive orphan({3, 40, 1200, 0}, nullptr);
    EXPECT_EQ(orphan.clearPreservedLogicalDriveCache().ReturnCode, -6);
}

} // namespace
} // namespace QorTest
