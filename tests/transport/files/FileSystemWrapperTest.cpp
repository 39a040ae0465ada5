/*
 * Checks the file-wrapper classes against a simulated kernel whose tree sits under a root folder
 * of its own. The fixture fills that tree before each test, and Platform::path turns an absolute
 * name such as /proc into its place below that root. Expected names are built from either the path
 * as given or the canonical root, because searches and canonical lookups differ in which one they
 * return. Tests that need further files add them first and only then open or search the wrappers.
 */
#include "platform/Kernel.h"
#include "simulator/kernel/SimKernel.h"
#include "transport/files/FMDirectory.h"
#include "transport/files/FMRegularFile.h"
#include "transport/files/FMSymLink.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

std::vector<std::string> pathsOf(const Common::list<FMItem>& items)
{
    std::vector<std::string> paths;
    for (const FMItem& item : items)
        paths.push_back(item.path);
    return paths;
}

class FileSystemWrapper : public ::testing::Test {
protected:
    FileSystemWrapper()
    {
        sim->addFile("/sys/class/scsi_host/host0/proc_name", "aacraid\n");
        sim->addFile("/sys/class/scsi_host/host1/proc_name", "ahci\n");
        // The name host3 occurs at two depths on this branch, so a recursive search has both a
        // shallow and a deep match to choose from.
        sim->addFile("/sys/devices/pci/0000:01:00.0/host3/scsi_host/host3/proc_name", "aacraid\n");
        sim->addSymlink("/sys/devices/pci/0000:01:00.0/linked", "/sys/class/scsi_host");
        // The simulated root may itself be reached through a link, so canonical results are
        // compared with its resolved name and not with sim->root().
        root = FMItem(sim->root()).canonicalName();
    }
    Sim::Environment sim;
    std::string root;
};

TEST_F(FileSystemWrapper, FirstChildUsesThePathAsHeldAndChildrenTheCanonicalOne)
{
    // A path with a ".." still names the same folder.
    const std::string held = Platform::path("/sys/class/../class/scsi_host");
    FMDirectory directory(held);
    const std::string first = directory.FindFirstChild("host*", false);
    // Either host is accepted because the order in which a folder lists its entries is not fixed.
    EXPECT_TRUE(first == held + "/host0" || first == held + "/host1") << first;

    Common::list<FMItem> found;
    found.push_back(FMItem("kept"));
    EXPECT_EQ(directory.FindChildren("host?", found, false, false), 2);
    const auto paths = pathsOf(found);
    // This has to be an ASSERT: the lines below index up to paths[2].
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[0], "kept"); // matches are appended
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    for (std::size_t i = 1; i < 3; ++i)
        EXPECT_EQ(paths[i].rfind(root + "/sys/class/scsi_host/host", 0), 0u) << paths[i];
}

TEST_F(FileSystemWrapper, RecursionDescendsOnlyIntoRealDirectories)
{
    FMDirectory devices(Platform::path("/sys/devices/pci"));
    EXPECT_EQ(devices.FindFirstChild("host*", false), "");
    // The scsi_host/host3 folder further down matches as well, but the shallower one is returned.
    EXPECT_EQ(devices.FindFirstChild("host*", true), Platform::path("/sys/devices/pci/0000:01:00.0/host3"));
    EXPECT_EQ(devices.FindFirstChild("proc_name", true),
              Platform::path("/sys/devices/pci/0000:01:00.0/host3/scsi_host/host3/proc_name"));

    Common::list<FMItem> found;
    // The link to /sys/class/scsi_host (host0, host1) is not followed.
    EXPECT_EQ(devices.FindChildren("proc_name", found, true, false), 1);
    Common::list<FMItem> none;
    EXPECT_EQ(devices.FindChildren("proc_name", none, false, false), 0);
}

TEST_F(FileSystemWrapper, StopAtFirstKeepsWhatSubdirectoriesFound)
{
    sim->addFile("/tree/a/match1", "");
    sim->addFile("/tree/match2", "");
    sim->addFile("/tree/match3", "");
    FMDirectory tree(Platform::path("/tree"));
    Common::list<FMItem> found;
    // If a is listed before match2 and match3, match1 and one of those two are found, giving 2. If
    // a match comes first, the search ends there with 1.
    const long count = tree.FindChildren("match*", found, true, true);
    // Each level ends at its first match; how many the top level yields
    // depends on the order the folder lists its entries.
    EXPECT_GE(count, 1);
    EXPECT_LE(count, 2);
    EXPECT_EQ(static_cast<long>(found.size()), count);
}

