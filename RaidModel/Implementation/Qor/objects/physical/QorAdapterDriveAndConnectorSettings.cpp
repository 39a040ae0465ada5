// Three settings both controller families offer: the write-cache policy of
// all physical drives, the functional mode of a connector, and statistics
// collection. A firmware-API controller makes one call on a read-write
// handle; a framework-family controller performs one framework operation
// with one argument.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"

#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorFrameworkWrite.h"
#include "RaidModel/Interface/objects/physical/SASConnector.h"
#include "core/devicemodel/Device.h"
#include "fsaapi/adapter/FsaSetDynamicProperties.h"

#include <string>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorAdapter";
constexpr int GeneralFailure = -9;
constexpr int32_t PolicyAlreadySet = 679;

// The framework's value of a write-cache policy; empty for one it has no
// word for.
std::string writeCacheValue(EnumGlobalPhysicalDevicesWriteCachePolicy policy)
{
    switch (static_cast<int>(policy)) {
    case 1:
        return "ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED";
    case 0:
        return "ATTR_VALUE_DRIVE_WRITE_CACHE_DISABLED";
    default:
        return std::string();
    }
}

const char* portModeValue(EnumConnFunctionalMode mode)
{
    switch (static_cast<int>(mode)) {
    case 1:
        return "ATTR_VALUE_PORT_MODE_HBA";
    case 2:
        return "ATTR_VALUE_PORT_MODE_BRISNEL";
    case 3:
        return "ATTR_VALUE_PORT_MODE_MIXED";
    default:
        return nullptr;
    }
}

// A framework body of the frame: any exception is -13.
template <class Body>
void guarded(int line, Ret& ret, Body&& body)
{
    try {
        body();
    } catch (...) {
        fsaCallCaughtException(SourceFile, line, ret);
    }
}

} // namespace

Ret QorAdapter::setGlobalPhysicalDevicesWriteCachePolicy(EnumGlobalPhysicalDevicesWriteCachePolicy policy)
{
    return runFsaCallOrFramework(
        "QorAdapter::setGlobalPhysicalDevicesWriteCachePolicy()", SourceFile, __LINE__, this,
        [&](FsaCallScope& call) {
            if (getFeature(featGlobalPhysicalDevicesWriteCachePolicy) != 1) {
                call.notSupported(__LINE__, "Controller Global Physical Devices Write Cache policy is not supported");
                return;
            }
            if (static_cast<int>(policy) == getGlobalPhysicalDevicesWriteCachePolicy()) {
                StorDebugTracer notice(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                                       "Controller Global Physical Devices Cache policy is already in the requested "
                                       "state");
                call.result().APIReturnCode = PolicyAlreadySet;
                return;
            }
            FSA_HANDLE handle = call.openWriteHandle(__LINE__);
            if (handle != nullptr)
                call.check(__LINE__, "FsaSetGlobalPhysicalDevicesWriteCachePolicy()",
                           FsaSetGlobalPhysicalDevicesWriteCachePolicy(handle, static_cast<uint32_t>(policy)));
        },
        [&](Ret& ret) {
            guarded(__LINE__, ret, [&] {
                ret = QorFrameworkWrite::write(getFrameworkDevice(), "OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS",
                                               {{"ATTR_NAME_DRIVE_WRITE_CACHE", writeCacheValue(policy)}});
            });
        });
}

Ret QorAdapter::setConnectorFunctionalMode(unsigned int connectorID, EnumConnFunctionalMode mode)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::setConnectorFunctionalMode()");
    Ret ret(0);
    if (getFeature(featOstquinSupport) == 0) {
        QorOperationChecks::notSupported(SourceFile, __LINE__, ret, "!getFeature(FeatHBAMode)");
        return ret;
    }
    if (!isFrameworkFamilyObject(this)) {
        // The firmware request carries the mode only.
        runGuardedFsaBody(SourceFile, __LINE__, this, ret, [&](FsaCallScope& call) {
            FSA_HANDLE handle = call.openWriteHandle(__LINE__);
            if (handle != nullptr)
                call.check(__LINE__, "FsaSetFunctionalMode()",
                           FsaSetConnectorFunctionalMode(handle, static_cast<uint32_t>(mode)));
        });
        return ret;
    }
    guarded(__LINE__, ret, [&] {
        QorFrameworkWrite::DevicePtr device;
        bool found = false;
        for (SASConnector* connector : sasConnectors) {
            if (connector != nullptr && connector->getConnectorID() == connectorID) {
                device = connector->getDevice();
                found = true;
            }
        }
        if (!found) {
            ret = Ret(-3);
            QorErrorPrintf(SourceFile, __LINE__, "*** Resource Error: %s ***",
                           "Couldn't find the conenctor pointer to execute the command");
            return;
        }
        QorFrameworkWrite::OperationPtr operation =
            QorFrameworkWrite::take(device, "OPERATION_WRITE_SET_PORT_MODE", ret);
        if (!operation)
            return;
        const char* value = portModeValue(mode);
        if (value == nullptr) {
            ret = QorOperationChecks::badParameter(SourceFile, __LINE__, "invalid value for connector mode change",
                                                   static_cast<int>(mode));
            return;
        }
        QorFrameworkWrite::set(*operation, "ATTR_NAME_PORT_MODE", value);
        Ret performed(0);
        QorFrameworkWrite::perform(device, operation, performed);
        if (performed.ReturnCode != 0)
            ret.ReturnCode = GeneralFailure;
    });
    return ret;
}

Ret QorAdapter::setStatisticDataCollectionMode(bool enable)
{
    return runFsaCallOrFramework(
        "QorAdapter::setStatisticDataCollectionMode()", SourceFile, __LINE__, this,
        [&](FsaCallScope& call) {
            FSA_HANDLE handle = call.openWriteHandle(__LINE__);
            if (handle != nullptr)
                call.check(__LINE__, "setStatisticDataCollectionMode()", FsaSetControllerStats(handle, enable ? 1 : 0));
        },
        [&](Ret& ret) {
            guarded(__LINE__, ret, [&] {
                ret = QorFrameworkWrite::write(
                    getFrameworkDevice(), "OPERATION_WRITE_SET_PMS_STATE",
                    {{"ATTR_NAME_PMS_STATE", enable ? "ATTR_VALUE_PMS_STATE_ENABLED" : "ATTR_VALUE_PMS_STATE_DISABLED"}});
            });
        });
}
