// A lock between the processes of the machine: one System V semaphore that
// every locker finds under one fixed key, with a lock file in /tmp named
// after the controller type.
//
// The set is created readable and changeable by its owner only, and every
// operation on it carries SEM_UNDO, so a process that dies while it holds
// the lock gives it back.
#pragma once

#include "RaidLib/locks/Locker.h"

#include <string>
#include <sys/types.h>

class UnixLocker : public Locker {
public:
    // The key every locker of the machine shares.
    static constexpr key_t SemaphoreKey = 54321;

    // Lock file "/tmp/StorLock<adapterType><suffix>" (suffix may be null).
    // `key` selects the semaphore set; only tests pass another one.
    UnixLocker(int adapterType, const char* suffix, key_t key = SemaphoreKey);
    ~UnixLocker() override;
    UnixLocker(const UnixLocker&) = delete;
    UnixLocker& operator=(const UnixLocker&) = delete;

    // Waits while another holder has the lock; nothing without a set.
    void getLock() override;
    void releaseLock() override;

    int semId = -1;          // the semaphore set; -1 when there is none
    std::string lockPath;    // full path of the lock file

private:
    void changeValue(short delta);

    int lockFile_ = -1;      // descriptor of the lock file; -1 when not created
    dev_t lockDevice_ = 0;   // identity of the file this locker created,
    ino_t lockInode_ = 0;    // so that only that file is removed
};
