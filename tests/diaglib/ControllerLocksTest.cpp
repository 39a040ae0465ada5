// The advisory controller locks: lock names, the table of this process's
// locks, locks held by other processes (real child processes and real
// named semaphores), and the semaphore wrapper's flags. Every name is made
// from this process's id, and every test leaves no name behind.
#include "diaglib/ControllerLocks.h"
#include "diaglib/GlobalLock.h"
#include "tests/diaglib/AttributeDevice.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <semaphore.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace KVXCOMMON;

// A unique id no other test run shares: it holds a space and a colon, as
// the framework's ids do.
std::string uniqueId(const std::string& tag)
{
    return "VTEST " + std::to_string(getpid()) + ":" + tag;
}

Common::shared_ptr<Core::Device> controller(const std::string& id)
{
    return DiagLibTest::deviceWith({{"ATTR_NAME_UNIQUE_ID", id}});
}

bool nameExists(const std::string& name)
{
    sem_t* semaphore = sem_open(name.c_str(), 0);
    if (semaphore == SEM_FAILED)
        return false;
    sem_close(semaphore);
    return true;
}

int valueOf(const std::string& name)
{
    sem_t* semaphore = sem_open(name.c_str(), 0);
    if (semaphore == SEM_FAILED)
        return -1;
    int value = -1;
    sem_getvalue(semaphore, &value);
    sem_close(semaphore);
    return value;
}

// Removes a name a test made on purpose (or one a failing test left).
struct NameCleaner {
    std::vector<std::string> names;
    ~NameCleaner()
    {
        for (const std::string& name : names)
            sem_unlink(name.c_str());
    }
};

// A controller of this test run and its lock name, removed at the end.
struct TestController {
    explicit TestController(const std::string& tag)
        : id(uniqueId(tag)), device(controller(id)), name(ControllerLockName(device))
    {
        cleaner.names.push_back(name);
    }
    std::string id;
    Common::shared_ptr<Core::Device> device;
    std::string name;
    NameCleaner cleaner;
};

// Runs `body` in a child process; the child ends with `body`'s answer as
// its exit status, through exit() (static destructors run) or, when
// `abrupt`, through _exit() (they do not).
pid_t inChild(int (*body)(const std::string&), const std::string& argument, bool abrupt = false)
{
    const pid_t child = fork();
    if (child == 0) {
        const int status = body(argument);
        if (abrupt)
            _exit(status);
        std::exit(status);
    }
    return child;
}

