/*
 * Checks how tape drives, hard drives, SES-2 enclosures and unknown devices of a framework-family
 * controller take their properties from framework devices, and how their SCSI commands travel
 * through the framework's operations. The fixture supplies a controller with two channels and a
 * script; a test builds a framework device, gives it attributes and child devices, and then wraps
 * it in a Qor object. That order matters, because the object is expected to show those attributes
 * as soon as it is constructed. The scripted devices share the script with the test, which sets
 * data, statuses and sense before a command and reads afterwards what was sent. Objects handed to
 * a channel or to the controller are deleted with it in TearDown.
 */
#include "RaidLib/commands/SCSICommand.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "RaidModel/Implementation/Qor/objects/physical/fsa/QorOtherDevice.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorPhysicalDeviceAttach.h"
#include "RaidModel/Implementation/Qor/objects/enclosures/QorSES2EnclosureDevice.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorTapeDrive.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/records/enclosures/ExpanderInfo.h"
#include "RaidModel/Interface/writers/XMLWriter.h"
#include "core/attributes/Attribute.h"
#include "RaidModel/Interface/objects/physical/SASConnector.h"
#include "schema/enclosures/Expander.h"
#include "schema/drives/PhysicalDrive.h"
#include "schema/controllers/Port.h"
#include "schema/enclosures/SEP.h"
#include "schema/enclosures/StorageEnclosure.h"
#include "schema/drives/TapeDrive.h"
#include "tests/RaidModel/Implementation/Qor/QorAdapterWorld.h"
#include "tests/RaidModel/Implementation/Qor/SmartReturnStatus.h"
#include "tests/support/scripted/ScsiOperationDevice.h"
#include "simulator/scsi/ScsiTarget.h"

#include <gmock/gmock.h>

#include <cstring>
#include <memory>
#include <string>

namespace QorTest {
namespace {

using ::testing::HasSubstr;

using ScsiTape = Sim::ScsiOperationDevice<Schema::TapeDrive>;
using ScsiSep = Sim::ScsiOperationDevice<Schema::SEP>;

// Feeds the attributes in one at a time. The map hands them over sorted by name, not in the order
// a test writes them, so a test cannot use this to try out an order of arrival.
void give(Core::Device& device, const std::map<std::string, std::string>& attributes)
{
    for (const auto& attribute : attributes)
        device.Receive(Core::Attribute(attribute.first, attribute.second));
}

// A controller object of the framework family (feature 329 set) with a
// drive channel and the enclosure channel.
class FrameworkDevicesTest : public QorAdapterWorld {
protected:
    void SetUp() override
    {
        // The base class goes first, since enumerationRecord() and the adapter's constructor rely
        // on the world it sets up.
        QorAdapterWorld::SetUp();
        _tagFSA_ADAPTER_ENUM_INFO record = enumerationRecord();
        Ret ret(0);
        controller.reset(new QorAdapter(&record, nullptr, 0, nullptr, &ret));
        controller->fsaClose();
        // Set before any channel or device exists, so that whatever is built on the controller
        // later meets a framework-family controller from its constructor on.
        controller->setFeature(featBrisnelController, 1);
        channel = new SASChannel(controller.get(), 0, static_cast<EnumSpeed>(402));
        controller->addChild(channel);
        // Enclosures get a channel of their own with number 2. The enclosure tests look for that
        // number in the device's address and in the expander records.
        enclosureChannel = new SASChannel(controller.get(), 2, static_cast<EnumSpeed>(402));
        controller->addChild(enclosureChannel);
    }
    void TearDown() override
    {
        // The children hold a pointer to the controller, so they go while it still exists, and the
        // controller goes before the base class takes its world down. The two channel pointers
        // must not be used after this.
        controller->deleteAllChildren();
        controller.reset();
        QorAdapterWorld::TearDown();
    }

    // The channel takes the tape over, so a test uses the returned pointer but must not delete it.
    // Repeated calls add further tapes to the same channel, as the loops over cases do.
    QorTapeDrive* tapeOn(const Common::shared_ptr<Core::Device>& device)
    {
        QorTapeDrive* tape = new QorTapeDrive(controller.get(), channel, device, 0);
        channel->addChild(tape);
        return tape;
    }

