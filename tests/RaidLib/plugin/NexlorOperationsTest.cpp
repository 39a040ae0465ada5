/*
 * Tests the operations that the library offers on the objects of its tree, through fake objects
 * that record the call they receive and answer with a chosen status. An operation finds the object
 * by address, checks its class, may translate the arguments, makes the object's call and returns
 * the object's status. One large table covers the plain cases with a right and a wrong target for
 * each. Further tests cover the operations that choose among several calls, reach several devices,
 * allocate text or buffers for the caller, or meet an exception. Recorded calls are taken and
 * cleared after each look, so a check sees only what happened since the last one.
 */
#include "tests/RaidLib/DebugFilesFixture.h"
#include "tests/RaidLib/FakeBackEnd.h"
#include "tests/RaidLib/FakeObjects.h"

#include <gmock/gmock.h>

#include <cstring>
#include <functional>
#include <stdexcept>

namespace RaidLibTest {
namespace {

using ::testing::HasSubstr;

constexpr uint64_t U = Addr::Unset;
// The chunk position of an address has an unset constant of its own, so it is kept apart from the
// one used in the other positions.
constexpr uint64_t UC = Addr::UnsetChunk;
// This controller is in the tree but does not serve controller operations: asking it for
// statistics gives -2, whereas an address that names nothing gives -12.
const Addr Controller0(0);
const Addr Controller1(1); // of the back end's class
// The positions that are set say which object is meant. The first is the controller; here the
// second adds array 0. A logical drive uses the third instead, and a device uses the fourth and
// fifth for channel and number.
const Addr Array0(1, 0, U, U, U, UC, U, U);
const Addr LogicalDrive1(1, U, 1, U, U, UC, U, U);
const Addr HardDrive3(1, U, U, 0, 3, UC, U, U);
const Addr Enclosure4(1, U, U, 0, 4, UC, U, U);
// Lies inside Enclosure4: channel 0 and device 4 are the same, and the seventh position picks the
// element within it.
const Addr Element0(1, U, U, 0, 4, UC, 0, U);
const Addr Safte5(1, U, U, 0, 5, UC, U, U);
// The channel is set but no device is, so this names the channel itself.
const Addr Channel0(1, U, U, 0, U, UC, U, U);

// Turns a plain number into a value of the wanted enumeration. The same number then appears in the
// recorded text: stripe size 4 is expected back as "setStripeSize(4)".
template <class E> E e(int value)
{
    return static_cast<E>(value);
}

// Only has to be a valid function to hand over; the recorded call shows it as the word "callback".
void diagStatus(HARDWARE_DIAG_STATUS_STRUCT*) {}

class PluginOperations : public DebugFiles {
protected:
    // The order is binding: the base class prepares the simulated files first, the trace file is
    // added, and the tree must be built before its objects can be visited to receive their answer.
    void SetUp() override
    {
        DebugFiles::SetUp();
        sim->addFile("/var/log/qortrace.txt", "");
        library->getSystemConfig();
        // Every object answers with the same distinctive failure, which must
        // come back whole.
        reply.APIReturnCode = 0x1f;
        reply.RetryNumber = 2;
        reply.SenseKey = 3;
        reply.ErrorData1 = -1;
        // The function reads the fixture's reply when it is called, not when it is set. A test
        // that wants another result replaces the function on the object concerned.
        forEachObject([this](FakeObject& o) { o.operation = [this] { return reply; }; });
    }
    void forEachObject(const std::function<void(FakeObject&)>& visit)
    {
        // Held in a named std::function so that it can call itself. It visits an object before its
        // children, so the recorded calls come out in tree order and not in the order they were
        // made.
        std::function<void(FakeObject&)> walk = [&](FakeObject& o) {
            visit(o);
            for (auto& child : o.children)
                walk(*child);
        };
        walk(*library->current());
    }
    FakeObject& object(const Addr& addr)
    {
        // The address must name an object of the current tree. The cast throws if that object is
        // not one of the fakes, so a wrong address does not pass unnoticed.
        return dynamic_cast<FakeObject&>(*library->current()->getChild(addr, true));
    }
    // The calls made on the tree since the last look, as text.
    std::vector<std::string> takeCalls()
    {
        std::vector<std::string> calls;
        forEachObject([&](FakeObject& o) {
            // An object keeps only its latest call and a count. Two calls on one object therefore
            // come out as the latest text twice, which is why tests look after each operation.
            for (int i = 0; i < o.calls; ++i)
                calls.push_back(o.lastCall);
            // Starting again from zero lets the next look report only the calls made after this
            // one.
            o.calls = 0;
        });
        return calls;
    }
    // Gives empty text as long as nothing has been reported, since the file need not exist yet.
    std::string errors() { return exists("qorerror.txt") ? file("qorerror.txt") : ""; }