TEST_F(FileSystemWrapper, ChildrenOfAFileOrAMissingPathAreNone)
{
    Common::list<FMItem> children;
    // GetChildren empties the list it is given even when it finds nothing, unlike FindChildren,
    // which appends.
    children.push_back(FMItem("stale"));
    FMDirectory file(Platform::path("/sys/class/scsi_host/host0/proc_name"));
    EXPECT_EQ(file.GetChildren(children), 0);
    EXPECT_TRUE(children.empty());
    FMDirectory missing(Platform::path("/nowhere"));
    EXPECT_EQ(missing.GetChildren(children), 0);
    EXPECT_EQ(missing.error, static_cast<uint32_t>(ENOENT));
}

TEST_F(FileSystemWrapper, CanonicalNamesAndDepth)
{
    FMItem item(Platform::path("/sys/class/../class/scsi_host"));
    // The depth of the simulated root varies, so depths are measured from it; sys, class and
    // scsi_host add 3.
    const unsigned long rootDepth = FMItem(root).canonicalDirDepth();
    EXPECT_EQ(item.canonicalDirDepth(), rootDepth + 3);
    EXPECT_EQ(item.canonicalDirName(0), "scsi_host");
    EXPECT_EQ(item.canonicalDirName(1), root + "/sys/class");
    // The item is rootDepth + 3 deep, so this asks for one level more than exists and still gets
    // "/".
    EXPECT_EQ(item.canonicalDirName(rootDepth + 4), "/");
    EXPECT_EQ(FMItem("/").canonicalDirDepth(), 0u);
    EXPECT_EQ(FMItem("/no/such/path").canonicalDirDepth(), 1u);

    item.Canonicalize();
    EXPECT_EQ(item.path, root + "/sys/class/scsi_host");
    FMItem missing("/no/such/path");
    // A path that cannot be resolved is left as it was, not emptied.
    missing.Canonicalize();
    EXPECT_EQ(missing.path, "/no/such/path");
    EXPECT_EQ(FMItem::baseName("/sys/bus/pci"), "pci");
    EXPECT_EQ(FMItem::dirName("/sys/bus/pci"), "/sys/bus");
}

TEST_F(FileSystemWrapper, StatusIsTheLinksOwn)
{
    FMItem link(Platform::path("/sys/devices/pci/0000:01:00.0/linked"));
    ASSERT_TRUE(link.UpdateStatInfo(false));
    EXPECT_TRUE(link.isSymbolicLink());
    EXPECT_FALSE(link.isDirectory());
    FMSymLink symlink(link.path);
    // ReadLink gives the target text as stored, hence sim->root() and not the canonical root.
    EXPECT_EQ(symlink.ReadLink(), sim->root() + "/sys/class/scsi_host");
    FMSymLink notALink(Platform::path("/sys/class"));
    EXPECT_EQ(notALink.ReadLink(), "");
}

TEST_F(FileSystemWrapper, LinesAreReadInPiecesOf79Characters)
{
    // With its newline this line has 101 characters, so it is read as one piece of 79 and one of
    // 22.
    const std::string longLine(100, 'x');
    sim->addFile("/proc/devices", "Character devices:\n" + longLine + "\n245 aac\n");
    FMRegularFile devices(Platform::path("/proc/devices"));
    EXPECT_EQ(devices.ReadLine(), "Character devices:\n");
    ASSERT_TRUE(devices.FindOpen());
    std::string line;
    // ULONG_MAX carries on from where the last search ended, while 0 goes back to the start of the
    // file.
    ASSERT_TRUE(devices.FindLine("x", line, ULONG_MAX));
    EXPECT_EQ(line, std::string(79, 'x'));
    ASSERT_TRUE(devices.FindLine("x", line, ULONG_MAX));
    EXPECT_EQ(line, std::string(21, 'x') + "\n");
    EXPECT_TRUE(devices.FindLine("245", line, ULONG_MAX));
    EXPECT_EQ(line, "245 aac\n");
    EXPECT_FALSE(devices.FindLine("245", line, ULONG_MAX)); // the end of the file
    EXPECT_TRUE(devices.FindLine("Char", line, 0));         // from the start again
    EXPECT_FALSE(devices.FindLine("", line, 0));
    devices.FindClose();
    EXPECT_FALSE(devices.FindLine("245", line, 0));

    FMRegularFile directory(Platform::path("/proc"));
    EXPECT_EQ(directory.ReadLine(), "");
    EXPECT_FALSE(directory.FindOpen());
    sim->addFile("/proc/empty", "");
    FMRegularFile empty(Platform::path("/proc/empty"));
    EXPECT_EQ(empty.ReadLine(), "");
}

} // namespace
