// The channel classes of firmware-API controllers, their channel record and
// the optical drive class: records and flags, copies under another
// controller, the status questions and locating every drive of a channel.
#include "RaidModel/Implementation/Qor/objects/physical/fsa/QorCDROMDrive.h"
#include "RaidModel/Implementation/Qor/objects/physical/fsa/QorChannelAttach.h"
#include "RaidModel/Implementation/Qor/objects/physical/fsa/QorChannels.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorTapeDrive.h"
#include "RaidLib/commands/SCSICommand.h"
#include "RaidModel/Interface/writers/XMLWriter.h"
#include "tests/RaidModel/Implementation/Qor/AttachmentWorld.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using QorTest::AttachmentWorld;

// Builds a record in which nearly every field holds a different number, so a getter or XML
// attribute that reads the wrong field gives a visibly wrong value. `clustered` goes in as a raw
// word, not a bool, so callers can try values other than 0 and 1.
_tagFSA_CHANNEL_ENUM_INFO channelRecord(uint32_t number, uint32_t clustered)
{
    _tagFSA_CHANNEL_ENUM_INFO record{};
    record.channelIndex = number;
    record.channelId = 7;
    record.maxTargets = 128;
    record.channelType = 12;
    // Stored in an unsigned word but read as signed: the XML must show -3, not 4294967293. The
    // same holds for the -1 in channelKind below.
    record.reserved[0] = static_cast<uint32_t>(-3); // maximum usage type
    record.reserved[1] = clustered;
    record.partner[0] = 4;
    record.partner[1] = 9;
    record.channelKind = static_cast<uint32_t>(-1); // channel status
    record.portCount = 8;
    record.channelSpeed = 1200;
    // No getter or attribute checked here reads this word. It is filled so that the whole-record
    // memcmp fails if a copy drops it.
    record.unused[9] = 0xA5A5A5A5;
    return record;
}

// Runs writeTo() into a buffer the writer allocates through `text`. The pointer stays null when
// nothing is written, and a std::string must not be built from null, hence the check.
std::string written(const Serializable& object)
{
    char* text = nullptr;
    XMLWriter writer(&text);
    object.writeTo(&writer);
    return text == nullptr ? std::string() : text;
}

// Every name appears in `text`, in this order.
void expectInOrder(const std::string& text, const std::vector<std::string>& names)
{
    // Each search resumes just past the previous match, so a name that exists only earlier in the
    // text counts as missing. The ASSERT leaves this helper at the first miss but does not stop
    // the calling test.
    size_t at = 0;
    for (const std::string& name : names) {
        size_t found = text.find(name, at);
        ASSERT_NE(found, std::string::npos) << name << " missing or out of order in " << text;
        at = found + name.size();
    }
}

// A drive whose locate request answers a scripted code and is counted.
class LocatingDrive : public QorHardDrive {
public:
    // `answer` becomes the ReturnCode of each later locate request; 0 stands for success.
    LocatingDrive(QorAdapter* adapter, Channel* channel, unsigned long id, int answer)
        : QorHardDrive(adapter, channel, id, 1000), answer(answer)
    {
    }
    Ret identifyDevice(bool start, uint32_t seconds) override
    {
        // Logged before answering, so a request that is scripted to fail is counted too.
        asked.push_back({start, seconds});
        Ret ret(answer);
        // Marks which drive answered: device 0 gives 100, device 2 gives 102. The channel test
        // uses this to tell two equal ReturnCodes apart.
        ret.APIReturnCode = static_cast<int32_t>(getDeviceID()) + 100;
        return ret;
    }
    // Read at each request, so a test can change it between two calls.
    int answer;
    std::vector<std::pair<bool, uint32_t>> asked;
};

class QorChannelsTest : public AttachmentWorld {};