    std::unique_ptr<QorAdapter> controller;
    SASChannel* channel = nullptr;
    SASChannel* enclosureChannel = nullptr;
    // Shared with the devices built on it, so a change made after construction applies to the next
    // command. As a fixture member it is still there when TearDown deletes those devices.
    Sim::ScsiOperationScript script;
};

// The framework family flashes a tape drive through the tape flash
// operation; a tape device that does not offer it is not reported flashed.
TEST_F(FrameworkDevicesTest, TapeDriveFirmwareNeedsTheTapeFlashOperation)
{
    // A plain tape device, not the scripted one: it has no flash operation to offer, which is the
    // case under test.
    Common::shared_ptr<Core::Device> device(new Schema::TapeDrive("tape", 0));
    QorTapeDrive* tape = tapeOn(device);
    EXPECT_EQ(tape->upgradeSASDriveFirmware("/nonexistent/tape.img", 4096, 255, 255).ReturnCode, -5);
}

// The vendor attribute is split after eight characters: "TAPECO  LTO-9" gives the vendor "TAPECO
// " with its padding and the model "LTO-9", while "EXACTLY8" and "SHORT" leave the model empty. A
// bay of "3.7" gives slot 3, an unknown bay 255 and an absent one UnsetId. Only the OK status
// makes the state standby; a failed and an absent status both give 20.
TEST_F(FrameworkDevicesTest, TapeDriveTakesTheFrameworkAttributes)
{
    struct Case {
        std::map<std::string, std::string> attributes;
        const char* vendor;
        const char* model;
        uint64_t slot;
        int state;
        unsigned long deviceID;
    } cases[] = {
        {{{"ATTR_NAME_VENDOR_ID", "TAPECO  LTO-9"}, {"ATTR_NAME_BAY", "ATTR_VALUE_BAY_UNKNOWN"},
          {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}, {"ATTR_NAME_DEVICE_NUMBER", "5"}},
         "TAPECO  ", "LTO-9", 255, PD_STATE_STANDBY, 5},
        {{{"ATTR_NAME_VENDOR_ID", "EXACTLY8"}, {"ATTR_NAME_BAY", "3.7"}}, "EXACTLY8", "", 3, 20, 0},
        {{{"ATTR_NAME_VENDOR_ID", "SHORT"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}, "SHORT", "",
         UnsetId, 20, 0},
    };
    for (const Case& c : cases) {
        Common::shared_ptr<Core::Device> device(new Schema::TapeDrive("tape", 0));
        // Given before the tape is built, as the getters below are read straight after
        // construction with no refresh in between.
        give(*device, c.attributes);
        QorTapeDrive* tape = tapeOn(device);
        EXPECT_STREQ(tape->getVendor(), c.vendor);
        EXPECT_STREQ(tape->getModel(), c.model);
        EXPECT_EQ(tape->getSlotID(), c.slot);
        EXPECT_EQ(tape->getState(), c.state);
        EXPECT_EQ(tape->getDeviceID(), c.deviceID);
        // Stays 0 even for the case with device number 5, which goes into the device ID alone.
        EXPECT_EQ(tape->scsiID, 0u);
        EXPECT_TRUE(tape->isInstanceOf("QorTapeDrive"));
        EXPECT_TRUE(tape->isInstanceOf("TapeDrive"));
        // The name has to match in full: the class and its base are recognised, a mere prefix of
        // the class name is not.
        EXPECT_FALSE(tape->isInstanceOf("QorTape"));
        ASSERT_NE(tape->getAttachment(), nullptr);
    }
}

// Three commands in turn on one tape: a read, a transfer both ways and a failure. The script keeps
// its list of sent commands throughout, so the first is checked by index and the later one through
// back().
TEST_F(FrameworkDevicesTest, ScsiCommandsGoThroughTheFrameworkOperations)
{
    Common::shared_ptr<Core::Device> device(new ScsiTape(script, "tape", 0));
    QorTapeDrive* tape = tapeOn(device);
    // Replies are keyed by the operation code, 12h being INQUIRY. The 'T' at index 5 is what the
    // test looks for in the command's read buffer to see that the data came through.
    script.dataIn[0x12] = {0x01, 0, 5, 2, 31, 'T', 'A', 'P', 'E'};

    SCSICommand inquiry;
    inquiry.initInquiry(0);
    Ret ret = tape->scsiPassThruCommand(inquiry);
    EXPECT_EQ(ret.ReturnCode, 0);
    EXPECT_EQ(inquiry.getSrbStatus(), 1u);
    EXPECT_EQ(inquiry.getReadData().getByte(5), 'T');
    // Exactly one command, so building the tape has sent none of its own.
    ASSERT_EQ(script.sent.size(), 1u);
    EXPECT_EQ(script.sent[0].operation, "OPERATION_READ_SCSI_COMMAND");
    // The fifth byte is the allocation length, 255, and the data length given to the operation has
    // to agree with it.
    EXPECT_EQ(script.sent[0].cdb, (std::vector<uint8_t>{0x12, 0, 0, 0, 255, 0}));
    EXPECT_EQ(script.sent[0].transfer, 0u);
    EXPECT_EQ(script.sent[0].timeout, 60u);
    EXPECT_EQ(script.sent[0].dataLength, 255u);
    EXPECT_EQ(script.sent[0].senseLength, 255u);

    // Data both ways goes through the write operation with the read buffer.
    Buffer cdb(10);
    cdb.Clear();
    // 3Ch is READ BUFFER, and still the command is expected to go out through the write operation,
    // with transfer code 4 where the plain read had 0.
    cdb.data[0] = 0x3C;
    SCSICommand both(cdb, DIRECTION_BIDIRECTIONAL);
    // The size of this buffer, 64, is the data length the operation is expected to be given.
    Buffer in(64);
    in.Clear();
    both.setReadData(in);
    ret = tape->scsiPassThruCommand(both);
    EXPECT_EQ(ret.ReturnCode, 0);
    EXPECT_EQ(script.sent.back().operation, "OPERATION_WRITE_SCSI_COMMAND");
    EXPECT_EQ(script.sent.back().transfer, 4u);
    EXPECT_EQ(script.sent.back().dataLength, 64u);

    // A command the device failed: the statuses of the request the
    // operation ran come back, with a failure code and the dump.
    script.status = "ATTR_VALUE_STATUS_FAILURE";
    // Status 2 is CHECK CONDITION. It is given a request status and a sense key with values of
    // their own (2, 4 and 3), so that a mix-up between them would show in the getters or in the
    // dump.
    script.scsiStatus = 2;
    script.requestStatus = 4;
    script.sense = Sim::fixedSense(3, 0x11, 0);
    SCSICommand failed;
    failed.initInquiry(0);
    ret = tape->scsiPassThruCommand(failed);
    EXPECT_EQ(ret.ReturnCode, -10);
    EXPECT_EQ(failed.getScsiStatus(), 2u);
    EXPECT_EQ(failed.getSrbStatus(), 4u);
    EXPECT_THAT(errors(), HasSubstr("Scsi Status : 2, srb status : 4, senseKey : 3"));
}

// The sense the framework's request delivered is the command's, as far as
// it arrived: a sense shorter than the buffer's room is read as the bytes
// that came (the fields it stops short of absent), never as the zeros
// behind them, and the dump names the key that arrived.
TEST_F(FrameworkDevicesTest, TheSenseIsOnlyWhatArrived)
{
    Common::shared_ptr<Core::Device> device(new ScsiTape(script, "tape", 0));
    QorTapeDrive* tape = tapeOn(device);
    // A complete fixed-format sense of 18 bytes with key 5; the cases cut it to length.
    const std::vector<uint8_t> whole = Sim::fixedSense(0x05, 0x24, 0x00);
    const struct {
        const char* what;
        std::vector<uint8_t> sense;
        // In fixed format the response code is in byte 0 and the key in byte 2, so a sense cut to
        // two bytes has the first and lacks the second.
        bool hasResponseCode, hasKey;
        // The dump prints 0 for a key that never arrived, so the text alone cannot tell that from
        // a key of zero; hasKey can.
        const char* dump;
    } cases[] = {
        {"no sense", {}, false, false, "senseKey : 0"},
        {"two bytes", {whole.begin(), whole.begin() + 2}, true, false, "senseKey : 0"},
        {"all 18", whole, true, true, "senseKey : 5"},
    };
    script.status = "ATTR_VALUE_STATUS_FAILURE";
    script.scsiStatus = 2;
    script.requestStatus = 4;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        script.sense = c.sense;
        SCSICommand command;
        command.initInquiry(0);
        EXPECT_EQ(tape->scsiPassThruCommand(command).ReturnCode, -10);
        // The count is that of the bytes that arrived, not the room in the sense buffer, and it is
        // what receivedSense() has to go by.
        EXPECT_EQ(command.getSenseReceived(), c.sense.size());
        const StructureLayouts::Sense::NormalisedSense sense = command.receivedSense();
        EXPECT_EQ(sense.hasResponseCode, c.hasResponseCode);
        EXPECT_EQ(sense.hasKey, c.hasKey);
        EXPECT_THAT(errors(), HasSubstr(c.dump));
    }
}

// What the framework's request moved reaches the command: a read gives the
// bytes it brought back; a write the device did not take whole (an
// under-run, an over-run, or fewer bytes) fails, whatever the operation's
// status says.
TEST_F(FrameworkDevicesTest, APieceWrittenInPartIsNoSuccess)
{
    Common::shared_ptr<Core::Device> device(new ScsiTape(script, "tape", 0));
    QorTapeDrive* tape = tapeOn(device);
    script.dataIn[0x12] = {0x01, 0, 5, 2, 31, 'T', 'A', 'P', 'E'};
    // An under-run is normal for a read: the INQUIRY asks for 255 bytes and the device has nine.
    // The command therefore succeeds and its srb status becomes 1, with the nine bytes reported as
    // transferred.
    script.requestStatus = 2;
    script.moved = 9;
    SCSICommand inquiry;
    inquiry.initInquiry(0);
    ASSERT_EQ(tape->scsiPassThruCommand(inquiry).ReturnCode, 0);
    EXPECT_EQ(inquiry.getSrbStatus(), 1u);
    EXPECT_EQ(inquiry.getTransferred(), 9u);

    // Each write is of one block. Request status 2 is the under-run and 3 the over-run, and both
    // fail. The last case has request status 0 but moved only 511 bytes, so the byte count has to
    // be checked apart from the status.
    struct Case {
        uint16_t requestStatus;
        int64_t moved;
        int returnCode;
    } cases[] = {{0, -1, 0}, {2, 100, -10}, {3, -1, -10}, {0, 511, -10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requestStatus);
        script.requestStatus = c.requestStatus;
        script.moved = c.moved;
        SCSICommand write;
        write.initWrite(0, 1, nullptr, false);
        const Ret ret = tape->scsiPassThruCommand(write);
        EXPECT_EQ(ret.ReturnCode, c.returnCode);
        // The srb status must agree with the return code: 1 for the write that succeeded and
        // something else for each that failed, so a caller looking only at the command is not
        // misled.
        EXPECT_EQ(write.getSrbStatus() == 1u, c.returnCode == 0);
    }
}

// The same route as for a tape, through a hard drive object. The single sent command also shows
// that building the drive sends nothing through the scripted operation.
TEST_F(FrameworkDevicesTest, AHardDrivesCommandsGoToItsFrameworkDevice)
{
    Common::shared_ptr<Core::Device> device(
        new Sim::ScsiOperationDevice<Schema::PhysicalDrive>(script, "drive", 3, Schema::PhysicalDrive::UNASSIGNED_DRIVE));
    auto* drive = new QorHardDrive(controller.get(), channel, device, 0);
    channel->addChild(drive);
    script.dataIn[0x12] = {0x00, 0, 5, 2, 31, 'D', 'R', 'V'};
    SCSICommand inquiry;
    inquiry.initInquiry(0);
    Ret ret = drive->scsiPassThruCommand(inquiry);
    EXPECT_EQ(ret.ReturnCode, 0) << errors();
    EXPECT_EQ(inquiry.getReadData().getByte(5), 'D');
    ASSERT_EQ(script.sent.size(), 1u);
    EXPECT_EQ(script.sent[0].cdb[0], 0x12);
}

// The registers SMART RETURN STATUS asks for come back as CHECK CONDITION
// with RECOVERED ERROR, 00h/1Dh: that is the drive's answer, not an error,
// whether the operation reports it a success or a failure. A command that
// did fail has its record, the error line first.
TEST_F(FrameworkDevicesTest, TheAtaRegistersAnswerIsNoErrorAndAFailureIsRecordedWhole)
{
    Common::shared_ptr<Core::Device> device(
        new Sim::ScsiOperationDevice<Schema::PhysicalDrive>(script, "drive", 6, Schema::PhysicalDrive::UNASSIGNED_DRIVE));
    auto* drive = new QorHardDrive(controller.get(), channel, device, 0);
    channel->addChild(drive);
    // Both answers arrive with SCSI status 2, so that status cannot separate them. The sense key
    // does: 1h is RECOVERED ERROR and carries the registers, Bh is ABORTED COMMAND and is a real
    // failure.
    const std::vector<uint8_t> registers = ataStatusReturn(0x01, 0x1D, 0x00, 0x50);
    const std::vector<uint8_t> aborted = ataStatusReturn(0x0B, 0x00, 0x04, 0x51);
    struct Case {
        const char* what;
        const char* status;
        // With the registers in the sense, 0 and 1 still count as an answer, but 4 makes the
        // command fail: sense that looks right does not outweigh a transfer that went wrong.
        uint16_t requestStatus;
        std::vector<uint8_t> sense;
        int returnCode;
        const char* header; // null: no record
    };
    const Case cases[] = {
        {"the registers, the operation failed", "ATTR_VALUE_STATUS_FAILURE", 0, registers, 0, nullptr},
        {"the registers, the operation succeeded", "ATTR_VALUE_STATUS_SUCCESS", 0, registers, 0, nullptr},
        {"the registers with the target's status word", "ATTR_VALUE_STATUS_FAILURE", 1, registers, 0, nullptr},
        {"in fixed sense", "ATTR_VALUE_STATUS_FAILURE", 0, Sim::fixedSense(0x01, 0x00, 0x1D), 0, nullptr},
        {"the command aborted", "ATTR_VALUE_STATUS_FAILURE", 0, aborted, -10,
         "OPERATION_READ_SCSI_COMMAND: ATTR_VALUE_STATUS_FAILURE, scsiStatus = 2 commandStatus = 0"},
        {"the registers after a failed transfer", "ATTR_VALUE_STATUS_FAILURE", 4, registers, -10,
         "OPERATION_READ_SCSI_COMMAND: ATTR_VALUE_STATUS_FAILURE, scsiStatus = 2 commandStatus = 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        script.status = c.status;
        script.scsiStatus = 2;
        script.requestStatus = c.requestStatus;
        script.sense = c.sense;
        SCSICommand command = smartReturnStatus();
        // The error text grows from case to case, so what this command adds is found by cutting
        // off what was there before.
        const std::string before = errors();
        const Ret ret = drive->scsiPassThruCommand(command);
        EXPECT_EQ(ret.ReturnCode, c.returnCode);
        EXPECT_EQ(command.getScsiStatus(), 2u);
        // The qualifier is in byte 3 of descriptor sense, whose response code is 72h, and in byte
        // 13 of fixed sense. Comparing that byte shows that the sense is handed on whether the
        // command counts as a success or a failure.
        const size_t ascq = c.sense[0] == 0x72 ? 3 : 13; // descriptor or fixed format
        EXPECT_EQ(command.getSenseData().getByte(ascq), c.sense[ascq]) << "the answer reaches the caller";
        const std::string added = errors().substr(before.size());
        // An answer that is no error must leave no trace at all in the error text, not even a
        // dump.
        if (c.header == nullptr) {
            EXPECT_EQ(added, "");
            continue;
        }
        // The record's own header, then its line, then the dump.
        const std::string::size_type head = added.find("QorPhysicalDeviceAttach: Line #: ");
        const std::string::size_type line = added.find(c.header);
        // Both positions are asserted before they are compared, since a text that is not found
        // gives npos, the largest value, and would make the comparison meaningless.
        ASSERT_NE(head, std::string::npos) << added;
        ASSERT_NE(line, std::string::npos) << added;
        EXPECT_LT(head, line);
        EXPECT_GT(added.find("Scsi Status : 2, srb status : "), line) << added;
    }
}

// All three ways of withholding the operation give -9 and send nothing. They differ only in the
// output: the reason NOT_A_SCSI_DEVICE prints a line, another reason or none prints nothing.
TEST_F(FrameworkDevicesTest, WithheldScsiOperationsAnswerMinusNine)
{
    struct Case {
        Sim::ScsiOperationScript::Offer offer;
        const char* reason;
        bool printed;
    } cases[] = {
        {Sim::ScsiOperationScript::WithheldWithReason, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_SCSI_DEVICE", true},
        {Sim::ScsiOperationScript::WithheldWithReason, "ATTR_VALUE_UNAVAILABLE_REASON_OTHER", false},
        {Sim::ScsiOperationScript::WithheldSilently, "", false},
    };
    for (const Case& c : cases) {
        // Each case has a script of its own, so its list of sent commands starts empty and the
        // offer does not carry over to the next case.
        Sim::ScsiOperationScript withheld;
        withheld.offer = c.offer;
        withheld.reason = c.reason;
        Common::shared_ptr<Core::Device> device(new ScsiTape(withheld, "tape", 0));
        QorTapeDrive* tape = tapeOn(device);
        SCSICommand command;
        command.initInquiry(0);
        // The capture encloses just the command. GetCapturedStdout() also ends it, and it has to
        // be ended before the next case starts another.
        testing::internal::CaptureStdout();
        Ret ret = tape->scsiPassThruCommand(command);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(ret.ReturnCode, -9) << c.reason;
        // The whole output is compared, so a further line printed beside the expected one would
        // fail the case too.
        EXPECT_EQ(out == "Not a scsi device\n", c.printed) << c.reason;
        EXPECT_TRUE(withheld.sent.empty());
    }
}

// The properties come from the enclosure, while the SCSI commands go to the SEP inside it. The box
// "3.9" gives the enclosure ID 3, the part before the dot.
TEST_F(FrameworkDevicesTest, EnclosureWithASepReadsItsPagesThroughItsAttachment)
{
    Common::shared_ptr<Core::Device> enclosure(new Schema::StorageEnclosure(3, "ENC1", "UID1", 0));
    give(*enclosure, {{"ATTR_NAME_BOX", "3.9"},
                      {"ATTR_NAME_SERIAL_NUMBER", ""},
                      {"ATTR_NAME_VENDOR_ID", "ENCLCO"},
                      {"ATTR_NAME_MARKETING_NAME", "Box 12"}});
    Common::shared_ptr<Core::Device> sep(new ScsiSep(script, "sep"));
    enclosure->receive(sep);
    // The list of supported pages names 0Eh, and a reply for it is scripted below. If it is not
    // asked for, the reason is therefore the product name and not a missing page.
    script.diagnosticPages[0] = {0x00, 0, 0, 3, 0x00, 0x01, 0x0E};
    // A Configuration page whose primary subenclosure names its vendor and
    // the product "Virtual SGPIO": its Download Microcode Status page is
    // never asked for.
    std::vector<uint8_t> configuration(48, ' ');
    configuration[0] = 0x01;
    configuration[1] = 0;
    configuration[2] = 0;
    // The page length leaves out the four header bytes: 48 - 4 = 44.
    configuration[3] = 44;
    for (int i = 4; i < 20; ++i)
        configuration[i] = 0;
    // The length of the enclosure descriptor after this byte: 8 bytes of identifier, 8 of vendor,
    // 16 of product and 4 of revision make 36, which ends exactly at byte 48.
    configuration[11] = 36;
    // Vendor, product and revision in their fixed widths, 8 + 16 + 4 = 28 bytes, padded with
    // spaces and copied without the terminating null. The product is in lower case, so the name
    // has to be recognised regardless of case.
    std::memcpy(configuration.data() + 20, "ENCLCO  virtual sgpio   0001", 28);
    script.diagnosticPages[1] = configuration;
    script.diagnosticPages[0x0E] = {0x0E, 0, 0, 4, 0, 0, 0, 0};

    // The constructor attaches a listed enclosure to the channel by itself, as the parent checked
    // below shows, so the test neither adds nor deletes it.
    auto* device = new QorSES2EnclosureDevice(controller.get(), enclosureChannel, 0, enclosure);
    EXPECT_FALSE(device->isNotListed());
    EXPECT_EQ(device->getParent(), enclosureChannel);
    EXPECT_EQ(device->getEnclosureID(), 3u);
    EXPECT_STREQ(device->getSerialNumber(), "0");
    EXPECT_STREQ(device->getVendor(), "ENCLCO");
    EXPECT_EQ(device->getAddr().getChannelID(), 2u);
    EXPECT_EQ(device->getFrameworkDevice(), sep);
    ASSERT_NE(device->getAttachment(), nullptr);
    // Pages 0 and 1 were asked for, each with the whole buffer.
    ASSERT_EQ(script.sent.size(), 2u);
    // 1Ch is RECEIVE DIAGNOSTIC RESULTS; the third byte is the page and the next two are the
    // length, 2000h = 8192.
    EXPECT_EQ(script.sent[0].cdb, (std::vector<uint8_t>{0x1C, 1, 0x00, 0x20, 0x00, 0}));
    EXPECT_EQ(script.sent[1].cdb[2], 0x01);
    EXPECT_TRUE(device->isConfigurationPageValid());
    // The length is that of the buffer offered, 8192, not of the 48 bytes the page has.
    EXPECT_EQ(device->getConfigurationPage().length, 8192u);
}

TEST_F(FrameworkDevicesTest, EnclosureWithExpandersOnlyOrWithNothing)
{
    Common::shared_ptr<Core::Device> enclosure(new Schema::StorageEnclosure(1, "ENC2", "UID2", 0));
    // Two expanders that differ in their revision, so that the test can tell whose revision
    // becomes the enclosure's firmware level: that of the second, "0202".
    for (const char* revision : {"0101", "0202"}) {
        Common::shared_ptr<Core::Device> expander(new Schema::Expander(std::string("\r\n\r\n\r\nexp") + revision));
        give(*expander, {{"ATTR_NAME_VENDOR_ID", "EXPVENDORX"},
                         {"ATTR_NAME_FIRMWARE_REVISION", revision},
                         {"ATTR_NAME_WWID", "500605B000000001"}});
        enclosure->receive(expander);
    }
    auto* device = new QorSES2EnclosureDevice(controller.get(), enclosureChannel, 1, enclosure);
    EXPECT_FALSE(device->isNotListed());
    // With no SEP to take commands, the enclosure itself is the framework device.
    EXPECT_EQ(device->getFrameworkDevice(), enclosure);
    const std::vector<_Expander_Info*> expanders = device->getExpanderListInfo();
    ASSERT_EQ(expanders.size(), 2u);
    EXPECT_EQ(expanders[1]->expanderNumber, 1u);
    EXPECT_EQ(expanders[1]->channelNumber, 2u);
    // The record's vendor field holds eight characters, so the ten of "EXPVENDORX" are cut.
    EXPECT_STREQ(expanders[1]->vendorIdentification, "EXPVENDO");
    EXPECT_STREQ(expanders[1]->productRevisionLevel, "0202");
    // No connector matches: the unset value, not whatever memory held.
    EXPECT_EQ(expanders[0]->connectorNumber, 2147483647u);
    EXPECT_EQ(expanders[0]->deviceNumber, 1u);
    EXPECT_STREQ(device->getFirmwareLevel(), "0202");
    EXPECT_STREQ(device->getWwn(), "500605B000000001");

    // An enclosure device without a box number: the records' device
    // numbers stay unset.
    Common::shared_ptr<Core::Device> boxless(new Schema::SEP("\r\n\r\n\r\nsep7"));
    boxless->receive(Common::shared_ptr<Core::Device>(new Schema::Expander("\r\n\r\n\r\nexp7")));
    auto* unboxed = new QorSES2EnclosureDevice(controller.get(), enclosureChannel, 3, boxless);
    ASSERT_EQ(unboxed->getExpanderListInfo().size(), 1u);
    EXPECT_EQ(unboxed->getExpanderListInfo()[0]->deviceNumber, 2147483647u);

    Common::shared_ptr<Core::Device> bare(new Schema::StorageEnclosure(2, "ENC3", "UID3", 0));
    // With neither a SEP nor an expander the enclosure is not listed and is not attached to the
    // channel. Nobody else would delete it, hence the unique_ptr here in place of the raw pointers
    // above.
    std::unique_ptr<QorSES2EnclosureDevice> unlisted(
        new QorSES2EnclosureDevice(controller.get(), enclosureChannel, 2, bare));
    EXPECT_TRUE(unlisted->isNotListed());
    EXPECT_EQ(unlisted->getAttachment(), nullptr);
    EXPECT_EQ(unlisted->getParent(), nullptr);
    EXPECT_TRUE(script.sent.empty());
}

// The match is by port name. The expander and the SEP both name "1I", and yet each matching
// connector appears once in the result, in the order in which the connectors were added.
TEST_F(FrameworkDevicesTest, EnclosuresMeetTheConnectorsOfTheirPortByName)
{
    // Connectors 4 and 6 name port "1I", connector 5 another.
    for (uint32_t id : {4u, 5u, 6u}) {
        Common::shared_ptr<Core::Device> port(new Schema::Port("\r\n\r\n\r\nport" + std::to_string(id), 0));
        give(*port, {{"ATTR_NAME_PORT_NAME", id == 5 ? "2I" : "1I"}});
        auto* connector = new SASConnector();
        connector->setConnectorID(id);
        connector->setDevice(port);
        // The connectors have to be on the controller before the enclosure is built, as the
        // enclosure is expected to have found them when its constructor returns.
        controller->addChild(connector);
    }
    Common::shared_ptr<Core::Device> enclosure(new Schema::StorageEnclosure(1, "ENC4", "UID4", 0));
    Common::shared_ptr<Core::Device> expander(new Schema::Expander("\r\n\r\n\r\nexp9"));
    give(*expander, {{"ATTR_NAME_PORT", "1I"}});
    enclosure->receive(expander);
    Common::shared_ptr<Core::Device> sep(new ScsiSep(script, "sep"));
    give(*sep, {{"ATTR_NAME_PORT", "1I"}});
    enclosure->receive(sep);

    auto* device = new QorSES2EnclosureDevice(controller.get(), enclosureChannel, 0, enclosure);
    EXPECT_EQ(device->getConnectorIDVec(), (std::vector<int32_t>{4, 6}));
    // Where a single ID is asked for, the last match wins: 6 and not 4. The expander's record
    // below follows the same rule.
    EXPECT_EQ(device->getConnectorID(), 6u);
    ASSERT_EQ(device->getSASConnectors().size(), 2u);
    // The link goes both ways: the connector lists the enclosure as well.
    EXPECT_EQ(device->getSASConnectors()[1]->getSES2EnclosureDevices().front(), device);
    ASSERT_EQ(device->getExpanderListInfo().size(), 1u);
    EXPECT_EQ(device->getExpanderListInfo()[0]->connectorNumber, 6u);
}

// Both objects are built without a framework device and so have no attachment. Commands then have
// to give an error code and a line in the error text. The codes are not uniform: identifying gives
// -1 for the unknown device and -2 for the tape.
TEST_F(FrameworkDevicesTest, OtherDevicesAndTapesWithoutAttachment)
{
    auto* other = new QorOtherDevice(controller.get(), channel, 4, DEVICE_TYPE_UNKNOWN);
    channel->addChild(other);
    SCSICommand command;
    command.initInquiry(0);
    Ret ret = other->scsiPassThruCommand(command);
    EXPECT_EQ(ret.ReturnCode, -2);
    EXPECT_THAT(errors(), HasSubstr("OtherDevice object had no attachment"));
    EXPECT_EQ(other->identifyDevice(true).ReturnCode, -1);
    EXPECT_STREQ(other->serializedName(), "UnknownDevice");
    EXPECT_TRUE(other->isInstanceOf("QorOtherDevice"));

    auto* tape = new QorTapeDrive(controller.get(), channel, 5);
    channel->addChild(tape);
    EXPECT_EQ(tape->identifyDevice(true).ReturnCode, -2);
    EXPECT_THAT(errors(), HasSubstr("TapeDrive object had no attachment"));

    // Both write their three SCSI fields after the device's own.
    for (const RaidObject* device : {static_cast<const RaidObject*>(other), static_cast<const RaidObject*>(tape)}) {
        char* text = nullptr;
        // The writer gets the address of the pointer and makes it point to the finished text, so
        // it is checked for null before a string is built from it.
        XMLWriter writer(&text);
        writer.writeTree(device);
        ASSERT_NE(text, nullptr);
        const std::string xml = text;
        // One unbroken substring, so it fixes the order of the three fields and that nothing is
        // written between them.
        EXPECT_THAT(xml, HasSubstr("scsiID=\"0\" scsiLUN=\"0\" scsiDeviceType=\"0\""));
    }
}

} // namespace
} // namespace QorTest
