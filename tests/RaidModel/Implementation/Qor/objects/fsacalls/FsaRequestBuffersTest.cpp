// The request buffers of the firmware-API operations: the storage-device
// records filled from a chunk list's hard drives with its refusals, the
// container identifiers of a drive list, the zeroed records, and what a
// buffer that refuses or runs out of memory leaves of an operation run in
// the FSA call frame.
#include "RaidLib/types/ChunkSpec.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaRequestBuffers.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorPhysicalDeviceAttach.h"
#include "RaidModel/Interface/objects/physical/OtherDevice.h"
#include "fsaapi/device/info/FsaStorageDeviceInfo.h"
#include "tests/RaidModel/Implementation/Qor/QorLogicalDriveWorld.h"

#include <gmock/gmock.h>

#include <climits>
#include <cstring>
#include <vector>

namespace QorTest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* Source = "RaidModel/Implementation/Qor/BufferProbe";

// Bus 0 holds one device for each case: targets 1 to 3 are hard drives with attachments, 7 is a
// device of another kind, 8 is a hard drive without an attachment, and 5 stays empty.
class FsaRequestBuffersTest : public QorLogicalDriveWorld {
protected:
    void SetUp() override
    {
        QorLogicalDriveWorld::SetUp();
        open();
        bus = channel(0);
        for (unsigned long id : {1ul, 2ul, 3ul})
            attached(id);
        char text[] = "";
        bus->addChild(new OtherDevice(controller.get(), bus, 7, static_cast<EnumPhysicalDeviceType>(3), text, text,
                                      text, text, text));
        drive(bus, 8); // a hard drive the firmware API never reported
    }
    // A hard drive at `id` of bus 0 with the attachment the device walk
    // gives it; its storage-device address names it by a marker word.
    HardDrive* attached(unsigned long id)
    {
        HardDrive* hd = drive(bus, id);
        FSA_STORAGE_DEVICE_INFO info{};
        info.device.bus = 0;
        info.device.target = static_cast<uint32_t>(id);
        // Target 3 gets 0xD3, so a test can tell from one word which drive a copied address came
        // from.
        info.device.deviceWords[0] = 0xD0 + static_cast<uint32_t>(id);
        new QorPhysicalDeviceAttach(bus, hd, &info, nullptr);
        return hd;
    }
    // The IDs are device IDs on channel 0. They are not checked here, so a list may repeat a drive
    // or name one that does not exist.
    static std::vector<ChunkSpec> chunksOn(std::vector<unsigned long> ids)
    {
        std::vector<ChunkSpec> chunks;
        for (unsigned long id : ids)
            chunks.emplace_back(0, id, 128, 2048, 0, CHUNK_TYPE_LOGICAL_MEMBER, Addr::Unset);
        return chunks;
    }
    // The chunk form inside the frame, as a size increase uses it.
    Ret inFrame(const std::vector<ChunkSpec>& chunks)
    {
        return runFsaCall("BufferProbe::probe()", Source, __LINE__, controller.get(), [&](FsaCallScope& call) {
            if (call.openWriteHandle(__LINE__) == nullptr)
                return;
            // Works on the frame's own result, so the position of a refused chunk reaches the
            // caller. A refusal throws from this constructor, and the check() below is then
            // skipped.
            FsaStorageDeviceArrayGrabber devices(controller.get(), chunks, call.result());
            call.check(__LINE__, "FsaProbe()", FSA_STS_SUCCESS);
        });
    }

    Channel* bus = nullptr;
};

TEST_F(FsaRequestBuffersTest, ChunkRecordsAreTheAttachmentsAddressesInListOrder)
{
    Ret ret(0);
    // Drive 3 is named twice on purpose: the records follow the list one for one, without sorting
    // or dropping repeats.
    FsaStorageDeviceArrayGrabber devices(controller.get(), chunksOn({3, 1, 3}), ret);
    ASSERT_EQ(devices.count(), 3u);
    EXPECT_EQ(devices.get()[0].deviceWords[0], 0xD3u);
    EXPECT_EQ(devices.get()[1].deviceWords[0], 0xD1u);
    EXPECT_EQ(devices.get()[1].target, 1u);
    EXPECT_EQ(devices.get()[2].deviceWords[0], 0xD3u);
    EXPECT_EQ(ret, Ret(0));

    // The largest list that is accepted, 256 chunks on one drive; the next test shows 257 being
    // refused.
    std::vector<unsigned long> full(FsaStorageDeviceArrayGrabber::MaxChunks, 2);
    FsaStorageDeviceArrayGrabber most(controller.get(), chunksOn(full), ret);
    EXPECT_EQ(most.count(), 256u);
    EXPECT_EQ(most.get()[255].deviceWords[0], 0xD2u);
}

