#include "operations/discovery/senses/EnumerationSenses.h"
#include "operations/discovery/senses/KeptDriveIdentify.h"

#include "core/operations/OperationContext.h"
#include "operations/discovery/drives/DiscoverPhysicalDrive.h"
#include "operations/discovery/ControllerAnswerFields.h"
#include "operations/discovery/senses/LogicalDriveScan.h"
#include "schema/drives/PhysicalDrive.h"
#include "tests/operations/discovery/ArrayFixture.h"
#include "simulator/bmic/CissDevice.h"
#include "transport/bmic/BMICDevice.h"
#include "transport/handles/DeviceHandle.h"
#include "transport/devices/DeviceIterators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace DiscoveryTest;
using Sim::BmicOpcode::SenseLogicalDriveConfiguration;
using Sim::BmicOpcode::SenseLogicalDriveStatus;

// The identify-controller commands of one run: the controller's own
// discovery, made before the controller stands in the tree, and the one the
// discoveries below it share.
constexpr std::size_t IdentifiesOfOneRun = 2;

std::size_t countOf(const std::vector<uint16_t>& indexes, uint16_t index)
{
    return static_cast<std::size_t>(std::count(indexes.begin(), indexes.end(), index));
}

// A controller with three boxes (three drive cages) and three logical
// drives spread over them.
class EnumerationSensesTest : public ::testing::Test, public ControllerFixture {
protected:
    void SetUp() override
    {
        Sim::BmicControllerProfile profile;
        profile.enclosureCount = 3;
        for (uint16_t n = 0; n < 9; ++n)
            profile.drivesPresent.push_back(n);
        for (uint8_t bus = 0; bus < 3; ++bus) {
            Sim::BmicBoxProfile box;
            box.bus = bus;
            box.bayCount = 4;
            box.drives = {uint16_t(3 * bus), uint16_t(3 * bus + 1), uint16_t(3 * bus + 2)};
            profile.boxes.push_back(box);
        }
        profile.logicalDrives = {logicalDrive(0, {0, 3}), logicalDrive(1, {1, 4}), logicalDrive(2, {6, 7}, {8})};
        sim = &controllerWith(profile);
    }

    BMICDevice& bmic() const { return *dynamic_cast<BMICDevice*>(controller().get()); }

    // One pass of physical-drive discovery's senses, as an operation of the
    // run `run` (none: outside a re-enumeration).
    std::size_t statusSendsOf(const Common::shared_ptr<Core::OperationContext>& run, unsigned passes)
    {
        Operations::DiscoverPhysicalDrive operation;
        if (run)
            operation.SetOperationContext(run);
        const Operations::EnumerationSenses senses(operation, controller().get());
        const std::size_t before = sim->indexesOf(SenseLogicalDriveStatus).size();
        for (unsigned pass = 0; pass < passes; ++pass) {
            Operations::StatusSense status(1);
            Core::OperationReturn result;
            EXPECT_TRUE(senses.execute<SenseLogicalDriveStatusTrait>(status, bmic(), 1, result));
            EXPECT_GT(status.payload.size(), 0u);
        }
        return sim->indexesOf(SenseLogicalDriveStatus).size() - before;
    }

    static Common::shared_ptr<Core::OperationContext> newRun()
    {
        return Common::shared_ptr<Core::OperationContext>(
            new Core::OperationContext(Core::OperationContext::REENUMERATE_CONTEXT_TOP_DOWN));
    }

    SimController* sim = nullptr;
};