    // The code -5 differs from those that the library produces by itself in these tests, such as
    // -1, -2, -12 and -13, so a status shows whether it came from the object.
    Ret reply = Ret(-5);
    // Must stay ahead of the library, which receives this log when it is made.
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::unique_ptr<FakeLibrary> library = std::make_unique<FakeLibrary>(log);
};

using Call = std::function<Ret(NexlorPlugin&, const Addr&)>;

// One row of the table. The call takes the address as an argument, so the same function serves
// first for the target and then for the wrong object.
struct Operation {
    const char* trace; // the operation's trace name
    Addr target;       // an object of the class it needs
    Addr wrong;        // an object of another class
    Call call;
    std::string expected; // the call the target receives
};

// Runs each row twice: on its target, where exactly one call must be recorded, and on an object of
// another class, where the operation must refuse before calling anything.
TEST_F(PluginOperations, EachOperationReachesItsObjectsCall)
{
    LogicalDriveSpec spec(e<EnumRaidLevel>(5), e<EnumStripeSize>(3), "new");
    std::vector<ChunkSpec> chunks(2);
    // Only the first of these three names a hard drive. The rows still expect "3 addrs", since the
    // collection is handed on whole and its entries are not checked by class here.
    AddrCollection drives;
    drives.addAddr(HardDrive3);
    drives.addAddr(Enclosure4);
    drives.addAddr(Array0);
    std::vector<unsigned int> numbers = {1, 2};
    Buffer configuration(16);
    _PBSI_REQ_RESP_STRUCT pbsi{};
    // Marks the structure. The fake prints this field, so "#11" in the recorded text shows that
    // the caller's own structure arrived; 12, 13, 21 and 5 mark others in the same way.
    pbsi.subCommand = 11;
    PERF_MODE_PARAMS perf{12};
    ERROR_TUNABLE_PARAM_STRUCT tunable{};
    tunable.maskLow = 13;
    int first = 0, second = 0;
    // Starts as false while the row expects "isPaused(true)", so the value in the text is set
    // during the call and is not the caller's.
    bool paused = false;
    // Likewise starts at 0, and both SMART rows expect 42.
    unsigned long length = 0;
    // Zeroed, so both SMART rows show an empty text. They use different places in it, the second
    // starting at offset 8.
    char smart[64] = {};
    char stats[8];
    // Writable, because the operation takes a plain character pointer. With its terminator the
    // text occupies 12 bytes, which is the length the row expects.
    char directory[] = "/tmp/report";
    DISK_DIAGNOSTIC_STATE diagnostic{21};
    SCSICommand scsi;
    scsi.initInquiry(0);
    SATACommand sata;
    char seeprom[] = "/tmp/seeprom.bin";
    ProgressCollection tasks;
    tasks.tag = 5;
    std::vector<GenericRecord> records;
    std::string eventText;
    char logBuffer[128];
    // The two lengths differ, so the recorded text shows whether each one reached its own
    // position.
    unsigned long logLength = 100, csvLength = 50, bufferLength = 0;
    unsigned char logData[16];
    char name[8] = "";

    // Several rows may share a trace name. They cover overloads of one operation, or branches that
    // depend on the class of the target or on an argument. Rows that hand over one of the objects
    // above capture it by reference.
    const Operation operations[] = {
        // Logical drives.
        {"Nexlor::deleteLogicalDrive()", LogicalDrive1, Array0,
         [](NexlorPlugin& p, const Addr& a) { return p.deleteLogicalDrive(a); },
         "deleteLogicalDrive()"},
        {"Nexlor::setLogicalDriveName()", LogicalDrive1, Array0,
         [](NexlorPlugin& p, const Addr& a) { return p.setLogicalDriveName(a, "Data & Logs"); },
         "setName(\"Data & Logs\")"},
        {"Nexlor::setLogicalDriveCache()", LogicalDrive1, Array0,
         [](NexlorPlugin& p, const Addr& a) {
             // The two modes differ on purpose: a swap on the way to the object would read
             // "setCache(2, 1)". Other rows with several arguments use distinct numbers for the
             // same effect.
             return p.setLogicalDriveCache(a, e<EnumLogicalDriveCacheMode>(1),
                                           e<EnumLogicalDriveCacheMode>(2));
         },
         "setCache(1, 2)"},
        {"Nexlor::initializeLogicalDrive()", LogicalDrive1, Array0,
         [](NexlorPlugin& p, const Addr& a) {
             return p.initializeLogicalDrive(a, e<EnumInitMethod>(2), e<EnumPriorityLevel>(1));
         },
         "initializeLogicalDrive(2, 1)"},
        {"Nexlor::synchronizeLogicalDrive()", LogicalDrive1, Array0,
         [](NexlorPlugin& p, const Addr& a) { return p.synchronizeLogicalDrive(a, true); },
         "synchronize()"},
        {"Nexlor::synchronizeLogicalDrive()", LogicalDrive1, Array0,
         [](NexlorPlugin& p, const Addr& a) { return p.synchronizeLogicalDrive(a, false); },
         "verify()"},
        {"Nexlor::setStripeSize()", LogicalDrive1, Array0,
         [](NexlorPlugin& p, const Addr& a) { return p.setStripeSize(a, e<EnumStripeSize>(4)); },
         "setStripeSize(4)"},
        {"Nexlor::increaseLogicalDriveSize()", LogicalDrive1, Array0,
         [&](NexlorPlugin& p, const Addr& a) {
             // The fake prints how many chunks it received, here the 2 of the vector above,
             // followed by the priority.
             return p.increaseLogicalDriveSize(a, chunks, e<EnumPriorityLevel>(3));
         },
         "increaseSize(2 chunks, 3)"},
        {"Nexlor::modifyLogicalDrive()", LogicalDrive1, Array0,
         [&](NexlorPlugin& p, const Addr& a) { return p.modifyLogicalDrive(a, spec); },
         "modify(spec new)"},
        {"Nexlor::setLogicalDriveBootable()", LogicalDrive1, Array0,
         [](NexlorPlugin& p, const Addr& a) {
             // The object's call for a logical drive takes a flag and a volume type. The hard
             // drive's call of the same name further down takes only the type.
             return p.setLogicalDriveBootable(a, true, e<EnumBootVolumeType>(2));
         },
         "setBootable(true, 2)"},
        {"Nexlor::setLogicalDriveState()", LogicalDrive1, Array0,
         [](NexlorPlugin& p, const Addr& a) {
             return p.setLogicalDriveState(a, e<EnumLogicalDeviceState>(3),
                                           e<EnumLogicalDeviceFOCmd>(4), 5);
         },
         "setState(3, 4, 5)"},
        {"Nexlor::setPMLogicalDriveEnabled()", LogicalDrive1, Array0,
         [](NexlorPlugin& p, const Addr& a) { return p.setPMLogicalDriveEnabled(a, true); },
         "setPMEnabled(true)"},
        {"Nexlor::setPMLogicalDriveTimers()", LogicalDrive1, Array0,
         [](NexlorPlugin& p, const Addr& a) { return p.setPMLogicalDriveTimers(a, 10, 20, 30); },
         "setPMTimers(10, 20, 30)"},
        {"Nexlor::createSnapshot()", LogicalDrive1, Array0,
         [](NexlorPlugin& p, const Addr& a) { return p.createSnapshot(a, Addr(2), true); },
         "createSnapshot(addr 2, true)"},
        {"Nexlor::removeSnapshot()", LogicalDrive1, Array0,
         [](NexlorPlugin& p, const Addr& a) { return p.removeSnapshot(a); }, "removeSnapshot()"},
        {"Nexlor::containerSwapDrives()", LogicalDrive1, Array0,
         [](NexlorPlugin& p, const Addr& a) { return p.containerSwapDrives(a); },
         "containerSwapDrives()"},
        {"Nexlor::setArrayAccelarator()", LogicalDrive1, Array0,
         [](NexlorPlugin& p, const Addr& a) { return p.setArrayAccelerator(a, false); },
         "setArrayAccelerator(false)"},
        {"Nexlor::reenableLogicalDrive()", LogicalDrive1, Array0,
         [](NexlorPlugin& p, const Addr& a) { return p.reenableLogicalDrive(a); },
         "reenableLogicalDrive()"},
        {"Nexlor::moveLogicalDriveToArray()", LogicalDrive1, Array0,
         [&](NexlorPlugin& p, const Addr& a) { return p.moveLogicalDriveToArray(a, drives); },
         "moveLogicalDriveToArray(3 addrs)"},
        // Arrays.
        {"Nexlor::deleteArray()", Array0, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.deleteArray(a); }, "deleteArray()"},
        {"Nexlor::setSpareType()", Array0, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.setSpareType(a, e<EnumSpareType>(2)); },
         "setSpareType(2)"},
        {"Nexlor::consolidateSpace()", Array0, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.consolidateSpace(a); },
         "consolidateSpace()"},
        {"Nexlor::setSSDLintra()", Array0, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.setSSDLintra(a, true); },
         "setSSDLintra(true)"},
        {"Nexlor::modifyArray()", Array0, LogicalDrive1,
         [&](NexlorPlugin& p, const Addr& a) {
             // Expected as the type, the number of addresses and the flag, in the order in which
             // they are given.
             return p.modifyArray(a, e<EnumModifyArrayType>(6), drives, true);
         },
         "modifyArray(6, 3 addrs, true)"},
        {"Nexlor::splitMirrorBackup()", Array0, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) {
             return p.splitMirrorBackup(a, e<EnumSplitMirrorAction>(1));
         },
         "splitMirrorBackup(1)"},
        // Controller, hard drive and enclosure device.
        {"Nexlor::createLogicalDrive()", Controller1, LogicalDrive1,
         [&](NexlorPlugin& p, const Addr& a) { return p.createLogicalDrive(a, spec, true); },
         "createLogicalDrive(spec new, true)"},
        {"Nexlor::deleteMultipleLogicalDrives()", Controller1, LogicalDrive1,
         [&](NexlorPlugin& p, const Addr& a) {
             // The text shows how many drives are named, which is 2, and not their numbers 1 and
             // 2.
             return p.deleteMultipleLogicalDrives(a, numbers, e<EnumDeleteAllLDForceOption>(1),
                                                  false);
         },
         "deleteMultipleLogicalDrives(2 drives, 1, false)"},
        {"Nexlor::setHardDriveBootable()", HardDrive3, Array0,
         [](NexlorPlugin& p, const Addr& a) {
             return p.setHardDriveBootable(a, e<EnumBootVolumeType>(1));
         },
         "setBootable(1)"},
        {"Nexlor::enableEraseDrive()", HardDrive3, Array0,
         [](NexlorPlugin& p, const Addr& a) { return p.enableEraseDrive(a); },
         "enableEraseDrive()"},
        {"Nexlor::stopEraseDrive()", HardDrive3, Array0,
         [](NexlorPlugin& p, const Addr& a) { return p.stopEraseDrive(a); }, "stopEraseDrive()"},
        {"Nexlor::configureATAPassword()", HardDrive3, Enclosure4,
         [](NexlorPlugin& p, const Addr& a) { return p.configureATAPassword(a, "pw", true); },
         "setATASecurePassword(\"pw\")"},
        {"Nexlor::configureATAPassword()", HardDrive3, Array0,
         [](NexlorPlugin& p, const Addr& a) { return p.configureATAPassword(a, "pw", false); },
         "clearATASecurePassword(\"pw\")"},
        {"Nexlor::setITNexusLossTime()", Enclosure4, Array0,
         [](NexlorPlugin& p, const Addr& a) { return p.setITNexusLossTime(a, 90); },
         "setITNexusLossTime(90)"},
        {"Nexlor::setConfigurationMode()", Enclosure4, HardDrive3,
         [](NexlorPlugin& p, const Addr& a) { return p.setConfigurationMode(a, 2); },
         "setConfigurationMode(2)"},
        // Controller settings and parameters.
        {"Nexlor::setLatency()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.setLatency(a, e<EnumLatencySetting>(2)); },
         "setLatency(2)"},
        {"Nexlor::setPowerMode()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.setPowerMode(a, e<EnumPowerMode>(1)); },
         "setPowerMode(1)"},
        {"Nexlor::setQueueDepth()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.setQueueDepth(a, e<EnumQueueDepth>(32)); },
         "setQueueDepth(32)"},
        {"Nexlor::setConsistencyCheckMode()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) {
             return p.setConsistencyCheckMode(a, e<EnumConsistencyCheckMode>(1), 30);
         },
         "setConsistencyCheckMode(1, 30)"},
        {"Nexlor::setConfigurationToDefault()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.setConfigurationToDefault(a); },
         "setConfigurationToDefault()"},
        {"Nexlor::clearRisConfigOnController()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.clearRisConfigOnController(a); },
         "clearRisConfigOnController()"},
        {"Nexlor::setBootController()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.setBootController(a); },
         "setBootController()"},
        {"Nexlor::setSpareActivationMode()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.setSpareActivationMode(a, true); },
         "setSpareActivationMode(true)"},
        {"Nexlor::setCacheRatio()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.setCacheRatio(a, 25, 75); },
         "setCacheRatio(25, 75)"},
        {"Nexlor::setParallelSurfaceScanCount()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.setParallelSurfaceScanCount(a, 4); },
         "setParallelSurfaceScanCount(4)"},
        {"Nexlor::setMNPDelay()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.setMNPDelay(a, 60); }, "setMNPDelay(60)"},
        {"Nexlor::setRebuildPriority()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) {
             return p.setRebuildPriority(a, e<EnumPriorityLevel>(2));
         },
         "setRebuildPriority(2)"},
        {"Nexlor::setExpandPriority()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) {
             // Priority 0 must arrive as 0 and not be taken for a value left out.
             return p.setExpandPriority(a, e<EnumPriorityLevel>(0));
         },
         "setExpandPriority(0)"},
        {"Nexlor::setWaitForCacheRoom()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.setWaitForCacheRoom(a, true); },
         "setWaitForCacheRoom(true)"},
        {"Nexlor::setNoBatteryWriteCache()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.setNoBatteryWriteCache(a, false); },
         "setNoBatteryWriteCache(false)"},
        {"Nexlor::setRAID1WriteBuffering()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.setRAID1WriteBuffering(a, true); },
         "setRAID1WriteBuffering(true)"},
        {"Nexlor::setConsistencyCheckInconsistencyEventNotification()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) {
             return p.setConsistencyCheckInconsistencyEventNotification(a, true);
         },
         "setConsistencyCheckInconsistencyEventNotification(true)"},
        {"Nexlor::setDegradedPerformanceOptimization()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) {
             return p.setDegradedPerformanceOptimization(a, false);
         },
         "setDegradedPerformanceOptimization(false)"},
        {"Nexlor::setInconsistencyRepairPolicy()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.setInconsistencyRepairPolicy(a, true); },
         "setInconsistencyRepairPolicy(true)"},
        {"Nexlor::setElevatorSort()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.setElevatorSort(a, true); },
         "setElevatorSort(true)"},
        {"Nexlor::setPostPromptTimeOut()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.setPostPromptTimeOut(a, 15); },
         "setPostPromptTimeOut(15)"},
        {"Nexlor::getPbsiConfiguration()", Controller1, LogicalDrive1,
         [&](NexlorPlugin& p, const Addr& a) { return p.getPbsiConfiguration(a, pbsi); },
         "getPbsiConfiguration(#11)"},
        {"Nexlor::setPbsiConfiguration()", Controller1, LogicalDrive1,
         [&](NexlorPlugin& p, const Addr& a) { return p.setPbsiConfiguration(a, pbsi); },
         "setPbsiConfiguration(#11)"},
        {"Nexlor::setErrorTunableProfile()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) {
             // The profile operation passes only a number. The two rows after it pass the
             // parameter structure, recognised by its mark 13, and the reading one puts the
             // profile in front.
             return p.setErrorTunableProfile(a, e<EnumErrorTunableProfile>(3));
         },
         "setErrorTunableProfile(3)"},
        {"Nexlor::setErrorTunableParam()", Controller1, LogicalDrive1,
         [&](NexlorPlugin& p, const Addr& a) { return p.setErrorTunableParam(a, &tunable); },
         "setErrorTunableParam(#13)"},
        {"Nexlor::getErrorTunableParam()", Controller1, LogicalDrive1,
         [&](NexlorPlugin& p, const Addr& a) {
             return p.getErrorTunableParam(a, e<EnumErrorTunableProfile>(1), &tunable);
         },
         "getErrorTunableParam(1, #13)"},
        {"Nexlor::setGlobalMaxSASPhyLinkRate()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) {
             return p.setGlobalMaxSASPhyLinkRate(a, e<EnumGlobalMaxSASPhyLinkRate>(11));
         },
         "setGlobalMaxSASPhyLinkRate(11)"},
        {"Nexlor::setMonitorLogSeverityLevel()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) {
             return p.setMonitorLogSeverityLevel(a, e<EnumHistoryBufferLogSevLevel>(2));
         },
         "setMonitorLogSeverityLevel(2)"},
        {"Nexlor::setGlobalPhysicalDevicesWriteCachePolicy()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) {
             return p.setGlobalPhysicalDevicesWriteCachePolicy(
                 a, e<EnumGlobalPhysicalDevicesWriteCachePolicy>(1));
         },
         "setGlobalPhysicalDevicesWriteCachePolicy(1)"},
        {"Nexlor::setDDRCachePreservation()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.setDDRCachePreservation(a, true); },
         "setDDRCachePreservation(true)"},
        {"Nexlor::setFunctionalMode()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) {
             return p.setFunctionalMode(a, e<EnumFunctionalMode>(3));
         },
         "setFunctionalMode(3)"},
        {"Nexlor::setConnectorFunctionalMode()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) {
             // The connector number comes first and its mode second, so a swap would read "(2,
             // 1)".
             return p.setConnectorFunctionalMode(a, 1, e<EnumConnFunctionalMode>(2));
         },
         "setConnectorFunctionalMode(1, 2)"},
        {"Nexlor::SetPerfModeParameters()", Controller1, LogicalDrive1,
         [&](NexlorPlugin& p, const Addr& a) {
             return p.SetPerfModeParameters(a, e<EnumPerformanceMode>(22), perf);
         },
         "SetPerfModeParameters(22, #12)"},
        {"Nexlor::GetPerfModeParameters()", Controller1, LogicalDrive1,
         [&](NexlorPlugin& p, const Addr& a) {
             // Reading uses the same structure as writing; the mark 12 shows that it arrived, and
             // 29 is the mode asked for.
             return p.GetPerfModeParameters(a, e<EnumPerformanceMode>(29), perf);
         },
         "GetPerfModeParameters(29, #12)"},
        {"Nexlor::setPerformanceMode()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) {
             return p.setPerformanceMode(a, e<EnumPerformanceMode>(3));
         },
         "setPerformanceMode(3)"},
        {"Nexlor::setDefaultLDTaskPriority()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) {
             return p.setDefaultLDTaskPriority(a, e<EnumPriorityLevel>(1), true);
         },
         "setDefaultLDTaskPriority(1, true)"},
        {"Nexlor::setPMControllerSpinupLimits()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.setPMControllerSpinupLimits(a, 4, 8); },
         "setPMSpinupLimits(4, 8)"},
        {"Nexlor::setPMControllerStayAwakePeriod()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) {
             // The last value is written here in hexadecimal and recorded in decimal: 0x7f comes
             // back as 127.
             return p.setPMControllerStayAwakePeriod(a, 8, 18, 5, 0x7f);
         },
         "setPMStayAwakePeriod(8, 18, 5, 127)"},
        {"Nexlor::setControllerPhysicalDriveCache()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) {
             return p.setControllerPhysicalDriveCache(a, e<EnumHardDriveCacheMode>(1),
                                                      e<EnumHardDriveCacheMode>(2));
         },
         "setPhysicalDriveCache(1, 2)"},
        {"Nexlor::setAutoFailover()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.setAutoFailover(a, true); },
         "setAutoFailoverEnabled(true)"},
        {"Nexlor::setDataScrubActive()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.setDataScrubActive(a, false); },
         "setDataScrubActive(false)"},
        {"Nexlor::setDataScrubRate()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) {
             // The type of the argument picks the overload: this one passes a priority, the next
             // row a plain number, 900. Both trace under one name and reach an object call of one
             // name.
             return p.setDataScrubRate(a, e<EnumPriorityLevel>(2));
         },
         "setDataScrubRate(2)"},
        {"Nexlor::setDataScrubRate()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.setDataScrubRate(a, 900ul); },
         "setDataScrubRate(900)"},
        {"Nexlor::setCopyBack()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.setCopyBack(a, true); },
         "setCopyBack(true)"},
        {"Nexlor::setSataNCQ()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.setSataNCQ(a, false); },
         "setSataNCQ(false)"},
        {"Nexlor::setStatisticDataCollectionMode()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.setStatisticDataCollectionMode(a, true); },
         "setStatisticDataCollectionMode(true)"},
        {"Nexlor::getControllerConfiguration()", Controller1, LogicalDrive1,
         [&](NexlorPlugin& p, const Addr& a) {
             return p.getControllerConfiguration(a, configuration);
         },
         "getConfiguration(16 bytes)"},
        {"Nexlor::setControllerConfiguration()", Controller1, LogicalDrive1,
         [&](NexlorPlugin& p, const Addr& a) {
             // The source is not part of the object's call: this row passes 1 and the next passes
             // 2, and both expect the same recorded text.
             return p.setControllerConfiguration(a, e<EnumConfigurationSource>(1), configuration);
         },
         "setConfiguration(16 bytes)"},
        {"Nexlor::setControllerConfiguration()", Controller1, LogicalDrive1,
         [&](NexlorPlugin& p, const Addr& a) {
             return p.setControllerConfiguration(a, e<EnumConfigurationSource>(2), configuration);
         },
         "setConfiguration(16 bytes)"},
        // The SSD cache pool.
        {"Nexlor::startTembraCoherencyCheck()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.startTembraCoherencyCheck(a); },
         "StartTembraCoherencyCheck()"},
        {"Nexlor::enableTembraCoherencyCheck()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.enableTembraCoherencyCheck(a, true); },
         "setTembraBgCheck(true)"},
        {"Nexlor::setTembraWrite()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.setTembraWrite(a, false); },
         "setTembraWrite(false)"},
        {"Nexlor::addDriveToTembraPool()", Controller1, LogicalDrive1,
         [&](NexlorPlugin& p, const Addr& a) { return p.addDriveToTembraPool(a, drives); },
         "addDriveToTembraPool(3 addrs)"},
        {"Nexlor::removeDriveFromTembraPool()", Controller1, LogicalDrive1,
         [&](NexlorPlugin& p, const Addr& a) { return p.removeDriveFromTembraPool(a, drives); },
         "removeDriveFromTembraPool(3 addrs)"},
        {"Nexlor::clearTembraPool()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.clearTembraPool(a); }, "clearTembraPool()"},
        {"Nexlor::getTembraContainerList()", Controller1, LogicalDrive1,
         [&](NexlorPlugin& p, const Addr& a) {
             // The text shows only that two pointers arrived. That they are the caller's own is
             // checked after the loop, where the variables hold 7 and 9.
             return p.getTembraContainerList(a, &first, &second);
         },
         "getTembraContainerList(int*, int*)"},
        {"Nexlor::setTembraFlushAndFetchRate()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.setTembraFlushAndFetchRate(a, 3); },
         "setTembraFlushAndFetchRate(3)"},
        {"Nexlor::setDirtyPageThresholdValue()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.setDirtyPageThresholdValue(a, 70); },
         "setDirtyPageThresholdValue(70)"},
        {"Nexlor::setTembraRWFactor()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.setTembraRWFactor(a, 2, 3); },
         "setTembraRWFactor(2, 3)"},
        {"Nexlor::setTembraPreferredCache()", LogicalDrive1, Controller1,
         [](NexlorPlugin& p, const Addr& a) {
             // The classes are the other way round from the rows before: a logical drive takes
             // this setting, and a controller must refuse it.
             return p.setTembraPreferredCache(a, e<EnumTembraPreferredSetting>(2));
         },
         "setTembraPreferredCache(2)"},
        {"Nexlor::isTembraHasDirtyData()", Controller1, Array0,
         [](NexlorPlugin& p, const Addr& a) { return p.isTembraHasDirtyData(a); },
         "isTembraHasDirtyData()"},
        {"Nexlor::isTembraHasDirtyData()", LogicalDrive1, HardDrive3,
         [](NexlorPlugin& p, const Addr& a) { return p.isTembraHasDirtyData(a); },
         "isTembraHasDirtyData()"},
        {"Nexlor::setPreferredTembraWriteCache()", LogicalDrive1, Array0,
         [](NexlorPlugin& p, const Addr& a) {
             // On a logical drive both settings are handed on as they are.
             return p.setPreferredTembraWriteCache(a, e<EnumTembraWriteCachePreferredSetting>(2),
                                                   e<EnumTembraWriteCachePolicySetting>(3));
         },
         "setPreferredTembraWriteCache(2, 3)"},
        {"Nexlor::setPreferredTembraWriteCache()", Controller1, Array0,
         [](NexlorPlugin& p, const Addr& a) {
             // On a controller the same operation becomes another call without arguments, which
             // switches the write cache off everywhere. It does so for setting 1; a later test
             // shows that setting 2 is refused.
             return p.setPreferredTembraWriteCache(a, e<EnumTembraWriteCachePreferredSetting>(1),
                                                   e<EnumTembraWriteCachePolicySetting>(3));
         },
         "setTembraWriteDisableAll()"},
        // Maintenance, statistics, diagnostics and firmware.
        {"Nexlor::resetController()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.resetController(a); }, "resetController()"},
        {"Nexlor::isControllerPaused()", Controller1, LogicalDrive1,
         [&](NexlorPlugin& p, const Addr& a) { return p.isControllerPaused(a, paused); },
         "isPaused(true)"},
        {"Nexlor::pauseResumeIO()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.pauseResumeIO(a, 1); }, "pauseResumeIO(1)"},
        {"Nexlor::clearControllerNvsRam()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.clearControllerNvsRam(a); },
         "clearNvsRam()"},
        {"Nexlor::clearPPITable()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.clearPPITable(a); }, "clearPPITable()"},
        {"Nexlor::startBatteryCalibration()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.startBatteryCalibration(a); },
         "startBatteryCalibration()"},
        {"Nexlor::startControllerDiagnostic()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) {
             return p.startControllerDiagnostic(a, e<EnumAdapterDiagType>(2));
         },
         "startControllerDiagnostic(2)"},
        {"Nexlor::runDiagnosticTest()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) {
             // The hardware type and the subtask arrive in the order given, and the function
             // pointer is shown as a word because its address would differ from run to run.
             return p.runDiagnosticTest(a, e<EnumHardwareType>(1), e<EnumHardwareDiagSubTask>(2),
                                        diagStatus);
         },
         "runDiagnosticTest(1, 2, callback)"},
        {"Nexlor::upgradeControllerFirmware()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) {
             // The first flag reaches the object inverted: true here is expected as false. The
             // second one passes unchanged, so the text ends in "false, true".
             return p.upgradeControllerFirmware(a, "/tmp/fw.img", true, true);
         },
         "upgradeControllerFirmware(\"/tmp/fw.img\", false, true)"},
        {"Nexlor::updateOstquinDeviceProperties()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.updateOstquinDeviceProperties(a); },
         "updateOstquinDeviceProperties()"},
        {"Nexlor::resetStatisticsCounters()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.resetStatisticsCounters(a); },
         "resetStatisticsCounters()"},
        {"Nexlor::getControllerStats()", Controller1, Controller0,
         [&](NexlorPlugin& p, const Addr& a) {
             // The wrong target is also a controller, but not one of the back end's class. Being a
             // controller by address is therefore not enough.
             return p.getControllerStats(a, stats, sizeof stats);
         },
         "getAdapterStats(8)"},
        {"Nexlor::getSmartStats()", Controller1, LogicalDrive1,
         [&](NexlorPlugin& p, const Addr& a) { return p.getSmartStats(a, smart, length); },
         "getSmartStats(\"\", 42)"},
        {"Nexlor::getSASSmartStats()", Controller1, LogicalDrive1,
         [&](NexlorPlugin& p, const Addr& a) { return p.getSASSmartStats(a, smart + 8, length); },
         "getSASSmartStats(\"\", 42)"},
        {"Nexlor::getDiagnosticData()", Controller1, LogicalDrive1,
         [&](NexlorPlugin& p, const Addr& a) {
             // The size counts the terminator, 11 characters and 1. A text without a terminator
             // inside its size is refused, as a later test shows.
             return p.getDiagnosticData(a, directory, sizeof directory);
         },
         "getDiagnosticData(\"/tmp/report\", 12)"},
        {"Nexlor::getDiagnosticDataInFolder()", Controller1, LogicalDrive1,
         [&](NexlorPlugin& p, const Addr& a) { return p.getDiagnosticDataInFolder(a, 7, "/tmp/report"); },
         "getDiagnosticDataInFolder(7, \"/tmp/report\")"},
        // Hard drives.
        {"Nexlor::createJBOD()", HardDrive3, Enclosure4,
         [](NexlorPlugin& p, const Addr& a) { return p.createJBOD(a); }, "createJBOD()"},
        {"Nexlor::deleteJBOD()", HardDrive3, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.deleteJBOD(a); }, "deleteJBOD()"},
        {"Nexlor::createGlobalHotSpare()", HardDrive3, Enclosure4,
         [](NexlorPlugin& p, const Addr& a) { return p.createGlobalHotSpare(a); },
         "createGlobalHotSpare()"},
        {"Nexlor::createCandidateHotSpare()", HardDrive3, Enclosure4,
         [](NexlorPlugin& p, const Addr& a) { return p.createCandidateHotSpare(a); },
         "createCandidateHotSpare()"},
        {"Nexlor::createAssignedHotSpare()", HardDrive3, Enclosure4,
         [&](NexlorPlugin& p, const Addr& a) {
             // The collection arrives ahead of the spare type, so the text reads "3 addrs, 2".
             return p.createAssignedHotSpare(a, drives, e<EnumSpareType>(2));
         },
         "createAssignedHotSpare(3 addrs, 2)"},
        {"Nexlor::deleteHotSpare()", HardDrive3, Enclosure4,
         [](NexlorPlugin& p, const Addr& a) { return p.deleteHotSpare(a); }, "deleteHotSpare()"},
        {"Nexlor::deleteAssignedHotSpare()", HardDrive3, Enclosure4,
         [&](NexlorPlugin& p, const Addr& a) { return p.deleteAssignedHotSpare(a, drives); },
         "deleteAssignedHotSpare(3 addrs)"},
        {"Nexlor::initializeHardDrive()", HardDrive3, Enclosure4,
         [](NexlorPlugin& p, const Addr& a) { return p.initializeHardDrive(a); },
         "initializeHardDrive()"},
        {"Nexlor::setPhysicalDriveCache()", HardDrive3, Enclosure4,
         [](NexlorPlugin& p, const Addr& a) {
             // The cache mode becomes a simple switch for a single drive: mode 0 turns the write
             // cache on, and mode 2 in the next row turns it off.
             return p.setPhysicalDriveCache(a, e<EnumHardDriveCacheMode>(0));
         },
         "setWriteCacheEnable(true)"},
        {"Nexlor::setPhysicalDriveCache()", HardDrive3, Enclosure4,
         [](NexlorPlugin& p, const Addr& a) {
             return p.setPhysicalDriveCache(a, e<EnumHardDriveCacheMode>(2));
         },
         "setWriteCacheEnable(false)"},
        {"Nexlor::downHardDrive()", HardDrive3, Enclosure4,
         [](NexlorPlugin& p, const Addr& a) { return p.downHardDrive(a, true); },
         "downHardDrive(true)"},
        {"Nexlor::startDiskDiagnostic()", HardDrive3, Enclosure4,
         [](NexlorPlugin& p, const Addr& a) {
             return p.startDiskDiagnostic(a, e<EnumDiskDiagType>(3));
         },
         "startDiskDiagnostic(3)"},
        {"Nexlor::abortDiskDiagnostic()", HardDrive3, Enclosure4,
         [](NexlorPlugin& p, const Addr& a) { return p.abortDiskDiagnostic(a); },
         "abortDiskDiagnostic()"},
        {"Nexlor::getDiskDiagnosticProgress()", HardDrive3, Enclosure4,
         [&](NexlorPlugin& p, const Addr& a) { return p.getDiskDiagnosticProgress(a, diagnostic); },
         "getDiskDiagnosticProgress(#21)"},
        {"Nexlor::getDiskDiagnosticResults()", HardDrive3, Enclosure4,
         [&](NexlorPlugin& p, const Addr& a) { return p.getDiskDiagnosticResults(a, diagnostic); },
         "getDiskDiagnosticResults(#21)"},
        {"Nexlor::startHardDriveTask()", HardDrive3, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) {
             // The caller names only the task. The operation itself fills in 1 as the erase
             // pattern and a null pointer for the data.
             return p.startHardDriveTask(a, e<EnumHardDriveTask>(4));
         },
         "startTask(4, 1, null)"},
        {"Nexlor::upgradeSATADriveMicrocode()", HardDrive3, Enclosure4,
         [](NexlorPlugin& p, const Addr& a) {
             // The SATA call carries the three values given. The SAS call in the next row has a
             // fourth, 255, which the caller does not pass.
             return p.upgradeSATADriveMicrocode(a, "/tmp/d.img", 65536, 7);
         },
         "upgradeSATADriveFirmware(\"/tmp/d.img\", 65536, 7)"},
        {"Nexlor::upgradeSASDriveMicrocode()", HardDrive3, Enclosure4,
         [](NexlorPlugin& p, const Addr& a) {
             return p.upgradeSASDriveMicrocode(a, "/tmp/s.img", 4096, 5);
         },
         "upgradeSASDriveFirmware(\"/tmp/s.img\", 4096, 5, 255)"},
        {"Nexlor::identifyDevice()", HardDrive3, Controller1,
         [](NexlorPlugin& p, const Addr& a) {
             // Option 0 becomes true and option 1, in the next row, becomes false; the number that
             // follows is handed on unchanged.
             return p.identifyDevice(a, e<EnumIdentifyOption>(0), 30);
         },
         "identifyDevice(true, 30)"},
        {"Nexlor::identifyDevice()", Array0, Controller1,
         [](NexlorPlugin& p, const Addr& a) {
             return p.identifyDevice(a, e<EnumIdentifyOption>(1), 30);
         },
         "identifyDevice(false, 30)"},
        {"Nexlor::identifyDevice()", LogicalDrive1, Element0,
         [](NexlorPlugin& p, const Addr& a) {
             // An enclosure element is the wrong object here, while the rows before use a
             // controller; neither can be identified.
             return p.identifyDevice(a, e<EnumIdentifyOption>(0), 5);
         },
         "identifyDevice(true, 5)"},
        {"Nexlor::identifyDevice()", Channel0, Controller1,
         [](NexlorPlugin& p, const Addr& a) {
             // A channel's call has no second argument, so the 5 is dropped and only the flag is
             // recorded.
             return p.identifyDevice(a, e<EnumIdentifyOption>(0), 5);
         },
         "identifyDevice(true)"},
        // Other physical devices and enclosures.
        {"Nexlor::setDeviceState()", Safte5, Array0,
         [](NexlorPlugin& p, const Addr& a) {
             // The target here is the device at number 5, and an array is refused.
             return p.setDeviceState(a, e<EnumPhysicalDeviceState>(2));
         },
         "setState(2)"},
        {"Nexlor::scsiPassThruCommand()", HardDrive3, Channel0,
         [&](NexlorPlugin& p, const Addr& a) { return p.scsiPassThruCommand(a, scsi); },
         "scsiPassThruCommand(6)"},
        {"Nexlor::sataPassThruCommand()", Enclosure4, LogicalDrive1,
         [&](NexlorPlugin& p, const Addr& a) { return p.sataPassThruCommand(a, sata); },
         "sataPassThruCommand(3)"},
        {"Nexlor::upgradeSES2EnclosureFirmware()", Enclosure4, HardDrive3,
         [](NexlorPlugin& p, const Addr& a) {
             // Four values of different kinds, expected in the order given. A hard drive is
             // refused although its address sets the same positions as an enclosure's.
             return p.upgradeSES2EnclosureFirmware(a, "/tmp/e.img",
                                                   e<EnumSES2EnclosureUpgradeType>(1), 512, 7);
         },
         "upgradeSES2EnclosureFirmware(\"/tmp/e.img\", 1, 512, 7)"},
        {"Nexlor::setSesControlBytes()", Enclosure4, HardDrive3,
         [](NexlorPlugin& p, const Addr& a) { return p.setSesControlBytes(a, 1, 2, 3, 4); },
         "setControlBytes(1, 2, 3, 4)"},
        {"Nexlor::setSesControlBytes()", Element0, Safte5,
         [](NexlorPlugin& p, const Addr& a) { return p.setSesControlBytes(a, 5, 6, 7, 8); },
         "setControlBytes(5, 6, 7, 8)"},
        // Controller operations on drives.
        {"Nexlor::asyncRescan()", Controller1, HardDrive3,
         [](NexlorPlugin& p, const Addr& a) { return p.asyncRescan(a); }, "scanForDrives(true)"},
        {"Nexlor::syncRescan()", Controller1, HardDrive3,
         [](NexlorPlugin& p, const Addr& a) { return p.syncRescan(a); }, "scanForDrives(false)"},
        {"Nexlor::initializeHardDriveSet()", Controller1, HardDrive3,
         [&](NexlorPlugin& p, const Addr& a) { return p.initializeHardDriveSet(a, drives, true); },
         "initializeHardDriveSet(3 addrs, true)"},
        {"Nexlor::uninitializeHardDriveSet()", Controller1, HardDrive3,
         [&](NexlorPlugin& p, const Addr& a) { return p.uninitializeHardDriveSet(a, drives); },
         "uninitializeHardDriveSet(3 addrs)"},
        {"Nexlor::protectHardDriveSet()", Controller1, HardDrive3,
         [&](NexlorPlugin& p, const Addr& a) {
             // The two flags differ, so a swap would show as "false, true".
             return p.protectHardDriveSet(a, drives, true, false);
         },
         "protectHardDriveSet(3 addrs, true, false)"},
        {"Nexlor::testAllSpares()", Controller1, HardDrive3,
         [](NexlorPlugin& p, const Addr& a) { return p.testAllSpares(a); }, "testAllSpares()"},
        {"Nexlor::seepromUpdate()", Controller1, LogicalDrive1,
         [&](NexlorPlugin& p, const Addr& a) { return p.seepromUpdate(a, seeprom, true); },
         "seepromUpdate(\"/tmp/seeprom.bin\", true)"},
        // Tasks, events, alarm and logs.
        {"Nexlor::getTasks(ProgressCollection &)", Controller1, Array0,
         [&](NexlorPlugin& p, const Addr& a) { return p.getTasks(a, tasks); }, "getProgress(#5)"},
        {"Nexlor::getTasks(ProgressCollection &)", HardDrive3, Enclosure4,
         [&](NexlorPlugin& p, const Addr& a) { return p.getTasks(a, tasks); }, "getProgress(#5)"},
        {"Nexlor::getTasks(ProgressCollection &)", LogicalDrive1, Channel0,
         [&](NexlorPlugin& p, const Addr& a) { return p.getTasks(a, tasks); }, "getProgress(#5)"},
        {"Nexlor::setTaskPriority()", Controller1, Array0,
         [](NexlorPlugin& p, const Addr& a) {
             // Both a controller and a logical drive accept this: task 9 gets priority 2. The next
             // row repeats it for the drive, and an array is refused in both.
             return p.setTaskPriority(a, 9, e<EnumPriorityLevel>(2));
         },
         "setTaskPriority(9, 2)"},
        {"Nexlor::setTaskPriority()", LogicalDrive1, Array0,
         [](NexlorPlugin& p, const Addr& a) {
             return p.setTaskPriority(a, 9, e<EnumPriorityLevel>(2));
         },
         "setTaskPriority(9, 2)"},
        {"Nexlor::abortTask()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) { return p.abortTask(a, 9); }, "abortTask(9)"},
        {"Nexlor::getEvents(const ADDR_T& addr, ULONG startEventNumberIN, "
         "vector<GENERIC_RECORD>& eventsINOUT)",
         Controller1, LogicalDrive1,
         [&](NexlorPlugin& p, const Addr& a) { return p.getEvents(a, 10, records); },
         "getEvents(10, 0 records)"},
        {"Nexlor::setAlarmState()", Controller1, HardDrive3,
         [](NexlorPlugin& p, const Addr& a) { return p.setAlarmState(a, e<EnumAlarmState>(3)); },
         "setAlarmState(3)"},
        {"Nexlor::setAlarmState()", Safte5, HardDrive3,
         [](NexlorPlugin& p, const Addr& a) { return p.setAlarmState(a, e<EnumAlarmState>(1)); },
         "setAlarmState(1)"},
        {"Nexlor::setAlarmState()", Enclosure4, Element0,
         [](NexlorPlugin& p, const Addr& a) { return p.setAlarmState(a, e<EnumAlarmState>(4)); },
         "setAlarmState(4)"},
        {"Nexlor::clearControllerLog()", Controller1, LogicalDrive1,
         [](NexlorPlugin& p, const Addr& a) {
             // Four different numbers in sequence make a wrong order visible at once.
             return p.clearControllerLog(a, e<EnumLogTypeRequest>(1), 2, 3,
                                         e<EnumDeviceLogErrorCounter>(4));
         },
         "clearControllerLog(1, 2, 3, 4)"},
        {"Nexlor::getControllerLog(char *)", Controller1, LogicalDrive1,
         [&](NexlorPlugin& p, const Addr& a) {
             // The form with one buffer: the caller gives all the values, including the hardware
             // type 3 at the end.
             return p.getControllerLog(a, e<EnumLogTypeRequest>(1), logBuffer, logLength, true, 2,
                                       e<EnumHardwareType>(3));
         },
         "getControllerLog(1, 100, true, 2, 3)"},
        {"Nexlor::getControllerLog(char *)", Controller1, LogicalDrive1,
         [&](NexlorPlugin& p, const Addr& a) {
             // The form with two buffers takes no hardware type. The object still receives one,
             // the 255 at the end of the expected text. The second buffer starts halfway into the
             // shared array.
             return p.getControllerLog(a, e<EnumLogTypeRequest>(1), logBuffer, logLength,
                                       logBuffer + 64, csvLength, false);
         },
         "getControllerLog(1, 100, 50, false, 255)"},
        {"Nexlor::getControllerInternalLogInfo()", Controller1, LogicalDrive1,
         [&](NexlorPlugin& p, const Addr& a) {
             // The pointers are recorded only by kind, so the text does not depend on addresses.
             // The number 2 and the length 16 are compared by value.
             return p.getControllerInternalLogInfo(a, 2, &first, &second, name, logData, 16);
         },
         "getControllerInternalLogInfo(2, int*, int*, \"\", bytes, 16)"},
        {"Nexlor::getControllerInternalLogData()", Controller1, LogicalDrive1,
         [&](NexlorPlugin& p, const Addr& a) {
             return p.getControllerInternalLogData(a, 2, logData, 16);
         },
         "getControllerInternalLogData(2, bytes, 16)"},
        {"Nexlor::getDiagnosticDataBuffer()", Controller1, LogicalDrive1,
         [&](NexlorPlugin& p, const Addr& a) {
             // The same buffer and length serve for both pairs, since this row checks only that
             // four pointers arrive.
             return p.getDiagnosticDataBuffer(a, name, &bufferLength, name, &bufferLength);
         },
         "getDiagnosticDataBuffer(\"\", ulong*, \"\", ulong*)"},
    };

    for (const Operation& op : operations) {
        // Many rows share the checks below, so a failure needs the expected text beside it to say
        // which row it was.
        SCOPED_TRACE(op.expected);
        EXPECT_EQ(op.call(*library, op.target), reply) << "the object's status comes back whole";
        // The list must hold exactly one entry, so a second call on the object or a call on
        // another object also fails the row.
        EXPECT_EQ(takeCalls(), std::vector<std::string>{op.expected});
        EXPECT_THAT(file("qortrace.txt"), HasSubstr(std::string(op.trace) + " IN"));

        // Had the wrong object been asked, it would have answered -5. The code -2 together with an
        // empty list of calls shows that the class was checked first.
        Ret refused = op.call(*library, op.wrong);
        EXPECT_EQ(refused.ReturnCode, -2);
        EXPECT_EQ(refused.SignedReturnValue, 0);
        EXPECT_TRUE(takeCalls().empty());
    }
    // The same collection went through three rows, and the objects answered each with a failure.
    EXPECT_EQ(tasks.records, 0) << "a failed listing appends nothing";
    EXPECT_EQ(first, 7) << "out-arguments are the caller's own";
    EXPECT_EQ(second, 9);
    EXPECT_THAT(errors(), HasSubstr("NexlorMethods: Line #: "));
    EXPECT_THAT(
        errors(),
        HasSubstr("*** Bad Parameter: addrIN identified invalid object type, paramValue=0 ***"));
}

