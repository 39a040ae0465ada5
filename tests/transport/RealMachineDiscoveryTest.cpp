// Discovery on the machine the tests run on, through the Linux kernel seam
// that refuses to open device nodes or change anything: what sysfs shows is
// compared with what the discovery lists.
#include "simulator/kernel/KernelOverride.h"
#include "simulator/kernel/ReadOnlyLinuxKernel.h"
#include "transport/handles/DeviceHandle.h"
#include "transport/adapters/StorageAdapterDiscovery.h"
#include "transport/devices/StorageVolumeDiscovery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace fs = std::filesystem;
using namespace Interface::SysMod::Discovery;
using Core::SysMod::handleField;

namespace {

std::string firstLine(const fs::path& path)
{
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

// Folders of the PCI functions of mass-storage (or vendor-defined) class
// that have a driver, read straight from sysfs.
std::set<std::string> storageFunctions()
{
    std::set<std::string> folders;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/sys/bus/pci/devices", error)) {
        const std::string classCode = firstLine(entry.path() / "class");
        if (classCode.compare(0, 4, "0x01") != 0 && classCode.compare(0, 4, "0xff") != 0)
            continue;
        if (!fs::is_symlink(entry.path() / "driver", error))
            continue;
        folders.insert(fs::canonical(entry.path(), error).string());
    }
    return folders;
}

bool isBelow(const std::string& path, const std::string& folder)
{
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

// The block devices of non-zero size, not removable, with a device entry,
// that lie below `folder`, by node.
std::set<std::string> blockDevicesBelow(const std::string& folder)
{
    std::set<std::string> nodes;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/sys/block", error)) {
        const std::string path = fs::canonical(entry.path(), error).string();
        if (!isBelow(path, folder) || firstLine(entry.path() / "size") == "0" ||
            firstLine(entry.path() / "removable") == "1" || !fs::exists(entry.path() / "device", error))
            continue;
        std::string name = entry.path().filename().string();
        const std::string::size_type bang = name.find('!');
        if (bang != std::string::npos)
            name[bang] = '/';
        nodes.insert("/dev/" + name);
    }
    return nodes;
}

TEST(RealMachineDiscovery, ListsThisMachinesStorageFunctionsAndTheirBlockDevices)
{
    std::error_code error;
    if (!fs::is_directory("/sys/bus/pci/devices", error))
        GTEST_SKIP() << "no PCI functions in sysfs";
    Sim::ReadOnlyLinuxKernel kernel;
    Sim::KernelOverride realMachine(kernel);

    StorageAdapterDiscoveryPredicate everyAdapterGeneric;
    Common::list<std::string> controllers, csmi, nvme, other;
    DiscoverStorageAdapters(controllers, csmi, nvme, other, everyAdapterGeneric);
    EXPECT_TRUE(controllers.empty());
    EXPECT_TRUE(csmi.empty());
    EXPECT_TRUE(nvme.empty());

    std::set<std::string> listed;
    for (const std::string& adapter : other) {
        EXPECT_EQ("DUMB_HBA", handleField(adapter, 23));
        if (handleField(adapter, 0).size() == 8) // a PCI function, not a SCSI host
            listed.insert(handleField(adapter, 3));
    }
    EXPECT_EQ(storageFunctions(), listed);

    for (const std::string& adapter : other) {
        if (handleField(adapter, 0).size() != 8)
            continue;
        Common::list<std::string> volumes;
        const unsigned count = DiscoverStorageVolumes(adapter, volumes);
        EXPECT_EQ(volumes.size(), count);
        std::set<std::string> nodes;
        for (const std::string& volume : volumes) {
            nodes.insert(handleField(volume, 4));
            EXPECT_TRUE(isBelow(handleField(volume, 3), handleField(adapter, 3))) << handleField(volume, 3);
            // The node was not opened: the use is the mount table's, unknown
            // only where no table could be read.
            const std::string use = handleField(volume, 26);
            if (s_PartitionMountsKnown)
                EXPECT_TRUE(use == "YES" || use == "NO") << use;
            else
                EXPECT_EQ("UNKNOWN", use);
        }
        EXPECT_EQ(blockDevicesBelow(handleField(adapter, 3)), nodes) << handleField(adapter, 3);
    }
}

} // namespace
