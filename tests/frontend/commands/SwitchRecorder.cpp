/*
 * Records what the switch, tuning and power commands ask of the library, the controller and its
 * enclosures, and answers with results prepared by the test. These objects share one SwitchScript,
 * so their calls land in a single list in the order made. A call is written as its name, a space
 * and its arguments, and its result is looked up by the name alone. For each table row
 * runSwitchCases creates a new world, prepares the result, runs the command through the program
 * entry and compares the complete list with the one call expected.
 */
#include "tests/frontend/commands/SwitchRecorder.h"

#include "RaidModel/Interface/objects/enclosures/SESElement.h"

#include <gtest/gtest.h>

#include <cstring>

namespace FrontendTest {

namespace {

// Taking a long long makes enums, flags and single bytes print as plain numbers: true as 1, and a
// byte never as a character.
std::string n(long long value)
{
    return std::to_string(value);
}

// Writes both masks, then the value of each parameter whose bit is set. Bits 0 and 9 with the
// values 25 and 4 give "513/0 0=25 9=4".
std::string tunableText(const ERROR_TUNABLE_PARAM_STRUCT& list)
{
    std::string text = n(list.maskLow) + "/" + n(list.maskHigh);
    // Only bits 0 to 12 have their values written out; a higher bit shows in the mask number
    // alone.
    for (size_t i = 0; i < 13; ++i)
        if ((list.maskLow >> i) & 1u)
            text += " " + n(static_cast<long long>(i)) + "=" + n(list.values[i]);
    return text;
}

} // namespace

// The controller's number is fixed at 0, so a tree with this adapter is addressed as controller 1.
SwitchAdapter::SwitchAdapter(bool second, std::shared_ptr<SwitchScript> script)
    : TestAdapter(0, second), script_(std::move(script))
{
}

// The space is written even when there are no arguments, so startUARTConsole is recorded with a
// space at its end and an expected call must carry it too.
Ret SwitchAdapter::record(const std::string& name, const std::string& arguments)
{
    script_->calls.push_back(name + " " + arguments);
    return script_->resultOf(name);
}

Ret SwitchAdapter::invokeCPLDCommand(EnumCpldCommand command, EnumUARTControlSubCommand sub)
{
    return record("invokeCPLDCommand", n(command) + " " + n(sub));
}

Ret SwitchAdapter::startUARTConsole()
{
    return record("startUARTConsole", "");
}

// The response is left as the caller passed it; only the result code comes from the script.
Ret SwitchAdapter::executeBackupUnitOperation(EnumBackupUnitCommand command, EnumBackupUnitSubComamnd sub,
                                              BuOperationResponseStruct&)
{
    return record("executeBackupUnitOperation", n(command) + " " + n(sub));
}

Ret SwitchAdapter::setVerifyWrite(EnumVerifyWriteSetting setting)
{
    return record("setVerifyWrite", n(setting));
}

Ret SwitchAdapter::setFairnessMode(EnumFairnessMode mode)
{
    return record("setFairnessMode", n(mode));
}

Ret SwitchAdapter::setFairnessParameters(FairnessParamDetails& parameters)
{
    // The whole structure is kept besides the text, which holds just four of its fields.
    script_->lastFairness = parameters;
    return record("setFairnessParameters", n(parameters.readIo256KTo512K) + " " + n(parameters.writeIo256KTo512K) +
                                               " " + n(parameters.readIoAbove512K) + " " +
                                               n(parameters.writeIoAbove512K));
}

AlarmEnclosure::AlarmEnclosure(Adapter* controller, Channel* channel, unsigned long id, int elementType,
                               uint64_t status, std::shared_ptr<SwitchScript> script)
    : SES2EnclosureDevice(controller, channel, id, const_cast<char*>("VENDR"), const_cast<char*>("ENCL 2U"),
                          const_cast<char*>("SNENC"), const_cast<char*>("0100"),
                          PD_STATE_READY, const_cast<char*>("")),
      script_(std::move(script))
{
    // The alarm is a child element of the enclosure; its status and element type come from the
    // test.
    addChild(new SESElement(status, "Alarm", elementType));
}

// Also answers to the name "QorSES2EnclosureDevice", then leaves the rest to the base class. The
// null check comes first because strcmp must not be given a null pointer.
bool AlarmEnclosure::isInstanceOf(const char* name) const
{
    return (name != nullptr && std::strcmp(name, "QorSES2EnclosureDevice") == 0) ||
           SES2EnclosureDevice::isInstanceOf(name);
}

// The prefix keeps this call apart from the library's setAlarmState, both in the list and when a
// result is prepared. The address is the enclosure's own.
Ret AlarmEnclosure::setAlarmState(EnumAlarmState state)
{
    script_->calls.push_back("enclosure.setAlarmState " + addressText(getAddr()) + " " + n(state));
    return script_->resultOf("enclosure.setAlarmState");
}

Ret SwitchLibrary::record(const std::string& name, const std::string& arguments)
{
    script_->calls.push_back(name + " " + arguments);
    return script_->resultOf(name);
}

Ret SwitchLibrary::setAutoFailover(const Addr& a, bool enable)
{
    return record("setAutoFailover", addressText(a) + " " + n(enable));
}

Ret SwitchLibrary::setCopyBack(const Addr& a, bool enable)
{
    return record("setCopyBack", addressText(a) + " " + n(enable));
}

// Left out of the list so that a command may look at the state before it sets it and still match a
// case that expects one call. The state is filled in even when the prepared result is a failure.
Ret SwitchLibrary::getAlarmState(const Addr&, EnumAlarmState& state)
{
    // A read, not a change: answered without being written down.
    state = static_cast<EnumAlarmState>(script_->alarmState);
    return script_->resultOf("getAlarmState");
}

Ret SwitchLibrary::setAlarmState(const Addr& a, EnumAlarmState state)
{
    return record("setAlarmState", addressText(a) + " " + n(state));
}

Ret SwitchLibrary::setSataNCQ(const Addr& a, bool enable)
{
    return record("setSataNCQ", addressText(a) + " " + n(enable));
}

Ret SwitchLibrary::setMonitorLogSeverityLevel(const Addr& a, EnumHistoryBufferLogSevLevel level)
{
    return record("setMonitorLogSeverityLevel", addressText(a) + " " + n(level));
}

Ret SwitchLibrary::setStatisticDataCollectionMode(const Addr& a, bool enable)
{
    return record("setStatisticDataCollectionMode", addressText(a) + " " + n(enable));
}

Ret SwitchLibrary::resetStatisticsCounters(const Addr& a)
{
    return record("resetStatisticsCounters", addressText(a));
}

Ret SwitchLibrary::setGlobalMaxSASPhyLinkRate(const Addr& a, EnumGlobalMaxSASPhyLinkRate rate)
{
    return record("setGlobalMaxSASPhyLinkRate", addressText(a) + " " + n(rate));
}

Ret SwitchLibrary::seepromUpdate(const Addr& a, char* imagePath, bool force)
{
    // A missing path is written as "-", which also keeps a null pointer out of the string.
    return record("seepromUpdate", addressText(a) + " " + (imagePath != nullptr ? imagePath : "-") + " " + n(force));
}

Ret SwitchLibrary::clearControllerNvsRam(const Addr& a)
{
    return record("clearControllerNvsRam", addressText(a));
}

Ret SwitchLibrary::getPbsiConfiguration(const Addr& a, _PBSI_REQ_RESP_STRUCT& pbsi)
{
    // Taken before the record is overwritten below, so the list shows what the caller asked with.
    const unsigned subCommand = pbsi.subCommand;
    Ret result = record("getPbsiConfiguration", addressText(a) + " " + n(subCommand));
    // On a failure the caller's record stays untouched.
    if (result.ReturnCode == 0) {
        pbsi = script_->pbsi;
        // The reply carries 0 whatever the script's record holds, so a 1 in a later set must come
        // from the command itself.
        pbsi.subCommand = 0;
    }
    return result;
}

Ret SwitchLibrary::setPbsiConfiguration(const Addr& a, _PBSI_REQ_RESP_STRUCT& pbsi)
{
    return record("setPbsiConfiguration", addressText(a) + " " + n(pbsi.subCommand) + " " + n(pbsi.configuration) +
                                              " " + n(pbsi.slaveAddress));
}

Ret SwitchLibrary::setErrorTunableProfile(const Addr& a, EnumErrorTunableProfile profile)
{
    return record("setErrorTunableProfile", addressText(a) + " " + n(profile));
}

Ret SwitchLibrary::getErrorTunableParam(const Addr& a, EnumErrorTunableProfile profile,
                                        ERROR_TUNABLE_PARAM_STRUCT* list)
{
    Ret result = record("getErrorTunableParam", addressText(a) + " " + n(profile));
    // A profile without a prepared list is no error: the result stands and the caller's list is
    // left unchanged.
    auto found = script_->tunables.find(profile);
    if (result.ReturnCode == 0 && list != nullptr && found != script_->tunables.end())
        *list = found->second;
    return result;
}

Ret SwitchLibrary::setErrorTunableParam(const Addr& a, ERROR_TUNABLE_PARAM_STRUCT* list)
{
    // Keeps the complete list for closer checks than the text allows. The pointer must not be
    // null.
    script_->lastTunables = *list;
    return record("setErrorTunableParam", addressText(a) + " " + tunableText(*list));
}

Ret SwitchLibrary::setPMControllerStayAwakePeriod(const Addr& a, unsigned long start, unsigned long end,
                                                  unsigned long days, unsigned char flags)
{
    return record("setPMControllerStayAwakePeriod",
                  addressText(a) + " " + n(start) + " " + n(end) + " " + n(days) + " " + n(flags));
}

Ret SwitchLibrary::setPMControllerSpinupLimits(const Addr& a, unsigned long internal, unsigned long external)
{
    return record("setPMControllerSpinupLimits", addressText(a) + " " + n(internal) + " " + n(external));
}

Ret SwitchLibrary::setPMLogicalDriveEnabled(const Addr& a, bool enable)
{
    return record("setPMLogicalDriveEnabled", addressText(a) + " " + n(enable));
}

Ret SwitchLibrary::setPMLogicalDriveTimers(const Addr& a, unsigned long first, unsigned long second,
                                           unsigned long third)
{
    return record("setPMLogicalDriveTimers", addressText(a) + " " + n(first) + " " + n(second) + " " + n(third));
}

Ret SwitchLibrary::setPowerMode(const Addr& a, EnumPowerMode mode)
{
    return record("setPowerMode", addressText(a) + " " + n(mode));
}

RunResult SwitchWorld::run(std::vector<std::string> words, const TreeBuilder& builder)
{
    // A local copy of the shared pointer lets the factory hold the script itself and not this
    // world.
    std::shared_ptr<SwitchScript> recorder = script;
    return runEntry(words, [builder, recorder]() {
        return std::unique_ptr<NexlorPlugin>(new SwitchLibrary(builder, recorder));
    });
}

void runSwitchCases(const std::vector<SwitchCase>& cases,
                    const std::function<TreeBuilder(std::shared_ptr<SwitchScript>)>& makeTree)
{
    for (const SwitchCase& c : cases) {
        SwitchWorld world;
        std::string text;
        for (const std::string& word : c.words)
            text += word + " ";
        SCOPED_TRACE(text);
        // An empty call means that nothing may be recorded; the row's result is then not used.
        const std::string call = c.call;
        if (!call.empty())
            world.script->results[call.substr(0, call.find(' '))] = Ret(c.result);
        std::vector<std::string> words{"veldran"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        // The tree receives the same script as the library, so calls on adapters and enclosures
        // are checked along with the library's.
        RunResult run = world.run(words, makeTree(world.script));
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
        // The text may come on either stream, and an empty one is found in any output.
        EXPECT_NE((run.out + run.err).find(c.printed), std::string::npos) << run.out << run.err;
        // The list must hold exactly this call. A recorded read such as getPbsiConfiguration
        // counts as well, so a command that makes one before its set does not pass as a row here.
        if (!call.empty())
            EXPECT_EQ(world.script->calls, std::vector<std::string>{call});
        else
            EXPECT_TRUE(world.script->calls.empty()) << testing::PrintToString(world.script->calls);
    }
}

} // namespace FrontendTest