// One general operation starts tasks on drives of both kinds. The test pins down how its task
// types turn into calls, and which of them are refused.
TEST_F(PluginOperations, StartTaskTranslatesTaskTypesForEachKindOfObject)
{
    // Handed to nearly all the rows, which shows that the operation passes it on only for the task
    // type that uses it.
    char data[] = "erase-key";
    struct Case {
        Addr target;
        int taskType;
        char* data;
        int returnCode;       // -5 is the object's reply
        const char* expected; // the call made, or none
    };
    // On a hard drive types 1, 4, 5, 13 and 18 become tasks 3, 2, 1, 4 and 5, and type 2, which
    // has no match of its own, becomes 0. Only type 13 passes the data on. A logical drive gets a
    // different call for each of types 5, 4 and 1. Controllers and arrays are refused with -2
    // because of their class.
    const Case cases[] = {
        {HardDrive3, 1, data, -5, "startTask(3, 6, null)"},
        {HardDrive3, 4, data, -5, "startTask(2, 6, null)"},
        {HardDrive3, 5, data, -5, "startTask(1, 6, null)"},
        {HardDrive3, 13, data, -5, "startTask(4, 6, \"erase-key\")"},
        {HardDrive3, 13, nullptr, -5, "startTask(4, 6, null)"},
        {HardDrive3, 18, data, -5, "startTask(5, 6, null)"},
        {HardDrive3, 2, data, -5, "startTask(0, 6, null)"},
        {LogicalDrive1, 5, data, -5, "verify()"},
        {LogicalDrive1, 4, data, -5, "synchronize()"},
        {LogicalDrive1, 1, data, -5, "initializeLogicalDrive(1, 2)"},
        // A logical drive has no task of these kinds: refused, not success.
        {LogicalDrive1, 13, data, -1, nullptr},
        {LogicalDrive1, 0, data, -1, nullptr},
        {Controller1, 1, data, -2, nullptr},
        {Array0, 5, data, -2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taskType);
        // Pattern 6 is used throughout and is expected as the second argument of the hard drive's
        // call. The logical drive's calls do not carry it.
        Ret r = library->startTask(c.target, e<EnumTaskType>(c.taskType), e<EnumErasePattern>(6),
                                   c.data);
        EXPECT_EQ(r.ReturnCode, c.returnCode);
        // Rows that are refused expect an empty list. Taking the calls also clears them for the
        // next row.
        EXPECT_EQ(takeCalls(), c.expected == nullptr ? std::vector<std::string>{}
                                                     : std::vector<std::string>{c.expected});
    }
    EXPECT_THAT(errors(),
                HasSubstr("*** Not Supported: task type for a logical drive, value=13 ***"));
    EXPECT_THAT(file("qortrace.txt"), HasSubstr("Nexlor::startTask() OUT"));
}

