// The failed controller's lockup message, and the opening of an array
// controller's messages: its state (a redundancy problem by the redundancy
// state) when its status is not OK, before the sections every array
// controller gets.
#include "common/text/Conversion.h"
#include "diaglib/present/StatusSections.h"
#include "diaglib/present/StatusTables.h"

namespace KVXSDL_PRIVATE {

namespace {

namespace Group = ControllerStateGroup;

void runSections(const std::vector<StatusSection>& sections, const Common::shared_ptr<Core::Device>& device,
                 StatusLists& lists)
{
    for (StatusSection section : sections)
        section(device, lists);
}

} // namespace

void failedControllerStatus(const Common::shared_ptr<Core::Device>& device, StatusLists& lists)
{
    std::string text = kLockupText;
    if (device->hasAttribute("ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE")) {
        const unsigned short code =
            Conversion::toNumber<unsigned short>(device->getValueFor("ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE"));
        if (code != 0)
            text += kLockupCodeOpen + Conversion::hexToString<unsigned short>(code) + kLockupCodeClose;
    }
    text += kLockupAdvice;
    lists.add(severityText(StatusSeverity::Critical), text);
}

void arrayControllerStatus(const Common::shared_ptr<Core::Device>& device, StatusLists& lists)
{
    const StatusTable& rows = kControllerStateStatusRows;
    const Core::Device& controller = *device;
    if (controller.hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK")) {
        if (controller.hasAttributeAndIs("ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"))
            runSections(cacheProblemSections(), device, lists);
        else if (controller.hasAttributeAndIs("ATTR_NAME_CONTROLLER_STATE",
                                              "ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_REDUNDANCY_PROBLEM"))
            lists.addFirstMatch(rows, Group::Redundancy, controller);
        else
            lists.addFirstMatch(rows, Group::State, controller);
    }
    runSections(everyControllerSections(), device, lists);
}

} // namespace KVXSDL_PRIVATE