int exitStatusOf(pid_t child)
{
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

TEST(ControllerLockNames, ReservedCharactersBecomeTheirCodes)
{
    const struct {
        std::string id;
        std::string name;
    } cases[] = {
        {"PCI 1:2", "/zkkvx.lock.PCIH201H3A2"},
        {" \"%*/:;<>?\\|", "/zkkvx.lock.H20H22H25H2AH2FH3AH3BH3CH3EH3FH5CH7C"},
        {"HBA H", "/zkkvx.lock.HBAH20H"},
        {"a::b", "/zkkvx.lock.aH3AH3Ab"},
        {"plain-id_1.2", "/zkkvx.lock.plain-id_1.2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.name, ControllerLockName(controller(c.id))) << c.id;
    // A space and the text of its code meet in one name.
    EXPECT_EQ(ControllerLockName(controller("A B")), ControllerLockName(controller("AH20B")));
    // No unique id: the prefix alone.
    EXPECT_EQ("/zkkvx.lock.", ControllerLockName(DiagLibTest::deviceWith({})));
}

TEST(ControllerLocks, AProcessHoldsItsOwnLockOnceAndGivesItBack)
{
    const TestController test("own");
    const std::string& id = test.id;
    const auto& device = test.device;
    const std::string& name = test.name;

    ASSERT_TRUE(TryLockController(device));
    EXPECT_TRUE(nameExists(name));
    EXPECT_EQ(0, valueOf(name));
    EXPECT_TRUE(IsControllerLockedByMe(device));
    EXPECT_FALSE(IsControllerLockedByOther(device));

    // A second lock opens nothing: the same lock object stays in the table.
    const GlobalLock* held = gControllerLockInstances[EscapeReservedCharacters(id)].get();
    EXPECT_TRUE(TryLockController(controller(id)));
    EXPECT_EQ(held, gControllerLockInstances[EscapeReservedCharacters(id)].get());

    UnlockController(device);
    EXPECT_FALSE(nameExists(name));
    EXPECT_FALSE(IsControllerLockedByMe(device));
    EXPECT_EQ(1u, gControllerLockInstances.count(EscapeReservedCharacters(id)));
    UnlockController(device);

    EXPECT_TRUE(TryLockController(device));
    EXPECT_TRUE(nameExists(name));
    UnlockController(device);
    EXPECT_FALSE(nameExists(name));
}

TEST(ControllerLocks, UnlockingAllReleasesEveryHeldLock)
{
    NameCleaner cleaner;
    std::vector<Common::shared_ptr<Core::Device>> devices;
    for (const char* tag : {"b", "a", "c"}) {
        devices.push_back(controller(uniqueId(tag)));
        cleaner.names.push_back(ControllerLockName(devices.back()));
        ASSERT_TRUE(TryLockController(devices.back()));
    }
    UnlockAllControllers();
    for (const auto& device : devices) {
        EXPECT_FALSE(IsControllerLockedByMe(device));
        EXPECT_FALSE(nameExists(ControllerLockName(device)));
    }
}

TEST(ControllerLocks, AnEmptyDeviceIsNeverLocked)
{
    const Common::shared_ptr<Core::Device> none;
    const auto before = gControllerLockInstances.size();
    EXPECT_FALSE(TryLockController(none));
    EXPECT_FALSE(IsControllerLockedByMe(none));
    EXPECT_FALSE(IsControllerLockedByOther(none));
    UnlockController(none);
    EXPECT_EQ(before, gControllerLockInstances.size());
}

int lockAndReport(const std::string& id) { return TryLockController(controller(id)) ? 0 : 1; }

TEST(ControllerLocks, AnotherProcessesLockIsSeenAndRefused)
{
    const TestController test("other");
    const std::string& id = test.id;
    const auto& device = test.device;
    const std::string& name = test.name;

    // A child that ends without its exit handlers leaves its lock in place.
    ASSERT_EQ(0, exitStatusOf(inChild(lockAndReport, id, true)));
    EXPECT_TRUE(nameExists(name));
    EXPECT_TRUE(IsControllerLockedByOther(device));
    EXPECT_FALSE(TryLockController(device));
    EXPECT_FALSE(IsControllerLockedByMe(device));
    EXPECT_TRUE(nameExists(name)) << "a refused lock must not remove the holder's name";
    EXPECT_EQ(1u, gControllerLockInstances.count(EscapeReservedCharacters(id)));

    // Once the name is gone the controller is free again.
    sem_unlink(name.c_str());
    EXPECT_FALSE(IsControllerLockedByOther(device));
    EXPECT_TRUE(TryLockController(device));
    UnlockController(device);
}

int lockAndGetKilled(const std::string& id)
{
    if (!TryLockController(controller(id)))
        return 1;
    raise(SIGKILL);
    return 2;
}

TEST(ControllerLocks, AChildThatExitsNormallyLeavesNoNameAndAKilledOneLeavesIt)
{
    NameCleaner cleaner;
    const std::string normal = uniqueId("normal");
    const std::string killed = uniqueId("killed");
    cleaner.names = {ControllerLockName(controller(normal)), ControllerLockName(controller(killed))};

    EXPECT_EQ(0, exitStatusOf(inChild(lockAndReport, normal)));
    EXPECT_FALSE(nameExists(ControllerLockName(controller(normal))));
    EXPECT_FALSE(IsControllerLockedByOther(controller(normal)));

    EXPECT_EQ(128 + SIGKILL, exitStatusOf(inChild(lockAndGetKilled, killed)));
    EXPECT_TRUE(IsControllerLockedByOther(controller(killed)));
}

TEST(ControllerLocks, OfEightRacingProcessesExactlyOneWins)
{
    NameCleaner cleaner;
    const std::string id = uniqueId("race");
    cleaner.names.push_back(ControllerLockName(controller(id)));
    int go[2], results[2], done[2];
    ASSERT_EQ(0, pipe(go));
    ASSERT_EQ(0, pipe(results));
    ASSERT_EQ(0, pipe(done));
    std::vector<pid_t> children;
    for (int i = 0; i < 8; ++i) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(go[1]);
            close(results[0]);
            close(done[1]);
            char start = 0;
            if (read(go[0], &start, 1) != 1)
                _exit(3);
            const char won = TryLockController(controller(id)) ? 'W' : 'L';
            if (write(results[1], &won, 1) != 1)
                _exit(3);
            // Hold on until every racer has tried, then exit normally: the
            // winner's lock goes with its exit handlers.
            char end = 0;
            while (read(done[0], &end, 1) > 0) {
            }
            std::exit(0);
        }
        children.push_back(child);
    }
    close(go[0]);
    close(results[1]);
    close(done[0]);
    const std::string starts(children.size(), 'g');
    ASSERT_EQ(static_cast<ssize_t>(starts.size()), write(go[1], starts.data(), starts.size()));
    close(go[1]);
    int winners = 0, answers = 0;
    char answer = 0;
    while (answers < 8 && read(results[0], &answer, 1) == 1) {
        ++answers;
        winners += answer == 'W';
    }
    EXPECT_TRUE(IsControllerLockedByOther(controller(id)));
    close(done[1]);
    close(results[0]);
    for (pid_t child : children)
        EXPECT_EQ(0, exitStatusOf(child));
    EXPECT_EQ(8, answers);
    EXPECT_EQ(1, winners);
    EXPECT_FALSE(nameExists(ControllerLockName(controller(id))));
}

TEST(GlobalLockSemaphore, TestSeesTakenAndFreeSemaphores)
{
    NameCleaner cleaner;
    const std::string taken = "/" + EscapeReservedCharacters(uniqueId("taken"));
    const std::string free = "/" + EscapeReservedCharacters(uniqueId("free"));
    cleaner.names = {taken, free};
    {
        GlobalLock creator(taken);
        ASSERT_TRUE(creator.OpenNew(true));
        GlobalLock other(taken);
        ASSERT_TRUE(other.OpenExisting());
        EXPECT_TRUE(other.Test());
        EXPECT_TRUE(creator.Test());
    }
    EXPECT_FALSE(nameExists(taken)) << "the creator unlinks the name";
    {
        GlobalLock creator(free);
        ASSERT_TRUE(creator.OpenNew(false));
        EXPECT_EQ(1, valueOf(free));
        GlobalLock other(free);
        ASSERT_TRUE(other.OpenExisting());
        EXPECT_FALSE(other.Test());
        EXPECT_EQ(1, valueOf(free));
        EXPECT_FALSE(GlobalLock(free).OpenNew(true)) << "the name exists";
    }
}

TEST(GlobalLockSemaphore, OwnershipGivenUpLeavesTheNameBehind)
{
    NameCleaner cleaner;
    const std::string name = "/" + EscapeReservedCharacters(uniqueId("owner"));
    cleaner.names.push_back(name);
    {
        GlobalLock lock(name);
        ASSERT_TRUE(lock.OpenNew(false));
        EXPECT_TRUE(lock.Acquire(false));
        EXPECT_EQ(0, valueOf(name));
        lock.Release(true);
        EXPECT_EQ(1, valueOf(name));
        EXPECT_EQ(name, lock.GetLockName());
    }
    EXPECT_TRUE(nameExists(name)) << "a lock that gave up ownership only closes";
    {
        GlobalLock lock(name);
        ASSERT_TRUE(lock.OpenExisting());
        EXPECT_TRUE(lock.Acquire(true));
        lock.Close();
        EXPECT_EQ(1, valueOf(name)) << "closing gives a taken semaphore back";
        EXPECT_TRUE(nameExists(name));
        lock.Destroy(false);
    }
    EXPECT_FALSE(nameExists(name)) << "an owner unlinks on Destroy";
    {
        GlobalLock lock(name);
        ASSERT_TRUE(lock.OpenNew(true));
        GlobalLock stranger(name);
        ASSERT_TRUE(stranger.OpenExisting());
        stranger.Destroy(true);
        EXPECT_FALSE(nameExists(name)) << "a forced Destroy unlinks without ownership";
    }
}

TEST(GlobalLockSemaphore, ANameTheSystemRefusesGivesFalseQuietly)
{
    const std::string tooLong = "/" + std::string(400, 'x');
    GlobalLock lock(tooLong);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(lock.OpenNew(true));
    EXPECT_FALSE(lock.OpenExisting());
    EXPECT_FALSE(lock.Test());
    EXPECT_FALSE(lock.Acquire(true));
    lock.Release(true);
    lock.Close();
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
}

} // namespace