TEST_F(PluginOperations, ITNexusLossTimeOfAControllerReachesEveryDevice)
{
    // The three devices now answer differently: drive 3 with -1, enclosure 4 still with -5, and
    // device 5 with 0.
    object(HardDrive3).operation = [] { return Ret(-1); };
    object(Safte5).operation = [] { return Ret(0); };
    Ret r = library->setITNexusLossTime(Controller1, 30);
    // The result is the last failure and not the last answer. The -5 replaces the earlier -1, and
    // the success after it does not cover it.
    EXPECT_EQ(r, reply) << "the last device that failed";
    // All three devices are called, so a failure on one does not keep the setting from the others.
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"setITNexusLossTime(30)",
                                                     "setITNexusLossTime(30)",
                                                     "setITNexusLossTime(30)"}));

    object(Enclosure4).operation = [] { return Ret(0); };
    // Now only the first device fails and both later ones succeed, yet the -1 is still returned.
    EXPECT_EQ(library->setITNexusLossTime(Controller1, 30), Ret(-1)) << "a failure stays";
    object(HardDrive3).operation = [] { return Ret(0); };
    EXPECT_EQ(library->setITNexusLossTime(Controller1, 30), Ret(0));

    // A controller of the back end's class with no device below it: there is nothing to call, and
    // that counts as success.
    library->current()->add<FakeAdapter>({"Adapter"}, Addr(8));
    // Drops the calls of the two runs above, so that the empty list below speaks only for the new
    // controller.
    takeCalls();
    EXPECT_EQ(library->setITNexusLossTime(Addr(8), 30), Ret(0)) << "no devices";
    EXPECT_TRUE(takeCalls().empty());
    EXPECT_EQ(library->setITNexusLossTime(LogicalDrive1, 30).ReturnCode, -2)
        << "neither a device nor a controller";
}

