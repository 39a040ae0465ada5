// The segmented and single-piece BMIC writes of the flash operations when
// the controller takes a middle piece only in part (an under-run), wants
// more than it was given (an over-run) or refuses it, over the cciss
// pass-through and over SG_IO: the write fails, no piece follows the one
// that was not taken whole, and nothing that acts on the image (the flash
// command, the queued update, the read-back) is sent.
#include "operations/flash/controller/WriteFlashArrayControllerFirmware.h"
#include "operations/flash/drives/PhysicalDriveWriteDeferredUpdate.h"
#include "operations/flash/nvram/WriteFlashNVRAM.h"
#include "tests/operations/flash/FlashRig.h"
#include "tests/support/rigs/SchemaTree.h"
#include "simulator/bmic/BmicController.h"
#include "simulator/scsi/SgDevice.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr uint8_t Collect = 0xD2, FlashFirmware = 0xF7, Pause = 0x98, Free = 0xD3, Resume = 0x99;
constexpr uint8_t DeferredSegment = 0x36, QueueUpdate = 0x37;
constexpr uint8_t NvramPassThrough = 0x46, SenseBus = 0x65;
constexpr uint32_t HostError = 0x07; // DID_ERROR

// How the controller answers the piece, as each path carries it: the CISS
// command status and residual over cciss, the residual or the host status
// over SG_IO.
struct Answer {
    const char* name;
    Sim::BmicController::Fault fault;
};

Sim::BmicController::Fault underrun()
{
    Sim::BmicController::Fault fault;
    fault.commandStatus = 2;
    fault.dataLength = 100; // of the piece, the bytes taken
    return fault;
}

Sim::BmicController::Fault overrun()
{
    Sim::BmicController::Fault fault;
    fault.commandStatus = 3;
    fault.hostStatus = HostError;
    return fault;
}

const Answer Answers[] = {
    {"under-run", underrun()},
    {"over-run", overrun()},
    {"failing status", Sim::checkCondition(0x04, 0x44, 0x00)},
};

// One write: what it sends, the opcode and parameter of the piece that is
// answered in part, and the opcodes it may send once that piece failed.
struct Write {
    const char* name;
    uint8_t piece;
    uint32_t parameter;
    std::vector<uint8_t> before; // sent up to the failed piece, in order
    std::vector<uint8_t> after;  // sent after it, in order
};

class PiecesTakenInPart : public ::testing::Test {
public:
    PiecesTakenInPart()
    {
        // Bus 0 reports four bays: the NVRAM at I2C id 4 is offered.
        std::vector<uint8_t> bays(1536, 0);
        bays[266] = 4;
        bmic().setBlock(0x65, 0, 0, bays);
        rig.sim->addNode("/dev/sg7", std::make_shared<Sim::SgDevice>(rig.tree.rig.controller));
        sgController = SchemaTest::attach(
            rig.tree.root,
            SchemaTest::controller("2", TransportTest::handleWith({{3, "/sys/sg7"}, {4, "/dev/sg7"}, {20, "5"}})));
        for (const auto& controller : {rig.tree.controller, sgController}) {
            controller->Receive(Core::Attribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"));
            controller->Receive(Core::Attribute("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY",
                                                "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX"));
            controller->Receive(
                Core::Attribute("ATTR_NAME_DDFF_VERSION", "ATTR_VALUE_DDFF_VERSION_SAS_AND_SATA"));
        }
        cissDrive = rig.drive(5, "ATTR_VALUE_INTERFACE_SAS");
        sgDrive = SchemaTest::attach(
            sgController->getDevicePtr(),
            SchemaTest::make<Schema::PhysicalDrive>(
                TransportTest::handleWith({{3, "/sys/sg7"}, {4, "/dev/sg7"}, {20, "5"}, {21, "CISS:2000004500000000"}}),
                5, Schema::PhysicalDrive::DATA_DRIVE));
        for (const auto& drive : {cissDrive, sgDrive}) {
            for (const auto& attribute : FlashTest::Arguments{{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"},
                                                              {"ATTR_NAME_DEVICE_NUMBER", "5"},
                                                              {"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_DATA_DRIVE"},
                                                              {"ATTR_NAME_DRIVE_MODEL", "VENDORXXPRODUCT-12"},
                                                              {"ATTR_NAME_SERIAL_NUMBER", "SN12345678"},
                                                              {"ATTR_NAME_FIRMWARE_REVISION", "HPD4"}})
                drive->Receive(Core::Attribute(attribute.first, attribute.second));
        }
        rig.disks.at(0)->inquiry.assign(96, 0);
        rig.disks.at(0)->inquiry[2] = 5;
    }
    Sim::BmicController& bmic() { return *rig.tree.rig.controller; }
    std::vector<uint8_t> opcodes() const
    {
        std::vector<uint8_t> found;
        for (const auto& request : rig.tree.rig.controller->requests())
            found.push_back(request.opcode);
        return found;
    }

    Core::OperationReturn flashFirmware(bool sg)
    {
        Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteFlashArrayControllerFirmware());
        FlashTest::setImage(*operation, FlashTest::image(40000), 40000);
        return (sg ? sgController : rig.tree.controller)->perform(operation);
    }
    Core::OperationReturn deferredUpdate(bool sg)
    {
        Common::shared_ptr<Core::DeviceOperation> operation(new Operations::PhysicalDriveWriteDeferredUpdate());
        FlashTest::setImage(*operation, FlashTest::image(70000), 70000);
        return (sg ? sgDrive : cissDrive)->perform(operation);
    }
    Core::OperationReturn nvramUpdate(bool sg)
    {
        Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteFlashNVRAM());
        FlashTest::setImage(*operation, FlashTest::image(200), 200);
        FlashTest::setText(*operation, {{"ATTR_NAME_BMIC_I2C_ID", "4"}});
        return (sg ? sgController : rig.tree.controller)->perform(operation);
    }

