// The framework's device tree as a process finds it at its start: the
// root without children. The root lives as long as the process. A test
// that builds another simulated machine starts from it this way: a
// controller of the new machine that is the same controller as one of the
// last (the same serial number, slot, PCI address and sysfs folder, which
// make its identity wherever the machine's tree lies) would otherwise be
// taken for that one, and keep its handles into a kernel that is gone.
#pragma once

#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceFactory.h"

namespace TestSupport {

inline void freshFrameworkTree()
{
    const Common::shared_ptr<Core::Device> root = Core::DeviceFactory().pRoot();
    if (root)
        root->ClearChildrenFor(root);
}

} // namespace TestSupport