TEST_F(PluginOperations, ControllerWideSsdWriteCacheCanOnlyBeSwitchedOff)
{
    // Setting 2 would mean something other than switching off, which is refused for a whole
    // controller. The table above shows that setting 1 is accepted.
    Ret r = library->setPreferredTembraWriteCache(Controller1,
                                                  e<EnumTembraWriteCachePreferredSetting>(2),
                                                  e<EnumTembraWriteCachePolicySetting>(1));
    EXPECT_EQ(r.ReturnCode, -2);
    EXPECT_EQ(r.SignedReturnValue, 0);
    // The refusal comes before the controller is asked, so nothing has changed on it.
    EXPECT_TRUE(takeCalls().empty());
    EXPECT_THAT(
        errors(),
        HasSubstr("*** Bad Parameter: Only disable allowed for target ALL, paramValue=0 ***"));
}

TEST_F(PluginOperations, StatisticsAndDiagnosticBuffersAreBoundedByTheirLength)
{
    char stats[16];
    // Twice as long as the length passed below. The dashes in the second half must survive, which
    // shows that nothing is written past the 8 bytes offered.
    std::memset(stats, '-', sizeof stats);
    EXPECT_EQ(library->getControllerStats(Controller1, stats, 8), reply);
    // The length is given because the array holds no terminator; reading it as a plain C string
    // would run past its end.
    EXPECT_EQ(std::string(stats, sizeof stats), "SSSSSSSS--------");
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"getAdapterStats(8)"});

    // A missing buffer and a length of 0 are both refused before the controller is called, as the
    // empty list at the end confirms.
    EXPECT_EQ(library->getControllerStats(Controller1, nullptr, 8).ReturnCode, -2);
    EXPECT_EQ(library->getControllerStats(Controller1, stats, 0).ReturnCode, -2);
    // Four characters and no terminator. The path has to end within the size given, so this is
    // refused and not read beyond the array.
    char unterminated[4] = {'/', 't', 'm', 'p'};
    EXPECT_EQ(library->getDiagnosticData(Controller1, unterminated, sizeof unterminated).ReturnCode,
              -2);
    EXPECT_EQ(library->getDiagnosticData(Controller1, nullptr, 8).ReturnCode, -2);
    // A negative number is refused too; the table uses 7 for the accepted case.
    EXPECT_EQ(library->getDiagnosticDataInFolder(Controller1, -1, "/tmp").ReturnCode, -2);
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(PluginOperations, AnObjectWithoutTheOperationsOfItsClassIsRefused)
{
    // Adds an object that carries the controller's type name but is not made as a FakeAdapter. The
    // name alone must not be enough: the operation needs an object that really has the calls.
    library->current()->add({"Adapter"}, Addr(7));
    Ret r = library->setLatency(Addr(7), e<EnumLatencySetting>(1));
    // The code is the same as for an object of another class, not the -12 of an address that names
    // nothing.
    EXPECT_EQ(r.ReturnCode, -2);
    EXPECT_THAT(errors(), HasSubstr("addrIN identified invalid object type"));
}

} // namespace
} // namespace RaidLibTest

