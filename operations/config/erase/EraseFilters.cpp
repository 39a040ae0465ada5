#include "operations/config/erase/EraseFilters.h"

#include "core/devicemodel/DeviceAssociation.h"
#include "schema/filters/FilterControllerStatus.h"

#include <string>

namespace Operations {
namespace EraseFilters {

Core::FilterReturn eraseReported(const Common::shared_ptr<Core::Device>& device)
{
    Core::FilterReturn result;
    if (!device)
        return result;
    // Made once: the association lookups take the name as a string.
    static const std::string dataDrive = "ASSOCIATION_DATA_DRIVE";
    // One lookup: an absent association answers an empty pointer.
    const Common::shared_ptr<Core::DeviceAssociation> arrays = device->getAssociation(dataDrive);
    if (arrays) {
        for (auto it = arrays->beginDevice(); it != arrays->endDevice(); ++it) {
            if (!*it || !(*it)->hasAttributeAndIs("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY"))
                continue;
            constexpr const char* ArrayType = "ATTR_NAME_ARRAY_TYPE";
            if ((*it)->hasAttributeAndIs(ArrayType, "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN") ||
                (*it)->hasAttributeAndIs(ArrayType, "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP")) {
                result = "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE";
                return result;
            }
        }
    }
    result = FilterControllerStatus().applyImpl(device);
    if (result && !device->hasAttribute("ATTR_NAME_ERASE_STATUS"))
        result = "ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_RUNNING";
    return result;
}

} // namespace EraseFilters
} // namespace Operations