TEST_F(QorChannelsTest, ChannelRecordIsKeptWholeAndWrittenInOrder)
{
    _tagFSA_CHANNEL_ENUM_INFO record = channelRecord(3, 0);
    QorSASChannel* sas = new QorSASChannel(controller.get(), &record, static_cast<EnumSpeed>(403));
    controller->addChild(sas);
    QorChannelAttach* attachment = sas->getChannelAttach();
    ASSERT_NE(attachment, nullptr);
    EXPECT_EQ(sas->getAttachment(), attachment);
    EXPECT_EQ(attachment->getChannel(), sas);
    EXPECT_EQ(0, std::memcmp(&attachment->getChannelInfo(), &record, sizeof(record)));
    // The channel ID comes from channelIndex (3), not from channelId (7), which is written as
    // fsaAdapterScsiID.
    EXPECT_EQ(sas->getChannelID(), 3u);
    EXPECT_EQ(static_cast<int>(sas->getTransferSpeed()), 403);
    EXPECT_FALSE(sas->getIsClustered());
    EXPECT_FALSE(sas->getIsPaused());
    EXPECT_EQ(sas->getFsaChanStatus(), -1);
    // The partner ID is partner[1], the SCSI ID; partner[0], here 4, is the partner's channel
    // number.
    EXPECT_EQ(sas->getClusterPartnerID(), 9u);

    expectInOrder(written(*attachment),
                  {"isPaused=\"false\"", "isClustered=\"false\"", "numPortsMapped=\"8\"", "fsaChannelNumber=\"3\"",
                   "fsaAdapterScsiID=\"7\"", "fsaTargetsAvailable=\"128\"", "fsaPhysicalType=\"12\"",
                   "fsaMaxUsageType=\"-3\"", "fsaPartnerChanNum=\"4\"", "fsaPartnerScsiID=\"9\"",
                   "fsaChannelStatus=\"-1\"", "fsaMaxSpeedInMbps=\"1200\""});
    // writeToXML() is a different path from writeTo(): it may write nothing or something, but none
    // of the fsa fields. The inner block ends the writer before the text is examined.
    char* text = nullptr;
    {
        XMLWriter writer(&text);
        attachment->writeToXML(&writer);
    }
    EXPECT_TRUE(text == nullptr || std::string(text).find("fsa") == std::string::npos);
}

TEST_F(QorChannelsTest, ClusteredFollowsWordTwentyAlsoInCopies)
{
    // Any nonzero word means clustered. 0x80000000 has its lowest bit clear and is negative as a
    // signed number, so testing one bit or "greater than 0" would fail here.
    for (uint32_t word : {0u, 1u, 0x80000000u}) {
        _tagFSA_CHANNEL_ENUM_INFO record = channelRecord(1, word);
        QorChannelAttach attachment(nullptr, &record);
        EXPECT_EQ(attachment.getIsClustered(), word != 0) << word;
        // The paused flag is not part of the firmware record, so the copy has to take it over
        // separately.
        attachment.setIsPaused(true);
        QorChannelAttach copy(nullptr, attachment);
        EXPECT_EQ(copy.getIsClustered(), word != 0) << word;
        EXPECT_TRUE(copy.getIsPaused());
        EXPECT_EQ(0, std::memcmp(&copy.getChannelInfo(), &record, sizeof(record)));
        // A null record is ignored: the attachment keeps the one it already holds.
        attachment.setFsaInfo(nullptr);
        EXPECT_EQ(0, std::memcmp(&attachment.getChannelInfo(), &record, sizeof(record)));
    }
}

