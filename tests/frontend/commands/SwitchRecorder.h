// A library object and a controller for the tests of the one-setting,
// component, tuning and power commands: every plug-in call and every
// controller operation they make is answered from a script and written
// down as "name arguments", so a test sees exactly what a command line
// sent, with which values.
#pragma once

#include "tests/frontend/commands/CommandRecorder.h"

#include "RaidLib/types/ControllerTuningRecords.h"
#include "RaidLib/types/PbsiRecord.h"
#include "RaidModel/Interface/objects/enclosures/SES2EnclosureDevice.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace FrontendTest {

struct SwitchScript : CallScript {
    int alarmState = 1;                  // what getAlarmState answers
    _PBSI_REQ_RESP_STRUCT pbsi{};        // what getPbsiConfiguration answers
    std::map<int, ERROR_TUNABLE_PARAM_STRUCT> tunables; // answered by getErrorTunableParam per profile
    ERROR_TUNABLE_PARAM_STRUCT lastTunables{};          // the list setErrorTunableParam carried
    FairnessParamDetails lastFairness{};                // the record setFairnessParameters carried
};

// A controller whose settings the tests choose and whose own operations
// are written down in the script.
class SwitchAdapter : public TestAdapter {
public:
    SwitchAdapter(bool second, std::shared_ptr<SwitchScript> script);

    Ret invokeCPLDCommand(EnumCpldCommand command, EnumUARTControlSubCommand sub) override;
    Ret startUARTConsole() override;
    Ret executeBackupUnitOperation(EnumBackupUnitCommand command, EnumBackupUnitSubComamnd sub,
                                   BuOperationResponseStruct& response) override;
    Ret setVerifyWrite(EnumVerifyWriteSetting setting) override;
    Ret setFairnessMode(EnumFairnessMode mode) override;
    Ret setFairnessParameters(FairnessParamDetails& parameters) override;

    void failover(bool on) { autoFailoverEnabled = on; }
    void severity(int level) { monitorLogSeverityLevel = static_cast<EnumHistoryBufferLogSevLevel>(level); }
    void linkRate(int rate) { globalMaxSASPhyLinkRate = rate; }
    void profile(int value) { errorTunableProfile = static_cast<EnumErrorTunableProfile>(value); }
    void fairness(uint32_t mode) { fairnessMode = mode; }

private:
    Ret record(const std::string& name, const std::string& arguments);
    std::shared_ptr<SwitchScript> script_;
};

// An SES-2 enclosure device of the back end's class with one element of
// the given type and status word; its alarm setting is written down.
class AlarmEnclosure : public SES2EnclosureDevice {
public:
    AlarmEnclosure(Adapter* controller, Channel* channel, unsigned long id, int elementType, uint64_t status,
                   std::shared_ptr<SwitchScript> script);
    bool isInstanceOf(const char* name) const override;
    Ret setAlarmState(EnumAlarmState state) override;

private:
    std::shared_ptr<SwitchScript> script_;
};

class SwitchLibrary : public TestLibrary {
public:
    SwitchLibrary(TreeBuilder builder, std::shared_ptr<SwitchScript> script)
        : TestLibrary(std::move(builder)), script_(std::move(script))
    {
    }

    Ret setAutoFailover(const Addr& addrIN, bool enable) override;
    Ret setCopyBack(const Addr& addrIN, bool enable) override;
    Ret getAlarmState(const Addr& addrIN, EnumAlarmState& state) override;
    Ret setAlarmState(const Addr& addrIN, EnumAlarmState state) override;
    Ret setSataNCQ(const Addr& addrIN, bool enable) override;
    Ret setMonitorLogSeverityLevel(const Addr& addrIN, EnumHistoryBufferLogSevLevel level) override;
    Ret setStatisticDataCollectionMode(const Addr& addrIN, bool enable) override;
    Ret resetStatisticsCounters(const Addr& addrIN) override;
    Ret setGlobalMaxSASPhyLinkRate(const Addr& addrIN, EnumGlobalMaxSASPhyLinkRate rate) override;
    Ret seepromUpdate(const Addr& addrIN, char* imagePath, bool force) override;
    Ret clearControllerNvsRam(const Addr& addrIN) override;
    Ret getPbsiConfiguration(const Addr& addrIN, _PBSI_REQ_RESP_STRUCT& pbsi) override;
    Ret setPbsiConfiguration(const Addr& addrIN, _PBSI_REQ_RESP_STRUCT& pbsi) override;
    Ret setErrorTunableProfile(const Addr& addrIN, EnumErrorTunableProfile profile) override;
    Ret getErrorTunableParam(const Addr& addrIN, EnumErrorTunableProfile profile,
                             ERROR_TUNABLE_PARAM_STRUCT* list) override;
    Ret setErrorTunableParam(const Addr& addrIN, ERROR_TUNABLE_PARAM_STRUCT* list) override;
    Ret setPMControllerStayAwakePeriod(const Addr& addrIN, unsigned long start, unsigned long end,
                                       unsigned long days, unsigned char flags) override;
    Ret setPMControllerSpinupLimits(const Addr& addrIN, unsigned long internal, unsigned long external) override;
    Ret setPMLogicalDriveEnabled(const Addr& addrIN, bool enable) override;
    Ret setPMLogicalDriveTimers(const Addr& addrIN, unsigned long first, unsigned long second,
                                unsigned long third) override;
    Ret setPowerMode(const Addr& addrIN, EnumPowerMode mode) override;

private:
    Ret record(const std::string& name, const std::string& arguments);
    std::shared_ptr<SwitchScript> script_;
};

// Runs the real entry over `builder`'s tree with a switch library.
class SwitchWorld : public World {
public:
    SwitchWorld() : script(std::make_shared<SwitchScript>()) {}
    RunResult run(std::vector<std::string> words, const TreeBuilder& builder);
    std::shared_ptr<SwitchScript> script;
};

// One command line of a table: the words after the program name, the
// exit code, the one call expected ("" for none) and a text printed on
// either stream ("" for none to check).
struct SwitchCase {
    std::vector<std::string> words;
    int exitCode;
    const char* call;
    const char* printed;
    int result = 0; // the return code the call answers with
};

// Runs every case over a fresh tree of `makeTree`.
void runSwitchCases(const std::vector<SwitchCase>& cases,
                    const std::function<TreeBuilder(std::shared_ptr<SwitchScript>)>& makeTree);

} // namespace FrontendTest
