// A fresh discovery by the back end over the simulated machine, and the
// first device below its root that carries every given attribute.
#pragma once

#include "RaidModel/Implementation/Qor/QorSystem.h"
#include "core/Device.h"
#include "core/DeviceFinder.h"
#include "fsaapi/core/FsaHandleTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace MachineRun {

// Drops the system held in `system` (and the handles it opened), builds a
// new one and answers the device found; the discovery must succeed.
inline Common::shared_ptr<Core::Device>
discoverFresh(std::unique_ptr<QorSystem>& system, const std::vector<std::pair<const char*, const char*>>& attributes)
{
    system.reset();
    UtilFreeHandleResources();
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
