// The two controller settings that serve both families: resetting the
// statistics counters and choosing the performance mode. A framework-family
// controller performs a framework operation; a firmware-API controller makes
// one firmware-API call on a read-write handle.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"

#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Implementation/Qor/objects/controller/framework/QorAdapterSettingTables.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorFrameworkWrite.h"
#include "core/devicemodel/Device.h"
#include "core/module/KAVUModVocabulary.h"
#include "fsaapi/adapter/FsaSetDynamicProperties.h"
#include "fsaapi/ctrequests/adapter/CtAdapterSettings.h"

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorAdapter";
constexpr int GeneralFailure = -9;

// The statistics read with the reset asked for; what it reads is dropped.
Ret resetFrameworkCounters(QorAdapter& adapter)
{
    return QorFrameworkWrite::write(adapter.getFrameworkDevice(), "OPERATION_READ_PMS_DATA",
                                    {{"ATTR_NAME_RESET_PMS_COUNTERS", "ATTR_VALUE_RESET_PMS_COUNTERS_TRUE"},
                                     {"ATTR_NAME_PMS_DATA_TYPE", "ATTR_VALUE_PMS_DATA_TYPE_RAW"}});
}

} // namespace

Ret QorAdapter::resetStatisticsCounters()
{
    return runFsaCallOrFramework(
        "QorAdapter::resetStatisticsCounters()", SourceFile, __LINE__, this,
        [&](FsaCallScope& call) {
            FSA_HANDLE handle = call.openWriteHandle(__LINE__);
            if (handle != nullptr)
                call.check(__LINE__, "resetStatisticsCounters()", FsaResetControllerStatsCounters(handle));
        },
        [&](Ret& ret) {
            try {
                ret = resetFrameworkCounters(*this);
            } catch (...) {
                fsaCallCaughtException(SourceFile, __LINE__, ret);
            }
        });
}

// Framework family: the profile of the mode (an unlisted mode sends an
// empty profile); a failed perform is a general failure. A device without
// the operation answers -5 with the reason it records.
Ret QorAdapter::setPerformanceMode(EnumPerformanceMode mode)
{
    return runFsaCallOrFramework(
        "QorAdapter::setPerformanceMode()", SourceFile, __LINE__, this,
        [&](FsaCallScope& call) {
            FSA_HANDLE handle = call.openWriteHandle(__LINE__);
            if (handle != nullptr)
                call.check(__LINE__, "FsaSetPerformanceMode()",
                           FsaSetPerformanceMode(handle, static_cast<uint32_t>(mode)));
        },
        [&](Ret& ret) {
            const Common::shared_ptr<Core::Device>& device = getFrameworkDevice();
            const char* name = "OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS";
            QorFrameworkWrite::OperationPtr operation;
            if (device)
                operation = device->getOperation(name);
            if (!operation) {
                QorFrameworkWrite::failUnavailable(device, name, ret);
                return;
            }
            operation->ClearArgumentList();
            const char* profile = qorSettingText(QorSettingTable::PerformanceProfile, mode);
            QorFrameworkWrite::set(*operation, "ATTR_NAME_PERFORMANCE_PROFILE", profile != nullptr ? profile : "");
            Ret status(0);
            QorFrameworkWrite::perform(device, operation, status);
            if (status.ReturnCode != 0)
                ret.ReturnCode = GeneralFailure;
        });
}
