// The loader door of the Linux kernel seam: a library loads with its
// symbols, a missing one does not, and link targets are read.
#include "platform/LinuxKernel.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TEST(LinuxSharedLibraryDoor, LoadsALibraryAndReadsLinks)
{
    Platform::LinuxKernel real;
    std::unique_ptr<Platform::SharedLibrary> zlib = real.loadSharedLibrary("libz.so.1");
    ASSERT_NE(nullptr, zlib);
    EXPECT_NE(nullptr, zlib->symbol("zlibVersion"));
    EXPECT_EQ(nullptr, zlib->symbol("noSuchEntryPoint"));
    EXPECT_EQ(nullptr, real.loadSharedLibrary("/nonexistent/libnothing.so"));

    TestSupport::ScratchDir scratch;
    const std::string& folder = scratch.path();
    const fs::path link = fs::path(folder) / "libexample.so";
    fs::create_symlink("libexample.so.3.1", link);
    EXPECT_EQ("libexample.so.3.1", real.readLink(link.string(), 80));
    EXPECT_EQ("libexa", real.readLink(link.string(), 6));
    EXPECT_EQ("", real.readLink(folder, 80)); // not a link
}

} // namespace
