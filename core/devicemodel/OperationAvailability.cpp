// Which operations a device offers: the filter rule that records the reason
// of every withheld operation, and the registration of write operations at
// the end of a re-enumeration or on first demand.

#include "common/streams/DebugLogger.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceLock.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/memo/DeviceSearchMemo.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "core/attributes/KeptTextAttributes.h"
#include "core/devicemodel/RegisteredOperations.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace Core {

namespace {

using Interface::KAVUMod::UnavailableOperationReason::ATTR_NAME_OPERATION_NAME;

// Lines of the filter trace.
constexpr int kFilterLogMask = 0x1004;

// What the passes ask of a registered operation for every device of its
// class: its name and a filter. A filter holds nothing of the device it is
// applied to (applyImpl is const), so one filter per operation serves every
// device; the kept ones go as the search memo they were kept under closes
// or as the re-enumeration ends, whichever comes first.
struct KeptOperation {
    // Held so that the operation's address names no other operation while
    // the entry is kept.
    Common::shared_ptr<DeviceOperation> operation;
    std::string name;
    // Made at the entry's first filtering.
    std::optional<Common::shared_ptr<Filter>> filter;
};

thread_local std::unordered_map<const DeviceOperation*, KeptOperation> t_keptOperations;
// The entry of the operation the write registration is filtering right
// now, for isAvailable to take its filter from; null otherwise.
thread_local KeptOperation* t_writeInHand = nullptr;
// The registered operation a walk of forEachRegisteredOperation visits.
thread_local const Common::shared_ptr<DeviceOperation>* t_registeredInHand = nullptr;

void dropKeptOperations()
{
    std::unordered_map<const DeviceOperation*, KeptOperation>().swap(t_keptOperations);
}

[[maybe_unused]] const bool keptOperationsMemoDropHandedIn = dropAtMemoEnd(dropKeptOperations);
[[maybe_unused]] const bool keptOperationsPassDropHandedIn = dropAtPassEnd(dropKeptOperations);

KeptOperation& keptOperation(const Common::shared_ptr<DeviceOperation>& operation)
{
    KeptOperation& kept = t_keptOperations[operation.get()];
    if (!kept.operation) {
        kept.operation = operation;
        kept.name = operation->name();
    }
    return kept;
}

// The kept entry for `operation`: the registration's entry in hand, or the
// entry of the registered operation a walk visits, when either is that
// operation's; null otherwise.
KeptOperation* keptFor(const DeviceOperation& operation)
{
    KeptOperation* kept = t_writeInHand;
    t_writeInHand = nullptr;
    if (kept != nullptr && kept->operation.get() == &operation)
        return kept;
    const Common::shared_ptr<DeviceOperation>* registered = t_registeredInHand;
    if (registered != nullptr && registered->get() == &operation)
        return &keptOperation(*registered);
    return nullptr;
}

// The filter to apply: the kept entry's, else a fresh one; `held` holds
// the fresh one, or a share of the kept one when no search memo is open
// (a memo opened and closed by the filter itself may drop the entry while
// the filter runs). (An empty shared pointer holds a count block of its
// own, so none is made where no filter is held.)
const Filter* filterFor(DeviceOperation& operation, KeptOperation* kept, bool steady,
                        std::optional<Common::shared_ptr<Filter>>& held)
{
    if (kept == nullptr) {
        held.emplace(operation.pFilter());
        return held->get();
    }
    if (!kept->filter)
        kept->filter.emplace(operation.pFilter());
    if (!steady)
        held.emplace(*kept->filter);
    return kept->filter->get();
}

} // namespace

const Common::shared_ptr<DeviceOperation>* visitRegisteredOperation(const Common::shared_ptr<DeviceOperation>* operation)
{
    const Common::shared_ptr<DeviceOperation>* outer = t_registeredInHand;
    t_registeredInHand = operation;
    return outer;
}

