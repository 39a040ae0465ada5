#include "platform/Kernel.h"
#include "simulator/kernel/SimKernel.h"
#include "transport/files/FMDirectory.h"
#include "transport/files/SysfsScanMemo.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Core::SysMod::SysfsScanMemo;

long entriesOf(const std::string& absolute)
{
    FMDirectory directory(Platform::path(absolute));
    Common::list<FMItem> children;
    return directory.GetChildren(children);
}

bool present(const std::string& absolute)
{
    FMItem item(Platform::path(absolute));
    return item.UpdateStatInfo(false);
}

class SysfsScanMemoTest : public ::testing::Test {
protected:
    SysfsScanMemoTest()
    {
        sim->addFile("/sys/class/scsi_host/host0/proc_name", "aacraid\n");
        sim->addFile("/dev/sg0", "");
    }
    Sim::Environment sim;
};

// While a scan runs, a folder under /sys is listed and a path asked once;
// the scan's end forgets both, so the next scan sees the change.
TEST_F(SysfsScanMemoTest, AScanListsAFolderAndAsksAPathOnceAndForgetsBothAtItsEnd)
{
    {
        const SysfsScanMemo memo;
        EXPECT_EQ(entriesOf("/sys/class/scsi_host"), 1);
        EXPECT_TRUE(present("/sys/class/scsi_host/host0/proc_name"));
        sim->addFile("/sys/class/scsi_host/host1/proc_name", "ahci\n");
        ASSERT_EQ(::unlink(Platform::path("/sys/class/scsi_host/host0/proc_name").c_str()), 0);
        EXPECT_EQ(entriesOf("/sys/class/scsi_host"), 1);
        EXPECT_TRUE(present("/sys/class/scsi_host/host0/proc_name"));
        // A forced query asks the kernel again.
        FMItem refreshed(Platform::path("/sys/class/scsi_host/host0/proc_name"));
        EXPECT_FALSE(refreshed.Refresh());
        EXPECT_FALSE(present("/sys/class/scsi_host/host0/proc_name"));
    }
    EXPECT_EQ(entriesOf("/sys/class/scsi_host"), 2);
    EXPECT_FALSE(present("/sys/class/scsi_host/host0/proc_name"));
    EXPECT_TRUE(present("/sys/class/scsi_host/host1/proc_name"));
}

// Device nodes may be made during a scan: nothing outside /sys is kept, and
// nothing at all without an open scan.
TEST_F(SysfsScanMemoTest, NothingOutsideTheDeviceFoldersNorOutsideAScanIsKept)
{
    {
        const SysfsScanMemo memo;
        EXPECT_EQ(entriesOf("/dev"), 1);
        sim->addFile("/dev/sg1", "");
        EXPECT_EQ(entriesOf("/dev"), 2);
        // "/sysfoo" is no path below /sys.
        sim->addFile("/sysfoo/a", "");
        EXPECT_EQ(entriesOf("/sysfoo"), 1);
        sim->addFile("/sysfoo/b", "");
        EXPECT_EQ(entriesOf("/sysfoo"), 2);
    }
    EXPECT_EQ(entriesOf("/sys/class/scsi_host"), 1);
    sim->addFile("/sys/class/scsi_host/host1/proc_name", "ahci\n");
    EXPECT_EQ(entriesOf("/sys/class/scsi_host"), 2);
}

// Inside a scan a listed folder or file whose status says it is no link is
// its own canonical name; a listed link is still resolved.
TEST_F(SysfsScanMemoTest, AListedEntryIsResolvedOnlyWhenItIsALink)
{
    sim->addFile("/sys/devices/pci/0000:01:00.0/host3/proc_name", "aacraid\n");
    sim->addFile("/sys/devices/pci/0000:01:00.0/vendor", "0x9005\n");
    sim->addSymlink("/sys/devices/pci/0000:01:00.0/linked", "/sys/class/scsi_host");
    const std::string folder = Platform::path("/sys/devices/pci/0000:01:00.0");
    std::vector<std::pair<std::string, std::string>> resolved; // entry, its canonical name outside a scan
    {
        Common::list<FMItem> children;
        FMDirectory(folder).GetChildren(children);
        for (const FMItem& child : children)
            resolved.emplace_back(child.path, child.canonicalName());
    }
    ASSERT_EQ(resolved.size(), 3u);
    const SysfsScanMemo memo;
    Common::list<FMItem> children;
    FMDirectory(folder).GetChildren(children);
    for (FMItem& child : children)
        ASSERT_TRUE(child.UpdateStatInfo(false)) << child.path;
    for (const auto& entry : resolved) {
        EXPECT_EQ(FMItem(entry.first).canonicalName(), entry.second) << entry.first;
        EXPECT_EQ(entry.first == entry.second, entry.first.find("/linked") == std::string::npos) << entry.first;
    }
}

// A scan inside a scan serves with the outer one: its end forgets nothing.
TEST_F(SysfsScanMemoTest, AScanInsideAnotherKeepsWhatTheOuterKeptUntilTheOuterEnds)
{
    const SysfsScanMemo outer;
    {
        const SysfsScanMemo inner;
        EXPECT_EQ(entriesOf("/sys/class/scsi_host"), 1);
    }
    sim->addFile("/sys/class/scsi_host/host1/proc_name", "ahci\n");
    EXPECT_EQ(entriesOf("/sys/class/scsi_host"), 1);
}

} // namespace
