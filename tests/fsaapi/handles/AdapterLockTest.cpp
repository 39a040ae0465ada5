#include "fsaapi/handles/FsaAdapterLock.h"
#include "fsaapi/os/adapter/FauxAdapterName.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs `body` in a child process (another process as far as record locks
// go) and returns its exit code.
int inOtherProcess(const std::function<int()>& body)
{
    const pid_t child = fork();
    if (child == 0) {
        int code = 100;
        try {
            code = body();
        } catch (FSA_STATUS status) {
            code = 200 + (status % 50);
        } catch (...) {
        }
        _exit(code);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

FSA_STATUS thrownBy(const std::function<void()>& body)
{
    try {
        body();
    } catch (FSA_STATUS status) {
        return status;
    }
    return FSA_STS_SUCCESS;
}

class AdapterLockTest : public ::testing::Test {
protected:
    std::string kernelPath(const std::string& path) { return sim->root() + path; }

    Sim::Environment sim;
    CAdapterLockHandler holder; // this process's list
};

TEST_F(AdapterLockTest, ReadWriteOpenCreatesThePrivateLockFile)
{
    sim->removePath("/var/lock");
    ASSERT_TRUE(holder.TakeAdapter("AAC0", FSA_ACC_READ_WRITE));
    struct stat directory, file;
    ASSERT_EQ(::stat(kernelPath("/var/lock").c_str(), &directory), 0);
    ASSERT_EQ(::stat(kernelPath("/var/lock/.aac0lock").c_str(), &file), 0);
    EXPECT_EQ(directory.st_mode & 0777, 0775u);
    EXPECT_EQ(file.st_mode & 0777, 0600u);
    EXPECT_EQ(sim->readFile("/var/lock/.aac0lock"), Platform::path("/var/lock/.aac0lock"));
    EXPECT_EQ(holder.QuerryAdapter("aac0"), FSA_AVL_READ_WRITE);

    holder.ReleaseAdapter("aac0");
    EXPECT_TRUE(sim->exists("/var/lock/.aac0lock")); // never deleted
}

TEST_F(AdapterLockTest, TwoProcessesContendForTheLock)
{
    ASSERT_TRUE(holder.TakeAdapter("aac0", FSA_ACC_READ_WRITE));
    EXPECT_EQ(inOtherProcess([] {
        CAdapterLockHandler other;
        if (other.QuerryAdapter("aac0") != FSA_AVL_READ_ONLY)
            return 1;
        if (other.TakeAdapter("aac0", FSA_ACC_READ_WRITE))
            return 2;
        if (!other.TakeAdapter("aac0", FSA_ACC_READ_ONLY)) // reading needs no lock
            return 3;
        return other.QuerryAdapter("aac1") == FSA_AVL_READ_WRITE ? 0 : 4;
    }), 0);
    EXPECT_EQ(holder.QuerryAdapter("aac0"), FSA_AVL_READ_WRITE);

    holder.ReleaseAdapter("aac0");
    EXPECT_EQ(inOtherProcess([] {
        CAdapterLockHandler other;
        return other.TakeAdapter("aac0", FSA_ACC_READ_WRITE) ? 0 : 1;
    }), 0);
}

TEST_F(AdapterLockTest, EveryWritingModeTakesTheLockAndTheLastCloseReleasesIt)
{
    for (FSA_ACCESS mode : {FSA_ACC_LL_READ_WRITE, FSA_ACC_UTILITY}) {
        ASSERT_TRUE(holder.TakeAdapter("aac2", mode));
        EXPECT_EQ(inOtherProcess([] { return CAdapterLockHandler().QuerryAdapter("aac2"); }), FSA_AVL_READ_ONLY);
        holder.ReleaseAdapter("aac2");
    }
    ASSERT_TRUE(holder.TakeAdapter("aac2", FSA_ACC_READ_WRITE));
    ASSERT_TRUE(holder.TakeAdapter("aac2", FSA_ACC_READ_WRITE)); // a second open shares it
    holder.ReleaseAdapter("aac2");
    EXPECT_EQ(inOtherProcess([] { return CAdapterLockHandler().QuerryAdapter("aac2"); }), FSA_AVL_READ_ONLY);
    holder.ReleaseAdapter("aac2");
    EXPECT_EQ(inOtherProcess([] { return CAdapterLockHandler().QuerryAdapter("aac2"); }), FSA_AVL_READ_WRITE);
}

TEST_F(AdapterLockTest, PlantedLinkIsNotFollowed)
{
    sim->addFile("/etc/shadow-copy", "secret");
    sim->addSymlink("/var/lock/.aac3lock", "/etc/shadow-copy");
    EXPECT_EQ(thrownBy([&] { holder.TakeAdapter("aac3", FSA_ACC_READ_WRITE); }), FSA_STS_UX_LOCK_OPEN_TIMEOUT);
    EXPECT_EQ(sim->readFile("/etc/shadow-copy"), "secret");
    EXPECT_LT(sim->sleptMicroseconds(), 1000000u); // refused at once, not after two minutes
}

TEST_F(AdapterLockTest, OnlyAdapterNamesBecomePaths)
{
    const std::pair<const char*, int> names[] = {
        {"aac0", 1}, {"AAC15", 1}, {"aac", 0}, {"aac0/../x", 0}, {"aac/", 0},
        {"../aac0", 0}, {"vur0", 0}, {"aac1234567890123", 0}, {"", 0},
    };
    for (const auto& [name, valid] : names) {
        EXPECT_EQ(faux_IsAdapterNameValid(name), valid) << name;
        if (!valid) {
            EXPECT_EQ(thrownBy([&, name = name] { holder.TakeAdapter(name, FSA_ACC_READ_WRITE); }), FSA_STS_UX_INVALID_ADAPTER_NAME)
                << name;
        }
    }
    char path[128];
    faux_mbFullAdapterName("AAC1", path, sizeof path);
    EXPECT_EQ(std::string(path), Platform::path("/dev/aac1"));
    faux_mbFullAdapterName("AAC1", path, 100);
    EXPECT_STREQ(path, "");
    char shortName[32];
    faux_mbAdapterNameFromWide(L"AaC7", shortName, sizeof shortName);
    EXPECT_STREQ(shortName, "aac7");
    faux_mbAdapterNameFromWide(L"AaC7", shortName, 16);
    EXPECT_STREQ(shortName, "");
    EXPECT_EQ(faux_MatchString("Vendor: X Model: Y", "Model: [A-Z]"), 18);
    EXPECT_EQ(faux_MatchString("abc", "("), 0);
}

TEST_F(AdapterLockTest, LockNumbersCountFromTheProcessCounter)
{
    CLock first("aac0");
    CLock second("aac0");
    EXPECT_EQ(second.m_number, first.m_number == 9999 ? 0u : first.m_number + 1);
    EXPECT_EQ(first.fcntlLock(F_GETLK, F_WRLCK), FSA_AVL_UNKNOWN); // no descriptor yet
}

} // namespace
