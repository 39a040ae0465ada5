// Re-enumeration: brings a device and its subtree up to date with the
// hardware. Top down, each device's operation list is rebuilt, its children
// are marked stale, its discover and top-down read operations run (their
// discoveries confirm or add children through receive) and the children no
// discovery confirmed are removed; then the association operations run,
// then the bottom-up reads (children before parents), and last the write
// operations whose filters pass are registered.

#include "common/text/Conversion.h"
#include "common/streams/DebugLogger.h"
#include "common/streams/OutputStream.h"
#include "common/synchronization/ScopedMutexLock.h"
#include "common/synchronization/Timer.h"
#include "core/devicemodel/Device.h"
#include "core/events/DeviceEventPublisher.h"
#include "core/devicemodel/DeviceFactory.h"
#include "core/devicemodel/DeviceLock.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/memo/DeviceSearchMemo.h"
#include "core/memo/DeviceTreeRevision.h"
#include "core/module/KAVUModVocabulary.h"
#include "core/module/KAVUModule.h"
#include "core/operations/OperationContext.h"
#include "core/operations/PerformTime.h"
#include "core/devicemodel/ReenumeratePredicates.h"
#include "core/devicemodel/ReenumeratingThread.h"
#include "core/devicemodel/RegisteredOperations.h"
#include "core/devicemodel/VisitorDebugXML.h"

#include <utility>