// Array discovery, the controller's drive discovery and each cage's drive
// discovery all walk the logical drives; one re-enumeration senses each
// logical drive's configuration and status once, however many cages.
TEST_F(EnumerationSensesTest, OneReenumerationSensesEachLogicalDriveOnceWhateverTheCages)
{
    ASSERT_EQ(nullptr, firstFailure(machine.reenumerate()));
    const auto enclosures = DiscoveryMachine::children(controller(), "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE");
    ASSERT_EQ(3u, enclosures.size());
    for (const auto& enclosure : enclosures)
        ASSERT_EQ(1u, DiscoveryMachine::children(enclosure, "ATTR_VALUE_TYPE_DRIVE_CAGE").size());

    const std::vector<uint16_t> configurations = sim->indexesOf(SenseLogicalDriveConfiguration);
    const std::vector<uint16_t> statuses = sim->indexesOf(SenseLogicalDriveStatus);
    for (uint16_t number = 0; number < 3; ++number) {
        EXPECT_EQ(1u, countOf(configurations, number)) << "logical drive " << number;
        EXPECT_EQ(1u, countOf(statuses, number)) << "logical drive " << number;
    }

    // The drives still land where their boxes put them, typed from the
    // kept answers.
    const auto cage = DiscoveryMachine::children(enclosures[2], "ATTR_VALUE_TYPE_DRIVE_CAGE").front();
    std::vector<std::string> types;
    for (const auto& drive : DiscoveryMachine::children(cage, PhysicalDriveType))
        types.push_back(drive->getValueFor("ATTR_NAME_DRIVE_TYPE"));
    EXPECT_EQ(3u, types.size());
    EXPECT_EQ(2, std::count(types.begin(), types.end(), "ATTR_VALUE_DRIVE_TYPE_DATA"));
    EXPECT_EQ(1, std::count(types.begin(), types.end(), "ATTR_VALUE_DRIVE_TYPE_SPARE"));

    // The drive, enclosure and cage discoveries sense the same buses and
    // start from the same identify answer: each goes out once.
    const std::vector<uint32_t> buses = sim->parametersOf(Sim::BmicOpcode::SenseBusParameters);
    for (uint32_t bus : {0u, 1u, 2u})
        EXPECT_EQ(1, std::count(buses.begin(), buses.end(), bus)) << "bus " << bus;
    EXPECT_EQ(3u, buses.size());
    EXPECT_EQ(IdentifiesOfOneRun, sim->indexesOf(Sim::BmicOpcode::IdentifyController).size());

    // The next run reads again.
    ASSERT_EQ(nullptr, firstFailure(machine.reenumerate()));
    for (uint16_t number = 0; number < 3; ++number)
        EXPECT_EQ(2u, countOf(sim->indexesOf(SenseLogicalDriveConfiguration), number)) << "logical drive " << number;
    EXPECT_EQ(6u, sim->parametersOf(Sim::BmicOpcode::SenseBusParameters).size());
}

TEST_F(EnumerationSensesTest, AnswersAreKeptWithinOneRunOnly)
{
    ASSERT_EQ(nullptr, firstFailure(machine.reenumerate()));
    const Common::shared_ptr<Core::OperationContext> run = newRun();
    EXPECT_EQ(1u, statusSendsOf(run, 3));
    EXPECT_EQ(0u, statusSendsOf(run, 1));
    // Another run, or an operation outside any run, is sent to the
    // controller.
    EXPECT_EQ(1u, statusSendsOf(newRun(), 2));
    EXPECT_EQ(2u, statusSendsOf(Common::shared_ptr<Core::OperationContext>(), 2));
    EXPECT_EQ(2u, statusSendsOf(Core::Device::DefaultOperationContext, 2));
}

TEST_F(EnumerationSensesTest, ACommandThatWritesDropsTheKeptAnswers)
{
    ASSERT_EQ(nullptr, firstFailure(machine.reenumerate()));
    const Common::shared_ptr<Core::OperationContext> run = newRun();
    EXPECT_EQ(1u, statusSendsOf(run, 2));

    SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> write(1);
    Core::OperationReturn result;
    DeviceCommandReturn::executeCommand(write, bmic(), result);
    EXPECT_EQ(1u, statusSendsOf(run, 2));
}

