/*
 * Drives the blink of a disk through its attachment object and checks which way the request
 * travels. The fixture registers one handler for both slot subcommands and keeps what arrives in
 * slotRequests. Each blink test then sets the attachment's enclosure number, slot number and
 * element pointer, calls identifyDevice, and reads the route from that list, the adapter's total
 * request count and the error log. The last test uses the base fixture directly and checks what an
 * attachment does to an enclosure instead of a drive.
 */
#include "RaidModel/Implementation/Qor/objects/enclosures/fsa/QorEnclosure.h"
#include "RaidModel/Implementation/Qor/objects/enclosures/fsa/QorEnclosureRecord.h"
#include "RaidModel/Implementation/Qor/objects/enclosures/QorSES2EnclosureDevice.h"
#include "RaidModel/Interface/objects/enclosures/SESElement.h"
#include "tests/RaidModel/Implementation/Qor/AttachmentWorld.h"

#include <gmock/gmock.h>

namespace QorTest {
namespace {

using ::testing::HasSubstr;

class QorDeviceBlinkTest : public AttachmentWorld {
protected:
    void SetUp() override
    {
        AttachmentWorld::SetUp();
        // Both subcommands share one handler, so slotRequests keeps them in the order they were
        // sent. The answer depends on the first parameter: enclosure 0 gets status 0, while
        // another number, such as 4, gets status 18 and counts as refused.
        for (uint32_t sub : {1026u, 1027u})
            adapter->setContainerHandler(12, (3u << 16) | sub, [this](const Sim::AacContainerRequest& request) {
                slotRequests.push_back(request);
                Sim::AacContainerAnswer answer;
                answer.vmStatus = request.parameters[0] == 0 ? 0 : 18;
                return answer;
            });
        serialDisk(1, "X");
        FSA_STORAGE_DEVICE_INFO info = record(1);
        drive = addDrive(1);
        attachment = new QorPhysicalDeviceAttach(channel, drive, &info, nullptr);
    }
    // The SAF-TE slot requests the enclosure management sent.
    std::vector<Sim::AacContainerRequest> slotRequests;
    HardDrive* drive = nullptr;
    QorPhysicalDeviceAttach* attachment = nullptr;
};

TEST_F(QorDeviceBlinkTest, ADriveInNoKnownEnclosureIsBlinkedByTheFirmwareApi)
{
    // An element is set, but no enclosure mapping reached the drive.
    SESElement element(0, "Slot 1", 1);
    attachment->pSesElement = &element;
    // Setup may already have talked to the adapter, so the test compares against this count rather
    // than against zero.
    const size_t before = adapter->requests().size();
    for (bool on : {true, false}) {
        Ret ret(0);
        attachment->identifyDevice(on, ret);
        EXPECT_EQ(ret, Ret(0));
    }
    EXPECT_GT(adapter->requests().size(), before);
    EXPECT_TRUE(slotRequests.empty());
    // The element lives on this test's stack while the attachment outlives the test body, so the
    // pointer is cleared before it can dangle.
    attachment->pSesElement = nullptr;

    controller->fsaClose();
    Ret ret(0);
    attachment->doBruteForceBlink(true, ret);
    EXPECT_EQ(ret.ReturnCode, -5);
    EXPECT_EQ(ret.APIReturnCode, 9);
    EXPECT_THAT(errors(), HasSubstr("FsaStorageDevice2(x,x,FSA_SDO_BLINK_DRIVE,x,x)"));
}

TEST_F(QorDeviceBlinkTest, ADriveInASafteEnclosureIsBlinkedThroughItsSlot)
{
    // Zero is a real enclosure number here, not a mark for a missing one.
    attachment->fsaEnclosureId = 0;
    attachment->fsaSafteSlotNum = 3;
    Ret ret(0);
    attachment->identifyDevice(true, ret);
    EXPECT_EQ(ret, Ret(0)) << errors();
    attachment->identifyDevice(false, ret);
    EXPECT_EQ(ret, Ret(0));
    ASSERT_EQ(slotRequests.size(), 2u);
    // Subcommand 1026 goes out for on and 1027 for off, each with 3 in the upper half: (3 << 16) |
    // 1026 is 197634.
    EXPECT_EQ(slotRequests[0].subcommand, (3u << 16) | 1026);
    EXPECT_EQ(slotRequests[1].subcommand, (3u << 16) | 1027);
    EXPECT_EQ(slotRequests[0].parameters[0], 0u);
    EXPECT_EQ(slotRequests[0].parameters[1], 3u);

    // An enclosure number without a mapped slot still asks the firmware,
    // whose refusal decides.
    attachment->fsaEnclosureId = 4;
    attachment->fsaSafteSlotNum = QorPhysicalDeviceAttach::Unset;
    Ret refused(0);
    attachment->identifyDevice(true, refused);
    EXPECT_EQ(refused.ReturnCode, -5);
    // The unset slot number is sent as it stands, 0x7FFFFFFF.
    EXPECT_EQ(slotRequests.back().parameters[1], 2147483647u);
    EXPECT_THAT(errors(), HasSubstr("FsaEnclosureMgt()"));
}

TEST_F(QorDeviceBlinkTest, ADriveShownByAnSesElementIsBlinkedOnlyThroughIt)
{
    auto* enclosure = new SES2EnclosureDevice(controller.get(), channel, 9, nullptr, nullptr, nullptr, nullptr,
                                              PD_STATE_READY, nullptr);
    channel->addChild(enclosure);
    auto* element = new SESElement(0, "Slot 1", 1);
    enclosure->addChild(element);
    // The slot mapping is filled in as well, so an empty slotRequests proves that the element
    // takes precedence over it.
    attachment->fsaEnclosureId = 0;
    attachment->fsaSafteSlotNum = 3;
    attachment->pSesElement = element;
    Ret ret(0);
    attachment->identifyDevice(true, ret);
    // The enclosure device's own result comes back.
    EXPECT_EQ(ret, enclosure->blinkElement(true, *element));
    EXPECT_TRUE(slotRequests.empty());
}

} // namespace
} // namespace QorTest

namespace QorTest {
namespace {

// A SAF-TE enclosure's attachment takes the enclosure number of its record
// and, on a firmware-API controller, builds the enclosure once; on a
// framework-family controller it builds nothing.
TEST_F(AttachmentWorld, SafteEnclosureTakesItsNumberAndIsBuiltOnce)
{
    for (bool framework : {false, true}) {
        controller->setFeature(featBrisnelController, framework ? 1 : 0);
        auto* record = new QorEnclosureRecord();
        // Byte 4 of the record is the number the attachment must show afterwards as
        // fsaEnclosureId.
        record->bytes[4] = 7;
        record->bytes[12] = 2; // two fans
        auto* enclosure = new QorEnclosure(record, controller.get(), channel, framework ? 9 : 8);
        channel->addChild(enclosure);
        FSA_STORAGE_DEVICE_INFO info = this->record(15);
        auto* attachment = new QorPhysicalDeviceAttach(channel, enclosure, &info, nullptr);
        EXPECT_EQ(attachment->fsaEnclosureId, 7u);
        EXPECT_EQ(enclosure->getItem(EnclosureItem::COOLING, 1) != nullptr, !framework) << framework;
    }
}

} // namespace
} // namespace QorTest