namespace Core {

namespace {

namespace Result = Interface::KAVUMod::OperationReturn;
using Interface::KAVUMod::Device::ATTR_NAME_UNIQUE_ID;
using Interface::KAVUMod::Device::OPERATION_DEVICE_INTERFACE;

// Progress lines of re-enumeration.
constexpr int kProgressLogMask = 4;

// This thread holds reenumMutex. The mutex is not recursive: a second
// re-enumeration on the same thread would wait for itself for ever.
thread_local bool t_reenumerating = false;

class ReenumeratingThread {
public:
    ReenumeratingThread() { t_reenumerating = true; }
    // What the higher layers kept for the pass goes as the pass ends, the
    // process's re-enumeration lock still held.
    ~ReenumeratingThread()
    {
        endOfPass();
        t_reenumerating = false;
    }
    ReenumeratingThread(const ReenumeratingThread&) = delete;
    ReenumeratingThread& operator=(const ReenumeratingThread&) = delete;
};

OperationReturn summaryOf(const Device& device, const char* status)
{
    OperationReturn summary(status);
    AttributePublisher::Publish(summary, Attribute(Result::ATTR_NAME_UNIQUE_ID, device.toString()), false);
    AttributePublisher::Publish(summary, Attribute(Result::ATTR_NAME_OPERATION_NAME, OPERATION_DEVICE_INTERFACE),
                                false);
    return summary;
}

// The whole tree from the root, whatever device was re-enumerated, into
// the file named after the module with ".xml", in the working directory.
void writeDebugXMLFile()
{
    Common::shared_ptr<Common::OutputStreamToFile> file(
        new Common::OutputStreamToFile((Common::moduleName() + ".xml").c_str(), false));
    const Common::shared_ptr<Common::OutputStream> stream(file);
    VisitorDebugXML visitor(stream);
    Common::shared_ptr<Device> root = DeviceFactory().pRoot();
    if (root)
        visitor.visit(*root);
    file->Close();
}

bool isReadOrDiscover(const DeviceOperation& operation)
{
    return operation.eType() == DeviceOperation::OPERATION_TYPE_READ ||
           operation.eType() == DeviceOperation::OPERATION_TYPE_DISCOVER;
}

} // namespace

bool reenumeratingOnThisThread()
{
    return t_reenumerating;
}

Device::ResultList Device::Reenumerate(const ReenumeratePredicate& predicate)
{
    // One lock order everywhere: the tree lock, then reenumMutex.
    DeviceLock lock(m_pLock);
    if (t_reenumerating) {
        Common::DebugLogger::Log(kProgressLogMask, "Reenumerate refused: a re-enumeration is running on this thread");
        ResultList refused;
        refused.push_back(summaryOf(*this, Result::ATTR_VALUE_STATUS_FAILURE));
        return refused;
    }
    Common::Synchronization::ScopedMutexLock<Common::Synchronization::ProcessMutex> reenumLock(*reenumMutex);
    ReenumeratingThread running;
    OnBeforeReenumerate();
    return DoReenumerate(predicate);
}

Device::ResultList Device::Refresh()
{
    DeviceLock lock(m_pLock);
    return Reenumerate(RefreshPredicate());
}

Device::ResultList Device::Reset()
{
    DeviceLock lock(m_pLock);
    return Reenumerate(ResetPredicate());
}

void Device::OnBeforeReenumerate()
{
    OnBeforeReenumerateEventPublisher->Notify(getDevicePtr());
}

bool Device::AddDeviceEventSubscriber(const std::string& eventType,
                                      Common::shared_ptr<DeviceEventSubscriber> subscriber)
{
    if (eventType != Interface::KAVUMod::Event::ATTR_VALUE_DEVICE_EVENT_TYPE_BEFORE_REENUMERATE)
        return false;
    OnBeforeReenumerateEventPublisher->Attach(subscriber);
    return true;
}

Device::ResultList Device::DoReenumerate(const ReenumeratePredicate& predicate)
{
    DeviceLock lock(m_pLock);
    ResultList results;
    Common::shared_ptr<Device> self = getDevicePtr();
    if (!self) {
        // Neither the root nor attached: the passes have no handle to work
        // on.
        Common::DebugLogger::Log(kProgressLogMask, "Reenumerate refused: %s is not in a device tree",
                                 toString().c_str());
        results.push_back(summaryOf(*this, Result::ATTR_VALUE_STATUS_FAILURE));
        return results;
    }

    Common::DebugLogger::Log(kProgressLogMask, "Reenumerate Start");
    Common::Synchronization::Timer timer(Interface::KAVUMod::profilingEnabled());
    Common::shared_ptr<OperationContext> context(
        new OperationContext(OperationContext::REENUMERATE_CONTEXT_TOP_DOWN));
    context->addContextItem(OperationContext::ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID,
                            getPublicValueFor(ATTR_NAME_UNIQUE_ID).text());

    DeleteAssociationsFor(self, predicate, results);
    Common::DebugLogger::Log(kProgressLogMask, "Top-Down Reenumerate");
    const unsigned int failedDiscoveries = ReenumerateChildrenFor(self, predicate, results, context);
    Common::DebugLogger::Log(kProgressLogMask, "CreateAssociations");
    CreateAssociationsFor(self, predicate, results);
    Common::DebugLogger::Log(kProgressLogMask, "Bottom-Up Reenumerate");
    context->SetReenumerateContext(OperationContext::REENUMERATE_CONTEXT_BOTTOM_UP);
    BottomUpReenumerateFor(self, predicate, results, context);
    Common::DebugLogger::Log(kProgressLogMask, "RegisterWriteOperations");
    RegisterWriteOperationsFor(self, predicate, results);
    if (Interface::KAVUMod::debugXMLFileEnabled())
        writeDebugXMLFile();

    // A discovery that failed confirmed nothing, so part of the tree may
    // have gone with it: the run as a whole failed.
    OperationReturn summary =
        summaryOf(*this, failedDiscoveries == 0 ? Result::ATTR_VALUE_STATUS_SUCCESS : Result::ATTR_VALUE_STATUS_FAILURE);
    if (Interface::KAVUMod::profilingEnabled())
        publishPerformTime(summary, timer);
    results.push_back(summary);
    Common::DebugLogger::Log(kProgressLogMask, "Reenumerate Complete");
    return results;
}

void Device::DeleteAssociationsFor(Common::shared_ptr<Device> device, const ReenumeratePredicate& predicate,
                                   ResultList& results)
{
    if (!device)
        return;
    DeviceLock lock(device->m_pLock);
    device->DeleteAssociations(results, false);
    if (!predicate.canReenumerateChildrenFor(device, false))
        return;
    for (ChildIterator it = device->beginChild(); it != device->endChild(); ++it)
        DeleteAssociationsFor(*it, predicate, results);
}

unsigned int Device::ReenumerateChildrenFor(Common::shared_ptr<Device> device, const ReenumeratePredicate& predicate,
                                            ResultList& results, Common::shared_ptr<OperationContext> context)
{
    if (!device)
        return 0;
    DeviceLock lock(device->m_pLock);
    if (Common::DebugLogger::QueryIsLoggable(kProgressLogMask))
        Common::DebugLogger::Log(kProgressLogMask, "Processing device: %s", device->toString().c_str());
    device->m_operations.clear();
    device->ClearUnavailableOperationReasons();

    if (predicate.canRemoveStaleChildrenFor(device)) {
        for (ChildIterator it = device->beginChild(); it != device->endChild(); ++it) {
            if ((*it)->isDeletable()) {
                (*it)->m_deleted = true;
                noteDeviceTreeChange();
            }
        }
    }

    unsigned int failedDiscoveries = 0;
    forEachRegisteredOperation(*device, [&](const Common::shared_ptr<DeviceOperation>& operation) {
        if (!isReadOrDiscover(*operation))
            return;
        if (!device->isAvailable(*operation, device, true))
            return;
        const std::string name = operation->name();
        const bool discover = operation->eType() == DeviceOperation::OPERATION_TYPE_DISCOVER;
        const bool allowed =
            discover ? predicate.canPerformDiscoverFor(device, name) : predicate.canPerformReadFor(device, name);
        if (operation->runsTopDown() && allowed) {
            operation->SetOperationContext(context);
            OperationReturn result = device->perform(operation);
            if (discover && !result)
                ++failedDiscoveries;
            results.push_back(std::move(result));
        }
        operation->SetOperationContext(DefaultOperationContext);
        device->m_operations.push_back(operation);
    });

    // Whatever marked them, children still marked go now.
    ChildIterator child = device->beginChild();
    while (child != device->endChild()) {
        if ((*child)->m_deleted) {
            Common::shared_ptr<Device> stale = *child;
            child = device->clear(stale);
        } else {
            ++child;
        }
    }

    if (predicate.canReenumerateChildrenFor(device, true)) {
        for (ChildIterator it = device->beginChild(); it != device->endChild(); ++it)
            failedDiscoveries += ReenumerateChildrenFor(*it, predicate, results, context);
    }
    return failedDiscoveries;
}

void Device::CreateAssociationsFor(Common::shared_ptr<Device> device, const ReenumeratePredicate& predicate,
                                   ResultList& results)
{
    if (!device)
        return;
    DeviceLock lock(device->m_pLock);
    // The associations of every device search the same subtrees for their
    // candidates; while the pass changes no device they share the answers.
    DeviceSearchMemoScope searches;
    CreateAssociations(device, predicate, results);
    if (!predicate.canReenumerateChildrenFor(device, true))
        return;
    for (ChildIterator it = device->beginChild(); it != device->endChild(); ++it)
        CreateAssociationsFor(*it, predicate, results);
}

void Device::CreateAssociations(Common::shared_ptr<Device> device, const ReenumeratePredicate& predicate,
                                ResultList& results)
{
    if (!device)
        return;
    DeviceLock lock(device->m_pLock);
    forEachRegisteredOperation(*device, [&](const Common::shared_ptr<DeviceOperation>& operation) {
        if (operation->eType() != DeviceOperation::OPERATION_TYPE_ASSOCIATION || !operation->runsInAssociationPass())
            return;
        if (!predicate.canPerformAssociateFor(device, operation->name()))
            return;
        if (device->isAvailable(*operation, device, true))
            results.push_back(device->perform(operation));
    });
}

void Device::BottomUpReenumerateFor(Common::shared_ptr<Device> device, const ReenumeratePredicate& predicate,
                                    ResultList& results, Common::shared_ptr<OperationContext> context)
{
    if (!device)
        return;
    DeviceLock lock(device->m_pLock);
    if (predicate.canReenumerateChildrenFor(device, true)) {
        for (ChildIterator it = device->beginChild(); it != device->endChild(); ++it)
            BottomUpReenumerateFor(*it, predicate, results, context);
    }

    forEachRegisteredOperation(*device, [&](const Common::shared_ptr<DeviceOperation>& operation) {
        if (operation->eType() != DeviceOperation::OPERATION_TYPE_READ)
            return;
        // A withheld read left its reason in the top-down pass.
        if (!device->isAvailable(*operation, device, false))
            return;
        if (operation->runsBottomUp() && predicate.canPerformReadFor(device, operation->name())) {
            operation->SetOperationContext(context);
            results.push_back(device->perform(operation));
        }
        operation->SetOperationContext(DefaultOperationContext);
    });
}

} // namespace Core