TEST_F(QorChannelsTest, FamilyTakesItsFieldsAndAnswersItsClassNames)
{
    _tagFSA_CHANNEL_ENUM_INFO record = channelRecord(2, 1);
    QorSATAChannel* sata = new QorSATAChannel(controller.get(), &record, static_cast<EnumSpeed>(302));
    QorSCSIChannel* scsi = new QorSCSIChannel(controller.get(), &record, static_cast<EnumSpeed>(7));
    QorSASChannel* sas = new QorSASChannel(controller.get(), &record, static_cast<EnumSpeed>(402));
    controller->addChild(sata);
    controller->addChild(scsi);
    controller->addChild(sas);
    // Each family picks its own field from the same record: SATA the port count (8), SCSI the
    // channelId (7) as its initiator.
    EXPECT_EQ(sata->getPortCount(), 8u);
    EXPECT_EQ(scsi->getInitiatorID(), 7u);
    EXPECT_TRUE(sata->getIsClustered());
    // isInstanceOf() accepts the class's own name and those of its bases but not a sibling's,
    // while typeName() gives only the most derived name.
    EXPECT_TRUE(sata->isInstanceOf("QorSATAChannel"));
    EXPECT_TRUE(sata->isInstanceOf("SATAChannel"));
    EXPECT_TRUE(sata->isInstanceOf("Channel"));
    EXPECT_FALSE(sas->isInstanceOf("QorSATAChannel"));
    EXPECT_TRUE(sas->isInstanceOf("SASChannel"));
    EXPECT_TRUE(scsi->isInstanceOf("QorSCSIChannel"));
    EXPECT_STREQ(sata->typeName(), "QorSATAChannel");
    EXPECT_STREQ(scsi->typeName(), "QorSCSIChannel");
    EXPECT_STREQ(sas->typeName(), "QorSASChannel");
}

TEST_F(QorChannelsTest, ChannelWithoutAttachmentAnswersDefaultsAndRefusesIdentify)
{
    _tagFSA_CHANNEL_ENUM_INFO record = channelRecord(5, 1);
    QorSCSIChannel* scsi = new QorSCSIChannel(controller.get(), &record, static_cast<EnumSpeed>(7));
    controller->addChild(scsi);
    // The record said clustered with partner 9, so the false and 0 below are defaults and not
    // values left over from it.
    scsi->attach(nullptr);
    EXPECT_FALSE(scsi->getIsClustered());
    EXPECT_FALSE(scsi->getIsPaused());
    EXPECT_EQ(scsi->getFsaChanStatus(), 0);
    EXPECT_EQ(scsi->getClusterPartnerID(), 0u);
    // The missing attachment is reported even though the channel has no drives; with an attachment
    // an empty channel answers 0.
    EXPECT_EQ(scsi->identifyDevice(true).ReturnCode, -2);
    EXPECT_NE(errors().find("pAttach==NULL"), std::string::npos);
}

TEST_F(QorChannelsTest, IdentifyAsksEveryDriveAndAnswersTheLastFailure)
{
    _tagFSA_CHANNEL_ENUM_INFO record = channelRecord(1, 0);
    QorSASChannel* sas = new QorSASChannel(controller.get(), &record, static_cast<EnumSpeed>(402));
    controller->addChild(sas);
    EXPECT_EQ(sas->identifyDevice(true).ReturnCode, 0); // no drives, nothing sent

    std::vector<LocatingDrive*> drives;
    for (unsigned long id : {0ul, 1ul, 2ul}) {
        // Drives 0 and 2 fail with -5 and drive 1 succeeds, so a failure comes both before and
        // after a success.
        drives.push_back(new LocatingDrive(controller.get(), sas, id, id == 1 ? 0 : -5));
        sas->addChild(drives.back());
    }
    Ret ret = sas->identifyDevice(true);
    EXPECT_EQ(ret.ReturnCode, -5);
    // 102 is device 2 plus 100; stopping at or keeping the first failure would give 100.
    EXPECT_EQ(ret.APIReturnCode, 102); // the third drive's
    for (LocatingDrive* drive : drives) {
        ASSERT_EQ(drive->asked.size(), 1u);
        EXPECT_TRUE(drive->asked[0].first);
        // The channel passes on `start` and leaves the duration at 0 seconds.
        EXPECT_EQ(drive->asked[0].second, 0u);
    }
    // With every drive answering 0 the channel does too, so no failure is carried over from the
    // earlier call.
    drives[0]->answer = 0;
    drives[2]->answer = 0;
    EXPECT_EQ(sas->identifyDevice(false).ReturnCode, 0);
    EXPECT_FALSE(drives[1]->asked.back().first);
}

