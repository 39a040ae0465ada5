// A device whose command runs out its time-out is sent nothing more in that
// re-enumeration, whatever transport carried the command: SG_IO on an sg
// node and on a bsg node, the NVMe admin ioctl, CSMI (a device's command
// and the adapter's phy list), an aacraid controller's raw SRB and the SMP
// and SSP it wraps, and the cciss pass-through, whatever sign of silence
// the path reads. The log names it once; the next pass asks it again, and a
// device beside it is asked as ever.
#include "core/devicemodel/DeviceComposite.h"
#include "common/containers/CloneableInherit.h"
#include "core/devicemodel/ReenumeratePredicates.h"
#include "simulator/aac/AacAdapter.h"
#include "simulator/aac/AacRawSrb.h"
#include "simulator/bmic/CissDevice.h"
#include "simulator/drives/NvmeDevice.h"
#include "simulator/kernel/SimKernel.h"
#include "simulator/scsi/CsmiHba.h"
#include "simulator/scsi/SgDevice.h"
#include "simulator/scsi/StorageModel.h"
#include "tests/support/rigs/HandleBuilder.h"
#include "tests/transport/LogCapture.h"
#include "transport/cache/ConcreteTransports.h"
#include "transport/devices/DeviceDiscovery.h"
#include "transport/handles/StorageAdapterType.h"
#include "transport/records/csmi/CsmiLayout.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Interface::SysMod::Command;
using namespace Interface::SysMod::Discovery;
using TransportTest::handleWith;