TEST_F(FsaRequestBuffersTest, ChunkListsRefusedAsAWhole)
{
    const struct {
        bool withAdapter;
        size_t chunks;
        const char* line;
    } cases[] = {
        {false, 1, "pAdapter==NULL"},
        {true, 0, "no chunks specified"},
        {true, 257, "too many chunks specified"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Ret ret(0);
        // The chunks all name drive 1, which is valid, so only the null adapter or the number of
        // chunks can cause the refusal.
        const std::vector<ChunkSpec> chunks = chunksOn(std::vector<unsigned long>(c.chunks, 1));
        try {
            FsaStorageDeviceArrayGrabber devices(c.withAdapter ? controller.get() : nullptr, chunks, ret);
            // A refusal is reported twice, by the thrown code and in the Ret passed in; both are
            // checked. The logged value is 0 even for 257 chunks.
            ADD_FAILURE() << "accepted";
        } catch (const FsaThrownReturnCode& thrown) {
            EXPECT_EQ(thrown.returnCode, -2);
        }
        EXPECT_EQ(ret.ReturnCode, -2);
        EXPECT_EQ(ret.SignedReturnValue, 0);
        EXPECT_THAT(errors(), HasSubstr(std::string("*** Bad Parameter: ") + c.line + ", paramValue=0 ***"));
    }
}

TEST_F(FsaRequestBuffersTest, EveryBadChunkIsReportedAndTheLastPositionKept)
{
    // Position 2: nothing at 0/5; position 4: no hard drive; position 5: a
    // hard drive without its attachment.
    const size_t before = sim->openDescriptors();
    // Reported positions count from zero in the list and are not device IDs: ID 5 sits at position
    // 2, ID 7 at 4 and ID 8 at 5. Checking goes on after a bad chunk, so each is logged, and the
    // last one, 5, remains in SignedReturnValue.
    Ret ret = inFrame(chunksOn({1, 2, 5, 3, 7, 8}));
    EXPECT_EQ(ret.ReturnCode, -2) << "the thrown code ends the call";
    EXPECT_EQ(ret.SignedReturnValue, 5);
    EXPECT_THAT(errors(), HasSubstr("*** Bad Parameter: member not found, paramValue=2 ***"));
    EXPECT_THAT(errors(), HasSubstr("*** Bad Parameter: member not a HardDrive, paramValue=4 ***"));
    EXPECT_THAT(errors(), HasSubstr("*** Bad Parameter: bad member attachment, paramValue=5 ***"));
    // The thrown return code must pass through the frame as -2; handled like an ordinary exception
    // it would be logged as one and become -13.
    EXPECT_THAT(errors(), Not(HasSubstr("Exception Caught")));
    EXPECT_THAT(errors(), Not(HasSubstr("FsaProbe()")));
    EXPECT_EQ(sim->openDescriptors(), before) << "the write handle is closed";

    // A good list right afterwards succeeds, so the refused one left nothing behind.
    EXPECT_EQ(inFrame(chunksOn({1, 2})), Ret(0));
}

TEST_F(FsaRequestBuffersTest, FailedAllocationsThrowMinusThreeWithTheirLine)
{
    const struct {
        const char* line;
        void (*make)();
    } cases[] = {
        {"*** Resource Error: pStorageDeviceSpace = new FSA_STORAGE_DEVICE_SPACE[numItems]; ***",
         [] { FsaStorageDeviceSpaceGrabber spaces(ULONG_MAX); }},
        {"*** Resource Error: pStorageDevice = new FSA_STORAGE_DEVICE[countIN]; ***",
         [] { FsaStorageDeviceArrayGrabber devices(ULONG_MAX); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // ULONG_MAX records cannot be allocated, so each buffer has to turn the failure into -3
        // and log its own text, which tells the two apart.
        Ret ret = runFsaCall("BufferProbe::grab()", Source, __LINE__, controller.get(),
                             [&](FsaCallScope&) { c.make(); });
        EXPECT_EQ(ret.ReturnCode, -3);
        EXPECT_THAT(errors(), HasSubstr(c.line));
    }
    // Outside the frame and with an ordinary count, the same buffer works without a controller or
    // a handle.
    FsaStorageDeviceSpaceGrabber spaces(4);
    EXPECT_NE(spaces.get(), nullptr);
    EXPECT_EQ(spaces.count(), 4u);
}

TEST_F(FsaRequestBuffersTest, ContainerIdentifiersAndZeroedRecords)
{
    Description one = Description::make(4, 2, 1 << 20);
    Description two = Description::make(9, 2, 1 << 20);
    QorBasicLogicalDrive first(cache(one), controller.get(), 4, RAID_0, 2048, 0, LD_STATE_OPTIMAL, false);
    QorBasicLogicalDrive second(cache(two), controller.get(), 9, RAID_0, 2048, 0, LD_STATE_OPTIMAL, false);
    // Passed in reverse, 9 before 4, to show that the identifiers keep the order of the drive
    // list.
    FsaContainerArrayGrabber ids({&second, &first});
    ASSERT_EQ(ids.count(), 2u);
    EXPECT_EQ(ids.get()[0].containerNumber, 9u);
    EXPECT_EQ(ids.get()[0].uniqueId, 0x1009u);
    EXPECT_EQ(ids.get()[1].containerNumber, 4u);
    EXPECT_EQ(ids.get()[1].adapterSerial, 0xC0FFEEu);
    // An empty drive list is valid here and gives a null array, whereas an empty chunk list is
    // refused with an exception.
    FsaContainerArrayGrabber none({});
    EXPECT_EQ(none.count(), 0u);
    EXPECT_EQ(none.get(), nullptr);

    FsaContainerInfoGrabber info;
    const auto* bytes = reinterpret_cast<const unsigned char*>(info.get());
    EXPECT_EQ(FsaContainerInfoGrabber::size(), 9872u);
    // Looks at the raw bytes and not at single fields, so the whole 9872-byte record has to be
    // zero, reserved areas and padding included.
    EXPECT_TRUE(std::all_of(bytes, bytes + 9872, [](unsigned char b) { return b == 0; }));
    FsaMorphRelationship pair;
    // The values are joined with OR, so a single non-zero one fails the comparison.
    EXPECT_EQ(pair.source.containerNumber | pair.source.uniqueId | pair.destination.adapterSerial, 0u);
}

} // namespace
} // namespace QorTest
