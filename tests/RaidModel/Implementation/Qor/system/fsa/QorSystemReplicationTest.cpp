// Replicating a system: copies of its firmware-API controllers with their
// SAS, SATA and SCSI channels (with the devices those take along) and
// their logical drives, chunk copies linked to the copied drives, and
// nothing else; a controller past a gap in the controller numbers too.
#include "RaidModel/Implementation/Qor/objects/physical/fsa/QorChannels.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorChunk.h"
#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorPreservedLogicalDrive.h"
#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "RaidModel/Interface/objects/physical/OtherDevice.h"
#include "RaidModel/Interface/records/physical/SASPhy.h"
#include "RaidModel/Interface/writers/XMLWriter.h"
#include "fsaapi/entry/FsaAdapterEnum.h"
#include "tests/RaidModel/Implementation/Qor/QorLogicalDriveWorld.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace QorTest {
namespace {

// Class and ids of every object below `object`, one line each.
void listTree(const RaidObject& object, int depth, std::ostringstream& out)
{
    // Each object is printed before its children, two spaces deeper per level, so the text shows
    // both nesting and child order. Objects that are no adapter, physical device or logical drive,
    // such as channels and chunks, get a class name only.
    for (RaidObject* child : object.getChildren()) {
        const Addr2& a = child->getAddr();
        out << std::string(static_cast<size_t>(depth) * 2, ' ') << child->typeName();
        if (child->isInstanceOf("Adapter"))
            out << " ad=" << a.getAdapterID();
        else if (child->isInstanceOf("PhysicalDevice"))
            out << " dev=" << a.getDeviceID();
        else if (child->isInstanceOf("LogicalDrive"))
            out << " ld=" << a.getLogicalDriveID();
        out << "\n";
        listTree(*child, depth + 1, out);
    }
}

// The object itself is not listed, only what lies below it; for a system the first lines are its
// controllers.
std::string treeOf(const RaidObject& object)
{
    std::ostringstream out;
    listTree(object, 0, out);
    return out.str();
}

// Controller 0 with a SAS channel of two drives and another device, a
// mirror on the two drives and a preserved cache; controller 2 (number 1
// was passed over) with a copy of that channel.
class QorSystemReplicationTest : public QorLogicalDriveWorld {
protected:
    // Length in blocks of the mirror and of each of its two partitions.
    static constexpr uint64_t Blocks = 100;

    void SetUp() override
    {
        // The base set-up and open come first, because the controller and the table used below
        // come from them.
        QorLogicalDriveWorld::SetUp();
        open();
        _tagFSA_CHANNEL_ENUM_INFO record{};
        auto* sas = new QorSASChannel(controller.get(), &record, static_cast<EnumSpeed>(403));
        controller->addChild(sas);
        // Each drive is entered twice, as a slice and partition record in the simulated firmware
        // and as an object in the tree. Both sides use the same target number and the same size of
        // 10000.
        for (uint32_t target : {0u, 1u}) {
            Sim::AacPartitionSlice slice;
            slice.handle = target;
            slice.sizeSectors = 10000;
            table->model().slices.push_back(slice);
            table->model().table.push_back(
                Sim::AacPartitionRecord::make(model().serial[0], target, 2, 4, 128, Blocks).u16(60, target));
            auto* hd = new QorHardDrive(controller.get(), sas, target, 10000);
            // This is the factor by which Blocks is multiplied for the mirror's size below.
            hd->blockSize = 512;
            sas->addChild(hd);
        }
        char text[] = "";
        // Present only in the source: the expected tree of the copy has no such device.
        sas->addChild(new OtherDevice(controller.get(), sas, 5, static_cast<EnumPhysicalDeviceType>(3), text, text,
                                      text, text, text));
        // The 2 is the number under which the tests look the mirror up. Its partitions start at
        // 128 and span Blocks on targets 0 and 1, as the partition records above do.
        mirror = Description::make(2, FSA_CT_MIRROR, Blocks * 512);
        mirror.partition(0, 0, 128, Blocks).partition(0, 1, 128, Blocks);
        controller->addChild(
            new QorBasicLogicalDrive(cache(mirror), controller.get(), 2, RAID_1, Blocks, 0, LD_STATE_OPTIMAL, false));
        // A second kind of logical drive, which replication is expected to leave out.
        controller->addChild(new QorPreservedLogicalDrive({2, 10, 100, 0}, controller.get()));
        // The phy is both a child of the controller and an entry in its phy list, so a copied list
        // would point at an object the source frees.
        auto* phy = new SASPhy();
        controller->addChild(phy);
        controller->addSASPhy(phy);
        // Ownership moves from the smart pointer to the source system's tree; the plain pointer is
        // kept for the tests.
        first = controller.release();
        source.addChild(first);
        // The copy starts out with the first controller's number, so it has to be given 2 to leave
        // the gap at 1.
        second = new QorAdapter(*first);
        second->getAddr().setAdapterID(2);
        // The channel copy brings its drives along, but no logical drive is added, so this
        // controller shows no chunks.
        second->addChild(new QorSASChannel(second, sas));
        source.addChild(second);
    }
    void TearDown() override
    {
        // The controllers have to go while the simulated world still exists. Left to the member's
        // destructor, they would outlive the base class's tear-down.
        source.deleteAllChildren();
        QorLogicalDriveWorld::TearDown();
    }
    // Searches direct children only and gives null when no drive has the number. The class check
    // is what makes the cast valid.
    static QorBasicLogicalDrive* logicalDriveOf(const QorAdapter* owner, unsigned long number)
    {
        for (RaidObject* child : owner->getChildren())
            if (child->isInstanceOf("QorBasicLogicalDrive") && child->getAddr().getLogicalDriveID() == number)
                return static_cast<QorBasicLogicalDrive*>(child);
        return nullptr;
    }

