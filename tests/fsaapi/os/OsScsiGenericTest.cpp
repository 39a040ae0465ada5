// Finding a device's SCSI generic node: the address text the lookups are
// keyed by, and the node sysfs names for the address; and a command sent
// through the node, its answer given the request status the raw request
// through the adapter would end with.
#include "fsaapi/os/scsi/FauxScsiGeneric.h"
#include "platform/Kernel.h"
#include "simulator/kernel/SimKernel.h"
#include "simulator/scsi/SgDevice.h"
#include "common/records/aacraid/AacSrbStatus.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>

namespace {

namespace SrbStatus = StructureLayouts::AacLayout::SrbStatus;

// The text is appended to what the string already holds, with the parts in the order host,
// channel, target, lun and a colon between them. A negative part keeps its sign, and the row with
// INT_MAX and INT_MIN covers the widest numbers an int can give.
TEST(OsScsiGeneric, AddressTextIsEachPartInDecimal)
{
    struct Case {
        FauxScsiAddress address;
        const char* text;
    };
    const Case cases[] = {
        {{3, 1, 0, 0}, "3:1:0:0"},
        {{12, 0, 127, 7}, "12:0:127:7"},
        {{-1, 2, 30, 0}, "-1:2:30:0"},
        {{INT_MAX, INT_MIN, 10, 100}, "2147483647:-2147483648:10:100"},
    };
    for (const Case& c : cases) {
        // The string starts with text of its own, so a function that replaced it instead of
        // appending would fail.
        std::string text = "key ";
        faux_AppendScsiAddress(text, c.address);
        EXPECT_EQ(text, std::string("key ") + c.text);
    }
}

TEST(OsScsiGeneric, NodeNamedBySysfsForTheAddress)
{
    Sim::Environment sim;
    // The attribute holds a device number as major:minor. The minor is the number of the node, so
    // 21:4 leads to /dev/sg4.
    sim->addFile("/sys/class/scsi_device/3:1:0:0/device/generic/dev", "21:4\n");
    sim->addFile("/sys/class/scsi_device/3:1:2:0/device/generic/dev", "garbage\n");
    // The expected name goes through Platform::path as well, so that both sides name the same path
    // under the simulated kernel.
    EXPECT_EQ(faux_FindScsiGenericNode(FauxScsiAddress{3, 1, 0, 0}), Platform::path("/dev/sg4"));
    EXPECT_EQ(faux_FindScsiGenericNode(FauxScsiAddress{3, 1, 2, 0}), "") << "an unreadable device number names no node";
    EXPECT_EQ(faux_FindScsiGenericNode(FauxScsiAddress{3, 1, 1, 0}), "")
        << "without the sysfs attribute the walk of /dev/sgN finds no node";
}

// Each row starts from a good answer of 64 bytes and changes only what makes its case. The request
// status is then worked out from the SCSI, host and driver status, the residual and the time
// taken.
TEST(OsScsiGeneric, EachAnswerOfTheNodeEndsWithItsRequestStatus)
{
    constexpr uint32_t Asked = 64;
    constexpr uint32_t TimeoutMilliseconds = 60000;
    struct Case {
        const char* what;
        // It edits the prepared answer in place, so an empty function stands for the good and
        // whole answer.
        std::function<void(Sim::ScsiAnswer&)> answer;
        uint32_t requestStatus;
        // This is the count asked for less the residual: 20 bytes delivered of 64 give 20. A
        // residual of 65 on 64 would take the count below zero, so that row expects 0 bytes and an
        // error.
        uint32_t transferred;
        uint32_t senseLength;
    };
    const Case cases[] = {
        {"whole and good", [](Sim::ScsiAnswer&) {}, SrbStatus::Success, Asked, 0},
        {"good and short", [](Sim::ScsiAnswer& a) { a.dataIn.resize(20); }, SrbStatus::DataOverrun, 20, 0},
        {"condition met", [](Sim::ScsiAnswer& a) { a.status = 0x04; }, SrbStatus::Success, Asked, 0},
        {"check condition with 18 bytes of sense",
         [](Sim::ScsiAnswer& a) {
             a.status = 0x02;
             a.dataIn.clear();
             // Fixed format sense is 18 bytes long, which is where the expected sense length comes
             // from. With sense present, SenseValid is joined to the status by a bitwise or.
             a.sense = Sim::fixedSense(0x03, 0x11, 0x00);
         },
         SrbStatus::Error | SrbStatus::SenseValid, 0, 18},
        {"busy", [](Sim::ScsiAnswer& a) { a.status = 0x08; }, SrbStatus::Busy, Asked, 0},
        {"task set full", [](Sim::ScsiAnswer& a) { a.status = 0x28; }, SrbStatus::Busy, Asked, 0},
        {"command terminated", [](Sim::ScsiAnswer& a) { a.status = 0x22; }, SrbStatus::Aborted, Asked, 0},
        {"reservation conflict", [](Sim::ScsiAnswer& a) { a.status = 0x18; }, SrbStatus::Error, Asked, 0},
        {"DID_NO_CONNECT", [](Sim::ScsiAnswer& a) { a.hostStatus = 0x01; }, SrbStatus::SelectionTimeout,
         Asked, 0},
        {"DID_BUS_BUSY", [](Sim::ScsiAnswer& a) { a.hostStatus = 0x02; }, SrbStatus::Busy, Asked, 0},
        {"DID_BAD_TARGET", [](Sim::ScsiAnswer& a) { a.hostStatus = 0x04; }, SrbStatus::InvalidTarget, Asked,
         0},
        {"DID_ABORT", [](Sim::ScsiAnswer& a) { a.hostStatus = 0x05; }, SrbStatus::Aborted, Asked, 0},
        {"DID_PARITY", [](Sim::ScsiAnswer& a) { a.hostStatus = 0x06; }, SrbStatus::ParityError, Asked, 0},
        {"DID_ERROR", [](Sim::ScsiAnswer& a) { a.hostStatus = 0x07; }, SrbStatus::Error, Asked, 0},
        {"DID_RESET", [](Sim::ScsiAnswer& a) { a.hostStatus = 0x08; }, SrbStatus::BusReset, Asked, 0},
        {"the driver gave up waiting",
         [](Sim::ScsiAnswer& a) { a.takesMilliseconds = 2 * TimeoutMilliseconds; }, SrbStatus::Timeout, 0, 0},
        {"DRIVER_TIMEOUT alone", [](Sim::ScsiAnswer& a) { a.driverStatus = 0x06; }, SrbStatus::Timeout, Asked,
         0},
        {"DRIVER_ERROR", [](Sim::ScsiAnswer& a) { a.driverStatus = 0x04; }, SrbStatus::Error, Asked, 0},
        // The ATA layer's error handling ends a command it timed out with
        // ABORTED COMMAND once its resets are done: no answer of the drive.
        {"aborted by the error handling after the whole time-out",
         [](Sim::ScsiAnswer& a) {
             a.status = 0x02;
             a.dataIn.clear();
             a.sense = Sim::fixedSense(0x0B, 0x00, 0x00);
             // The command took the whole 60000 ms and error handling ended it, so the same
             // ABORTED COMMAND sense that elsewhere means Error has to be reported as Timeout. The
             // sense is still handed over, hence SenseValid.
             a.takesMilliseconds = TimeoutMilliseconds;
             a.afterErrorHandling = true;
         },
         SrbStatus::Timeout | SrbStatus::SenseValid, 0, 18},
        {"aborted within the time-out",
         [](Sim::ScsiAnswer& a) {
             a.status = 0x02;
             a.dataIn.clear();
             a.sense = Sim::fixedSense(0x0B, 0x00, 0x00);
             // One millisecond short of the time-out, and with no error handling noted, the abort
             // counts as the drive's own answer and ends as Error.
             a.takesMilliseconds = TimeoutMilliseconds - 1;
         },
         SrbStatus::Error | SrbStatus::SenseValid, 0, 18},
        {"a residual past the buffer", [](Sim::ScsiAnswer& a) { a.residualOverride = Asked + 1; },
         SrbStatus::Error, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets its own machine and node, so the list of sent headers checked below holds
        // that row's command alone.
        Sim::Environment sim;
        auto target = std::make_shared<Sim::ScriptedTarget>();
        Sim::ScsiAnswer answer;
        answer.dataIn.assign(Asked, 0x5A);
        c.answer(answer);
        target->answerAll(answer);
        auto node = std::make_shared<Sim::SgDevice>(target);
        sim->addNode("/dev/sg4", node);
        // INQUIRY, with the allocation length in byte 4 equal to the size of the data buffer.
        const unsigned char cdb[6] = {0x12, 0, 0, 0, Asked, 0};
        unsigned char data[Asked] = {};
        unsigned char sense[32] = {};
        uint32_t transferred = 0, senseLength = 0, scsiStatus = 0, requestStatus = 0;
        // The members are set by position, so their order here must follow the structure's
        // declaration. The results come back through the pointers to the four counters above.
        const FSA_SCSI_COMMAND command{nullptr,       sizeof cdb,  cdb,          &transferred, data,
                                       Asked,         FSA_SCSI_DATA_IN, 1,       &senseLength, sense,
                                       sizeof sense,  &scsiStatus, &requestStatus};
        // True says only that the node took the command. It is true for the rows that end in an
        // error too, and the outcome is read from requestStatus.
        ASSERT_TRUE(faux_SendScsiGeneric(Platform::path("/dev/sg4"), command));
        EXPECT_EQ(requestStatus, c.requestStatus);
        EXPECT_EQ(transferred, c.transferred);
        EXPECT_EQ(senseLength, c.senseLength);
        // One header means the command was sent once, with no retry even after a busy answer. The
        // check is an ASSERT because the lines below index the first element.
        ASSERT_EQ(node->sgHeaders().size(), 1u);
        EXPECT_EQ(node->sgHeaders()[0].timeout, TimeoutMilliseconds);
        // With this direction the sg driver first copies the caller's buffer in, so after a short
        // read the bytes that never arrived are still the caller's own.
        EXPECT_EQ(node->sgHeaders()[0].dxfer_direction, SG_DXFER_TO_FROM_DEV)
            << "a read starts from the caller's buffer";
    }
}

TEST(OsScsiGeneric, ACommandTheKernelRefusesIsNotSentThroughTheNode)
{
    Sim::Environment sim;
    auto target = std::make_shared<Sim::ScriptedTarget>();
    Sim::ScsiAnswer refused;
    // Here the SG_IO call itself fails, unlike the rows above where it succeeds and carries a bad
    // status. The caller gets false and can tell that no answer exists.
    refused.failErrno = EINVAL;
    target->answerAll(refused);
    sim->addNode("/dev/sg4", std::make_shared<Sim::SgDevice>(target));
    const unsigned char cdb[6] = {0x00, 0, 0, 0, 0, 0};
    // A command without data passes null for the buffers and for the result pointers, with sizes
    // of zero.
    const FSA_SCSI_COMMAND command{nullptr, sizeof cdb, cdb,     nullptr, nullptr, 0, FSA_SCSI_NO_DATA,
                                   0,       nullptr,    nullptr, 0,       nullptr, nullptr};
    EXPECT_FALSE(faux_SendScsiGeneric(Platform::path("/dev/sg4"), command));
    EXPECT_FALSE(faux_SendScsiGeneric(Platform::path("/dev/sg5"), command)) << "no node";
}

} // namespace
