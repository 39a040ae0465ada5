// The SCSI and BMIC pass-through operations on a simulated controller that
// carries both transports: the argument forms and their refusals, the
// outcomes the return reports, the request form carried by a private
// record (the caller's request left as it was, its short sense buffer read
// no further than it reaches, BMIC retries on the simulated clock), and
// devices without the transport.
#include "operations/info/passthrough/BmicPassThrough.h"
#include "operations/info/passthrough/ScsiPassThrough.h"
#include "schema/drives/NonBrisnelPhysicalDrive.h"
#include "schema/controllers/Port.h"
#include "simulator/scsi/SgDevice.h"
#include "tests/support/rigs/HandleBuilder.h"
#include "tests/support/rigs/ControllerProfile.h"
#include "tests/operations/info/passthrough/PassThroughRig.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/scsi/FixedScsiCommand.h"
#include "transport/scsi/ScsiCommand.h"

#include <gtest/gtest.h>

#include <utility>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>

using namespace InfoTest;
using namespace PassThroughTest;
using Interface::SysMod::Command::BMICRequest;
using Interface::SysMod::Command::SCSIRequest;
using Operations::ReadBMICCommand;
using Operations::ReadSCSICommand;
using Operations::WriteBMICCommand;
using Operations::WriteSCSICommand;

namespace {

// The tests run the SCSI and BMIC read and write operations, mostly against a fresh
// PassThroughTree, and compare three things: the attributes of the return, the bytes in the
// caller's buffers and the requests the simulated controller recorded. The helpers build a
// caller's records by hand, and run sends an operation to the tree's controller with its arguments
// set by a lambda. Those lambdas pass raw pointers to locals, so records, CDBs and buffers must
// outlive the perform call. The identify block answers opcode 0x11 with a known first word, which
// shows that data really arrived.
constexpr uint8_t Identify = 0x11;

// A BMIC read of `opcode` as a SCSI CDB.
struct BmicReadCdb {
    // The array below is zeroed by its own initializer before this body runs, so the bytes not set
    // here stay 0.
    explicit BmicReadCdb(uint8_t opcode, uint16_t length = 512)
    {
        bytes[0] = 0x26;
        bytes[6] = opcode;
        // The length goes in high byte first: 512 is 0x0200, so byte 7 becomes 2 and byte 8
        // becomes 0.
        bytes[7] = static_cast<unsigned char>(length >> 8);
        bytes[8] = static_cast<unsigned char>(length);
    }
    unsigned char bytes[10] = {};
};

// A caller's SCSI command record, filled in by hand.
struct CallerScsiCommand {
    // The request is given pointers into this same object (cdb.bytes and data). A copied or moved
    // record would still point at the buffers of the first one, so keep it in place while it is in
    // use.
    explicit CallerScsiCommand(uint8_t opcode) : cdb(opcode)
    {
        auto& request = command.Request();
        request.transfer = Interface::SysMod::Command::TransferIn;
        request.cdb = cdb.bytes;
        request.cdbLength = sizeof cdb.bytes;
        request.data = data;
        request.dataLength = sizeof data;
    }
    BmicReadCdb cdb;
    unsigned char data[512] = {};
    ScsiCommand command;
};

struct PassThroughTree {
    PassThroughTree() : tree(sim.kernel())
    {
        Block identify(512);
        // Stored low byte first, so a successful identify leaves 0x44 in byte 0 and 0x11 in byte 3
        // of the caller's data.
        identify.set(0, 4, 0x11223344);
        tree.rig.controller->setBlock(Identify, identify.bytes);
    }
    Sim::BmicController& controller() { return *tree.rig.controller; }
    // Counts the requests the controller has recorded; comparing it before and after a run shows
    // whether a refusal came before sending.
    std::size_t sent() { return controller().requests().size(); }