    FlashTest::Rig rig;
    Common::shared_ptr<Schema::ArrayController> sgController;
    Common::shared_ptr<Schema::PhysicalDrive> cissDrive;
    Common::shared_ptr<Schema::PhysicalDrive> sgDrive;
};

TEST_F(PiecesTakenInPart, AMiddlePieceNotTakenWholeEndsTheWrite)
{
    using Run = Core::OperationReturn (PiecesTakenInPart::*)(bool);
    struct Case {
        Write write;
        Run run;
    } const cases[] = {
        // Segment 2 of 3; the resume still ends the pause.
        {{"controller firmware", Collect, 0x00000302, {Pause, Free, Collect, Collect}, {Resume}},
         &PiecesTakenInPart::flashFirmware},
        // Segment 2 of 3 for drive 5; the update is not queued.
        {{"deferred drive update", DeferredSegment, 0x05030200, {DeferredSegment, DeferredSegment}, {}},
         &PiecesTakenInPart::deferredUpdate},
        // The guard reads both buses, then the one piece of the image; no
        // read-back follows.
        {{"NVRAM update", NvramPassThrough, 0x04010000, {SenseBus, SenseBus, NvramPassThrough}, {}},
         &PiecesTakenInPart::nvramUpdate},
    };
    for (const Case& c : cases) {
        for (const Answer& answer : Answers) {
            for (bool sg : {false, true}) {
                SCOPED_TRACE(std::string(c.write.name) + ", " + answer.name + (sg ? " over SG_IO" : " over cciss"));
                bmic().clearRequests();
                bmic().clearFaults();
                bmic().injectFaultFor(c.write.piece, answer.fault, Sim::BmicController::Forever,
                                      Sim::BmicController::Any, c.write.parameter);
                const Core::OperationReturn result = (this->*c.run)(sg);
                EXPECT_FALSE(static_cast<bool>(result));
                EXPECT_NE("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
                std::vector<uint8_t> expected = c.write.before;
                expected.insert(expected.end(), c.write.after.begin(), c.write.after.end());
                EXPECT_EQ(expected, opcodes());
            }
        }
    }
}

// The same writes with every piece taken whole go through to their end.
TEST_F(PiecesTakenInPart, EveryPieceTakenWholeCompletesTheWrite)
{
    for (bool sg : {false, true}) {
        SCOPED_TRACE(sg ? "over SG_IO" : "over cciss");
        bmic().clearRequests();
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", FlashTest::outcome(flashFirmware(sg)));
        EXPECT_EQ((std::vector<uint8_t>{Pause, Free, Collect, Collect, Collect, FlashFirmware, Resume}), opcodes());
        bmic().clearRequests();
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", FlashTest::outcome(deferredUpdate(sg)));
        EXPECT_EQ((std::vector<uint8_t>{DeferredSegment, DeferredSegment, DeferredSegment, QueueUpdate}), opcodes());
    }
}

} // namespace
