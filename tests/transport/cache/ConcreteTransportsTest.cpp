/*
 * Checks the concrete devices that carry commands, and how devices in a tree reach them. Commands
 * of a device below a controller climb through its parents until one can send them, and fail
 * without being sent if there is none. The other tests cover the timing lines written while
 * profiling is on and the rules by which SCSI and CSMI devices report success.
 */
#include "common/containers/CloneableInherit.h"
#include "core/devicemodel/DeviceComposite.h"
#include "simulator/scsi/CsmiHba.h"
#include "simulator/scsi/SgDevice.h"
#include "tests/support/rigs/BmicControllerRig.h"
#include "tests/transport/LogCapture.h"
#include "transport/bmic/BMICForwardDevice.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/cache/CommandProfiling.h"
#include "transport/cache/ConcreteBMICDevice.h"
#include "transport/cache/ConcreteTransports.h"

#include <gtest/gtest.h>

using TransportTest::blockWithLength;
using TransportTest::handleWith;

namespace {

// Gives the test devices the child handling of a composite, with the concrete class passed along
// as the last parameter.
template <class Derived>
using DeviceClass = Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, Derived>;

// A device of the tree known by its name.
template <class Derived>
class Named : public DeviceClass<Derived> {
public:
    explicit Named(const std::string& name) : m_name(name) {}
    std::string toStringImpl() const override { return m_name; }
    Core::OperationReturn performImpl(Core::VisitorDevice&) override { return Core::OperationReturn(); }
    // Two devices are equal when their names are, so the names within one tree should differ.
    bool operator==(const Core::Device& other) const override { return other.toString() == m_name; }

private:
    std::string m_name;
};

// Has no BMIC transport, so as the root it ends the climb without an answer.
class Plain : public Named<Plain> {
public:
    using Named<Plain>::Named;
};

// The device that can really send. The number of logical units is passed in and that of physical
// units is fixed at 128, so a device below can be seen to report its controller's limits.
class Controller : public Named<Controller>, public ConcreteBMICDevice {
public:
    Controller(const std::string& handle, unsigned short logical)
        : Named<Controller>("controller"), ConcreteBMICDevice(handle, logical, 128)
    {
    }
};

// Sends nothing itself; each request and question about limits goes on to its parent.
class Below : public Named<Below>, public BMICForwardDevice {
public:
    using Named<Below>::Named;
};

// Takes ownership of child and hands it to the parent. The returned pointer can be used as the
// parent of the next device, which is how a tree of several levels is built.
Common::shared_ptr<Core::Device> attach(Common::shared_ptr<Core::Device> parent, Core::Device* child)
{
    Common::shared_ptr<Core::Device> shared(child);
    parent->receive(shared);
    return shared;
}

class ConcreteTransports : public ::testing::Test {
protected:
    ConcreteTransports() : rig(sim.kernel()) {}
    // Profiling is a process-wide flag, so it is switched off here, where it is reached even when
    // a test ends early.
    ~ConcreteTransports() override { Interface::CommandMod::m_enableProfiling = false; }