namespace RaidLibTest {
namespace {

TEST_F(PluginOperations, EventCollectionGoesToTheController)
{
    // This overload takes a collection instead of a start number and a text. The tag 6 shows that
    // the caller's own collection reached the controller.
    StorEventCollection events;
    events.tag = 6;
    EXPECT_EQ(library->getEvents(Controller1, events), reply);
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"getEvents(#6)"});
    EXPECT_EQ(library->getEvents(HardDrive3, events).ReturnCode, -2);
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(PluginOperations, TaskListTextIsHandedOverEvenWhenListingFails)
{
    // Allocated with new[], since the library frees the text it replaces.
    char* text = new char[4]{'o', 'l', 'd', 0};
    object(Controller1).operation = [] { return Ret(0); };
    EXPECT_EQ(library->getTasks(Controller1, &text), Ret(0));
    EXPECT_STREQ(text, "<ProgressCollection>\n<Progress count=\"1\"/>\n</ProgressCollection>");
    // The test sets no tag here, so 77 belongs to a collection that the library made for itself
    // before turning it into text.
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"getProgress(#77)"});

    // The controller's failure, and an address that names nothing: the
    // empty collection, and the previous text freed.
    object(Controller1).operation = [this] { return reply; };
    EXPECT_EQ(library->getTasks(Controller1, &text), reply);
    // The text is replaced even though the listing failed. The result is well formed but empty, so
    // the caller never keeps a task list from an earlier call.
    EXPECT_STREQ(text, "<ProgressCollection>\n\n</ProgressCollection>");
    // Address 9 names nothing, which gives -12 without a call on any object. The text is handed
    // over all the same.
    EXPECT_EQ(library->getTasks(Addr(9), &text).ReturnCode, -12);
    EXPECT_STREQ(text, "<ProgressCollection>\n\n</ProgressCollection>");
    // The last text belongs to the caller, who has to free it; the earlier ones were freed as they
    // were replaced.
    delete[] text;

    EXPECT_EQ(library->getTasks(Controller1, static_cast<char**>(nullptr)).ReturnCode, -2);
    EXPECT_THAT(errors(), HasSubstr("*** Bad Parameter: pXmlOUT==NULL, paramValue=0 ***"));
}

