// Firmware-API controller discovery: one controller object per enumeration
// record, numbered after the framework-family controllers.
#include "RaidModel/Implementation/Qor/system/QorSystem.h"

#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "RaidLib/library/Nexlor.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/translations/QorTextCopies.h"

#include <cstring>
#include <vector>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorSystemDiscovery";
constexpr uint32_t NoLongSerial = 0xFFFFFFFF;

// Product names (or parts of them) of the host-bus adapters and I/O
// controllers that the framework side serves although the firmware API
// enumerates them.
constexpr const char* FrameworkServedProducts[] = {
    "Vessor 7402",
    "Vessor 7408",
    "Vessor HBA",
    "Kyrell IOC",
};

bool servedByFramework(const _tagFSA_ADAPTER_ENUM_INFO& record)
{
    char product[64];
    std::memset(product, 0, sizeof product);
    WCharToBuff(product, record.adapterTypeText, sizeof record.adapterTypeText / sizeof record.adapterTypeText[0]);
    product[sizeof product - 1] = '\0';
    for (const char* text : FrameworkServedProducts) {
        if (std::strstr(product, text) != nullptr)
            return true;
    }
    return false;
}

// The controller object of the library's current tree that stands for the
// controller of `record`, or null.
QorAdapter* cachedAdapterFor(Nexlor* library, const _tagFSA_ADAPTER_ENUM_INFO& record)
{
    if (library == nullptr)
        return nullptr;
    for (unsigned long i = 0; i < library->getNumAdapters(); ++i) {
        QorAdapter* adapter = dynamic_cast<QorAdapter*>(library->getAdapter(i));
        if (adapter == nullptr)
            continue;
        if (adapter->getSerialNum0() == 0 || adapter->getSerialNum0() != uint64_t(record.serialNumber))
            continue;
        if (record.thirdIdentifier != NoLongSerial &&
            (adapter->getSerialNum1() != uint64_t(record.secondIdentifier) ||
             adapter->getLongSerialNum() != uint64_t(record.thirdIdentifier)))
            continue;
        if (adapter->isInstanceOf("QorAdapter"))
            return adapter;
    }
    return nullptr;
}

// The open handle to hand on for `record`: the cached controller's, whose
// handle-passed-on flag is then set (even when it holds none). A handle
// already handed on to another record of this discovery (two controllers
// reporting the same serial words) is not handed on twice: two owners
// would both use and close it.
FSA_HANDLE handleToReuse(Nexlor* library, const _tagFSA_ADAPTER_ENUM_INFO& record)
{
    FSA_HANDLE handle = nullptr;
    if (QorAdapter* cached = cachedAdapterFor(library, record)) {
        if (!cached->getKeepHandleOpen())
            handle = cached->getAdapterHandle();
        cached->setKeepHandleOpen(true);
    }
    if (handle == nullptr)
        QorTracePrintf("Did not find cached adapter object to reuse for serial number:0x%x 0x%x 0x%x",
                       record.serialNumber, record.secondIdentifier, record.thirdIdentifier);
    return handle;
}

} // namespace

