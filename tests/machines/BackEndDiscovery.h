// A fresh discovery by the back end over the simulated machine, and the
// first device below its root that carries every given attribute.
#pragma once

#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceFactory.h"
#include "core/search/DeviceFinder.h"
#include "fsaapi/handles/FsaHandleTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace MachineRun {

// Drops the devices below the tree's root, as a new process starts without
// them: what lived in the tree alone (an array without logical drives,
// which the controller never learnt of) is gone.
inline void dropDeviceTree()
{
    const Common::shared_ptr<Core::Device> root = Core::DeviceFactory().pRoot();
    while (root->beginChild() != root->endChild())
        root->clear(*root->beginChild());
}

// Drops the system held in `system` (and the handles it opened, and the
// device tree), builds a new one and answers the device found, as a new
// run of the program would; the discovery must succeed.
inline Common::shared_ptr<Core::Device>
discoverFresh(std::unique_ptr<QorSystem>& system, const std::vector<std::pair<const char*, const char*>>& attributes)
{
    system.reset();
    UtilFreeHandleResources();
    dropDeviceTree();
    system = std::make_unique<QorSystem>();
    Ret ret(0);
    system->buildChildren(nullptr, ret);
    EXPECT_EQ(0, ret.ReturnCode);
    Core::DeviceFinder finder(system->getRootDevice());
    for (const auto& attribute : attributes)
        finder.AddAttribute(Core::Attribute(attribute.first, attribute.second));
    return finder.find(Core::DeviceFinder::DOWN);
}

} // namespace MachineRun
