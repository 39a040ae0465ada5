// A controller's notices: power-mode notices (at most one of the reboot
// ones), a mode change the next start brings, a missing flash memory on
// the cache module, the NVRAM checksum, a configuration the controller has
// disabled, and the cache notices.
#include "diaglib/present/StatusSections.h"
#include "diaglib/present/StatusTables.h"

namespace KVXSDL_PRIVATE {

namespace {

namespace Group = ControllerNoticeGroup;

// The mode the controller runs in against the one set for its next start.
void pendingModeChange(const Core::Device& controller, StatusLists& lists)
{
    if (!controller.hasAttribute("ATTR_NAME_CONTROLLER_MODE"))
        return;
    const std::string mode = controller.getValueFor("ATTR_NAME_CONTROLLER_MODE");
    if (mode == "ATTR_VALUE_CONTROLLER_MODE_HBA")
        lists.addFirstMatch(kControllerNoticeStatusRows, Group::LeavingHbaMode, controller);
    else if (mode == "ATTR_VALUE_CONTROLLER_MODE_BRISNEL")
        lists.addFirstMatch(kControllerNoticeStatusRows, Group::EnteringHbaMode, controller);
}

// Any status but OK tells the disabled configuration, an unlisted one by
// the group's last row.
void disabledConfiguration(const Core::Device& controller, StatusLists& lists)
{
    const char* const attribute = "ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS";
    if (!controller.hasAttribute(attribute) ||
        controller.getValueFor(attribute) == "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_OK")
        return;
    const StatusRow* row = firstMatch(kControllerNoticeStatusRows, Group::DisabledConfig, controller);
    if (row != nullptr)
        lists.add(severityText(row->severity), kDisabledConfigText + std::string(row->text));
}

} // namespace

void controllerNoticeStatus(const Common::shared_ptr<Core::Device>& device, StatusLists& lists)
{
    const StatusTable& rows = kControllerNoticeStatusRows;
    const Core::Device& controller = *device;
    lists.addEveryMatch(rows, Group::Power, controller);
    lists.addFirstMatch(rows, Group::Reboot, controller);
    pendingModeChange(controller, lists);
    lists.addFirstMatch(rows, Group::Flash, controller);
    lists.addFirstMatch(rows, Group::Nvram, controller);
    disabledConfiguration(controller, lists);
    if (controller.hasAttributeAndIs("ATTR_NAME_MERCAN_CACHE_SUPPORTED", "ATTR_VALUE_MERCAN_CACHE_SUPPORTED_TRUE"))
        lists.addFirstMatch(rows, Group::WriteCacheMissing, controller);
    lists.addEveryMatch(rows, Group::CacheNotice, controller);
}

} // namespace KVXSDL_PRIVATE