    // Must stay declared before tree: members are initialized in declaration order, and tree is
    // built from sim.kernel(). Destruction runs the other way, so the tree goes first.
    Sim::Environment sim;
    ControllerTree tree;
};

using Expected = std::map<std::string, std::string>;

// The operation type is named by the caller and a new operation is made for each call, so no
// argument carries over from an earlier run.
template <class Op>
Core::OperationReturn run(PassThroughTree& t, const ArgumentSetup& setup)
{
    return perform<Op>(*t.tree.controller, setup);
}

TEST(PassThroughArguments, EveryFormThatIsNotARecordIsRefusedBeforeAnythingIsSent)
{
    PassThroughTree t;
    CallerScsiCommand scsi(Identify);
    TestUnitReady derivedScsi;
    SenseControllerCommand<IdentifyControllerTrait> derivedBmic;
    const auto sent = [&] { return t.sent(); };
    // The nulls are cast to the very pointer types the operations expect, so these forms test the
    // null check and not the type check.
    const Core::AttributeValue nullScsi(static_cast<ScsiCommand*>(nullptr));
    const Core::AttributeValue nullBmic(static_cast<BmicCommand*>(nullptr));
    // Entries follow the field order of ArgumentCase. The derived records are passed without a
    // cast, so the value stores the derived pointer type. The two reads have no request form and
    // go through six argument forms each, the two writes through eight, which makes 28 refusals in
    // all.
    const ArgumentCase cases[] = {
        {"read SCSI", [&](const ArgumentSetup& s) { return run<ReadSCSICommand>(t, s); }, sent, "ATTR_NAME_SCSI_COMMAND",
         nullptr, "ATTR_VALUE_STATUS_ARGUMENT_MISSING", Core::AttributeValue(static_cast<BmicCommand*>(&derivedBmic)),
         Core::AttributeValue(&derivedScsi), nullScsi, {}},
        {"write SCSI", [&](const ArgumentSetup& s) { return run<WriteSCSICommand>(t, s); }, sent,
         "ATTR_NAME_SCSI_COMMAND", "ATTR_NAME_SCSI_REQUEST", "ATTR_VALUE_STATUS_ARGUMENT_MISSING",
         Core::AttributeValue(5), Core::AttributeValue(&derivedScsi), nullScsi,
         Core::AttributeValue(static_cast<SCSIRequest*>(nullptr))},
        {"read BMIC", [&](const ArgumentSetup& s) { return run<ReadBMICCommand>(t, s); }, sent, "ATTR_NAME_BMIC_COMMAND",
         nullptr, "ATTR_VALUE_STATUS_ARGUMENT_MISSING", Core::AttributeValue(&scsi.command),
         Core::AttributeValue(&derivedBmic), nullBmic, {}},
        // The BMIC write has no missing answer: without either argument the
        // command argument is invalid.
        {"write BMIC", [&](const ArgumentSetup& s) { return run<WriteBMICCommand>(t, s); }, sent,
         "ATTR_NAME_BMIC_COMMAND", "ATTR_NAME_BMIC_REQUEST", "ATTR_VALUE_STATUS_ARGUMENT_INVALID",
         Core::AttributeValue(&scsi.command), Core::AttributeValue(&derivedBmic), nullBmic,
         Core::AttributeValue(static_cast<BMICRequest*>(nullptr))},
    };
    for (const ArgumentCase& c : cases)
        expectArgumentRefusals(c);
}

TEST(PassThroughArguments, BothFormsGiven)
{
    PassThroughTree t;
    // The SCSI write takes the request: its CDB asks for opcode 0x11, the
    // command's for 0x64, which is never sent.
    CallerScsiCommand command(0x64);
    BmicReadCdb cdb(Identify);
    unsigned char data[512] = {};
    // This request and the command above ask for different opcodes, so the opcode the controller
    // records tells which of the two was used.
    SCSIRequest request;
    request.cdb = cdb.bytes;
    request.cdbLength = sizeof cdb.bytes;
    request.data = data;
    request.dataLength = sizeof data;
    EXPECT_TRUE(run<WriteSCSICommand>(t, [&](Core::DeviceOperation& op) {
        setArgument(op, "ATTR_NAME_SCSI_COMMAND", Core::AttributeValue(&command.command));
        setArgument(op, "ATTR_NAME_SCSI_REQUEST", Core::AttributeValue(&request));
    }));
    ASSERT_EQ(1u, t.sent());
    EXPECT_EQ(Identify, t.controller().requests()[0].opcode);
    // The low byte of 0x11223344, read into the request's own buffer.
    EXPECT_EQ(0x44, data[0]);

    // The BMIC write takes the command.
    t.controller().clearRequests();
    SenseControllerCommand<IdentifyControllerTrait> identify;
    BMICRequest bmic;
    // 0x64 marks the request that should be passed over; if it were used, the loop below would
    // meet that opcode.
    bmic.opcode = 0x64;
    EXPECT_TRUE(run<WriteBMICCommand>(t, [&](Core::DeviceOperation& op) {
        setArgument(op, "ATTR_NAME_BMIC_REQUEST", Core::AttributeValue(&bmic));
        setArgument(op, "ATTR_NAME_BMIC_COMMAND", Core::AttributeValue(static_cast<BmicCommand*>(&identify)));
    }));
    // This loop would also pass with no requests recorded; the payload check after it shows that
    // the identify was really carried out.
    for (const auto& sent : t.controller().requests())
        EXPECT_EQ(Identify, sent.opcode);
    EXPECT_EQ(0x11223344u, Common::WireBytes(identify.payload.bytes(), identify.payload.size()).le32(0));
}

TEST(PassThroughOutcomes, WhatTheReturnReports)
{
    // Command statuses 2 and 3 are both expected to end as success, with the status attributes the
    // cases name left out of the return. The underrun also limits the data to 100 bytes.
    Sim::BmicController::Fault underrun;
    underrun.commandStatus = 2;
    underrun.dataLength = 100;
    Sim::BmicController::Fault overrun;
    overrun.commandStatus = 3;
    Sim::BmicController::Fault lowLevel;
    // The simulated call itself fails with this errno, so there is no SCSI status or sense to
    // report, only the low-level status.
    lowLevel.failErrno = EIO;
    struct Case {
        const char* what;
        std::function<void(Sim::BmicController&)> fault;
        uint8_t opcode;
        Expected expected;
    };
    // Expected values are the text found in the return, with numbers in decimal: ASC 0x24 appears
    // as "36". The second argument of injectFault is the number of commands it affects, so with 4
    // a repeated command would still meet the fault.
    const Case cases[] = {
        {"good", nullptr, Identify, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_SUCCESS"}}},
        {"command status 2", [&](Sim::BmicController& c) { c.injectFault(underrun, 4); }, Identify,
         {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_SUCCESS"}, {"ATTR_NAME_SCSI_COMMAND_STATUS", Absent}}},
        {"command status 3", [&](Sim::BmicController& c) { c.injectFault(overrun, 4); }, Identify,
         {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_SUCCESS"}, {"ATTR_NAME_SCSI_STATUS", Absent}}},
        {"low-level failure", [&](Sim::BmicController& c) { c.injectFault(lowLevel, 4); }, Identify,
         {{"ATTR_NAME_LOW_LEVEL_STATUS", std::to_string(EIO)}, {"ATTR_NAME_SCSI_STATUS", Absent},
          {"ATTR_NAME_SCSI_SENSE_KEY", Absent}}},
        // An opcode the controller does not know: invalid field in CDB.
        {"check condition", nullptr, 0x99,
         {{"ATTR_NAME_SCSI_COMMAND_STATUS", "1"}, {"ATTR_NAME_SCSI_STATUS", "2"}, {"ATTR_NAME_SCSI_SENSE_KEY", "5"},
          {"ATTR_NAME_SCSI_ASC", "36"}, {"ATTR_NAME_SCSI_ASCQ", "0"}, {"ATTR_NAME_LOW_LEVEL_STATUS", Absent}}},
    };
    for (const Case& c : cases) {
        for (bool bmic : {false, true}) {
            // A new tree for each run, so that injected faults left unused by one run cannot reach
            // the next.
            PassThroughTree t;
            if (c.fault)
                c.fault(t.controller());
            // Declared outside the branches because the attributes are checked after the command
            // record and its buffer have gone out of scope.
            Core::OperationReturn result;
            if (bmic) {
                // A plain BmicCommand already has the expected pointer type, so its address needs
                // no cast when it is set as the argument.
                BmicCommand plain;
                unsigned char data[512] = {};
                plain.Request().opcode = c.opcode;
                plain.Request().data = data;
                plain.Request().dataLength = sizeof data;
                result = run<ReadBMICCommand>(t, [&](Core::DeviceOperation& op) {
                    setArgument(op, "ATTR_NAME_BMIC_COMMAND", Core::AttributeValue(&plain));
                });
            } else {
                CallerScsiCommand scsi(c.opcode);
                result = run<ReadSCSICommand>(t, [&](Core::DeviceOperation& op) {
                    setArgument(op, "ATTR_NAME_SCSI_COMMAND", Core::AttributeValue(&scsi.command));
                });
            }
            const std::string where = std::string(c.what) + (bmic ? " (BMIC)" : " (SCSI)");
            // A case that lists no status, such as the low-level failure, must at least not report
            // success.
            if (c.expected.count("ATTR_NAME_STATUS") == 0) {
                EXPECT_NE("ATTR_VALUE_STATUS_SUCCESS", valueOf(result, "ATTR_NAME_STATUS")) << where;
            }
            // An expected value of Absent means the attribute must not be there at all, as valueOf
            // returns that text for a missing one.
            for (const auto& attribute : c.expected)
                EXPECT_EQ(attribute.second, valueOf(result, attribute.first)) << where << ": " << attribute.first;
        }
    }
}

TEST(PassThroughRequestForm, TheCallersRequestIsLeftAsItWasAndItsSenseReadOnlyAsFarAsItReaches)
{
    PassThroughTree t;
    BmicReadCdb cdb(0x99); // refused: CHECK CONDITION, key 5, ASC 24h
    unsigned char data[512] = {};
    unsigned char sense[8];
    std::memset(sense, 0, sizeof sense);
    SCSIRequest request;
    request.timeout = 9;
    request.cdb = cdb.bytes;
    request.cdbLength = sizeof cdb.bytes;
    request.data = data;
    request.dataLength = sizeof data;
    request.sense = sense;
    request.senseLength = sizeof sense;
    // Marker values in the outcome fields: if the operation wrote its results back into the
    // caller's request, the comparison with the copy below would show it.
    request.lowLevelError = 0x77;
    request.commandStatus = 0x77;
    request.scsiStatus = 0x77;
    const SCSIRequest before = request;
    const Core::OperationReturn refused = run<WriteSCSICommand>(t, [&](Core::DeviceOperation& op) {
        setArgument(op, "ATTR_NAME_SCSI_REQUEST", Core::AttributeValue(&request));
    });
    // Compares the fields of the request, pointers included, but not the buffers they point to;
    // those are meant to change.
    EXPECT_EQ(0, std::memcmp(&before, &request, sizeof request));
    // In fixed-format sense data the low four bits of byte 2 are the sense key, and 5 is ILLEGAL
    // REQUEST.
    EXPECT_EQ(0x05, sense[2] & 0x0F); // the sense landed in the caller's buffer
    // Byte 2 lies inside the caller's 8 bytes, the ASC at 12 does not.
    EXPECT_EQ("5", valueOf(refused, "ATTR_NAME_SCSI_SENSE_KEY"));
    EXPECT_EQ("0", valueOf(refused, "ATTR_NAME_SCSI_ASC"));

    // A good read: the data in the caller's buffer, the request unchanged.
    BmicReadCdb good(Identify);
    request.cdb = good.bytes;
    // The copy is taken again because the CDB pointer has just changed; comparing with the first
    // copy would fail for that reason alone.
    const SCSIRequest second = request;
    EXPECT_TRUE(run<WriteSCSICommand>(t, [&](Core::DeviceOperation& op) {
        setArgument(op, "ATTR_NAME_SCSI_REQUEST", Core::AttributeValue(&request));
    }));
    EXPECT_EQ(0, std::memcmp(&second, &request, sizeof request));
    // Bytes 0 and 3 are the two ends of 0x11223344, so the whole word arrived in the right order.
    EXPECT_EQ(0x44, data[0]);
    EXPECT_EQ(0x11, data[3]);

    // The BMIC request form without a sense buffer.
    BMICRequest bmic;
    bmic.opcode = 0x99;
    unsigned char bmicData[512] = {};
    bmic.data = bmicData;
    bmic.dataLength = sizeof bmicData;
    const Core::OperationReturn noSense = run<WriteBMICCommand>(t, [&](Core::DeviceOperation& op) {
        setArgument(op, "ATTR_NAME_BMIC_REQUEST", Core::AttributeValue(&bmic));
    });
    // CHECK CONDITION is still reported as status 2, but with no sense buffer to read the key
    // comes out as 0.
    EXPECT_EQ("2", valueOf(noSense, "ATTR_NAME_SCSI_STATUS"));
    EXPECT_EQ("0", valueOf(noSense, "ATTR_NAME_SCSI_SENSE_KEY"));
}

// A path that reports no status of its own (SG_IO) and took a write in
// part: the request form is judged whole as the command form is, so the
// write fails.
TEST(PassThroughRequestForm, AWriteTheDriveTookInPartFails)
{
    Sim::Environment sim;
    auto disk = std::make_shared<Sim::ScriptedTarget>();
    sim->addNode("/dev/sg5", std::make_shared<Sim::SgDevice>(disk));
    // The device path in the handle is the node added above, which is how the drive reaches the
    // scripted target.
    const std::string handle = TransportTest::handleWith({{3, "/sys/disk5"}, {4, "/dev/sg5"}, {20, "5"}});
    SchemaTest::DevicePtr root = SchemaTest::newRoot();
    auto drive = SchemaTest::attach(
        root, Common::shared_ptr<Schema::NonBrisnelPhysicalDrive>(new Schema::NonBrisnelPhysicalDrive(handle, handle)));
    // Bytes 6 to 8 hold the transfer length, high byte first: 0x000200 is 512, the size of data.
    unsigned char cdb[10] = {0x3B, 0x02, 0, 0, 0, 0, 0, 0x02, 0, 0}; // WRITE BUFFER
    unsigned char data[512] = {};
    SCSIRequest request;
    request.transfer = Interface::SysMod::Command::TransferOut;
    request.cdb = cdb;
    request.cdbLength = sizeof cdb;
    request.data = data;
    request.dataLength = sizeof data;
    const auto argument = [&](Core::DeviceOperation& op) {
        setArgument(op, "ATTR_NAME_SCSI_REQUEST", Core::AttributeValue(&request));
    };
    // The same write taken whole succeeds first, so the failure below can only come from the
    // changed answer.
    EXPECT_TRUE(perform<WriteSCSICommand>(*drive, argument));
    Sim::ScsiAnswer part;
    // The residual is what was not transferred: 512 - 384 = 128.
    part.residualOverride = 384; // 128 of 512 bytes taken
    disk->answerAll(part);
    EXPECT_FALSE(perform<WriteSCSICommand>(*drive, argument));
    // One exchange for each perform: the write taken in part is not sent again.
    EXPECT_EQ(2u, disk->exchanges().size());
}

TEST(PassThroughRequestForm, BmicRetriesOnTheSimulatedClock)
{
    PassThroughTree t;
    // Sense key 6 with ASC 0x29 reports a power on or reset. Two such answers and then a good one
    // make the three requests counted below.
    t.controller().injectFault(Sim::checkCondition(6, 0x29, 0), 2); // unit attention twice
    unsigned char data[512] = {};
    unsigned char sense[32] = {};
    BMICRequest request;
    request.opcode = Identify;
    request.data = data;
    request.dataLength = sizeof data;
    request.sense = sense;
    request.senseLength = sizeof sense;
    // This is the real clock, not the simulated one, so the bound below fails if the retry delays
    // are actually waited out.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(run<WriteBMICCommand>(t, [&](Core::DeviceOperation& op) {
        setArgument(op, "ATTR_NAME_BMIC_REQUEST", Core::AttributeValue(&request));
    }));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2)); // no real waiting
    EXPECT_EQ(3u, t.sent());
    EXPECT_EQ(0x44, data[0]);
}

// The same refusal is checked twice: through a full perform on each device, and then by asking
// each operation's filter directly.
TEST(PassThroughTransports, DevicesWithoutTheTransport)
{
    Sim::Environment sim;
    // A port forwards BMIC commands but has no SCSI transport; a drive
    // reached directly has no BMIC transport.
    Common::shared_ptr<Core::Device> port(new Schema::Port("port-handle", 1));
    Common::shared_ptr<Core::Device> direct(new Schema::NonBrisnelPhysicalDrive("drive-handle", "drive-handle"));
    CallerScsiCommand scsi(Identify);
    const auto scsiArgument = [&](Core::DeviceOperation& op) {
        setArgument(op, "ATTR_NAME_SCSI_COMMAND", Core::AttributeValue(&scsi.command));
    };
    // Left without an opcode or data, since the refusal is expected before the record would be
    // sent.
    BmicCommand bmic;
    const auto bmicArgument = [&](Core::DeviceOperation& op) {
        setArgument(op, "ATTR_NAME_BMIC_COMMAND", Core::AttributeValue(&bmic));
    };
    // The pass-throughs are writes: their guard refuses such a device before
    // anything is sent, with the reason their filter gives.
    const char* const notScsi = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_SCSI_DEVICE";
    const char* const notBmic = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_BMIC_DEVICE";
    // Read and write are paired for each transport, as both must give the same reason.
    const std::pair<Core::OperationReturn, const char*> results[] = {
        {perform<ReadSCSICommand>(*port, scsiArgument), notScsi},
        {perform<WriteSCSICommand>(*port, scsiArgument), notScsi},
        {perform<ReadBMICCommand>(*direct, bmicArgument), notBmic},
        {perform<WriteBMICCommand>(*direct, bmicArgument), notBmic}};
    for (const auto& result : results) {
        EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", valueOf(result.first, "ATTR_NAME_STATUS"));
        EXPECT_EQ(result.second, valueOf(result.first, "ATTR_NAME_UNAVAILABLE_REASON"));
    }

    struct Filtered {
        // Shared ownership keeps the filter usable after the temporary operation it was taken from
        // is destroyed at the end of the initializer.
        Common::shared_ptr<Core::Filter> filter;
        Common::shared_ptr<Core::Device> without;
        const char* reason;
    };
    const Filtered filters[] = {
        {ReadSCSICommand().pFilter(), port, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_SCSI_DEVICE"},
        {WriteSCSICommand().pFilter(), port, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_SCSI_DEVICE"},
        {ReadBMICCommand().pFilter(), direct, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_BMIC_DEVICE"},
        {WriteBMICCommand().pFilter(), direct, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_BMIC_DEVICE"},
    };
    // The counterpart: this controller carries both transports, so all four filters must accept
    // it. Without it, a filter that refused every device would pass.
    PassThroughTree t;
    for (const Filtered& filter : filters) {
        // The reason must come from the filter itself, with no operation performed.
        EXPECT_EQ(filter.reason, valueOf(filter.filter->applyImpl(filter.without), "ATTR_NAME_UNAVAILABLE_REASON"));
        EXPECT_TRUE(filter.filter->applyImpl(t.tree.controller->getDevicePtr()));
    }
}

} // namespace
