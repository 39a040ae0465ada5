#include "operations/config/tape/WriteDisableQBRMMode.h"

#include "core/filters/Filter.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/tape/TapeQbrmModePage.h"
#include "operations/config/tape/TapeQbrmVocabulary.h"
#include "operations/discovery/module/PeripheryVocabulary.h"

namespace Operations {

namespace {

using namespace Interface::ConfigMod::TapeDrive;
using Interface::StorageMod::PeripheryDiscovery::ATTR_NAME_QBRM_MODE;
using Interface::StorageMod::PeripheryDiscovery::ATTR_VALUE_QBRM_MODE_SUPPORTED_ENABLED;

class WriteDisableQBRMModeFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result;
        if (!device || !device->hasAttribute(ATTR_NAME_QBRM_MODE))
            result = ATTR_VALUE_UNAVAILABLE_REASON_QBRM_NOT_SUPPORTED;
        else if (device->getValueFor(ATTR_NAME_QBRM_MODE) != ATTR_VALUE_QBRM_MODE_SUPPORTED_ENABLED)
            result = ATTR_VALUE_UNAVAILABLE_REASON_QBRM_IS_DISABLED;
        return result;
    }
};

} // namespace

std::string WriteDisableQBRMMode::nameImpl() const { return OPERATION_WRITE_DISABLE_QBRM_MODE; }

Core::OperationReturn WriteDisableQBRMMode::visit(Schema::TapeDrive& drive)
{
    Core::OperationReturn result;
    TapeQbrm::sendModePage(drive, false, result);
    return result;
}

Common::shared_ptr<Core::Filter> WriteDisableQBRMMode::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteDisableQBRMModeFilter>());
}

} // namespace Operations
