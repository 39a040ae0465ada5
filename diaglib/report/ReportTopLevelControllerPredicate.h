// The re-enumeration policy of a report: everything below the selected
// controllers is rediscovered except mirror groups, parity groups and
// phys; write operations are not registered; the controllers met and every
// device whose children are walked go to the generator's callbacks for its
// progress.
#pragma once

#include "core/devicemodel/Device.h"

#include <string>

namespace KVXSDL_PRIVATE {

using ReportCallback = void (*)(Common::shared_ptr<Core::Device> device, void* userData, const std::string& ids);

class ReportTopLevelControllerPredicate : public Core::Device::ReenumeratePredicate {
public:
    ReportTopLevelControllerPredicate(ReportCallback discover, ReportCallback topLevel, ReportCallback device,
                                      void* userData, const std::string& ids);

    bool canPerformDiscoverFor(Common::shared_ptr<Core::Device> device, const std::string& operation) const override;
    bool canReenumerateChildrenFor(Common::shared_ptr<Core::Device> device, bool allPasses) const override;
    bool deferWriteOperationRegistration() const override;

private:
    ReportCallback m_discover;
    ReportCallback m_topLevel;
    ReportCallback m_device;
    void* m_userData;
    std::string m_ids;
};

} // namespace KVXSDL_PRIVATE
