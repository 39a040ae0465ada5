// An exclusive lock on a file held by another process (a forked child that
// opened the file for reading, as any reader of it may), until the holder
// goes; as another user (`as`, nobody say: the child takes that user's id
// and group before it opens the file) where the test runs as the
// administrator. `records`: a shared record lock of the whole file (all a
// reader may take of that kind) in place of the whole-file lock:
//
//     TestSupport::HeldLock held(path);
//     ASSERT_TRUE(held.holds());
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace TestSupport {

class HeldLock {
public:
    explicit HeldLock(const std::string& path, uid_t as = ::geteuid(), bool records = false)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        holder_ = ::fork();
        if (holder_ == 0) {
            ::close(ready[0]);
            if (as != ::geteuid() && (::setgroups(0, nullptr) != 0 || ::setgid(as) != 0 || ::setuid(as) != 0))
                ::_exit(1);
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            struct flock whole {};
            whole.l_type = F_RDLCK;
            whole.l_whence = SEEK_SET;
            const bool locked = records ? ::fcntl(fd, F_OFD_SETLK, &whole) == 0 : ::flock(fd, LOCK_EX) == 0;
            const char said = fd >= 0 && locked ? 'y' : 'n';
            if (::write(ready[1], &said, 1) != 1)
                ::_exit(1);
            ::close(ready[1]);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char said = 'n';
        holds_ = holder_ > 0 && ::read(ready[0], &said, 1) == 1 && said == 'y';
        ::close(ready[0]);
    }
    ~HeldLock()
    {
        if (holder_ > 0) {
            ::kill(holder_, SIGKILL);
            int status = 0;
            ::waitpid(holder_, &status, 0);
        }
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

    bool holds() const { return holds_; }

private:
    pid_t holder_ = -1;
    bool holds_ = false;
};

} // namespace TestSupport