TEST_F(PluginOperations, TasksOfADriveAreAppendedToTheCollection)
{
    object(HardDrive3).operation = [] { return Ret(0); };
    ProgressCollection tasks;
    // Begins with two records, so that the 3 below shows one added and none lost. A listing that
    // cleared the collection first would end at 1.
    tasks.records = 2;
    EXPECT_EQ(library->getTasks(HardDrive3, tasks), Ret(0));
    EXPECT_EQ(tasks.records, 3);
}

TEST_F(PluginOperations, AlarmStateIsReadFromTheTree)
{
    // Begins at a value other than the 4 expected, so the check proves that it was written.
    EnumAlarmState state = e<EnumAlarmState>(1);
    EXPECT_EQ(library->getAlarmState(Controller1, state), Ret(0));
    EXPECT_EQ(state, e<EnumAlarmState>(4));
    // The state comes from what the tree already holds. It is therefore as old as the last build
    // and needs no answer from the controller.
    EXPECT_TRUE(takeCalls().empty()) << "the controller is not asked";
    state = e<EnumAlarmState>(1);
    // This device accepts a new alarm state in the table above, but reading the state is refused
    // for it and leaves the caller's variable alone.
    EXPECT_EQ(library->getAlarmState(Safte5, state).ReturnCode, -2);
    EXPECT_EQ(state, e<EnumAlarmState>(1));
}

