// The hard-drive class itself: firmware-API construction, copies, the two
// writers and the SATA identify-word read through the drive's pass-through.
#include "RaidLib/commands/SCSICommand.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/writers/XMLWriter.h"
#include "tests/RaidModel/Implementation/Qor/FrameworkTree.h"
#include "tests/RaidModel/Implementation/Qor/QorSystemFixture.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

namespace {

// A drive whose pass-through answers with scripted identify data and
// remembers the command it was sent.
class IdentifyingDrive : public QorHardDrive {
public:
    IdentifyingDrive(QorAdapter* adapter, Channel* channel) : QorHardDrive(adapter, channel, 0, 1000) {}
    Ret scsiPassThruCommand(SCSICommand& command) override
    {
        // Counted before the answer is chosen, so failed calls count too, and an unchanged value
        // proves that a request was refused before it reached the pass-through.
        ++sent;
        // Copied because the command belongs to the caller and may be gone by the time the test
        // looks at its bytes.
        cdb.assign(command.getCdb().data, command.getCdb().data + command.getCdb().length);
        dataLength = command.getReadData().length;
        if (answer != 0)
            return Ret(answer);
        // Neighbouring bytes differ by 7 modulo 256, so a read at a wrong offset or in the wrong
        // byte order gives another word. The whole buffer is filled even for a short answer; the
        // transferred count set next tells how much of it counts.
        for (uint64_t i = 0; i < command.getReadData().length; ++i)
            command.getReadData().data[i] = static_cast<unsigned char>(i * 7 + 3);
        // The cap turns the default UINT32_MAX into the buffer's own length, which stands for a
        // complete answer.
        command.setTransferred(std::min(answered, static_cast<uint32_t>(command.getReadData().length)));
        return Ret(0);
    }
    // The bytes the drive answers of those asked.
    uint32_t answered = UINT32_MAX;
    int sent = 0;
    int answer = 0;
    std::vector<unsigned char> cdb;
    uint64_t dataLength = 0;
};

std::string written(const RaidObject& object, bool userConfiguration)
{
    // The writer gets the address of this pointer. If it is still null at the end, the caller gets
    // an empty string, since std::string must not be built from a null pointer.
    char* text = nullptr;
    XMLWriter writer(&text);
    if (userConfiguration)
        object.writeToXML(&writer);
    else
        object.writeTo(&writer);
    return text == nullptr ? std::string() : text;
}

// Keeps a small tree for the tests: the channel hangs under the adapter, and the tests hang their
// drives under the channel. `channel` is a plain pointer into that tree and must not be used once
// TearDown has reset the adapter.
class QorHardDriveTest : public QorSystemTest {
protected:
    void SetUp() override
    {
        QorSystemTest::SetUp();
        adapter.reset(new QorAdapter(FrameworkTree::controller(), nullptr, 0));
        channel = new SCSIChannel(adapter.get(), 0, 0, static_cast<EnumSpeed>(0x7FFFFFFF));
        adapter->addChild(channel);
    }
    void TearDown() override
    {
        // The reverse of SetUp: the tree goes before the base class takes down its own state.
        adapter.reset();
        QorSystemTest::TearDown();
    }
    std::unique_ptr<QorAdapter, FrameworkTree::TreeDeleter> adapter;
    SCSIChannel* channel = nullptr;
};

TEST_F(QorHardDriveTest, IdentifyWordsComeLittleEndianFromAtaPassThrough12)
{
    IdentifyingDrive* drive = new IdentifyingDrive(adapter.get(), channel);
    channel->addChild(drive);
    drive->setInterfaceType(CHANNEL_TYPE_SATA);
    unsigned long value = 0;
    Ret ret = drive->GetSataIdentifyWord(85, &value);
    ASSERT_EQ(0, ret.ReturnCode);
    // Word 85 lies at bytes 170 and 171, which hold 1193 % 256 = 169 and 1200 % 256 = 176, so the
    // value is 169 + 256 * 176 = 45225. Swapped bytes would give 43440.
    EXPECT_EQ(static_cast<unsigned long>((170 * 7 + 3) % 256 + 256 * ((171 * 7 + 3) % 256)), value);
    ASSERT_EQ(12u, drive->cdb.size());
    // 0xA1 is the opcode of that CDB, and its byte 9 carries the ATA command, here 0xEC for
    // IDENTIFY DEVICE.
    EXPECT_EQ(0xA1, drive->cdb[0]);
    EXPECT_EQ(0xEC, drive->cdb[9]);
    EXPECT_EQ(512u, drive->dataLength);

    // The last word is the 256th; past it nothing is sent.
    EXPECT_EQ(0, drive->GetSataIdentifyWord(255, &value).ReturnCode);
    int sent = drive->sent;
    ret = drive->GetSataIdentifyWord(256, &value);
    EXPECT_EQ(-2, ret.ReturnCode);
    EXPECT_EQ(256, ret.SignedReturnValue);
    EXPECT_EQ(-2, drive->GetSataIdentifyWord(0, nullptr).ReturnCode);
    EXPECT_EQ(sent, drive->sent);
    EXPECT_THAT(errors(), ::testing::HasSubstr("*** Bad Parameter: *word is NULL, paramValue=0 ***"));

    drive->answer = -5;
    value = 77;
    // The pass-through's error comes back unchanged, and the output keeps its 77, so a caller's
    // value survives a failed read.
    EXPECT_EQ(-5, drive->GetSataIdentifyWord(1, &value).ReturnCode);
    EXPECT_EQ(77u, value);

    // An identify answer that stops before the word holds no word: the
    // fill behind it is not read.
    drive->answer = 0;
    // 171 bytes end with byte 170: the low half of word 85 arrived and the high half did not. The
    // 172 set further down is the smallest count that holds the word.
    drive->answered = 171;
    ret = drive->GetSataIdentifyWord(85, &value);
    EXPECT_EQ(-5, ret.ReturnCode);
    EXPECT_EQ(5, ret.APIReturnCode);
    EXPECT_EQ(171u, ret.UnsignedReturnValue);
    EXPECT_EQ(77u, value);
    drive->answered = 172;
    EXPECT_EQ(0, drive->GetSataIdentifyWord(85, &value).ReturnCode);
}

TEST_F(QorHardDriveTest, IdentifyWordsAreRefusedForDrivesThatAreNotSata)
{
    IdentifyingDrive* drive = new IdentifyingDrive(adapter.get(), channel);
    channel->addChild(drive);
    drive->setInterfaceType(CHANNEL_TYPE_SAS);
    unsigned long value = 0;
    Ret ret = drive->GetSataIdentifyWord(85, &value);
    EXPECT_EQ(-1, ret.ReturnCode);
    // The interface type is checked before a command is built for the drive, so a SAS drive sees
    // no traffic.
    EXPECT_EQ(0, drive->sent);
    EXPECT_THAT(errors(), ::testing::HasSubstr("*** Not Supported: Hard drive is not SATA, value=0 ***"));
}

TEST_F(QorHardDriveTest, FirmwareDriveCopyAndWriters)
{
    QorHardDrive* drive = new QorHardDrive(adapter.get(), channel, 3, 5000);
    channel->addChild(drive);
    drive->setScsiAddress(3, 1, 0);
    drive->blockSize = 512;
    EXPECT_EQ(PD_STATE_READY, drive->getState());
    EXPECT_EQ(5000u, drive->getSize());
    EXPECT_EQ(4, drive->getWriteCacheEnable());
    EXPECT_FALSE(drive->getDevicePtr());
    EXPECT_STREQ("QorHardDrive", drive->typeName());
    EXPECT_TRUE(drive->isInstanceOf("QorHardDrive"));
    EXPECT_TRUE(drive->isInstanceOf("HardDrive"));
    EXPECT_FALSE(drive->isInstanceOf("qorharddrive"));
    EXPECT_EQ(0, drive->getSCSIPowerManagementState().ReturnCode);

    std::string all = written(*drive, false);
    std::string::size_type base = all.find("numOfUsableBlocks");
    std::string::size_type own = all.find("scsiID=\"3\"");
    ASSERT_NE(std::string::npos, base);
    ASSERT_NE(std::string::npos, own);
    // The inherited attributes come before the drive's own in the full output.
    EXPECT_LT(base, own);
    EXPECT_NE(std::string::npos, all.find("disksetID=\"2147483647\""));
    EXPECT_NE(std::string::npos, all.find("ataSecuritySupport"));
    std::string user = written(*drive, true);
    // The user configuration leaves out the address and security attributes but keeps the block
    // size.
    EXPECT_EQ(std::string::npos, user.find("scsiID"));
    EXPECT_EQ(std::string::npos, user.find("ataSecuritySupport"));
    EXPECT_NE(std::string::npos, user.find("blockSize=\"512\""));

    QorAdapter other(FrameworkTree::controller(), nullptr, 1);
    SCSIChannel* otherChannel = new SCSIChannel(&other, 0, 1, static_cast<EnumSpeed>(0x7FFFFFFF));
    other.addChild(otherChannel);
    // Target 3 and LUN 1 come from the source drive, while the adapter is the one passed here and
    // not the source's.
    QorHardDrive* copy = new QorHardDrive(&other, otherChannel, *drive);
    otherChannel->addChild(copy);
    EXPECT_STREQ("QorHardDrive", copy->typeName());
    EXPECT_EQ(&other, copy->getQorAdapter());
    EXPECT_EQ(3u, copy->getScsiID());
    EXPECT_EQ(1u, copy->getScsiLUN());
    EXPECT_FALSE(copy->getDevicePtr());
    EXPECT_TRUE(copy->getUniqueId().empty());
    // This adapter lives on the stack, outside the fixture's TreeDeleter, so its channel and the
    // copy are deleted by hand before it goes out of scope.
    other.deleteAllChildren();
}

TEST_F(QorHardDriveTest, FrameworkCopyHoldsNoDeviceNorUniqueId)
{
    FrameworkTree::DevicePtr device = FrameworkTree::drive(1, {{"ATTR_NAME_UNIQUE_ID", "U1"}});
    QorHardDrive* drive = new QorHardDrive(adapter.get(), channel, device, 0);
    channel->addChild(drive);
    EXPECT_EQ("U1", drive->getUniqueId());
    // The source has both a device and the id U1; the copy drops both, even under the same adapter
    // and channel.
    QorHardDrive* copy = new QorHardDrive(adapter.get(), channel, *drive);
    channel->addChild(copy);
    EXPECT_FALSE(copy->getDevicePtr());
    EXPECT_EQ("", copy->getUniqueId());
}

} // namespace
