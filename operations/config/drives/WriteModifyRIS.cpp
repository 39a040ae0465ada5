#include "operations/config/drives/WriteModifyRIS.h"

#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/drives/MNPStatisticsCommands.h"
#include "operations/info/policy/PolicyCapability.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/devices/WholeRecord.h"
#include "common/bytes/WireBytes.h"
#include "core/operations/OperationFailure.h"

#include <cstring>
#include <vector>

namespace Operations {

namespace {

using Core::failure;

constexpr const char* Options = "ATTR_NAME_MODIFY_RIS_OPTIONS";
constexpr const char* ResetAll = "ATTR_VALUE_MODIFY_RIS_OPTIONS_RESET_ALL_MNP_STATISTICS";
constexpr const char* ClearPredictive = "ATTR_VALUE_MODIFY_RIS_OPTIONS_CLEAR_PREDICTIVE_FAIL";
constexpr const char* SetPredictive = "ATTR_VALUE_MODIFY_RIS_OPTIONS_SET_PREDICTIVE_FAIL";
constexpr const char* EraseData = "ATTR_VALUE_MODIFY_RIS_OPTIONS_ERASE_MNP_DATA";

constexpr uint8_t ResetSubCommand = 0x84;
constexpr uint8_t EraseSubCommand = 0x10;
constexpr uint8_t ReadSubCommand = 2;
constexpr uint8_t WriteSubCommand = 8;
constexpr uint8_t FactorySet = 0;
constexpr uint8_t SinceResetSet = 1;

// The text the controller firmware checks at the start of a reset request
// before it resets a drive's statistics: 80 characters and a terminating
// zero.
constexpr char MnpResetText[] = "Reset all monitoring and performance statistics kept for this drive since reset.";
static_assert(sizeof MnpResetText == 81, "the reset text is 81 bytes");

// Sends one reset-form request with `request` as its 512 bytes.
void sendReset(BMICDevice& transport, uint16_t index, uint8_t subCommand, const std::vector<unsigned char>& request,
               Core::OperationReturn& result)
{
    ResetMNPStatistics reset(index, FactorySet, subCommand, request.data(), request.size());
    if (!reset(transport))
        result = failure();
}

class WriteClearSmartTripInRISFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device>) const override { return Core::FilterReturn(); }
};

} // namespace

std::string WriteModifyRIS::nameImpl() const { return Interface::ConfigMod::PhysicalDrive::OPERATION_WRITE_MODIFY_RIS; }

Common::shared_ptr<Core::Filter> WriteModifyRIS::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new WriteClearSmartTripInRISFilter());
}

Common::shared_ptr<Core::Capability> WriteModifyRIS::getCapabilityPtr(Common::shared_ptr<Core::Device>)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Common::shared_ptr<Core::Capability> options = PolicyCapability::closedStringClass(Options);
    PolicyCapability::addInstance(*options, ResetAll, false, false);
    PolicyCapability::addInstance(*options, ClearPredictive, true, true);
    PolicyCapability::addInstance(*options, SetPredictive, false, false);
    PolicyCapability::addInstance(*options, EraseData, false, false);
    root->Subscribe(options);
    return root;
}

uint16_t WriteModifyRIS::GetDriveIndex(Schema::PhysicalDrive& drive) const { return drive.physicalDriveNumber(); }

void WriteModifyRIS::OperationResetMNP(Schema::PhysicalDrive& drive, Core::OperationReturn& result) const
{
    std::vector<unsigned char> request(MNPStatistics::RecordBytes, 0);
    std::memcpy(request.data(), MnpResetText, sizeof MnpResetText);
    sendReset(drive, GetDriveIndex(drive), ResetSubCommand, request, result);
}

void WriteModifyRIS::OperationEraseMNP(Schema::PhysicalDrive& drive, Core::OperationReturn& result) const
{
    sendReset(drive, GetDriveIndex(drive), EraseSubCommand, std::vector<unsigned char>(MNPStatistics::RecordBytes, 0),
              result);
}

void WriteModifyRIS::OperationModifySmartTrip(Schema::PhysicalDrive& drive, Core::OperationReturn& result,
                                              bool clear) const
{
    BMICDevice& transport = drive;
    const uint16_t index = GetDriveIndex(drive);
    for (uint8_t set : {FactorySet, SinceResetSet}) {
        if (!result)
            return;
        SenseMNPStatistics read(index, set, ReadSubCommand);
        read(transport);
        if (!read(transport)) {
            result = failure();
            return;
        }
        // Only a record read whole is written back.
        if (!WholeRecord::arrived(read)) {
            result = failure();
            return;
        }
        std::vector<unsigned char> record(read.payload.bytes(), read.payload.bytes() + read.payload.size());
        Common::WireBytes fields(record.data(), record.size());
        if (!fields.setLe32(MNPStatistics::PredictiveFailureErrors, clear ? 0 : 1)) {
            result = failure();
            return;
        }
        SetMNPStatistics write(index, set, WriteSubCommand, record.data(), record.size());
        if (!write(transport))
            result = failure();
        read.bSubCommand = WriteSubCommand;
        read(transport);
    }
}

Core::OperationReturn WriteModifyRIS::visit(Schema::PhysicalDrive& drive)
{
    Core::OperationReturn result;
    if (!hasArgument(Options))
        return Core::OperationReturn("ATTR_VALUE_STATUS_ARGUMENT_MISSING");
    const std::string action = getArgValue(Options);
    if (action == ResetAll)
        OperationResetMNP(drive, result);
    else if (action == ClearPredictive)
        OperationModifySmartTrip(drive, result, true);
    else if (action == SetPredictive)
        OperationModifySmartTrip(drive, result, false);
    else if (action == EraseData)
        OperationEraseMNP(drive, result);
    else
        DeviceCommandReturn::ArgumentProblem("ATTR_VALUE_STATUS_ARGUMENT_INVALID", Options, result);
    return result;
}

} // namespace Operations
