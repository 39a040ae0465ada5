// A test's run in a forked child, for limits (memory, file size) and
// signal settings the test process itself must keep: the child runs
// `body`, which gets the write end of a pipe to say what it has to say,
// and ends with what `body` returns; the parent reads all the child said
// and waits for its end. A body limits its address space with
// limitAddressSpace.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>
#include <functional>
#include <string>

namespace TestSupport {

struct ChildEnd {
    bool started = false; // the pipe and the fork were had
    std::string said;     // what the child wrote to its pipe
    bool exited = false;  // it ended by exit, not by a signal
    int exitCode = -1;
    int signal = 0; // the signal that ended it, if one did
};

inline ChildEnd runInChild(const std::function<int(int sayTo)>& body)
{
    ChildEnd end;
    int ends[2];
    if (::pipe(ends) != 0)
        return end;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return end;
    }
    if (child == 0) {
        ::close(ends[0]);
        ::_exit(body(ends[1]));
    }
    ::close(ends[1]);
    char chunk[4096];
    for (ssize_t got; (got = ::read(ends[0], chunk, sizeof chunk)) > 0;)
        end.said.append(chunk, static_cast<std::size_t>(got));
    ::close(ends[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return end;
    end.started = true;
    end.exited = WIFEXITED(status);
    end.exitCode = end.exited ? WEXITSTATUS(status) : -1;
    end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return end;
}

// The address space the process has mapped, in bytes (0 when unknown).
inline rlim_t addressSpaceInUse()
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmSize:") {
            rlim_t kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
    return 0;
}

// Lets the calling process (a child's body) map no more than `more` bytes
// beyond what it has mapped; false when that could not be set.
inline bool limitAddressSpace(rlim_t more)
{
    const rlim_t inUse = addressSpaceInUse();
    const rlimit limit{inUse + more, inUse + more};
    return inUse != 0 && ::setrlimit(RLIMIT_AS, &limit) == 0;
}

} // namespace TestSupport
