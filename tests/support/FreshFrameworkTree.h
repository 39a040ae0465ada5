// The framework's device tree emptied for another simulated machine. The
// tree's root lives as long as the process; the runs of the program's
// entry on one machine share it, as the tests have always run them. A
// run on another machine (another kernel, its tree under another root)
// starts from an empty root: a controller that is the same controller as
// one of the machine before (the same serial number, slot, PCI address and
// sysfs folder, which make its identity wherever the machine's tree lies)
// would otherwise be taken for that one, and keep its handles into a
// kernel that is gone, and the changes recorded for that one (the undo
// history, kept by the controller's identifier) would be its own. Called before each run (and where a test starts
// the diagnostics library itself); it empties the tree only when the
// kernel in force is not the one it last saw.
#pragma once

#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceFactory.h"
#include "operations/config/module/CommandManager.h"
#include "platform/Kernel.h"

#include <string>

namespace TestSupport {

inline void freshFrameworkTree()
{
    static std::string machineRoot;
    const std::string& root = Platform::current().root();
    if (root == machineRoot)
        return;
    machineRoot = root;
    const Common::shared_ptr<Core::Device> tree = Core::DeviceFactory().pRoot();
    if (!tree)
        return;
    for (auto child = tree->beginChild(); child != tree->endChild(); ++child) {
        const std::string key = (*child)->getValueFor("ATTR_NAME_UNIQUE_ID");
        while (ConfigMod::CommandManager.GetUndoSize(key) > 0 || ConfigMod::CommandManager.GetRedoSize(key) > 0)
            ConfigMod::CommandManager.Reset(key);
    }
    tree->ClearChildrenFor(tree);
}

} // namespace TestSupport
