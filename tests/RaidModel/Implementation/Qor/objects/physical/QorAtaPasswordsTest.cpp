// A drive's ATA security password on both families: a framework-family
// SATA drive whose security state (IDENTIFY DEVICE word 85) follows the
// commands it is sent, and a firmware-API drive whose controller answers
// the firmware's password request; the statuses each family maps and the
// passwords refused before anything is sent.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorPhysicalDeviceAttach.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "tests/RaidModel/Implementation/Qor/FrameworkTree.h"
#include "tests/RaidModel/Implementation/Qor/QorAdapterWorld.h"
#include "tests/RaidModel/Implementation/Qor/QorSystemFixture.h"
#include "simulator/aac/physical/AacBusModel.h"
#include "tests/support/scripted/ScsiOperationDevice.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using FrameworkTree::DevicePtr;
using SecurityScript = Sim::ScsiOperationScript;

// A framework drive holding a password: SECURITY SET PASSWORD sets it,
// SECURITY DISABLE PASSWORD with the right one clears it.
class SecurityDrive : public Sim::ScsiOperationDevice<Schema::PhysicalDrive> {
public:
    // Script and password are held by reference and belong to the fixture, so both must outlive
    // the drive. The identify data is prepared here, so the first read already shows whether a
    // password is held.
    SecurityDrive(SecurityScript& script, std::string& password)
        : ScsiOperationDevice(script, "tree:sec", 1, Schema::PhysicalDrive::UNASSIGNED_DRIVE), m_script(script),
          m_password(password)
    {
        holdPassword(!password.empty());
    }
    // The base class carries out the operation and records the command first; only then is the
    // last command looked at and the security state changed. The base's result is returned
    // untouched, so a wrong password leaves no trace but identify data that still shows a
    // password.
    Core::OperationReturn perform(Common::shared_ptr<Core::DeviceOperation> operation) override
    {
        Core::OperationReturn result = ScsiOperationDevice::perform(operation);
        if (m_script.sent.empty())
            return result;
        const SecurityScript::Sent& sent = m_script.sent.back();
        // Only a 16-byte ATA pass-through (85h) with a full 512-byte block counts; byte 14 of its
        // CDB is the ATA command, F1h to set the password and F6h to disable it.
        if (sent.cdb.size() == 16 && sent.cdb[0] == 0x85 && sent.dataOut.size() == 512) {
            // The password starts at byte 2, behind the block's control word, and is read up to
            // the first zero. One of 32 characters fills bytes 2 to 33 and ends at the zero in
            // byte 34.
            const std::string given(reinterpret_cast<const char*>(sent.dataOut.data()) + 2);
            if (sent.cdb[14] == 0xF1) {
                m_password = given;
                holdPassword(true);
            } else if (sent.cdb[14] == 0xF6 && given == m_password) {
                m_password.clear();
                holdPassword(false);
            }
        }
        return result;
    }

private:
    void holdPassword(bool held)
    {
        std::vector<uint8_t> identify(512, 0);
        // Word 85 begins at byte 85 * 2 = 170, low byte first, and its bit 1 (02h) says that
        // security is enabled.
        identify[170] = held ? 0x02 : 0x00;
        m_script.dataIn[0xA1] = identify;
    }
    SecurityScript& m_script;
    std::string& m_password;
};

