#include "simulator/kernel/SimulatedRunRoot.h"

#include "simulator/kernel/AboveStandardStreams.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/signalfd.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Sim {

namespace {

constexpr const char* RootPrefix = "veldran-sim-";
constexpr const char* LockSuffix = ".run";
constexpr auto AbandonedAfter = std::chrono::minutes(1);

struct LinuxDirent {
    unsigned long long inode;
    long long offset;
    unsigned short length;
    unsigned char type;
    char name[1];
};

bool isDotOrDotDot(const char* name) { return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')); }

// Empties the open folder `folder` without following a link (the kept
// /var/log of a run is one); `depth` bounds the recursion.
void emptyFolderAt(int folder, unsigned depth)
{
    if (depth > 64)
        return;
    alignas(8) char entries[4096];
    for (bool removedAny = true; removedAny;) {
        removedAny = false;
        ::lseek(folder, 0, SEEK_SET);
        for (;;) {
            const long bytes = ::syscall(SYS_getdents64, folder, entries, sizeof entries);
            if (bytes <= 0)
                break;
            for (long at = 0; at < bytes;) {
                const auto* entry = reinterpret_cast<const LinuxDirent*>(entries + at);
                at += entry->length;
                if (isDotOrDotDot(entry->name))
                    continue;
                if (::unlinkat(folder, entry->name, 0) == 0) {
                    removedAny = true;
                    continue;
                }
                if (errno != EISDIR)
                    continue;
                const int inner = ::openat(folder, entry->name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (inner < 0)
                    continue;
                emptyFolderAt(inner, depth + 1);
                ::close(inner);
                if (::unlinkat(folder, entry->name, AT_REMOVEDIR) == 0)
                    removedAny = true;
            }
        }
    }
}

// The ending signals the run was not started to ignore (nohup, a
// background job): those stay ignored.
sigset_t runEndingSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        struct sigaction before {};
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        sigaddset(&signals, signal);
    }
    return signals;
}

} // namespace