    Sim::Environment sim;
    TransportTest::BmicControllerRig rig;
    Common::shared_ptr<Core::Device> root{new Plain("root")};
};

TEST_F(ConcreteTransports, CommandsOfDevicesBelowAControllerClimbToIt)
{
    rig.controller->setBlock(0x11, blockWithLength(1024, 196, 1024));
    rig.controller->setBlock(0x15, std::vector<uint8_t>(2560, 7));
    auto controller = attach(root, new Controller(rig.handle, 64));
    auto enclosure = attach(controller, new Below("enclosure"));
    auto drive = attach(enclosure, new Below("drive"));
    // Uses only the transport interface, as a command does, so the test depends on the forwarding
    // and not on the class of the drive.
    BMICDevice& transport = dynamic_cast<BMICDevice&>(*drive);

    EXPECT_EQ(64, transport.maxLogicalUnits());
    EXPECT_EQ(128, transport.maxPhysicalUnits());
    SenseControllerCommand<IdentifyControllerTrait> identify;
    EXPECT_TRUE(identify(transport));
    // The command was given to the drive two levels down, yet the size is remembered at the
    // controller, where other devices below it can find it.
    EXPECT_EQ(1024u, dynamic_cast<BMICDevice&>(*controller).readSizeFromCacheFor(0x11));
    SensePhysicalDriveCommand<IdentifyPhysicalDriveTrait> drives(5);
    EXPECT_TRUE(drives(transport));
    // Stops the test if there are fewer requests, because the next line reads the third one.
    ASSERT_EQ(3u, rig.controller->requests().size());
    EXPECT_EQ(5, rig.controller->requests()[2].cdb[2]);
    EXPECT_EQ(7, drives.payload.bytes()[0]);
}

TEST_F(ConcreteTransports, WithoutABmicParentNothingIsSent)
{
    auto enclosure = attach(root, new Below("enclosure"));
    auto drive = attach(enclosure, new Below("drive"));
    // Has no parent at all, while the drive above has parents of which none can send; both must
    // fail in the same way.
    Below orphan("orphan");
    for (BMICDevice* transport : {dynamic_cast<BMICDevice*>(drive.get()), static_cast<BMICDevice*>(&orphan)}) {
        SenseControllerCommand<IdentifyControllerTrait> identify;
        EXPECT_FALSE(identify(*transport));
        // Tells a command that never left from one that a controller rejected.
        EXPECT_FALSE(identify.reached());
        EXPECT_STREQ("ATTR_VALUE_STATUS_COMMUNICATION_ERROR", identify.statusDescription());
        EXPECT_EQ(0, transport->maxLogicalUnits());
        // There is no controller to keep the size, so it is dropped and the read gives 0 and not
        // 77.
        transport->WriteSizeToCacheFor(0x11, 77);
        EXPECT_EQ(0u, transport->readSizeFromCacheFor(0x11));
    }
    EXPECT_TRUE(rig.controller->requests().empty());
    EXPECT_EQ(0u, sim->openDescriptors());
}

TEST_F(ConcreteTransports, ProfilingWritesOneTimingLinePerCommandSentOrNot)
{
    TransportTest::LogCapture log;
    auto timings = [&log] {
        std::vector<std::string> lines;
        for (const std::string& line : log.lines())
            if (line.find(" took ") != std::string::npos)
                lines.push_back(line.substr(0, line.find(" took ")) + line.substr(line.rfind(' ')));
        return lines;
    };
    ConcreteBMICDevice controller(rig.handle, 32, 128);
    SenseControllerCommand<SenseMNPStatisticsTrait> unprofiled;
    unprofiled(controller);
    // The command was sent while profiling was off and must leave no line.
    EXPECT_TRUE(timings().empty());

    Interface::CommandMod::m_enableProfiling = true;
    // Makes the controller reject the command, since a failed command has to be timed as well.
    rig.controller->injectFault(Sim::checkCondition(5, 0x24, 0));
    SenseControllerCommand<SenseMNPStatisticsTrait> rejected;
    EXPECT_FALSE(rejected(controller));
    ConcreteSCSIDevice disk(handleWith({{3, "/sys/d"}, {4, "/dev/sg9"}, {20, "5"}}));
    unsigned char cdb[6] = {0x12, 0, 0, 0, 36, 0};
    unsigned char data[36];
    Interface::SysMod::Command::SCSIRequest request;
    request.cdb = cdb;
    request.cdbLength = 6;
    request.data = data;
    request.dataLength = sizeof data;
    EXPECT_FALSE(disk.sendSCSIRequest(request, false, false)); // no such node
    EXPECT_EQ(0u, disk.bufferSizeLimit());

    // One line for the rejected command and one for the command whose node could not be opened, in
    // the order they were issued.
    EXPECT_EQ((std::vector<std::string>{"BMIC Opcode 0xA0 seconds", "SCSI Command 0x12 seconds"}), timings());
}

TEST_F(ConcreteTransports, ScsiResultNeedsGoodStatusAndCsmiSendsThePauseControl)
{
    auto target = std::make_shared<Sim::ScriptedTarget>();
    target->on(0x00, [](const Sim::ScsiExchange&) {
        Sim::ScsiAnswer answer;
        answer.status = 2;
        answer.sense = Sim::fixedSense(2, 4, 1);
        return answer;
    });
    sim->addNode("/dev/sg2", std::make_shared<Sim::SgDevice>(target));
    ConcreteSCSIDevice disk(handleWith({{3, "/sys/d2"}, {4, "/dev/sg2"}, {20, "5"}}));
    unsigned char testUnitReady[6] = {};
    unsigned char sense[32] = {};
    Interface::SysMod::Command::SCSIRequest request;
    // The command has no data phase, so the request carries no data buffer.
    request.transfer = Interface::SysMod::Command::TransferNone;
    request.cdb = testUnitReady;
    request.cdbLength = 6;
    request.sense = sense;
    request.senseLength = sizeof sense;
    // The command reached the target and was answered, but a status of 2 still makes the call
    // fail; the status stays in the request for the caller.
    EXPECT_FALSE(disk.sendSCSIRequest(request, false, false));
    EXPECT_EQ(2, request.scsiStatus);

    auto hba = std::make_shared<Sim::CsmiHba>(std::make_shared<Sim::StorageModel>());
    sim->addNode("/dev/mpt2ctl", hba);
    // The node is registered as /dev/mpt2ctl, so the part of the handle from the colon on must not
    // be used when opening it.
    ConcreteCSMIDevice adapter(handleWith({{4, "/dev/mpt2ctl:CSMIDEVID:0"}, {21, "CSMI:0:5ABCDEF000000001"}}));
    Interface::SysMod::Command::CSMIRequest pause;
    // Only this flag is set; the adapter turns it into the control code checked below.
    pause.pause = true;
    EXPECT_TRUE(adapter.sendCSMICommand(pause));
    ASSERT_EQ(1u, hba->records().size());
    EXPECT_EQ(0xCC770031u, hba->records()[0].controlCode);
}

} // namespace