TEST_F(PluginOperations, EventTextReplacesTheCallersBufferOnlyOnSuccess)
{
    // The event text exists only on the controller fake, so the general object has to be cast to
    // it.
    auto& controller = dynamic_cast<FakeAdapter&>(object(Controller1));
    controller.eventsText = std::string(100, 'e');
    // Two bytes, far too short for the 100 characters to come. Success must therefore replace the
    // array and not write into it.
    char* text = new char[2]{'x', 0};
    EXPECT_EQ(library->getEvents(Controller1, 10, &text), reply);
    EXPECT_STREQ(text, "x") << "a failure leaves the caller's text";
    // The controller is given an empty text of the library's own, not the caller's "x", so a
    // failure cannot damage what the caller holds.
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"getEvents(10, text(0))"});

    controller.operation = [] { return Ret(0); };
    EXPECT_EQ(library->getEvents(Controller1, 10, &text), Ret(0));
    EXPECT_EQ(std::string(text), std::string(100, 'e'));
    delete[] text;

    EXPECT_EQ(library->getEvents(Controller1, 10, static_cast<char**>(nullptr)).ReturnCode, -2);
    EXPECT_THAT(errors(), HasSubstr("*** Bad Parameter: xmlINOUT == NULL, paramValue=0 ***"));
    // Both arguments are wrong here, the class of the object and the pointer, and the code is -2
    // either way.
    Ret wrong = library->getEvents(LogicalDrive1, 10, static_cast<char**>(nullptr));
    EXPECT_EQ(wrong.ReturnCode, -2);
    // The calls were last taken before the successful read, so a single entry means that neither
    // refused call got through.
    EXPECT_TRUE(takeCalls().size() == 1) << "only the successful call reached the controller";
}

TEST_F(PluginOperations, AllocatedLogBufferIsHandedOverOnSuccessAndFreedOnFailure)
{
    auto& controller = object(Controller1);
    // Hides the fixture's log of the same name within this test. It comes from new[] because the
    // library frees it.
    char* log = new char[2]{'x', 0};
    unsigned long size = 7;
    EXPECT_EQ(library->getControllerLog(Controller1, e<EnumLogTypeRequest>(1), &log, &size, true),
              reply);
    // The old text is gone although the call failed. The null pointer and the size of 0 keep the
    // caller from reading it or freeing it again.
    EXPECT_EQ(log, nullptr);
    EXPECT_EQ(size, 0u);
    // The buffer is the library's own, 2,097,664 bytes, which is 2 MiB and 512. The 0 and the 255
    // are also filled in, since the caller passes neither.
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"getControllerLog(1, 2097664, true, 0, 255)"});

    controller.operation = [] { return Ret(0); };
    EXPECT_EQ(library->getControllerLog(Controller1, e<EnumLogTypeRequest>(1), &log, &size, true),
              Ret(0));
    ASSERT_NE(log, nullptr);
    EXPECT_STREQ(log, "LOG");
    // The size becomes the length of the text, 3 for "LOG", and not the size of the buffer that
    // was allocated.
    EXPECT_EQ(size, 3u);
    // On success the buffer passes to the caller, who frees it with delete[].
    delete[] log;

    // The output pointers are checked before the object's class.
    Ret missing = library->getControllerLog(LogicalDrive1, e<EnumLogTypeRequest>(1),
                                            static_cast<char**>(nullptr), &size, true);
    EXPECT_EQ(missing.ReturnCode, -2);
    EXPECT_THAT(errors(), HasSubstr("*** Bad Parameter: pBufferOUT==NULL, paramValue=0 ***"));
    // Still null in the calls below; both end before a buffer is handed over, so nothing has to be
    // freed.
    char* other = nullptr;
    EXPECT_EQ(library->getControllerLog(Controller1, e<EnumLogTypeRequest>(1), &other,
                                        static_cast<unsigned long*>(nullptr), true)
                  .ReturnCode,
              -2);
    EXPECT_THAT(errors(), HasSubstr("buffSizeOUT==NULL"));
    // With both pointers in order the address is looked at next. This one names nothing, hence -12
    // and not -2.
    EXPECT_EQ(library->getControllerLog(Addr(9), e<EnumLogTypeRequest>(1), &other, &size, true)
                  .ReturnCode,
              -12);
}

TEST_F(PluginOperations, TwoFormLogAllocatesOnlyTheFormsAskedFor)
{
    // Cast to the controller fake because the record of which buffers arrived is kept there.
    auto& controller = dynamic_cast<FakeAdapter&>(object(Controller1));
    controller.operation = [] { return Ret(0); };
    char* xml = nullptr;
    unsigned long xmlSize = 0;
    // A marker: the size of a form that is not asked for must still be 5 afterwards.
    unsigned long csvSize = 5;
    EXPECT_EQ(library->getControllerLog(Controller1, e<EnumLogTypeRequest>(2), &xml, &xmlSize,
                                        static_cast<char**>(nullptr), &csvSize, false),
              Ret(0));
    // The first buffer was given and the second was not. A null pointer from the caller therefore
    // means no allocation for that form.
    EXPECT_EQ(controller.lastLogBuffers, std::make_pair(true, false));
    ASSERT_NE(xml, nullptr);
    // The full size, 3 MiB and 512 bytes, comes back because the fake leaves it as it was. The
    // buffer starts with a terminator and so reads as empty text.
    EXPECT_EQ(xmlSize, 3146240u);
    EXPECT_EQ(xml[0], '\0');
    EXPECT_EQ(csvSize, 5u) << "a form not asked for is left alone";
    // The length goes out for both forms, even though the second one has no buffer here. The
    // record of the buffers above is what tells the two cases apart.
    EXPECT_EQ(takeCalls(),
              std::vector<std::string>{"getControllerLog(2, 3146240, 3146240, false, 255)"});
    delete[] xml;

    controller.operation = [this] { return reply; };
    // Small texts stand in for results of an earlier call. Both must be freed by the library, as
    // both pointers are null after the failure.
    xml = new char[1]{0};
    char* csvText = new char[1]{0};
    EXPECT_EQ(library->getControllerLog(Controller1, e<EnumLogTypeRequest>(2), &xml, &xmlSize,
                                        &csvText, &csvSize, false),
              reply);
    EXPECT_EQ(xml, nullptr);
    EXPECT_EQ(csvText, nullptr);
    EXPECT_EQ(xmlSize, 0u);
    // The marker 5 is overwritten this time, because the second form was asked for.
    EXPECT_EQ(csvSize, 0u);
}

}  // namespace
}  // namespace RaidLibTest

namespace RaidLibTest {
namespace {

TEST_F(PluginOperations, DeviceOperationsReportTheFramesFailures)
{
    // The return type has to be written out: a body that only throws would otherwise be taken to
    // return nothing and would not fit the operation's type.
    object(HardDrive3).operation = []() -> Ret { throw std::runtime_error("drive gone"); };
    // The exception ends inside the library and becomes -13, so the caller needs no handler of its
    // own.
    EXPECT_EQ(library->createJBOD(HardDrive3).ReturnCode, -13);
    EXPECT_THAT(errors(), HasSubstr("*** Exception Caught ***"));
    // Channel 0 has no device 9, so the search fails with -12. The two calls after it name objects
    // that exist but are of an unsuitable class, and get -2.
    EXPECT_EQ(library->identifyDevice(Addr(1, U, U, 0, 9, UC, U, U),
                                      e<EnumIdentifyOption>(0), 1)
                  .ReturnCode,
              -12);
    EXPECT_EQ(library->identifyDevice(Controller1, e<EnumIdentifyOption>(0), 1).ReturnCode, -2);
    EXPECT_EQ(library->setSesControlBytes(HardDrive3, 1, 2, 3, 4).ReturnCode, -2);
}

}  // namespace
}  // namespace RaidLibTest