// An answer is kept without its zero tail: what comes back is every byte
// as it was given, into a payload of that size whatever it held, a payload
// of another size or a text.
TEST_F(EnumerationSensesTest, AnAnswerComesBackWholeWithItsZeroTail)
{
    ASSERT_EQ(nullptr, firstFailure(machine.reenumerate()));
    Operations::DiscoverPhysicalDrive operation;
    operation.SetOperationContext(newRun());
    const Operations::EnumerationSenses senses(operation, controller().get());
    const std::vector<std::vector<unsigned char>> answers = {
        {}, {0, 0, 0}, {7}, {1, 2, 0, 3, 0, 0}, {0, 0, 5}, std::vector<unsigned char>(2560, 0)};
    for (std::size_t i = 0; i < answers.size(); ++i) {
        const std::vector<unsigned char>& answer = answers[i];
        const uint32_t key = Operations::EnumerationSenses::derivedKey(9, static_cast<uint16_t>(i));
        senses.remember(key, answer.empty() ? reinterpret_cast<const unsigned char*>("") : answer.data(),
                        answer.size());
        Common::copy_ptr<BmicPayload<6>> sameSize;
        sameSize.resize(answer.size());
        if (!answer.empty())
            std::memset(sameSize.bytes(), 0xFF, answer.size());
        Common::copy_ptr<BmicPayload<6>> otherSize;
        otherSize.resize(answer.size() + 3);
        std::string text = "left over";
        ASSERT_TRUE(senses.recallInto(key, sameSize)) << i;
        ASSERT_TRUE(senses.recallInto(key, otherSize)) << i;
        ASSERT_TRUE(senses.recall(key, text)) << i;
        for (const auto* payload : {&sameSize, &otherSize}) {
            ASSERT_EQ(answer.size(), payload->size()) << i;
            EXPECT_EQ(answer, std::vector<unsigned char>(payload->bytes(), payload->bytes() + payload->size())) << i;
        }
        EXPECT_EQ(std::string(answer.begin(), answer.end()), text) << i;
    }
}

TEST_F(EnumerationSensesTest, AFailedSenseIsNotKept)
{
    ASSERT_EQ(nullptr, firstFailure(machine.reenumerate()));
    Operations::DiscoverPhysicalDrive operation;
    operation.SetOperationContext(newRun());
    const Operations::EnumerationSenses senses(operation, controller().get());
    sim->bmic->injectFaultFor(SenseLogicalDriveStatus, Sim::checkCondition(3, 0x11, 0), 1);
    const std::size_t before = sim->indexesOf(SenseLogicalDriveStatus).size();
    const auto sense = [&](bool expected) {
        Operations::StatusSense status(1);
        Core::OperationReturn result;
        EXPECT_EQ(expected,
                  senses.execute<SenseLogicalDriveStatusTrait>(status, bmic(), 1, result));
        EXPECT_EQ(expected, static_cast<bool>(result));
    };
    sense(false);
    sense(true); // sent again, and kept now
    sense(true);
    EXPECT_EQ(2u, sim->indexesOf(SenseLogicalDriveStatus).size() - before);
}

// One scan of the logical drives' drive sets, as physical-drive discovery
// makes it for each cage, with the identify answer's count of configured
// logical drives set to `configured`.
struct Scan {
    PhysicalDriveMap data{16}, transient{16}, spare{16}, activeSpare{16};
    bool good = false;
};

class KeptDriveScanTest : public EnumerationSensesTest {
protected:
    Scan scan(const Operations::EnumerationSenses& senses, unsigned char configured = 3)
    {
        Operations::IdentifySense identify;
        Core::OperationReturn ignored;
        EXPECT_TRUE(DeviceCommandReturn::executeCommand(identify, bmic(), ignored));
        identify.payload.bytes()[Operations::IdentifyField::ConfiguredLogicalDrives] = configured;
        Scan found;
        Core::OperationReturn result;
        Operations::DiscoverPhysicalDrive::DiscoverDataAndSpareDrives(bmic(), identify.payload, found.data,
                                                                      found.transient, found.spare,
                                                                      found.activeSpare, result, senses);
        found.good = static_cast<bool>(result);
        return found;
    }

    std::size_t configurationSends() const { return sim->indexesOf(SenseLogicalDriveConfiguration).size(); }

    static std::vector<unsigned> numbersOf(const PhysicalDriveMap& map)
    {
        std::vector<unsigned> numbers;
        for (unsigned n = 0; n < map.size(); ++n)
            if (map.isSet(n))
                numbers.push_back(n);
        return numbers;
    }
};

using Numbers = std::vector<unsigned>;