class QorAtaPasswordsFrameworkTest : public QorSystemTest {
protected:
    // The password is stored before the drive is made, because the drive's constructor reads it.
    // Null when the tree has no such drive, so callers assert on the result.
    QorHardDrive* build(const std::string& password)
    {
        held = password;
        script = SecurityScript();
        DevicePtr device = FrameworkTree::controller();
        DevicePtr disk(new SecurityDrive(script, held));
        FrameworkTree::with(disk, {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA"}});
        device->receive(disk);
        adapter.reset(new QorAdapter(device, nullptr, 0));
        Ret ret(0);
        adapter->buildChildrenForBrisnelController(device, ret, QorAdapter::OBJECT_TYPE_ALL);
        QorHardDrive* drive = dynamic_cast<QorHardDrive*>(adapter->getHardDrive(0));
        if (drive != nullptr)
            drive->setInterfaceType(CHANNEL_TYPE_SATA);
        // Drops what discovery sent, so the tests count only the commands of their own calls.
        script.sent.clear();
        return drive;
    }
    // Counts the 16-byte pass-through only; the identify data is scripted under A1h and so stays
    // out of the count.
    size_t securityCommands() const
    {
        size_t count = 0;
        for (const auto& sent : script.sent)
            if (sent.cdb.size() == 16 && sent.cdb[0] == 0x85)
                ++count;
        return count;
    }
    void TearDown() override
    {
        // Needs the drive's pointer, so it has to come before the reset that takes the tree down.
        if (adapter && adapter->getHardDrive(0) != nullptr)
            QorAdapter::delInquiryFailure(adapter->getHardDrive(0));
        adapter.reset();
        QorSystemTest::TearDown();
    }

    SecurityScript script;
    std::string held;
    // Declared after script and held, so it is destroyed before them: the drive in its tree refers
    // to both.
    std::unique_ptr<QorAdapter, FrameworkTree::TreeDeleter> adapter;
};

TEST_F(QorAtaPasswordsFrameworkTest, SetAndClearFollowTheDrivesSecurityState)
{
    QorHardDrive* drive = build("");
    ASSERT_NE(nullptr, drive);
    EXPECT_EQ(Ret(0), drive->setATASecurePassword("first"));
    EXPECT_EQ("first", held);
    EXPECT_EQ(1u, securityCommands());

    // A password exists: 704 and nothing sent.
    Ret again = drive->setATASecurePassword("second");
    EXPECT_EQ(-5, again.ReturnCode);
    EXPECT_EQ(704, again.APIReturnCode);
    // Still 1: the refusal rests on the drive's security state, and the second password never left
    // the library.
    EXPECT_EQ(1u, securityCommands());

    // The wrong password: the drive keeps its password, 706.
    Ret wrong = drive->clearATASecurePassword("other");
    EXPECT_EQ(-5, wrong.ReturnCode);
    EXPECT_EQ(706, wrong.APIReturnCode);
    EXPECT_EQ("first", held);

    EXPECT_EQ(Ret(0), drive->clearATASecurePassword("first"));
    EXPECT_EQ("", held);

    // No password on the drive: 705 and nothing sent.
    const size_t sent = securityCommands();
    Ret none = drive->clearATASecurePassword("first");
    EXPECT_EQ(-5, none.ReturnCode);
    EXPECT_EQ(705, none.APIReturnCode);
    EXPECT_EQ(sent, securityCommands());
    // A password must not turn up in the error texts, not even after failed calls.
    EXPECT_THAT(errors(), Not(HasSubstr("first")));
}

TEST_F(QorAtaPasswordsFrameworkTest, PasswordsTheBlockCannotHoldAreRefusedBeforeSending)
{
    QorHardDrive* drive = build("");
    ASSERT_NE(nullptr, drive);
    // One character over the limit of 32; the end of the test shows that 32 exactly are taken
    // whole.
    const std::string tooLong(33, 'p');
    // The cast gives the null the same type as the other two, without which the list's element
    // type could not be deduced.
    for (const char* password : {tooLong.c_str(), "", static_cast<const char*>(nullptr)}) {
        EXPECT_EQ(-2, drive->setATASecurePassword(password).ReturnCode);
        EXPECT_EQ(-2, drive->clearATASecurePassword(password).ReturnCode);
    }
    // Stricter than a count of security commands: not even the drive's identify data was asked
    // for.
    EXPECT_TRUE(script.sent.empty());
    EXPECT_EQ(Ret(0), drive->setATASecurePassword(std::string(32, 'q').c_str()));
    EXPECT_EQ(std::string(32, 'q'), held);
}

TEST_F(QorAtaPasswordsFrameworkTest, ACheckConditionGivesItsQualifier)
{
    QorHardDrive* drive = build("");
    ASSERT_NE(nullptr, drive);
    script.scsiStatus = 2;
    // Fixed-format sense: key 05h in byte 2, code 24h in byte 12, qualifier 07h in byte 13. The
    // qualifier is expected twice below, as the API code and as the sense qualifier.
    script.sense = {0x70, 0, 0x05, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x24, 0x07, 0, 0, 0, 0};
    Ret ret = drive->setATASecurePassword("pw");
    EXPECT_EQ(-5, ret.ReturnCode);
    EXPECT_EQ(7, ret.APIReturnCode);
    EXPECT_EQ(0x24, ret.SenseCode);
    EXPECT_EQ(7, ret.SenseCodeQualifier);
    EXPECT_THAT(errors(), HasSubstr("Additonal Sense Code Qualifier"));
}

// The firmware's password request on a drive of the simulated adapter.
constexpr uint32_t CreateTaskWithText = 52;

class QorAtaPasswordsFirmwareTest : public QorTest::QorAdapterWorld {
protected:
    void SetUp() override
    {
        QorAdapterWorld::SetUp();
        // The handler reads answer when a request arrives, so a test chooses the firmware's next
        // status just by assigning the member beforehand.
        adapter->setDeviceControlHandler(CreateTaskWithText, [this](const Sim::AacAdapter::DeviceControl&,
                                                                    Sim::Aac::Bytes) { return answer; });
        buses.reset(new Sim::AacBusModel(*adapter));
        buses->setBuses({{7, 1, 12, 8, 1200}}, 16, 4);
        Sim::AacProbedDevice disk;
        // Target 4 here, in the drive's constructor and in the attachment record must agree, as
        // must the adapter serial in the record and the model's.
        disk.target = 4;
        buses->add(disk);
        _tagFSA_ADAPTER_ENUM_INFO info = enumerationRecord();
        Ret ret(0);
        controller.reset(new QorAdapter(&info, nullptr, 0, nullptr, &ret));
        ASSERT_EQ(0, ret.ReturnCode) << errors();
        channel = new SCSIChannel(controller.get(), 0, 0, static_cast<EnumSpeed>(0x7FFFFFFF));
        controller->addChild(channel);
        drive = new QorHardDrive(controller.get(), channel, 4, 1000);
        channel->addChild(drive);
        FSA_STORAGE_DEVICE_INFO record{};
        record.device.target = 4;
        record.device.adapterSerial = model().serial[0];
        // The pointer is not kept, as the attachment is reached through the drive. A drive made
        // without this step is the one refused at the end of the last test.
        new QorPhysicalDeviceAttach(channel, drive, &record, nullptr);
    }
    void TearDown() override
    {
        // The controller goes while the simulated adapter it was built on is still up.
        controller.reset();
        QorAdapterWorld::TearDown();
    }
    // The texts of the password requests sent.
    std::vector<std::string> requests() const
    {
        // Takes each request's data whole, so tests look for a password within the text instead of
        // comparing all of it.
        std::vector<std::string> out;
        for (const auto& control : adapter->deviceControls())
            if (control.command == CreateTaskWithText)
                out.emplace_back(control.data.begin(), control.data.end());
        return out;
    }

    uint32_t answer = 0;
    std::unique_ptr<Sim::AacBusModel> buses;
    std::unique_ptr<QorAdapter, FrameworkTree::TreeDeleter> controller;
    SCSIChannel* channel = nullptr;
    QorHardDrive* drive = nullptr;
};

TEST_F(QorAtaPasswordsFirmwareTest, TheFirmwaresAnswersMapToTheLibrarysCodes)
{
    EXPECT_EQ(Ret(0), drive->setATASecurePassword("secret"));
    ASSERT_EQ(1u, requests().size());
    EXPECT_THAT(requests()[0], HasSubstr("secret"));

    // The operation takes part in the mapping: answer 17 to a set becomes 703 and is reported as
    // 704, while 22 to a clear becomes 7 and is reported as 705. Statuses 706 and 31 pass
    // unchanged.
    const struct {
        const char* name;
        bool set;
        uint32_t answer;
        int32_t code;
    } cases[] = {
        {"set: a password exists", true, 17, 704},        // firmware status 703
        {"clear: the wrong password", false, 10017, 706}, // firmware status 706
        {"clear: no password", false, 22, 705},           // firmware status 7
        {"set: another failure as it stands", true, 10004, 31},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answer = c.answer;
        Ret ret = c.set ? drive->setATASecurePassword("pw") : drive->clearATASecurePassword("pw");
        EXPECT_EQ(-5, ret.ReturnCode);
        EXPECT_EQ(c.code, ret.APIReturnCode);
        // The error text carries the mapped code, not the firmware's status.
        EXPECT_THAT(errors(), HasSubstr("FsaStorageDevice2(x,x,x,x,x) fsaStatus=" + std::to_string(c.code)));
    }
    EXPECT_THAT(errors(), Not(HasSubstr("secret")));

    // A password too long for the firmware's request is not sent.
    const size_t sent = requests().size();
    EXPECT_EQ(-2, drive->setATASecurePassword(std::string(40, 'x').c_str()).ReturnCode);
    EXPECT_EQ(sent, requests().size());

    // Without an attachment record.
    QorHardDrive* bare = new QorHardDrive(controller.get(), channel, 5, 1000);
    channel->addChild(bare);
    // Refused with -2, like a bad password, and not with the -5 of a request that the firmware
    // failed.
    Ret ret = bare->clearATASecurePassword("pw");
    EXPECT_EQ(-2, ret.ReturnCode);
    EXPECT_THAT(errors(), HasSubstr("Hard drive object had no attachment"));
}

} // namespace
