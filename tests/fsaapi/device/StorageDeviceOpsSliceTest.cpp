/*
 * Checks how a drive handle is resolved to a slice number, which slices count as holding a DOS
 * partition, and which adapter handle serves a device with a given serial. Results are compared
 * together with the requests the simulator recorded, which shows whether the firmware was asked at
 * all. The slice lookup has a second source, the adapter's physical device list, and there no
 * request may go out.
 */
#include "fsaapi/devicehandles/CtSliceFromDriveHandle.h"
#include "tests/fsaapi/StorageDeviceOpsTestFixture.h"
#include "fsaapi/ctrequests/adapter/FsaQorIoConfig.h"

#include <cstring>

namespace {

using SliceLookupTest = StorageDeviceOpsTest;

// The flag needs both 7 as addDrive's third argument and this adapter as owner: drive 1 gives 1,
// drive 2 has 6 and gives 0, drive 3 has 7 but another owner and gives 0. The slice number is
// returned in each case.
TEST_F(SliceLookupTest, AsksTheFirmwareAndReportsAPassThroughSliceOfThisAdapter)
{
    addDrive(1, 4, 7);
    addDrive(2, 5, 6);
    addDrive(3, 9, 7).owner = Serial + 1; // reported for another adapter
    installDrives();

    int flag = -1;
    EXPECT_EQ(CT_GetSliceFromDriveHandle(context(), static_cast<int>(handleOf(drive(1))), 1, &flag), 4);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(CT_GetSliceFromDriveHandle(context(), static_cast<int>(handleOf(drive(2))), 1, &flag), 5);
    EXPECT_EQ(flag, 0);
    // Set back to -1 so that the 0 expected next must have been written by the call and not left
    // over from drive 2.
    flag = -1;
    EXPECT_EQ(CT_GetSliceFromDriveHandle(context(), static_cast<int>(handleOf(drive(3))), 1, &flag), 9);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(CT_GetSliceFromDriveHandle(context(), static_cast<int>(handleOf(drive(2))), 1, nullptr), 5);

    const auto sent = requestsOf(CT_GET_SLICE_FROM_DEVT);
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].parameters[0], handleOf(drive(1)));
    EXPECT_EQ(sent[0].vmCommand, Sim::AacVmContainerConfig);
    EXPECT_EQ(sent[0].answerSize, 32u);
}

TEST_F(SliceLookupTest, ADriveWithoutSliceOrAFailedRequestRaisesOnlyWhenTheSliceMustExist)
{
    addDrive(1, -1);
    installDrives();
    const int none = static_cast<int>(handleOf(drive(1)));
    EXPECT_EQ(CT_GetSliceFromDriveHandle(context(), none, 0, nullptr), -1);
    EXPECT_EQ(FsaRaisedStatus([&] { CT_GetSliceFromDriveHandle(context(), none, 1, nullptr); }), FSA_STS_DEVICE_NOT_FOUND);

    // The request itself now fails, yet the flag is still cleared to 0, and the raised status
    // differs from the one for a drive without a slice.
    adapter.adapter->failIoctl(0, EIO);
    int flag = -1;
    EXPECT_EQ(CT_GetSliceFromDriveHandle(context(), none, 0, &flag), -1);
    EXPECT_EQ(flag, 0);
    const FSA_STATUS failed = FsaRaisedStatus([&] { CT_GetSliceFromDriveHandle(context(), none, 1, nullptr); });
    EXPECT_NE(failed, FSA_STS_SUCCESS);
    EXPECT_NE(failed, FSA_STS_DEVICE_NOT_FOUND);
}

TEST_F(SliceLookupTest, SnapshotAdaptersTakeTheSliceFromThePhysicalDeviceList)
{
    info().fsaSupportedOptions3 |= 1u << FSA_OPT3_64BIT_SLICES;
    adapter->m_qorIoConfig = std::make_unique<FsaQorIoAdapterConfig>(context());
    // The slice is the position in this list: 0x01000002 sits at 0, and 5 sits at 1 and 2, so a
    // lookup of 5 gives 1.
    for (uint32_t id : {0x01000002u, 0x00000005u, 0x00000005u}) {
        unsigned char record[QORIO_PHYDEV_INFO_SIZE] = {};
        std::memcpy(record + PHYDEV_ID, &id, sizeof id);
        adapter->m_qorIoConfig->m_phyDevs.push_back(std::make_unique<FsaQorIoPhyDevInfo>(record));
    }

    int flag = -1;
    EXPECT_EQ(CT_GetSliceFromDriveHandle(context(), 0x01000002, 1, &flag), 0);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(CT_GetSliceFromDriveHandle(context(), 5, 1, nullptr), 1); // the first match
    EXPECT_EQ(CT_GetSliceFromDriveHandle(context(), 7, 0, nullptr), -1);
    EXPECT_EQ(FsaRaisedStatus([&] { CT_GetNewSliceFromDriveHandle(context(), 7, 1, nullptr); }), FSA_STS_DEVICE_NOT_FOUND);
    EXPECT_TRUE(requestsOf(CT_GET_SLICE_FROM_DEVT).empty());
}

} // namespace

namespace {

TEST_F(SliceLookupTest, OnlyASliceOfTypeThreeHoldsADosPartition)
{
    addDrive(1, 2, 3);
    addDrive(2, 3, 6);
    installDrives();
    EXPECT_TRUE(SCSI_hasDosPartition(context(), 2));
    EXPECT_FALSE(SCSI_hasDosPartition(context(), 3));
    // Dropping the requests of the two calls above lets the empty list prove that slice -1 is
    // answered without asking the firmware.
    adapter.adapter->clearRequests();
    EXPECT_FALSE(SCSI_hasDosPartition(context(), -1));
    EXPECT_TRUE(adapter.adapter->containerRequests().empty());
}

TEST_F(SliceLookupTest, ADeviceOfAnotherOpenAdapterIsCalledThroughThatAdaptersHandle)
{
    FSA_HANDLE other = FsaHandleFromNumber(0x9999);
    adapter->m_handleTable[0] = {adapter.handle(), Serial, 0};
    adapter->m_handleTable[1] = {other, Serial + 1, 0};
    adapter->m_handleTable[2] = {nullptr, Serial + 2, 0};
    adapter->m_handleTableCount = 3;
    const FSA_STORAGE_DEVICE own = drive(1);
    FSA_STORAGE_DEVICE foreign = drive(1);
    foreign.adapterSerial = Serial + 1;
    FSA_STORAGE_DEVICE unopened = drive(1);
    unopened.adapterSerial = Serial + 2;
    FSA_STORAGE_DEVICE unknown = drive(1);
    unknown.adapterSerial = Serial + 3;
    // Null covers three cases alike: the device is this adapter's own, its entry has no handle, or
    // its serial is not in the table.
    EXPECT_EQ(FsaApiOwningAdapterHandle(context(), &own), nullptr);
    EXPECT_EQ(FsaApiOwningAdapterHandle(context(), &foreign), other);
    EXPECT_EQ(FsaApiOwningAdapterHandle(context(), &unopened), nullptr);
    EXPECT_EQ(FsaApiOwningAdapterHandle(context(), &unknown), nullptr);
    // Entries beyond the count are not looked at.
    adapter->m_handleTableCount = 1;
    EXPECT_EQ(FsaApiOwningAdapterHandle(context(), &foreign), nullptr);
}

} // namespace