// Every cage scans the same logical drives in one run: the later scans take
// the sets of the first, and give what a scan of the controller gives.
TEST_F(KeptDriveScanTest, TheSetsOfAWholeScanServeTheRunUntilAWrite)
{
    ASSERT_EQ(nullptr, firstFailure(machine.reenumerate()));
    Operations::DiscoverPhysicalDrive operation;
    operation.SetOperationContext(newRun());
    const Operations::EnumerationSenses senses(operation, controller().get());
    const Scan first = scan(senses);
    ASSERT_TRUE(first.good);
    EXPECT_EQ(Numbers({0, 1, 3, 4, 6, 7}), numbersOf(first.data));
    EXPECT_EQ(Numbers({8}), numbersOf(first.spare));

    const std::size_t sent = configurationSends();
    const Scan again = scan(senses);
    EXPECT_EQ(sent, configurationSends());
    EXPECT_TRUE(again.good);
    EXPECT_EQ(first.data, again.data);
    EXPECT_EQ(first.spare, again.spare);
    EXPECT_EQ(first.activeSpare, again.activeSpare);
    EXPECT_EQ(first.transient, again.transient);

    // Kept for one count of configured logical drives only.
    EXPECT_EQ(Numbers({0, 3}), numbersOf(scan(senses, 1).data));
    EXPECT_EQ(Numbers({0, 1, 3, 4, 6, 7}), numbersOf(scan(senses).data));

    // A write drops the sets with the senses: the next scan asks again.
    SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> write(1);
    Core::OperationReturn result;
    DeviceCommandReturn::executeCommand(write, bmic(), result);
    const std::size_t beforeWrite = configurationSends();
    scan(senses);
    EXPECT_EQ(beforeWrite + 3, configurationSends());
}

// A scan that a failed sense ended leaves what it found so far and keeps
// nothing: the next one asks the controller again and finds everything.
TEST_F(KeptDriveScanTest, AFailedScanIsNotKept)
{
    ASSERT_EQ(nullptr, firstFailure(machine.reenumerate()));
    Operations::DiscoverPhysicalDrive operation;
    operation.SetOperationContext(newRun());
    const Operations::EnumerationSenses senses(operation, controller().get());
    sim->bmic->injectFaultFor(SenseLogicalDriveStatus, Sim::checkCondition(3, 0x11, 0), 1);
    const Scan failed = scan(senses);
    EXPECT_FALSE(failed.good);
    EXPECT_TRUE(numbersOf(failed.data).empty());
    const Scan whole = scan(senses);
    EXPECT_TRUE(whole.good);
    EXPECT_EQ(Numbers({0, 1, 3, 4, 6, 7}), numbersOf(whole.data));
}

// A drive's identify answer as the phy discovery, the drive read and the
// array read of one run ask it.
class KeptDriveIdentifyTest : public EnumerationSensesTest {
protected:
    void SetUp() override
    {
        EnumerationSensesTest::SetUp();
        std::vector<uint8_t> answer(2560, 0);
        answer[0] = 0x5A;
        sim->bmic->setBlock(Sim::BmicOpcode::IdentifyPhysicalDevice, answer);
    }

    std::size_t identifySends() const { return sim->indexesOf(Sim::BmicOpcode::IdentifyPhysicalDevice).size(); }

    bool identify(const Operations::EnumerationSenses& senses, unsigned short number, std::string& bytes)
    {
        Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> response;
        const bool good = static_cast<bool>(Operations::identifyPhysicalDrive(senses, bmic(), number, response));
        bytes.assign(reinterpret_cast<const char*>(response.bytes()), response.size());
        return good;
    }
};

TEST_F(KeptDriveIdentifyTest, OneRunAsksEachDriveOnceUntilAWrite)
{
    ASSERT_EQ(nullptr, firstFailure(machine.reenumerate()));
    // What the controller answers outside any run, every time.
    std::string direct;
    Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> response;
    ASSERT_TRUE(static_cast<bool>(Schema::PhysicalDrive::identifyPhysicalDrive(controller(), bmic(), 4, response)));
    direct.assign(reinterpret_cast<const char*>(response.bytes()), response.size());

    Operations::DiscoverPhysicalDrive operation;
    operation.SetOperationContext(newRun());
    const Operations::EnumerationSenses senses(operation, controller().get());
    const std::size_t before = identifySends();
    std::string first;
    std::string again;
    ASSERT_TRUE(identify(senses, 4, first));
    ASSERT_TRUE(identify(senses, 4, again));
    EXPECT_EQ(before + 1, identifySends());
    EXPECT_EQ(direct, first);
    EXPECT_EQ(first, again);
    ASSERT_TRUE(identify(senses, 5, again));
    EXPECT_EQ(before + 2, identifySends()) << "another drive is asked";

    // Outside the run, in another run and after a write, the controller is
    // asked again.
    const Operations::EnumerationSenses none;
    ASSERT_TRUE(identify(none, 4, again));
    EXPECT_EQ(before + 3, identifySends());
    Operations::DiscoverPhysicalDrive next;
    next.SetOperationContext(newRun());
    ASSERT_TRUE(identify(Operations::EnumerationSenses(next, controller().get()), 4, again));
    EXPECT_EQ(before + 4, identifySends());
    SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> write(1);
    Core::OperationReturn result;
    DeviceCommandReturn::executeCommand(write, bmic(), result);
    ASSERT_TRUE(identify(senses, 4, again));
    EXPECT_EQ(before + 5, identifySends());
}