void holdRunEndingSignals()
{
    const sigset_t signals = runEndingSignals();
    ::pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

SimulatedRunRoot::SimulatedRunRoot(const std::string& root, const std::string& emptyFolder)
    : m_root(root), m_lockFile(root + LockSuffix), m_emptyFolder(emptyFolder)
{
    m_lock = aboveStandardStreams(::open(m_lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (m_lock >= 0)
        ::flock(m_lock, LOCK_EX | LOCK_NB);
    m_signals = runEndingSignals();
    // Held back here and in every thread made from now on; the watching
    // thread takes them.
    if (::pthread_sigmask(SIG_BLOCK, &m_signals, nullptr) != 0)
        return;
    m_signalFd = aboveStandardStreams(::signalfd(-1, &m_signals, SFD_CLOEXEC | SFD_NONBLOCK));
    m_stopFd = aboveStandardStreams(::eventfd(0, EFD_CLOEXEC));
    if (m_signalFd >= 0 && m_stopFd >= 0) {
        m_watcher = std::thread([this] { watch(); });
        return;
    }
    // With no thread to take them the signals end the run as they would
    // without this object.
    ::pthread_sigmask(SIG_UNBLOCK, &m_signals, nullptr);
}

SimulatedRunRoot::~SimulatedRunRoot()
{
    const auto stopWatching = [this] {
        if (!m_watcher.joinable())
            return;
        const uint64_t stop = 1;
        if (::write(m_stopFd, &stop, sizeof stop) == static_cast<ssize_t>(sizeof stop))
            m_watcher.join();
        else
            m_watcher.detach();
    };
    bool finishing = false;
    {
        std::lock_guard<std::mutex> guard(m_keeping);
        finishing = m_finishing;
    }
    // While the run's end is finished the thread goes on noting signals
    // until the root is gone.
    if (!finishing)
        stopWatching();
    // A run ended now (SIGKILL) leaves its lock file, which a later run
    // finds free, never a root without one.
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
    ::unlink(m_lockFile.c_str());
    if (m_lock >= 0)
        ::close(m_lock);
    stopWatching();
    for (int fd : {m_signalFd, m_stopFd})
        if (fd >= 0)
            ::close(fd);
    int taken = 0;
    {
        std::lock_guard<std::mutex> guard(m_keeping);
        taken = m_takenWhileFinishing;
    }
    if (taken != 0)
        endBy(taken);
}

void SimulatedRunRoot::beforeEndingBySignal(std::function<void()> keep)
{
    std::lock_guard<std::mutex> guard(m_keeping);
    m_keep = std::move(keep);
}

void SimulatedRunRoot::finishingRun()
{
    std::lock_guard<std::mutex> guard(m_keeping);
    m_finishing = true;
    m_finishingSeen = true;
    m_keep = nullptr;
}

bool SimulatedRunRoot::endingSignalSent() const
{
    if (m_finishingSeen || sigisemptyset(&m_signals))
        return false;
    if (m_signalTaken)
        return true;
    sigset_t pending;
    sigemptyset(&pending);
    if (::sigpending(&pending) != 0)
        return false;
    // Not SIGPIPE: a write to a closed pipe leaves it pending on the
    // writing thread alone, where this object's thread never takes it.
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        if (sigismember(&m_signals, signal) == 1 && sigismember(&pending, signal) == 1)
            return true;
    return false;
}

void SimulatedRunRoot::remove() const
{
    const int root = ::open(m_root.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (root >= 0) {
        emptyFolderAt(root, 0);
        ::close(root);
        ::rmdir(m_root.c_str());
    }
    ::unlink(m_lockFile.c_str());
    if (!m_emptyFolder.empty())
        ::rmdir(m_emptyFolder.c_str()); // refused unless empty
}

void SimulatedRunRoot::watch()
{
    for (;;) {
        pollfd waited[2] = {{m_signalFd, POLLIN, 0}, {m_stopFd, POLLIN, 0}};
        if (::poll(waited, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (waited[1].revents != 0)
            return;
        // Marked taken while it is still pending, before it is read: from
        // the signal's sending on, one of the two holds.
        if (waited[0].revents != 0)
            m_signalTaken = true;
        signalfd_siginfo taken{};
        if (::read(m_signalFd, &taken, sizeof taken) != static_cast<ssize_t>(sizeof taken))
            continue;
        const int signal = static_cast<int>(taken.ssi_signo);
        std::lock_guard<std::mutex> guard(m_keeping);
        if (m_finishing) {
            if (m_takenWhileFinishing == 0)
                m_takenWhileFinishing = signal;
            continue;
        }
        if (m_keep)
            m_keep();
        endBy(signal);
    }
}

void SimulatedRunRoot::endBy(int signal) const
{
    remove();
    // The process ends as the signal ends it: its default action, let
    // through on this thread.
    struct sigaction ending {};
    ending.sa_handler = SIG_DFL;
    sigemptyset(&ending.sa_mask);
    ::sigaction(signal, &ending, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

std::string unusableTemporaryFolder(const std::string& reason)
{
    const char* named = std::getenv("TMPDIR");
    const std::string shown = named != nullptr && named[0] != '\0' ? std::string("TMPDIR ") + named : "/tmp";
    return "the temporary folder (" + shown + ") cannot be used: " + reason;
}

bool usableTemporaryFolder(std::string& error)
{
    std::error_code failed;
    const fs::path temporary = fs::temp_directory_path(failed);
    if (failed) {
        error = unusableTemporaryFolder(failed.message());
        return false;
    }
    if (::access(temporary.c_str(), W_OK | X_OK) != 0) {
        error = unusableTemporaryFolder(std::strerror(errno));
        return false;
    }
    return true;
}

unsigned clearAbandonedRunRoots()
{
    std::error_code failed;
    const fs::path temporary = fs::temp_directory_path(failed);
    if (failed)
        return 0;
    unsigned removed = 0;
    const auto now = fs::file_time_type::clock::now();
    const std::string suffix = LockSuffix;
    for (fs::directory_iterator it(temporary, failed), end; !failed && it != end; it.increment(failed)) {
        const std::string name = it->path().filename().string();
        std::error_code ignored;
        if (name.compare(0, std::strlen(RootPrefix), RootPrefix) != 0 || name.size() <= suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0 || !it->is_regular_file(ignored) ||
            it->is_symlink(ignored))
            continue;
        // A lock file just made may not be locked yet.
        const auto touched = fs::last_write_time(it->path(), ignored);
        if (ignored || now - touched < AbandonedAfter)
            continue;
        const int lock = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (lock < 0)
            continue;
        // A live run holds its lock; it is free once the run is gone.
        if (::flock(lock, LOCK_EX | LOCK_NB) == 0) {
            const fs::path root = temporary / name.substr(0, name.size() - suffix.size());
            if (!fs::is_symlink(root, ignored))
                fs::remove_all(root, ignored);
            if (!ignored && ::unlink(it->path().c_str()) == 0)
                ++removed;
        }
        ::close(lock);
    }
    return removed;
}

} // namespace Sim