TEST_F(QorChannelsTest, CopyUnderAnotherControllerTakesEnclosureDevicesAndHardDrivesOnly)
{
    _tagFSA_CHANNEL_ENUM_INFO record = channelRecord(4, 1);
    QorSASChannel* source = new QorSASChannel(controller.get(), &record, static_cast<EnumSpeed>(402));
    controller->addChild(source);
    // Set by hand because the record has no paused field; the copy must still show it.
    source->getChannelAttach()->setIsPaused(true);
    for (unsigned long id : {0ul, 1ul, 2ul})
        source->addChild(new QorHardDrive(controller.get(), source, id, 1000 + id));
    source->addChild(new QorTapeDrive(controller.get(), source, 5));
    source->addChild(new QorCDROMDrive(controller.get(), source, 6));

    QorAdapter other(*controller);
    QorSASChannel* copy = new QorSASChannel(&other, source);
    other.addChild(copy);
    EXPECT_EQ(copy->getAdapter(), &other);
    EXPECT_EQ(copy->getQorAdapter(), &other);
    ASSERT_NE(copy->getChannelAttach(), nullptr);
    // The copy owns a separate attachment that points back to the copy, not to the source channel.
    EXPECT_NE(copy->getChannelAttach(), source->getChannelAttach());
    EXPECT_EQ(copy->getChannelAttach()->getChannel(), copy);
    EXPECT_TRUE(copy->getIsPaused());
    EXPECT_TRUE(copy->getIsClustered());
    // Three of the source's five children: the tape and optical drives are left out, and the hard
    // drives keep their order and device IDs under the new controller.
    ASSERT_EQ(copy->getChildCount(), 3u);
    for (unsigned long i = 0; i < 3; ++i) {
        RaidObject* child = copy->getChild(static_cast<int>(i));
        ASSERT_TRUE(child->isInstanceOf("QorHardDrive"));
        EXPECT_EQ(static_cast<QorHardDrive*>(child)->getAdapter(), &other);
        EXPECT_EQ(static_cast<QorHardDrive*>(child)->getDeviceID(), i);
    }
    // Deletes the copied channel and its drives while `other`, a local object they point to, still
    // exists.
    other.deleteAllChildren();
}

TEST_F(QorChannelsTest, OpticalDriveWithoutAttachmentAnswersMinusTwo)
{
    QorCDROMDrive* drive = new QorCDROMDrive(controller.get(), channel, 3);
    channel->addChild(drive);
    EXPECT_TRUE(drive->isInstanceOf("QorCDROMDrive"));
    EXPECT_TRUE(drive->isInstanceOf("CDROMDrive"));
    EXPECT_STREQ(drive->typeName(), "QorCDROMDrive");
    EXPECT_EQ(drive->identifyDevice(true).ReturnCode, -2);
    SCSICommand command;
    // Without an attachment the command is refused with -2, and SignedReturnValue stays 0.
    Ret ret = drive->scsiPassThruCommand(command);
    EXPECT_EQ(ret.ReturnCode, -2);
    EXPECT_EQ(ret.SignedReturnValue, 0);
    EXPECT_NE(errors().find("pAttach==NULL"), std::string::npos);
    // Three different values, so swapped fields would show in the written text.
    drive->scsiID = 3;
    drive->scsiLUN = 1;
    drive->scsiDeviceType = 5;
    expectInOrder(written(*drive), {"scsiID=\"3\"", "scsiLUN=\"1\"", "scsiDeviceType=\"5\""});
}

} // namespace