bool QorSystem::addFirmwareController(Nexlor* library, _tagFSA_ADAPTER_ENUM_INFO& record, unsigned long index,
                                      bool recordsIncludeFramework, Ret& ret)
{
    QorAdapter* adapter = nullptr;
    try {
        FSA_HANDLE handle = handleToReuse(library, record);
        adapter = new QorAdapter(&record, this, index, handle, &ret);
    } catch (...) {
        ret.ReturnCode = -3;
        QorErrorPrintf(SourceFile, __LINE__, "*** Resource Error: %s ***",
                       "new QorAdapter(&(*it), this, iAdapter, &retOUT)");
        return false;
    }
    // A controller that could not be opened or read stays in the tree,
    // shown as inaccessible, so that it keeps its number and the count of
    // controllers (the enumeration's records and the framework side's
    // controllers) is the count of the controllers kept. Only when the
    // enumeration said that its records include controllers the framework
    // side serves, and that side found some, is an unopened one taken for
    // one of those and dropped: the framework side already holds it, and
    // the count then leaves the framework side out.
    if (adapter->getAdapterStatus() == QorAdapter::StatusInaccessible && recordsIncludeFramework &&
        !m_frameworkControllers.empty()) {
        delete adapter;
        return false;
    }
    // A failure while adding passes on with the object as it is: it may
    // already be linked into the tree, so it is not deleted here. Once in
    // the tree the controller builds its own channels, devices and logical
    // drives, reporting its failures into the same result. An unopened one
    // has nothing to build: trying would open it once more (another wait
    // on a controller that does not answer) and put a busy failure over
    // the open failure the result holds.
    addChild(adapter);
    if (adapter->getAdapterStatus() != QorAdapter::StatusInaccessible)
        adapter->buildChildren(ret);
    return true;
}

bool QorSystem::buildFirmwareControllers(Nexlor* library, Ret& ret, const unsigned long* only)
{
    std::vector<_tagFSA_ADAPTER_ENUM_INFO> records;
    FSA_STATUS status = FsaEnumAdaptersA(nullptr, "", &records, &QorSystem::fsaEnumAdapterCallback);
    if ((status == FSA_STS_ADAPTER_NOT_FOUND || status == FSA_STS_BELVAR_CONTROLLER_SEEN) &&
        m_frameworkControllers.empty()) {
        ret.APIReturnCode = status;
        ret.ReturnCode = -5;
        QorErrorPrintf(SourceFile, __LINE__, "*** FSA API Error: %s fsaStatus=%d ***", "FsaEnumAdapters", status);
    }

    unsigned long index = static_cast<unsigned long>(m_frameworkControllers.size());
    for (_tagFSA_ADAPTER_ENUM_INFO& record : records) {
        unsigned long thisIndex = index++;
        if (only != nullptr && thisIndex != *only)
            continue;
        if (servedByFramework(record))
            continue;
        try {
            if (addFirmwareController(library, record, thisIndex, status == FSA_STS_BELVAR_CONTROLLER_SEEN, ret) &&
                only != nullptr)
                return true;
        } catch (...) {
            if (only != nullptr) {
                StorDebugTracer tracer(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                                       "buildChildrenForSingleAdapter(Nexlor *pNexlorIN, ULONG indexIN, Ret & retOUT) "
                                       "- exception caught");
            }
        }
    }
    return false;
}

void QorSystem::buildChildren(Nexlor* library, Ret& ret)
{
    StorDebugTracer tracer(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorSystem::buildChildren(Ret & retOUT)");
    try {
        brisnelBuild(0);
        buildFirmwareControllers(library, ret, nullptr);
    } catch (...) {
        ret.ReturnCode = -13;
        QorErrorPrintf(SourceFile, __LINE__, "*** Exception Caught ***");
    }
}

void QorSystem::buildChildrenForSingleAdapter(Nexlor* library, unsigned long index, Ret& ret)
{
    StorDebugTracer tracer(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                           "QorSystem::buildChildrenForSingleAdapter(Nexlor *pNexlorIN, ULONG indexIN, Ret & retOUT)");
    bool added = false;
    try {
        brisnelBuild(0);
        added = buildFirmwareControllers(library, ret, &index);
    } catch (...) {
        ret.ReturnCode = -13;
        QorErrorPrintf(SourceFile, __LINE__, "*** Exception Caught ***");
        return;
    }
    if (!added)
        QorOperationChecks::badParameter(SourceFile, __LINE__, ret,
                                         "buildChildrenForSingleAdapter(Nexlor *pNexlorIN, ULONG indexIN, Ret & "
                                         "retOUT) - invalid indexIN specified",
                                         static_cast<int>(index));
}
