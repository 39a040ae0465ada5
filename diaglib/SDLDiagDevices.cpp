#include "core/search/DeviceFinder.h"
#include "diaglib/DiagReenumeratePredicates.h"
#include "diaglib/DiscoverySettings.h"
#include "diaglib/SDLCalls.h"
#include "diaglib/SDLGlobals.h"
#include "diaglib/DeviceClasses.h"
#include "diaglib/report/ControllerSlotLabel.h"

namespace KVXSDL_PRIVATE {

void _RegisterDiagDeviceCallback(Common::shared_ptr<Core::Device> device)
{
    if (!device)
        return;
    SDLGlobals.m_diagDevices[device->getValueFor("ATTR_NAME_UNIQUE_ID")] = device;
}

namespace {

bool ready() { return SDLGlobals.m_initialized && SDLGlobals.m_pRoot; }

// Rediscovers the devices directly below the root copy and records every
// device the pass walks.
void recordTopLevel()
{
    KVXCOMMON::TopLevelReenumeratePredicateWithCallback predicate(SDLGlobals.m_pRoot, &_RegisterDiagDeviceCallback);
    SDLGlobals.m_pRoot->Reenumerate(predicate);
}

bool isTopLevelSelectable(const std::string& type)
{
    return type == "ATTR_VALUE_TYPE_ARRAY_CONTROLLER" || type == "ATTR_VALUE_TYPE_HBA" ||
           type == "ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER";
}

} // namespace

} // namespace KVXSDL_PRIVATE

namespace KVXSDL {

using namespace KVXSDL_PRIVATE;

Common::vector<std::string> SDLEnumerateDiagDevices(const std::string& deviceClass)
{
    Common::vector<std::string> ids;
    if (!isEnumerationClass(deviceClass) || !ready())
        return ids;
    recordTopLevel();
    SDLGlobals.m_pRoot->Reenumerate(Core::Device::ReenumeratePredicate());
    Core::DeviceFinder finder(SDLGlobals.m_pRoot);
    finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", Core::AttributeValue("ATTR_VALUE_TYPE_ARRAY_CONTROLLER")));
    Core::DeviceList found;
    finder.find(found, Core::DeviceFinder::DOWN);
    for (const Common::shared_ptr<Core::Device>& controller : found)
        ids.push_back(controller->getValueFor("ATTR_NAME_UNIQUE_ID"));
    return ids;
}

bool SDLSelectDiagDevice(const std::string& uniqueId)
{
    if (!ready() || SDLGlobals.m_diagDevices.find(uniqueId) == SDLGlobals.m_diagDevices.end())
        return false;
    SDLGlobals.m_selectedDevices.clear();
    SDLGlobals.m_selectedDevices.push_back(uniqueId);
    return true;
}

bool SDLSelectAllDevices(const std::string& deviceClass)
{
    SDLGlobals.m_selectedDevices.clear();
    if (!isSelectionClass(deviceClass) || !ready())
        return false;
    KVXCOMMON::ClearCommandCache(SDLGlobals.m_pRoot);
    recordTopLevel();
    for (auto child = SDLGlobals.m_pRoot->beginChild(); child != SDLGlobals.m_pRoot->endChild(); ++child) {
        const std::string id = (*child)->getValueFor("ATTR_NAME_UNIQUE_ID");
        if (isTopLevelSelectable((*child)->getValueFor("ATTR_NAME_TYPE")))
            SDLGlobals.m_selectedDevices.push_back(id);
    }
    return true;
}

void SDLUnselectAllDevices() { SDLGlobals.m_selectedDevices.clear(); }

Common::map<std::string, std::string> SDLGetDeviceDetails()
{
    Common::map<std::string, std::string> details;
    if (!ready() || SDLGlobals.m_selectedDevices.size() != 1)
        return details;
    auto entry = SDLGlobals.m_diagDevices.find(SDLGlobals.m_selectedDevices[0]);
    if (entry == SDLGlobals.m_diagDevices.end() || !entry->second ||
        entry->second->getValueFor("ATTR_NAME_TYPE") != "ATTR_VALUE_TYPE_ARRAY_CONTROLLER")
        return details;
    bool embedded = false;
    std::string slot, location, label;
    _GetControllerSlotLocationAndLabel(entry->second, embedded, slot, location, label);
    details["SLOT"] = slot;
    details["LABEL"] = label;
    return details;
}

} // namespace KVXSDL