// Every caller gets a copy of its own: what one caller does to its answer
// does not reach the answer the next one recalls.
TEST_F(KeptDriveIdentifyTest, ACallersChangeToARecalledAnswerIsItsOwn)
{
    ASSERT_EQ(nullptr, firstFailure(machine.reenumerate()));
    Operations::DiscoverPhysicalDrive operation;
    operation.SetOperationContext(newRun());
    const Operations::EnumerationSenses senses(operation, controller().get());
    std::string sent;
    ASSERT_TRUE(identify(senses, 4, sent));
    for (int recall = 0; recall < 2; ++recall) {
        Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> response;
        ASSERT_TRUE(static_cast<bool>(Operations::identifyPhysicalDrive(senses, bmic(), 4, response)));
        ASSERT_EQ(sent.size(), response.size());
        EXPECT_EQ(0x5A, response.bytes()[0]) << "recall " << recall;
        EXPECT_EQ(sent, std::string(reinterpret_cast<const char*>(response.bytes()), response.size()));
        response.bytes()[0] = 0xA5;
    }
    // A payload that already holds other bytes, of the answer's size or
    // not, ends holding the answer and nothing else.
    for (const std::size_t size : {sent.size(), std::size_t(16), sent.size() + 8}) {
        Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> reused(size);
        std::memset(reused.bytes(), 0xEE, reused.size());
        ASSERT_TRUE(static_cast<bool>(Operations::identifyPhysicalDrive(senses, bmic(), 4, reused))) << size;
        EXPECT_EQ(sent, std::string(reinterpret_cast<const char*>(reused.bytes()), reused.size())) << size;
    }
    // A logical drive's kept status likewise.
    Operations::StatusSense first(1);
    Core::OperationReturn result;
    ASSERT_TRUE(senses.execute<SenseLogicalDriveStatusTrait>(first, bmic(), 1, result));
    const std::string status(reinterpret_cast<const char*>(first.payload.bytes()), first.payload.size());
    first.payload.bytes()[0] ^= 0xFF;
    Operations::StatusSense second(1);
    ASSERT_TRUE(senses.execute<SenseLogicalDriveStatusTrait>(second, bmic(), 1, result));
    EXPECT_EQ(status, std::string(reinterpret_cast<const char*>(second.payload.bytes()), second.payload.size()));
}

TEST_F(KeptDriveIdentifyTest, AFailedIdentifyIsNotKept)
{
    ASSERT_EQ(nullptr, firstFailure(machine.reenumerate()));
    Operations::DiscoverPhysicalDrive operation;
    operation.SetOperationContext(newRun());
    const Operations::EnumerationSenses senses(operation, controller().get());
    sim->bmic->injectFaultFor(Sim::BmicOpcode::IdentifyPhysicalDevice, Sim::checkCondition(3, 0x11, 0), 1);
    const std::size_t before = identifySends();
    std::string bytes;
    EXPECT_FALSE(identify(senses, 2, bytes));
    EXPECT_TRUE(identify(senses, 2, bytes));
    EXPECT_TRUE(identify(senses, 2, bytes));
    EXPECT_EQ(before + 2, identifySends());
}

} // namespace