    Description mirror;
    QorSystem source;
    QorAdapter* first = nullptr;
    QorAdapter* second = nullptr;
};

TEST_F(QorSystemReplicationTest, ControllersChannelsAndLogicalDrivesAreCopied)
{
    // Makes sure the source has a preserved drive, so that its absence from the copy means
    // something.
    ASSERT_NE(treeOf(source).find("QorPreservedLogicalDrive"), std::string::npos) << treeOf(source);
    QorSystem copy;
    copy.replicateSystem(&source);
    // Each chunk position shows up below a hard drive and below the logical drive. The other
    // device, the preserved drive and the phy are missing, and controller 2 has its channel and
    // drives only.
    EXPECT_EQ(treeOf(copy), "QorAdapter ad=0\n"
                            "  QorSASChannel\n"
                            "    QorHardDrive dev=0\n"
                            "      QorChunk\n"
                            "    QorHardDrive dev=1\n"
                            "      QorChunk\n"
                            "  QorBasicLogicalDrive ld=2\n"
                            "    QorChunk\n"
                            "    QorChunk\n"
                            "QorAdapter ad=2\n"
                            "  QorSASChannel\n"
                            "    QorHardDrive dev=0\n"
                            "    QorHardDrive dev=1\n");
    ASSERT_EQ(copy.getNumQorAdapters(), 2u);
    // Position and number differ here: the second controller in the list is number 2.
    EXPECT_EQ(copy.getQorAdapter(1)->getAddr().getAdapterID(), 2u) << "the controller past the gap";
    EXPECT_EQ(copy.getQorAdapter(0)->getAdapterHandle(), nullptr) << "a copy holds no handle";

    // The chunk copies link the copied logical drives and the copied drives.
    QorAdapter* copied = copy.getQorAdapter(0);
    RaidObjectList chunks;
    copied->getChildren(chunks, "QorChunk", true, false);
    // Two chunks below the hard drives and two below the mirror.
    ASSERT_EQ(chunks.size(), 4u);
    for (RaidObject* object : chunks) {
        auto* chunk = static_cast<QorChunk*>(object);
        // Both ends of each chunk must lie inside the copied controller; a link still leading to
        // the source would fail the ancestor checks.
        ASSERT_NE(chunk->getProvider(), nullptr);
        EXPECT_TRUE(copied->isAncestorOf(chunk->getProvider()));
        EXPECT_TRUE(copied->isAncestorOf(chunk->getConsumer()));
    }
    QorBasicLogicalDrive* drive = logicalDriveOf(copied, 2);
    ASSERT_NE(drive, nullptr);
    EXPECT_EQ(drive->getQorAdapter(), copied);
    ASSERT_NE(drive->getLogicalDriveInfo(), nullptr);
    // The description is a separate object with the same data space, and the copied controller
    // finds that very object under number 2.
    EXPECT_NE(drive->getLogicalDriveInfo(), logicalDriveOf(first, 2)->getLogicalDriveInfo());
    EXPECT_EQ(copied->getLogicalInfoByContainerNum(2), drive->getLogicalDriveInfo());
    EXPECT_EQ(drive->getDataSpace(), logicalDriveOf(first, 2)->getDataSpace());
}

// Replication replaces what the target held. The first call fills it with two controllers, so the
// second has something to remove.
TEST_F(QorSystemReplicationTest, AnEmptySourceEmptiesTheSystem)
{
    QorSystem copy;
    copy.replicateSystem(&source);
    ASSERT_EQ(copy.getNumQorAdapters(), 2u);
    QorSystem empty;
    copy.replicateSystem(&empty);
    EXPECT_EQ(copy.getChildCount(), 0u);
    EXPECT_EQ(copy.getNumQorAdapters(), 0u);
}

// The replica shares no object with the source: once the source tree is
// freed, its phy list and its drives' descriptions are still sound.
TEST_F(QorSystemReplicationTest, TheReplicaOutlivesTheSource)
{
    // The source must really list a phy, or the empty list expected of the replica would prove
    // nothing.
    ASSERT_EQ(first->getControllerSASPhys().size(), 1u);
    QorSystem copy;
    copy.replicateSystem(&source);
    // From here on the fixture's two controller pointers refer to freed objects and must not be
    // used.
    source.deleteAllChildren();
    QorAdapter* copied = copy.getQorAdapter(0);
    ASSERT_NE(copied, nullptr);
    // The list is expected to be empty, so any entry at all is a failure.
    for (SASPhy* phy : copied->getControllerSASPhys())
        ADD_FAILURE() << "a phy listed by the replica: " << phy->typeName();
    QorBasicLogicalDrive* drive = logicalDriveOf(copied, 2);
    ASSERT_NE(drive, nullptr);
    // The description points back at its drive, and that must be the replica's drive, not the
    // freed one.
    EXPECT_EQ(drive->getLogicalDriveInfo()->getLogicalDrive(), drive);
    char* text = nullptr;
    XMLWriter writer(&text);
    // Writing the drive out reads its description after the source is gone, and the container
    // number in the text shows that it arrived.
    drive->writeTo(&writer);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(std::string(text).find("fsaContainerNum"), std::string::npos) << text;
}

} // namespace
} // namespace QorTest
