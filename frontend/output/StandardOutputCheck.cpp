#include "frontend/output/StandardOutputCheck.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

void startStandardOutputCheck()
{
    std::clearerr(stdout);
}

int finishStandardOutputCheck(int exitCode)
{
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno;
    if (flushed && std::ferror(stdout) == 0)
        return exitCode;
    // A write that failed earlier dropped its bytes and left only the
    // stream's error mark; the flush meets the reason again when anything
    // was printed since, as the outcome's line is.
    const std::string reason = !flushed && error != 0 ? std::strerror(error) : "a write to it failed";
    std::fprintf(stderr, "Standard output could not be written whole: %s.\n", reason.c_str());
    std::fflush(stderr);
    return exitCode == 0 ? 1 : exitCode;
}
