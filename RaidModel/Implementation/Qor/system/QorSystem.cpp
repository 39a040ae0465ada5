#include "RaidModel/Implementation/Qor/system/QorSystem.h"

#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorDriveIndex.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "core/devicemodel/Device.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorSystem";
constexpr FSA_STATUS FsaEnumFinished = 4;

} // namespace

QorSystem::QorSystem() : System(NEXLOR_TYPE_QOR)
{
    StorDebugTracer tracer(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime, "QorSystem::QorSystem()");
}

QorSystem::~QorSystem()
{
    StorDebugTracer tracer(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime, "QorSystem::~QorSystem");
    m_frameworkControllers.clear();
    m_pRoot = Common::shared_ptr<Core::Device>();
    m_qorAdapters.clear();
    if (m_lastCreated && *m_lastCreated == this)
        *m_lastCreated = nullptr;
}

bool QorSystem::isInstanceOf(const char* name) const
{
    if (isClassName(name, "QorSystem"))
        return true;
    return System::isInstanceOf(name);
}

const char* QorSystem::typeName() const
{
    return "QorSystem";
}

void QorSystem::descendantAdded(RaidObject* object)
{
    System::descendantAdded(object);
    QorDriveIndex::noteAdded(object);
    if (object != nullptr && object->isInstanceOf("QorAdapter")) {
        if (QorAdapter* adapter = dynamic_cast<QorAdapter*>(object))
            m_qorAdapters.push_back(adapter);
    }
}

void QorSystem::descendantRemoved(RaidObject* object)
{
    System::descendantRemoved(object);
    QorDriveIndex::noteRemoved(object);
    m_qorAdapters.erase(std::remove_if(m_qorAdapters.begin(), m_qorAdapters.end(),
                                       [object](QorAdapter* adapter) {
                                           return static_cast<RaidObject*>(adapter) == object;
                                       }),
                        m_qorAdapters.end());
}

QorAdapter* QorSystem::getQorAdapter(unsigned long position) const
{
    return position < m_qorAdapters.size() ? m_qorAdapters[position] : nullptr;
}

FSA_STATUS QorSystem::fsaEnumAdapterCallback(FSA_STATUS status, _tagFSA_ADAPTER_ENUM_INFO* record, void* context)
{
    if (status == FSA_ENUM_ADAPTER_FOUND && record != nullptr && context != nullptr)
        static_cast<std::vector<_tagFSA_ADAPTER_ENUM_INFO>*>(context)->push_back(*record);
    return 1;
}

FSA_STATUS QorSystem::fsaCountAdapterCallback(FSA_STATUS status, _tagFSA_ADAPTER_ENUM_INFO*, void* context)
{
    StorDebugTracer tracer(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorSystem::fsaCountAdapterCallback()");
    if (status == FSA_ENUM_ADAPTER_FOUND && context != nullptr)
        ++*static_cast<uint64_t*>(context);
    return 1;
}

unsigned long QorSystem::getControllerCount(Nexlor*, Ret& ret)
{
    StorDebugTracer tracer(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorSystem::getControllerCount()");
    ret.ReturnCode = 0;
    uint64_t count = 0;
    try {
        FSA_STATUS status = FsaEnumAdaptersA(nullptr, "", &count, &QorSystem::fsaCountAdapterCallback);
        if (status == FSA_STS_ADAPTER_NOT_FOUND && !m_frameworkControllers.empty())
            status = FSA_STS_SUCCESS;
        if (status != FSA_STS_SUCCESS && status != FsaEnumFinished) {
            fsaApiError(SourceFile, __LINE__, ret, "FsaEnumAdapters()", status);
        }
        // After 1071 the records already include the framework family.
        if (status == FSA_STS_BELVAR_CONTROLLER_SEEN)
            return static_cast<unsigned long>(count);
        return static_cast<unsigned long>(count + m_frameworkControllers.size());
    } catch (...) {
        ret.ReturnCode = -13;
        QorErrorPrintf(SourceFile, __LINE__, "*** Exception Caught ***");
        return static_cast<unsigned long>(count);
    }
}

namespace {

// The status of a firmware-API call that may answer none (success then).
template <class Call>
FSA_STATUS statusOf(Call call)
{
    if constexpr (std::is_void<decltype(call())>::value) {
        call();
        return FSA_STS_SUCCESS;
    } else {
        return call();
    }
}

} // namespace

void QorSystem::disableDebugLogging(Ret& ret)
{
    FSA_STATUS status = statusOf([] { return FsaDisableDebugLogs(); });
    if (status != FSA_STS_SUCCESS) {
        ret.APIReturnCode = status;
        ret.ReturnCode = -5;
        QorErrorPrintf(SourceFile, __LINE__, "*** FSA API Error: %s fsaStatus=%d ***", "FsaDisableDebugLogs",
                       status);
    }
}
