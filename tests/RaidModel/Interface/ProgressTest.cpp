// Task progress records, their XML, and the collection form of the drives'
// getProgress operations.
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/records/controller/Progress.h"

#include <gtest/gtest.h>

namespace {

TEST(Progress, ElementNamesTheLogicalDriveOrTheAddress)
{
    // A default record has no address, so no ID attribute is written at all, while the unset task
    // ID still appears as 2147483647.
    EXPECT_EQ(Progress().toXML(),
              "<Progress  type=\"0\" status=\"0\" percent=\"0\" furtherInformation=\"0\" "
              "priority=\"2\" taskID=\"2147483647\" />");
    Progress onDevice(static_cast<EnumTaskType>(3),
                      Addr(0, Addr::Unset, Addr::Unset, 1, 4, Addr::UnsetChunk, Addr::Unset,
                           Addr::Unset),
                      static_cast<EnumTaskState>(1), 40);
    // Needs 33 bits. The writer keeps the low 32, 0xFFFFFFFF, and prints them as a signed number,
    // hence -1.
    onDevice.setTaskID(0x1FFFFFFFFULL);
    EXPECT_EQ(onDevice.toXML(),
              "<Progress  type=\"3\" controllerID=\"0\" channelID=\"1\" deviceID=\"4\" "
              "status=\"1\" percent=\"40\" furtherInformation=\"0\" priority=\"2\" "
              "taskID=\"-1\" />");
    onDevice.setDeviceAddr(Addr(0, Addr::Unset, 4, Addr::Unset, Addr::Unset, Addr::UnsetChunk,
                                Addr::Unset, Addr::Unset));
    EXPECT_NE(onDevice.toXML().find(" logicalDrive=\"4\" status"), std::string::npos);
}

TEST(Progress, EqualityComparesEveryMember)
{
    Progress a(static_cast<EnumTaskType>(1), 2, static_cast<EnumTaskState>(0), 10);
    Progress b = a;
    EXPECT_TRUE(a == b);
    b.setExplanation(1);
    EXPECT_TRUE(a != b);
    Progress c;
    Progress d;
    // The chunk ID is the only difference, which shows that the address takes part in the
    // comparison.
    d.getDeviceAddr()->setChunkID(5);
    EXPECT_TRUE(c != d);

    ProgressCollection first;
    ProgressCollection second;
    EXPECT_TRUE(first == second);
    // The direct form puts two spaces between the tags when nothing is filed.
    EXPECT_EQ(first.toXML(), "<ProgressCollection>  </ProgressCollection>");
    first.add(a);
    first.add(c);
    second.add(c);
    second.add(a);
    // Both collections hold the same two records, so the order of adding counts in the comparison.
    EXPECT_TRUE(first != second);
}

// A drive whose task query answers, as a back end's does.
class BusyDrive : public HardDrive {
public:
    // Only the single-record form is replaced. Without the using declaration below, this override
    // would hide the collection form that the test calls.
    Ret getProgress(Progress& progress) override
    {
        progress.setPercent(55);
        return Ret(0);
    }
    using HardDrive::getProgress;
};

TEST(Progress, CollectionFormFilesOnlyAnsweredRecords)
{
    ProgressCollection collection;
    HardDrive idle;
    EXPECT_EQ(idle.getProgress(collection).ReturnCode, -1);
    LogicalDrive logical;
    EXPECT_EQ(logical.getProgress(collection).ReturnCode, -1);
    // Failed queries leave nothing behind, so the count of 1 further down can come only from the
    // busy drive.
    EXPECT_EQ(collection.getProgressCount(), 0u);

    BusyDrive busy;
    EXPECT_EQ(busy.getProgress(collection).ReturnCode, 0);
    ASSERT_EQ(collection.getProgressCount(), 1u);
    EXPECT_EQ(collection.getCollection()[0].getPercent(), 55u);
}

}  // namespace
