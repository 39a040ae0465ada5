// A device's status messages by its type: one section runs, gathers its
// texts by severity, and only then are they written into the caller's map,
// so a section that throws leaves the map as it was.
#include "diaglib/present/CKWTPresenter.h"
#include "diaglib/present/StatusSections.h"

namespace KVXSDL_PRIVATE {

namespace {

struct TypeSection {
    const char* type;
    StatusSection section;
};

constexpr TypeSection kSections[] = {
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", arrayControllerStatus},
    {"ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER", failedControllerStatus},
    {"ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", storageEnclosureStatus},
    {"ATTR_VALUE_TYPE_ARRAY", arrayStatus},
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", logicalDriveStatus},
    {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", physicalDriveStatus},
};

} // namespace

void CKWTPresenter::displayStatus(Common::shared_ptr<Core::Device> device, Common::map<std::string, std::string>& status)
{
    if (device.isNull())
        return;
    const std::string type = device->getValueFor("ATTR_NAME_TYPE");
    for (const TypeSection& entry : kSections) {
        if (type == entry.type) {
            StatusLists lists;
            entry.section(device, lists);
            lists.writeInto(status);
            return;
        }
    }
}

} // namespace KVXSDL_PRIVATE
