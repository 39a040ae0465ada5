#include "diaglib/DiagReenumeratePredicates.h"

namespace KVXCOMMON {

namespace {

bool handToCallback(DeviceCallback callback, const Common::shared_ptr<Core::Device>& device, bool allPasses)
{
    if (allPasses && callback != nullptr)
        callback(device);
    return true;
}

} // namespace

TopLevelReenumeratePredicate::TopLevelReenumeratePredicate(Common::shared_ptr<Core::Device> start)
    : DefaultReenumeratePredicate(start)
{
}

bool TopLevelReenumeratePredicate::canPerformAssociateFor(Common::shared_ptr<Core::Device>, const std::string&) const
{
    return false;
}

bool TopLevelReenumeratePredicate::deferWriteOperationRegistration() const { return true; }

TopLevelReenumeratePredicateWithCallback::TopLevelReenumeratePredicateWithCallback(
    Common::shared_ptr<Core::Device> start, DeviceCallback callback)
    : TopLevelReenumeratePredicate(start), m_callback(callback)
{
}

bool TopLevelReenumeratePredicateWithCallback::canReenumerateChildrenFor(Common::shared_ptr<Core::Device> device,
                                                                         bool allPasses) const
{
    return handToCallback(m_callback, device, allPasses);
}

ReenumeratePredicateWithCallback::ReenumeratePredicateWithCallback(DeviceCallback callback) : m_callback(callback) {}

bool ReenumeratePredicateWithCallback::canReenumerateChildrenFor(Common::shared_ptr<Core::Device> device,
                                                                 bool allPasses) const
{
    return handToCallback(m_callback, device, allPasses);
}

bool ReenumeratePredicateWithCallback::deferWriteOperationRegistration() const { return true; }

} // namespace KVXCOMMON