bool Device::isAvailable(DeviceOperation& operation, Common::shared_ptr<Device> device, bool recordReason,
                         const std::string* knownName)
{
    KeptOperation* kept = keptFor(operation);
    // While a memo is open the kept entry outlives this call: only the
    // outermost memo's end or the pass's end drops it.
    const bool steady = kept != nullptr && DeviceSearchMemo::current() != nullptr;
    std::optional<Common::shared_ptr<Filter>> held;
    const Filter* filter = filterFor(operation, kept, steady, held);
    if (filter == nullptr)
        return true;
    FilterReturn answer = filter->applyImpl(std::move(device));
    if (answer.m_available)
        return true;
    if (recordReason) {
        if (knownName == nullptr && steady)
            knownName = &kept->name;
        std::string asked;
        if (knownName == nullptr)
            asked = operation.name();
        const std::string& name = knownName != nullptr ? *knownName : asked;
        // The devices of one tree (one lock) share the records of equal
        // reasons while a pass keeps them.
        DeviceSearchMemo* memo = DeviceSearchMemo::current();
        std::optional<Common::shared_ptr<AttributeSource>> record;
        if (memo != nullptr && !name.empty()) {
            Common::shared_ptr<AttributeSource> shared = memo->sharedReason(m_pLock, &operation, name, answer);
            if (shared)
                record.emplace(std::move(shared));
        }
        if (!record) {
            thread_local KeptTextAttributes operationNames(ATTR_NAME_OPERATION_NAME);
            Publish(answer, operationNames.of(name), false);
            // The answer's bag is the record.
            record.emplace(Common::make_shared<AttributeSource>(std::move(static_cast<AttributeSource&>(answer))));
            if (memo != nullptr && !name.empty())
                memo->keepReason(m_pLock, &operation, name, *record);
        }
        m_unavailableOperationReasons.push_back(std::move(*record));
    }
    return false;
}

void Device::RegisterWriteOperationsFor(Common::shared_ptr<Device> device, const ReenumeratePredicate& predicate,
                                        ResultList& results)
{
    if (!device)
        return;
    DeviceLock lock(device->m_pLock);
    // The filters of every device search the same subtrees again; while the
    // pass changes no device they share the answers.
    DeviceSearchMemoScope searches;
    device->m_writeOperationsPending = true;
    if (!predicate.deferWriteOperationRegistration())
        device->RegisterWriteOperations(results, predicate);
    if (!predicate.canReenumerateChildrenFor(device, true))
        return;
    for (ChildIterator it = device->beginChild(); it != device->endChild(); ++it)
        RegisterWriteOperationsFor(*it, predicate, results);
}

void Device::RegisterWriteOperations(ResultList&, const ReenumeratePredicate& predicate)
{
    DeviceLock lock(m_pLock);
    if (!m_writeOperationsPending)
        return;
    DeviceSearchMemoScope searches;
    // Filters need the device's handle; a device out of the tree (a removed
    // one) offers no write operation and keeps them pending.
    Common::shared_ptr<Device> self = getDevicePtr();
    if (!self)
        return;
    forEachRegisteredOperation(*this, [&](const Common::shared_ptr<DeviceOperation>& operation) {
        if (operation->eType() != DeviceOperation::OPERATION_TYPE_WRITE)
            return;
        KeptOperation& kept = keptOperation(operation);
        const std::string& name = kept.name;
        if (!predicate.canRegisterWriteOperationsFor(self, name))
            return;
        Common::DebugLogger::Log(kFilterLogMask, "Apply filter for operation: %s", name.c_str());
        t_writeInHand = &kept;
        if (isAvailable(*operation, self, true, &name)) {
            operation->ClearArgumentList();
            operation->SetOperationContext(DefaultOperationContext);
            m_operations.push_back(operation);
        }
    });
    m_writeOperationsPending = false;
}

void Device::RefreshWriteOperations()
{
    ResultList ignored;
    RegisterWriteOperations(ignored, ReenumeratePredicate());
}

void Device::RefreshOperations()
{
    DeviceLock lock(m_pLock);
    if (!m_writeOperationsPending) {
        // Keep the read and discover operations and their reasons, in
        // registration order; write operations and every other reason go.
        OperationList kept;
        ReasonList keptReasons;
        forEachRegisteredOperation(*this, [&](const Common::shared_ptr<DeviceOperation>& operation) {
            if (operation->eType() != DeviceOperation::OPERATION_TYPE_READ &&
                operation->eType() != DeviceOperation::OPERATION_TYPE_DISCOVER)
                return;
            const std::string name = operation->name();
            if (hasOperation(name))
                kept.push_back(operation);
            else if (hasUnavailableOperationReason(name))
                keptReasons.push_back(getUnavailableOperationReason(name));
        });
        m_operations = kept;
        m_unavailableOperationReasons = keptReasons;
        m_writeOperationsPending = true;
    }
    RefreshWriteOperations();
}

} // namespace Core