namespace {

constexpr uint32_t Forever = UINT32_MAX; // outlasts every time-out

// A device of the tree whose re-enumeration runs `body` and nothing else.
class PassBody : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, PassBody> {
public:
    // The body is held by value, but what it captures by reference must stay alive until
    // Reenumerate() has returned.
    explicit PassBody(std::function<void()> body) : m_body(std::move(body)) {}
    std::string toStringImpl() const override { return "pass"; }
    Core::OperationReturn performImpl(Core::VisitorDevice&) override { return Core::OperationReturn(); }
    // Equality goes by the text alone, so two of these devices compare equal whatever bodies they
    // hold.
    bool operator==(const Core::Device& other) const override { return other.toString() == "pass"; }
    // Reenumerate() ends up here, so commands the body sends go out while a re-enumeration is
    // under way. That is the only time a silent device is held back; the same calls made outside
    // it are sent as usual.
    ResultList DoReenumerate(const ReenumeratePredicate&) override
    {
        m_body();
        return ResultList();
    }

private:
    std::function<void()> m_body;
};

// Attribute 20 of a handle holds the adapter type as a decimal number, so the enumerator goes
// through int to text.
std::string kind(EnStorageAdapterType value) { return std::to_string(static_cast<int>(value)); }

// The line the log gives a device the pass stops asking.
std::string silenceLine(const std::string& node, const std::string& address)
{
    // The first test compares whole log lines with this text and the second searches for "did not
    // answer", so a change of wording in the transport's message has to be made in both places.
    const std::string tail = " did not answer: this discovery sends it nothing more";
    // A device known by its node alone gives "Device /dev/sg3 did not answer: ..."; one behind a
    // controller gives "Device /dev/aac0 at SCSI:0:1:0 did not answer: ...".
    return address.empty() ? "Device " + node + tail : "Device " + node + " at " + address + tail;
}

// One transport: how its device is made to time out, one command sent to
// it, and how many commands reached it.
struct Path {
    std::string name;
    std::string node, address; // the device as the log names it
    // What this sets up is not undone after the row. It lasts until a later row scripts the same
    // target or node again.
    std::function<void()> timeOut;
    // False means the command failed, whether the device was asked and stayed silent or the
    // command was held back; only reached() tells the two apart.
    std::function<bool()> send;
    // A running total since the fixture was built, so the tests compare it with a value taken
    // before they send.
    std::function<std::size_t()> reached;
};

class UnansweredTransports : public ::testing::Test {
protected:
    // The disks already exist here, made by their member initialisers. The hba, the adapter and
    // the SRB handler are built in the body because they need the models or each other.
    UnansweredTransports()
    {
        sim->addNode("/dev/sg3", std::make_shared<Sim::SgDevice>(sgDisk));
        sim->addNode("/dev/bsg/2:0:0:0", std::make_shared<Sim::SgDevice>(bsgDisk));
        // No row of paths() touches this node; it is the device that must still be answered while
        // another is silent.
        sim->addNode("/dev/sg4", std::make_shared<Sim::SgDevice>(neighbour));
        sim->addNode("/dev/nvme0", nvme);
        auto model = std::make_shared<Sim::StorageModel>();
        // The same SAS address ends the handle address "CSMI:2:5000C50000000001" in paths(); if
        // the two differ, the command finds no disk.
        model->attachSas(Sim::sasAddress(0x5000C50000000001ull), sasDisk);
        hba = std::make_shared<Sim::CsmiHba>(model);
        sim->addNode("/dev/mpt2ctl", hba);
        auto aacModel = std::make_shared<Sim::StorageModel>();
        // Bus 0, target 1, LUN 0 is what the handles write as "SCSI:0:1:0".
        aacModel->attachBtl(0, 1, 0, aacController);
        // The eight LUN bytes, written as hex digits, are the drive's handle address
        // "CISS:0700000000000000".
        aacModel->attachLun(Sim::Address8{0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, aacDrive);
        adapter = std::make_shared<Sim::AacAdapter>();
        srb = std::make_unique<Sim::AacRawSrb>(*adapter, aacModel);
        sim->addNode("/dev/aac0", adapter);
        auto cissModel = std::make_shared<Sim::StorageModel>();
        // These bytes read as "CISS:0000004000000000", the address in the cciss handles.
        cissModel->attachLun(Sim::Address8{0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00}, cissDisk);
        sim->addNode("/dev/cciss/c0d0", std::make_shared<Sim::CissDevice>(cissModel));
    }

    // Sends TEST UNIT READY, whose CDB is six zero bytes and which moves no data. A new
    // ConcreteSCSIDevice is made from the handle for each call, so a second command can only be
    // held back by something that outlives the device object.
    static bool testUnitReady(const std::string& handle)
    {
        unsigned char cdb[6] = {};
        SCSIRequest request;
        request.transfer = TransferNone;
        request.cdb = cdb;
        request.cdbLength = sizeof cdb;
        request.timeout = 1;
        return ConcreteSCSIDevice(handle).sendSCSIRequest(request, true, true);
    }

    // Counts a single control code, so that other requests the adapter receives on the way to the
    // one under test do not disturb the sums.
    std::size_t csmiRequests(uint32_t code) const
    {
        std::size_t n = 0;
        for (const auto& record : hba->records())
            n += record.controlCode == code;
        return n;
    }

    // The rows run in this order on one fixture and leave their settings behind, so the order
    // matters: /dev/sg3 and /dev/nvme0 are refused at open only after the rows that need them to
    // open. The handles are captured by value because these strings end with the function, while
    // `this` means the rows must not outlive the fixture.
    std::vector<Path> paths()
    {
        // The log names the adapter with its ":CSMIDEVID:1" suffix, but the simulated node, and
        // the path counted by opens(), is plain "/dev/mpt2ctl".
        const std::string csmiNode = "/dev/mpt2ctl:CSMIDEVID:1", csmiAddress = "CSMI:2:5000C50000000001";
        const std::string csmiHandle = handleWith({{4, csmiNode}, {20, kind(StorageAdapterCsmi)}, {21, csmiAddress}});
        // In these handles 4 carries the node, 20 the adapter type and 21 the address by which the
        // log names the device.
        const std::string aacHandle =
            handleWith({{4, "/dev/aac0"}, {20, kind(StorageAdapterAac)}, {21, "SCSI:0:1:0"}, {23, "ARRAY_CONTROLLER"}});
        const std::string cissAddress = "CISS:0000004000000000";
        const std::string cissHandle =
            handleWith({{4, "/dev/cciss/c0d0"}, {20, kind(StorageAdapterBmic)}, {21, cissAddress}});
        const std::string aacDriveAddress = "CISS:0700000000000000";
        // The drive's own address is in 21 and the controller's, the same "SCSI:0:1:0" as above,
        // in 24. The silence is expected under the drive's address, not the controller's.
        const std::string aacDriveHandle = handleWith(
            {{4, "/dev/aac0"}, {20, kind(StorageAdapterAac)}, {21, aacDriveAddress}, {24, "SCSI:0:1:0"}});
        return {
            {"sg", "/dev/sg3", "", [this] { late(*sgDisk); },
             [] { return testUnitReady(handleWith({{4, "/dev/sg3"}, {20, kind(StorageAdapterGeneric)}})); },
             [this] { return sgDisk->exchanges().size(); }},
            {"bsg", "/dev/bsg/2:0:0:0", "", [this] { late(*bsgDisk); },
             [] { return testUnitReady(handleWith({{4, "/dev/bsg/2:0:0:0"}, {20, kind(StorageAdapterGeneric)}})); },
             [this] { return bsgDisk->exchanges().size(); }},
            {"NVMe admin", "/dev/nvme0", "",
             [this] {
                 // Only opcode 06h is scripted to hang, which is the one this row sends.
                 nvme->on(0x06, [](const nvme_admin_cmd&) {
                     Sim::NvmeDevice::Answer answer;
                     answer.takesMilliseconds = Forever;
                     return answer;
                 });
             },
             [] {
                 NVMERequest request;
                 // Identify with CDW10 set to 1 asks for the controller's data, so no namespace
                 // has to be named.
                 request.command.opcode = 0x06;
                 request.command.cdw10 = 1;
                 return ConcreteNVMEDevice(handleWith({{4, "/dev/nvme0"}, {22, "NVME"}})).sendNVMERequest(request);
             },
             [this] { return nvme->commands().size(); }},
            {"CSMI SSP", csmiNode, csmiAddress,
             [this] {
                 // Assigning the set, rather than adding to it, ends the failure an earlier CSMI
                 // row asked for. The ioctl fails with ETIMEDOUT at once, so here the silence is
                 // read from errno and not from time that has passed.
                 hba->failing = {StructureLayouts::CsmiLayout::SspPassthru};
                 hba->failErrno = ETIMEDOUT;
             },
             [csmiHandle] { return testUnitReady(csmiHandle); },
             [this] { return csmiRequests(StructureLayouts::CsmiLayout::SspPassthru); }},
            {"CSMI pause", csmiNode, csmiAddress,
             [this] {
                 hba->failing = {StructureLayouts::CsmiLayout::PauseActivity};
                 hba->failErrno = ETIMEDOUT;
             },
             [csmiHandle] {
                 // The pause goes out under its own control code, so this row counts PauseActivity
                 // requests and not SspPassthru ones.
                 CSMIRequest request;
                 request.pause = true;
                 return ConcreteCSMIDevice(csmiHandle).sendCSMICommand(request);
             },
             [this] { return csmiRequests(StructureLayouts::CsmiLayout::PauseActivity); }},
            {"CSMI phy list", csmiNode, "",
             [this] {
                 // It is the adapter that fails to answer here, not a disk behind it, so the row's
                 // address is empty and the log line is expected to name the node alone.
                 hba->failing = {StructureLayouts::CsmiLayout::GetPhyInfo};
                 hba->failErrno = ETIMEDOUT;
             },
             [csmiNode] {
                 // The discovery call returns a number; zero is taken as a failed send to fit the
                 // bool the test checks.
                 PhysicalDeviceMap devices;
                 return DiscoverCSMIPhysicalDevices(
                            handleWith({{4, csmiNode}, {20, kind(StorageAdapterCsmi)}, {23, "CSMI_HBA"}}), devices) != 0;
             },
             [this] { return csmiRequests(StructureLayouts::CsmiLayout::GetPhyInfo); }},
            {"SMP", "/dev/aac0", "SCSI:0:1:0", [this] { srb->srbStatus = 0x0B; }, // the wrapper's command timed out
             [aacHandle] {
                 unsigned char frame[64] = {};
                 SMPRequest request;
                 // 0x40 marks an SMP request frame. The frame buffer is handed over together with
                 // its full size as the longest response, so it must live until the call returns.
                 request.frameType = 0x40;
                 request.function = 0x00; // REPORT GENERAL
                 request.buffer = frame;
                 request.responseLength = sizeof frame;
                 return ConcreteSCSIDevice(aacHandle).sendSMPRequest(request);
             },
             [this] { return srb->records().size(); }},
            {"wrapped SSP", "/dev/aac0", aacDriveAddress, [this] { srb->srbStatus = 0x0B; },
             [aacDriveHandle] { return testUnitReady(aacDriveHandle); }, [this] { return srb->records().size(); }},
            {"wrapped SSP, selection time-out", "/dev/aac0", aacDriveAddress, [this] { srb->srbStatus = 0x0A; },
             [aacDriveHandle] { return testUnitReady(aacDriveHandle); }, [this] { return srb->records().size(); }},
            rawSrb(aacHandle, 0x09, "raw SRB, time-out"),
            rawSrb(aacHandle, 0x0A, "raw SRB, selection time-out"),
            rawSrb(aacHandle, 0x0B, "raw SRB, command time-out"),
            rawSrb(aacHandle, 0x4B, "raw SRB, command time-out with its flag bits"),
            {"cciss, the controller gave up", "/dev/cciss/c0d0", cissAddress, [this] { late(*cissDisk); },
             [cissHandle] { return testUnitReady(cissHandle); }, [this] { return cissDisk->exchanges().size(); }},
            {"cciss, a failure once the whole time-out had gone", "/dev/cciss/c0d0", cissAddress,
             [this] {
                 // The handler is set for opcode 00h, the one testUnitReady() sends.
                 cissDisk->on(0x00, [this](const Sim::ScsiExchange& exchange) {
                     // The factor 1000 turns milliseconds into the clock's microseconds: a
                     // time-out of 1000 ms moves it by 1,000,000. Widening to 64 bits comes first,
                     // as a 32-bit product would wrap above 4,294,967 ms.
                     sim->advanceClock(uint64_t{exchange.timeoutMilliseconds} * 1000u);
                     Sim::ScsiAnswer aborted;
                     aborted.status = 2;
                     aborted.commandStatus = 1; // the target's status
                     // Fixed-format sense with key 0x0B, ABORTED COMMAND. answeredFailures()
                     // returns the same status and sense without moving the clock, so the time
                     // gone is all that makes this one count as silence.
                     aborted.sense = {0x70, 0, 0x0B, 0, 0, 0, 0, 0x0A, 0, 0, 0, 0, 0, 0};
                     return aborted;
                 });
             },
             [cissHandle] { return testUnitReady(cissHandle); }, [this] { return cissDisk->exchanges().size(); }},
            // A path that is gone: the transport fails every command at once.
            {"sg, DID_TRANSPORT_DISRUPTED", "/dev/sg3", "", [this] { hostByte(*sgDisk, 0x0E, false); },
             [] { return testUnitReady(handleWith({{4, "/dev/sg3"}, {20, kind(StorageAdapterGeneric)}})); },
             [this] { return sgDisk->exchanges().size(); }},
            {"bsg, DID_TRANSPORT_FAILFAST", "/dev/bsg/2:0:0:0", "", [this] { hostByte(*bsgDisk, 0x0F, true); },
             [] { return testUnitReady(handleWith({{4, "/dev/bsg/2:0:0:0"}, {20, kind(StorageAdapterGeneric)}})); },
             [this] { return bsgDisk->exchanges().size(); }},
            // A node that opens, its send refused at once as the kernel
            // refuses a unit going away.
            {"sg send failing with ENODEV", "/dev/sg3", "",
             [this] {
                 // The send itself fails with ENODEV while the open succeeds, so the attempts can
                 // still be counted at the target.
                 Sim::ScsiAnswer goingAway;
                 goingAway.failErrno = ENODEV;
                 sgDisk->answerAll(goingAway);
             },
             [] { return testUnitReady(handleWith({{4, "/dev/sg3"}, {20, kind(StorageAdapterGeneric)}})); },
             [this] { return sgDisk->exchanges().size(); }},
            // A unit the kernel will not open (one its error handling set
            // offline, one going away): counted by the opens tried.
            {"sg node opening with ENXIO", "/dev/sg3", "", [this] { sim->failOpen("/dev/sg3", ENXIO); },
             [] { return testUnitReady(handleWith({{4, "/dev/sg3"}, {20, kind(StorageAdapterGeneric)}})); },
             [this] { return opens("/dev/sg3"); }},
            {"NVMe node opening with ENODEV", "/dev/nvme0", "", [this] { sim->failOpen("/dev/nvme0", ENODEV); },
             [] {
                 // The same Identify as in the time-out row, but the open fails before it can
                 // reach the simulated drive, so the row counts opens and not commands.
                 NVMERequest request;
                 request.command.opcode = 0x06;
                 request.command.cdw10 = 1;
                 return ConcreteNVMEDevice(handleWith({{4, "/dev/nvme0"}, {22, "NVME"}})).sendNVMERequest(request);
             },
             [this] { return opens("/dev/nvme0"); }},
            // The CSMI adapter's node refused, as its phys are to be listed
            // (the last row: the node stays refused).
            {"CSMI node opening with ENXIO", csmiNode, "", [this] { sim->failOpen("/dev/mpt2ctl", ENXIO); },
             [csmiNode] {
                 // As in the phy list row, zero stands for failure; here the node cannot even be
                 // opened, so GetPhyInfo requests would count nothing.
                 PhysicalDeviceMap devices;
                 return DiscoverCSMIPhysicalDevices(
                            handleWith({{4, csmiNode}, {20, kind(StorageAdapterCsmi)}, {23, "CSMI_HBA"}}), devices) != 0;
             },
             [this] { return opens("/dev/mpt2ctl"); }},
        };
    }

    // Refused opens have to be counted as well, since the rows that use this make each open fail.
    std::size_t opens(const std::string& node)
    {
        std::size_t n = 0;
        for (const auto& call : sim->calls())
            n += call.what == "open" && call.path == node;
        return n;
    }

    // Every command to `target` ends at once with host byte `host`, in the
    // sg header's host status or in bsg's transport status.
    static void hostByte(Sim::ScriptedTarget& target, uint32_t host, bool bsg)
    {
        // The conditional chooses which field is assigned, and the other keeps its default. With
        // bsg true, 0x0F lands in transportStatus and hostStatus is left alone.
        Sim::ScsiAnswer gone;
        (bsg ? gone.transportStatus : gone.hostStatus) = host;
        target.answerAll(gone);
    }

    // Failures the device answered, on the paths whose silence is read from
    // a status: each command reaches it.
    std::vector<Path> answeredFailures()
    {
        const std::string aacHandle =
            handleWith({{4, "/dev/aac0"}, {20, kind(StorageAdapterAac)}, {21, "SCSI:0:1:0"}, {23, "ARRAY_CONTROLLER"}});
        const std::string cissHandle =
            handleWith({{4, "/dev/cciss/c0d0"}, {20, kind(StorageAdapterBmic)}, {21, "CISS:0000004000000000"}});
        // These rows give the same kinds of failure as paths(), but with a status that shows
        // somebody answered: SRB status 0x04 or 0x08 in place of 0x09, 0x0A or 0x0B.
        return {
            rawSrb(aacHandle, 0x04, "raw SRB, an error of the command"),
            rawSrb(aacHandle, 0x08, "raw SRB, no device"),
            {"cciss, ABORTED COMMAND at once", "", "",
             [this] {
                 // Node and address are left empty in this row because the test that uses it looks
                 // for the absence of any silence line and never builds one.
                 Sim::ScsiAnswer aborted;
                 aborted.status = 2;
                 aborted.commandStatus = 1;
                 aborted.sense = {0x70, 0, 0x0B, 0, 0, 0, 0, 0x0A, 0, 0, 0, 0, 0, 0};
                 cissDisk->answerAll(aborted);
             },
             [cissHandle] { return testUnitReady(cissHandle); }, [this] { return cissDisk->exchanges().size(); }},
        };
    }

    // A command to the controller's own address whose SRB ends in `status`.
    Path rawSrb(const std::string& handle, uint32_t status, const char* name)
    {
        // The handle passed in must carry the controller's address, as the log line is fixed to it
        // here. The status is copied into the lambda because the row outlives this call. One row
        // passes 0x4B, which is 0x0B with bit 0x40 added, so the path has to look past that bit to
        // see the time-out.
        return {name, "/dev/aac0", "SCSI:0:1:0", [this, status] { srb->srbStatus = status; },
                [handle] { return testUnitReady(handle); }, [this] { return srb->records().size(); }};
    }

    // Each command to the target is given a duration no time-out can cover, so the simulated
    // kernel ends it and not the target.
    static void late(Sim::ScriptedTarget& target)
    {
        Sim::ScsiAnswer answer;
        answer.takesMilliseconds = Forever;
        target.answerAll(answer);
    }

    // Declared first, so the environment is built before the devices below and destroyed after
    // them.
    Sim::Environment sim;
    std::shared_ptr<Sim::ScriptedTarget> sgDisk = std::make_shared<Sim::ScriptedTarget>();
    std::shared_ptr<Sim::ScriptedTarget> bsgDisk = std::make_shared<Sim::ScriptedTarget>();
    std::shared_ptr<Sim::ScriptedTarget> neighbour = std::make_shared<Sim::ScriptedTarget>();
    std::shared_ptr<Sim::ScriptedTarget> sasDisk = std::make_shared<Sim::ScriptedTarget>();
    std::shared_ptr<Sim::ScriptedTarget> aacController = std::make_shared<Sim::ScriptedTarget>();
    std::shared_ptr<Sim::ScriptedTarget> aacDrive = std::make_shared<Sim::ScriptedTarget>();
    std::shared_ptr<Sim::ScriptedTarget> cissDisk = std::make_shared<Sim::ScriptedTarget>();
    std::shared_ptr<Sim::NvmeDevice> nvme = std::make_shared<Sim::NvmeDevice>();
    std::shared_ptr<Sim::CsmiHba> hba;
    std::shared_ptr<Sim::AacAdapter> adapter;
    // Built from a reference to *adapter, and declared after it so that it is destroyed first.
    std::unique_ptr<Sim::AacRawSrb> srb;
};

// Each row is run through two passes and then outside a pass. The count of commands that arrived
// shows whether the transport held a command back, since all the sends fail alike.
TEST_F(UnansweredTransports, ADeviceThatTimedOutIsSentNothingMoreInThePass)
{
    const std::string neighbourHandle = handleWith({{4, "/dev/sg4"}, {20, kind(StorageAdapterGeneric)}});
    for (const Path& path : paths()) {
        SCOPED_TRACE(path.name);
        path.timeOut();
        // Taken after timeOut(), so that only the commands sent below are counted.
        const std::size_t before = path.reached();
        const std::size_t neighbourBefore = neighbour->exchanges().size();
        // The second pass shows that the silence is forgotten when a pass ends: the device is
        // asked once more, and once only.
        for (int pass = 1; pass <= 2; ++pass) {
            SCOPED_TRACE(pass);
            // Made anew for each pass, so the lines counted below belong to that pass alone.
            TransportTest::LogCapture log;
            Common::shared_ptr<Core::Device> device(new PassBody([&] {
                // Only this first command should reach the device; the next two must fail without
                // being sent. The neighbour is asked last, when the other device is already known
                // to be silent.
                EXPECT_FALSE(path.send());
                EXPECT_FALSE(path.send());
                EXPECT_FALSE(path.send());
                EXPECT_TRUE(testUnitReady(neighbourHandle));
            }));
            device->Reenumerate(Core::RefreshPredicate());
            // One command per pass arrives out of three tried: before + 1 after the first pass and
            // before + 2 after the second.
            EXPECT_EQ(before + static_cast<std::size_t>(pass), path.reached());
            EXPECT_EQ(neighbourBefore + static_cast<std::size_t>(pass), neighbour->exchanges().size());
            // The whole line must match, and exactly once, so the two commands held back may not
            // log it again.
            int named = 0;
            for (const std::string& line : log.lines())
                named += line == silenceLine(path.node, path.address);
            EXPECT_EQ(1, named);
        }
        // Outside a re-enumeration every command is sent.
        EXPECT_FALSE(path.send());
        EXPECT_FALSE(path.send());
        // One command from each of the two passes and the two just sent outside them make four.
        EXPECT_EQ(before + 4, path.reached());
    }
}

// The counterpart of the test above: a failure that came from the device must not be taken for
// silence, or a working device would drop out of the discovery.
TEST_F(UnansweredTransports, AFailureTheDeviceAnsweredLeavesItAsked)
{
    for (const Path& path : answeredFailures()) {
        SCOPED_TRACE(path.name);
        path.timeOut();
        const std::size_t before = path.reached();
        TransportTest::LogCapture log;
        Common::shared_ptr<Core::Device> device(new PassBody([&] {
            // The results are ignored, because what matters is that the second command is still
            // sent after the first one failed.
            path.send();
            path.send();
        }));
        device->Reenumerate(Core::RefreshPredicate());
        EXPECT_EQ(before + 2, path.reached());
        // Searches for a part of the message, so a line naming any device at all would fail the
        // test.
        for (const std::string& line : log.lines())
            EXPECT_EQ(std::string::npos, line.find("did not answer")) << line;
    }
}

} // namespace
