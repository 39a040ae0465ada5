// The benchmark checks what it measured: the controller the command named
// lists the whole machine, and the run's file-system calls are counted.
#include "bench/BenchReport.h"
#include "bench/FileSystemCalls.h"
#include "bench/InvocationRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Describes a controller that was found. A default-constructed listing stands for the opposite
// case, no controller in the tree.
Bench::ControllerListing listingOf(bool statusOk, unsigned drives, unsigned arrays, unsigned logicalDrives)
{
    Bench::ControllerListing listing;
    listing.found = true;
    listing.statusOk = statusOk;
    listing.drives = drives;
    listing.arrays = arrays;
    listing.logicalDrives = logicalDrives;
    return listing;
}

// Leaves availability and failure at their defaults; the tests that need other values set them on
// the returned row.
Bench::BenchRow rowOf(unsigned family, unsigned drives, const Bench::ControllerListing& listing)
{
    Bench::BenchRow row;
    row.family = family;
    row.command = "GETCONFIG 1 AL";
    row.drives = drives;
    row.listing = listing;
    return row;
}

} // namespace

TEST(ListingCompleteness, ARowMissingPartOfItsMachineIsBroken)
{
    struct Case {
        const char* name;
        unsigned family;
        Bench::ControllerListing listing;
        // The exact text expected, empty for a complete listing. It also decides whether the row
        // is expected to be broken.
        std::string missing;
    };
    // For 256 drives the complete machine has 32 arrays and 64 logical drives, one per 8 and one
    // per 4 drives. The text names only what falls short, so 255 drives with all 64 logical drives
    // gives just "255/256 drives". A firmware-API row passes with 0 arrays.
    const Case cases[] = {
        {"complete framework listing", Bench::Framework, listingOf(true, 256, 32, 64), ""},
        {"complete firmware-API listing (no arrays in its model)", Bench::FirmwareApi, listingOf(true, 256, 0, 64),
         ""},
        {"failed controller with nothing below it", Bench::Framework, listingOf(false, 0, 0, 0),
         "controller not OK, 0/256 drives, 0/32 arrays, 0/64 logical drives"},
        {"one drive short", Bench::FirmwareApi, listingOf(true, 255, 0, 64), "255/256 drives"},
        {"no controller", Bench::Framework, Bench::ControllerListing(), "no controller 1 in the tree"},
    };
    for (const Case& c : cases) {
        const Bench::BenchRow row = rowOf(c.family, 256, c.listing);
        EXPECT_EQ(c.missing, Bench::incompleteness(row)) << c.name;
        EXPECT_EQ(!c.missing.empty(), Bench::broken(row)) << c.name;
    }
    // A command the program lacks is not broken; a run that did not report is.
    Bench::BenchRow absent = rowOf(Bench::Framework, 8, Bench::ControllerListing());
    // The empty listing alone would make this row broken, so the result shows that availability is
    // considered first.
    absent.available = false;
    EXPECT_FALSE(Bench::broken(absent));
    // The listing is complete for 8 drives (1 array, 2 logical drives), so only the failure text
    // can make the row broken.
    Bench::BenchRow failed = rowOf(Bench::Framework, 8, listingOf(true, 8, 1, 2));
    failed.failure = "killed by signal 11";
    EXPECT_TRUE(Bench::broken(failed));

    std::FILE* table = std::tmpfile();
    ASSERT_NE(table, nullptr);
    Bench::printTable(table, {rowOf(Bench::Framework, 256, listingOf(false, 0, 0, 0))});
    // The same stream is written and then read, which needs a repositioning in between.
    std::rewind(table);
    // The buffer is zeroed and the read stops one byte short of its size, so the text ends in a
    // null whatever its length.
    char text[4096] = {};
    std::fread(text, 1, sizeof text - 1, table);
    std::fclose(table);
    EXPECT_NE(std::string(text).find("BROKEN: controller not OK"), std::string::npos) << text;
}

TEST(ListingCompleteness, AMeasuredRunReportsItsControllerAndItsFileSystemCalls)
{
    const Bench::InvocationResult result = Bench::runInvocation("large-8", {"GETCONFIG", "2", "AL"});
    ASSERT_TRUE(result.ran) << result.failure;
    EXPECT_TRUE(result.listing.found);
    EXPECT_TRUE(result.listing.statusOk);
    EXPECT_EQ(8u, result.listing.drives);
    // One logical drive per 4 drives gives 8 / 4 = 2. Arrays are not checked, as the firmware-API
    // model has none.
    EXPECT_EQ(2u, result.listing.logicalDrives);
    // Discovery walks sysfs and opens the control nodes.
    EXPECT_GT(result.fileSystem.stat, 0u);
    EXPECT_GT(result.fileSystem.open, 0u);
    EXPECT_GT(result.fileSystem.directories, 0u);
}

TEST(ListingCompleteness, FileSystemCallsAreCountedOnlyWhileCounting)
{
    const std::string path = "/proc/self/status";
    struct stat info {};
    ::stat(path.c_str(), &info);
    // The stat before this call and the access after the stop must both stay out of the counts.
    Bench::startCountingFileSystemCalls();
    ::stat(path.c_str(), &info);
    ::lstat(path.c_str(), &info);
    ::access(path.c_str(), R_OK);
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd >= 0)
        ::close(fd);
    const Bench::FileSystemCalls calls = Bench::stopCountingFileSystemCalls();
    ::access(path.c_str(), R_OK);
    // lstat is counted together with stat, so one of each makes 2. The total of 2 + 1 + 1 = 4
    // shows that close is not counted.
    EXPECT_EQ(2u, calls.stat);
    EXPECT_EQ(1u, calls.access);
    EXPECT_EQ(1u, calls.open);
    EXPECT_EQ(4u, calls.total());
}
