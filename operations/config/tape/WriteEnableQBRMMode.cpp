#include "operations/config/tape/WriteEnableQBRMMode.h"

#include "core/search/DeviceFinder.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/tape/TapeQbrmModePage.h"
#include "operations/config/tape/TapeQbrmVocabulary.h"
#include "operations/discovery/module/PeripheryVocabulary.h"

namespace Operations {

namespace {

using namespace Interface::ConfigMod::TapeDrive;
using Interface::StorageMod::PeripheryDiscovery::ATTR_NAME_QBRM_MODE;
using Interface::StorageMod::PeripheryDiscovery::ATTR_VALUE_QBRM_MODE_SUPPORTED_DISABLED;

class WriteEnableQBRMModeFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result;
        if (!device || !device->hasAttribute(ATTR_NAME_QBRM_MODE))
            result = ATTR_VALUE_UNAVAILABLE_REASON_QBRM_NOT_SUPPORTED;
        else if (device->getValueFor(ATTR_NAME_QBRM_MODE) != ATTR_VALUE_QBRM_MODE_SUPPORTED_DISABLED)
            result = ATTR_VALUE_UNAVAILABLE_REASON_QBRM_IS_ENABLED;
        return result;
    }
};

// The tree's root above `drive`, found from its parent upwards.
Common::shared_ptr<Core::Device> rootAbove(const Schema::TapeDrive& drive)
{
    if (!drive.hasParent())
        return Common::shared_ptr<Core::Device>();
    Core::DeviceFinder finder(drive.pParent());
    finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", Interface::KAVUMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT));
    return finder.find(Core::DeviceFinder::UP);
}

} // namespace

std::string WriteEnableQBRMMode::nameImpl() const { return OPERATION_WRITE_ENABLE_QBRM_MODE; }

Core::OperationReturn WriteEnableQBRMMode::visit(Schema::TapeDrive& drive)
{
    Core::OperationReturn result;
    const Common::shared_ptr<Core::Device> root = rootAbove(drive);
    if (root) {
        Core::DeviceList others;
        Core::DeviceFinder finder(root);
        finder.AddOperation(OPERATION_WRITE_DISABLE_QBRM_MODE);
        finder.find(others, Core::DeviceFinder::DOWN);
        for (const auto& other : others) {
            if (!result)
                break;
            // An earlier run may have changed what this device offers.
            if (!other->hasOperation(OPERATION_WRITE_DISABLE_QBRM_MODE))
                continue;
            result = other->perform(other->getOperation(OPERATION_WRITE_DISABLE_QBRM_MODE));
        }
    }
    if (result)
        TapeQbrm::sendModePage(drive, true, result);
    return result;
}

Common::shared_ptr<Core::Filter> WriteEnableQBRMMode::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteEnableQBRMModeFilter>());
}

} // namespace Operations
