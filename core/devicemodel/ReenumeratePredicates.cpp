#include "core/devicemodel/Device.h"
#include "core/devicemodel/ReenumeratePredicates.h"

namespace Core {

bool Device::ReenumeratePredicate::canPerformAssociateFor(Common::shared_ptr<Device>, const std::string&) const
{
    return true;
}

bool Device::ReenumeratePredicate::canPerformDiscoverFor(Common::shared_ptr<Device>, const std::string&) const
{
    return true;
}

bool Device::ReenumeratePredicate::canPerformReadFor(Common::shared_ptr<Device>, const std::string&) const
{
    return true;
}

bool Device::ReenumeratePredicate::canReenumerateChildrenFor(Common::shared_ptr<Device>, bool) const
{
    return true;
}

bool Device::ReenumeratePredicate::deferWriteOperationRegistration() const
{
    return false;
}

bool Device::ReenumeratePredicate::canRegisterWriteOperationsFor(Common::shared_ptr<Device>,
                                                                 const std::string&) const
{
    return true;
}

bool Device::ReenumeratePredicate::canRemoveStaleChildrenFor(Common::shared_ptr<Device>) const
{
    return true;
}

bool ResetPredicate::canPerformAssociateFor(Common::shared_ptr<Device>, const std::string&) const
{
    return false;
}

bool ResetPredicate::canPerformDiscoverFor(Common::shared_ptr<Device>, const std::string&) const
{
    return false;
}

bool ResetPredicate::canPerformReadFor(Common::shared_ptr<Device>, const std::string&) const
{
    return false;
}

bool ResetPredicate::canRegisterWriteOperationsFor(Common::shared_ptr<Device>, const std::string&) const
{
    return false;
}

bool RefreshPredicate::canPerformDiscoverFor(Common::shared_ptr<Device>, const std::string&) const
{
    return false;
}

bool RefreshPredicate::canReenumerateChildrenFor(Common::shared_ptr<Device>, bool) const
{
    return false;
}

bool RefreshPredicate::canRemoveStaleChildrenFor(Common::shared_ptr<Device>) const
{
    return false;
}

} // namespace Core
