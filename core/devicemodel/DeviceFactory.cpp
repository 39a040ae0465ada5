#include "core/devicemodel/DeviceFactory.h"

#include "core/devicemodel/ModRoot.h"

namespace Core {

Common::shared_ptr<Device> DeviceFactory::pRoot() const
{
    static Common::shared_ptr<Device> root;
    if (!root) {
        root = (new Schema::ModRoot())->getDevicePtr();
        root->Refresh();
    }
    return root;
}

} // namespace Core
