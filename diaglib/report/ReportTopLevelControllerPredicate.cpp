#include "diaglib/report/ReportTopLevelControllerPredicate.h"

#include "diaglib/report/ControllerIdList.h"

namespace KVXSDL_PRIVATE {

ReportTopLevelControllerPredicate::ReportTopLevelControllerPredicate(ReportCallback discover, ReportCallback topLevel,
                                                                     ReportCallback device, void* userData,
                                                                     const std::string& ids)
    : m_discover(discover), m_topLevel(topLevel), m_device(device), m_userData(userData), m_ids(ids)
{
}

bool ReportTopLevelControllerPredicate::canPerformDiscoverFor(Common::shared_ptr<Core::Device> device,
                                                              const std::string& operation) const
{
    if (!device.isNull()) {
        const std::string type = device->getPublicValueFor("ATTR_NAME_TYPE").toString();
        const std::string id = device->getPublicValueFor("ATTR_NAME_UNIQUE_ID").toString();
        const bool controllerEnclosures =
            type == "ATTR_VALUE_TYPE_ARRAY_CONTROLLER" && operation == "OPERATION_DISCOVER_STORAGE_ENCLOSURES";
        if ((controllerEnclosures || type == "ATTR_VALUE_TYPE_HBA") &&
            (m_ids.empty() || ControllerIdListHolds(m_ids, id)) && m_discover != nullptr)
            m_discover(device, m_userData, m_ids);
    }
    return operation != "OPERATION_DISCOVER_MIRROR_GROUPS" && operation != "OPERATION_DISCOVER_PARITY_GROUPS" &&
           operation != "OPERATION_DISCOVER_PHYS";
}

bool ReportTopLevelControllerPredicate::canReenumerateChildrenFor(Common::shared_ptr<Core::Device> device,
                                                                  bool allPasses) const
{
    if (!allPasses || device.isNull())
        return true;
    if (m_device != nullptr)
        m_device(device, m_userData, m_ids);
    const Common::shared_ptr<Core::Device> parent = device->hasParent() ? device->pParent() : nullptr;
    if (device->getPublicValueFor("ATTR_NAME_TYPE").toString() == "ATTR_VALUE_TYPE_ARRAY_CONTROLLER" &&
        !parent.isNull() && parent->getPublicValueFor("ATTR_NAME_TYPE").toString() == "ATTR_VALUE_TYPE_MOD_ROOT" &&
        m_topLevel != nullptr)
        m_topLevel(device, m_userData, m_ids);
    return true;
}

bool ReportTopLevelControllerPredicate::deferWriteOperationRegistration() const { return true; }

} // namespace KVXSDL_PRIVATE