namespace {

using namespace DiscoveryTest;

// The controller's physical-device report (the LUN report of opcode C3h) as
// the drive, tape, enclosure processor and expander discoveries of the
// controller and of every enclosure and cage take it.
class KeptDeviceReportTest : public EnumerationSensesTest {
protected:
    // Whole reports asked for so far: a report is as many requests as an
    // iterator made outside any run sends.
    std::size_t reportSends()
    {
        if (m_requestsPerReport == 0) {
            const std::size_t before = reportRequests();
            PhysicalDeviceIterator direct(adapter());
            m_requestsPerReport = reportRequests() - before;
            m_uncounted += m_requestsPerReport;
            EXPECT_GT(m_requestsPerReport, 0u);
        }
        return (reportRequests() - m_uncounted) / m_requestsPerReport;
    }

    Operations::EnumerationSenses sensesOf(const Common::shared_ptr<Core::OperationContext>& run)
    {
        m_operations.push_back(std::make_unique<Operations::DiscoverPhysicalDrive>());
        if (run)
            m_operations.back()->SetOperationContext(run);
        return Operations::EnumerationSenses(*m_operations.back(), controller().get());
    }

    ConcreteSCSIDevice& adapter() const
    {
        auto* scsi = dynamic_cast<ConcreteSCSIDevice*>(controller().get());
        EXPECT_NE(nullptr, scsi) << "discovered no controller";
        return *scsi;
    }

private:
    std::size_t reportRequests() const
    {
        std::size_t sent = 0;
        for (const Sim::CissDevice::Record& record : sim->ciss->records())
            sent += !record.cdb.empty() && record.cdb[0] == 0xC3;
        return sent;
    }

    std::vector<std::unique_ptr<Operations::DiscoverPhysicalDrive>> m_operations;
    std::size_t m_requestsPerReport = 0;
    std::size_t m_uncounted = 0;
};

TEST_F(KeptDeviceReportTest, OneReenumerationAsksForTheReportOnce)
{
    ASSERT_EQ(nullptr, firstFailure(machine.reenumerate()));
    const std::size_t before = reportSends();
    for (std::size_t run = 1; run <= 2; ++run) {
        ASSERT_EQ(nullptr, firstFailure(machine.reenumerate()));
        EXPECT_EQ(before + run, reportSends()) << "run " << run;
        EXPECT_EQ(9u, machine.all(PhysicalDriveType).size()) << "run " << run;
    }
}

TEST_F(KeptDeviceReportTest, TheReportServesItsRunUntilAWriteAndMaskedDevicesStayWithTheirIterator)
{
    ASSERT_EQ(nullptr, firstFailure(machine.reenumerate()));
    const Common::shared_ptr<Core::OperationContext> run = newRun();
    const Operations::EnumerationSenses senses = sensesOf(run);
    std::size_t sent = reportSends();
    PhysicalDeviceIterator first = senses.physicalDevices(adapter());
    EXPECT_EQ(++sent, reportSends());
    const std::vector<std::string> reported(first.begin(), first.end());
    ASSERT_EQ(9u, reported.size());

    // A masked device one discovery adds is not in the report the next
    // one takes.
    const std::string masked = first.GetDeviceInfo(adapter(), 99, 0);
    EXPECT_EQ(99, Core::SysMod::getDeviceIndex(masked));
    EXPECT_EQ(masked, first.find(99));
    PhysicalDeviceIterator second = sensesOf(run).physicalDevices(adapter());
    EXPECT_EQ(sent, reportSends());
    EXPECT_EQ(reported, std::vector<std::string>(second.begin(), second.end()));
    EXPECT_EQ("", second.find(99));
    EXPECT_EQ(reported[4], second.find(Core::SysMod::getDeviceIndex(reported[4])));
    EXPECT_EQ(10u, std::vector<std::string>(first.begin(), first.end()).size());

    // A write since, no run, and another run: asked again.
    SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> write(1);
    Core::OperationReturn result;
    DeviceCommandReturn::executeCommand(write, bmic(), result);
    PhysicalDeviceIterator afterWrite = senses.physicalDevices(adapter());
    EXPECT_EQ(++sent, reportSends());
    EXPECT_EQ(reported, std::vector<std::string>(afterWrite.begin(), afterWrite.end()));
    senses.physicalDevices(adapter());
    EXPECT_EQ(sent, reportSends());
    sensesOf(Common::shared_ptr<Core::OperationContext>()).physicalDevices(adapter());
    EXPECT_EQ(++sent, reportSends());
    sensesOf(newRun()).physicalDevices(adapter());
    EXPECT_EQ(++sent, reportSends());
}

} // namespace
