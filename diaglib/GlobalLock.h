// One POSIX named semaphore, as the advisory controller locks use it: the
// name's existence is the lock, so a held lock is created exclusively and
// taken at once, and nobody ever waits on it. The object remembers whether
// it has the semaphore open, whether it created (or was handed) the name
// and must unlink it, and whether it has taken the semaphore.
#pragma once

#include <semaphore.h>
#include <string>

namespace KVXCOMMON {

class GlobalLock {
public:
    explicit GlobalLock(const std::string& name);
    virtual ~GlobalLock();
    GlobalLock(const GlobalLock&) = delete;
    GlobalLock& operator=(const GlobalLock&) = delete;

    // Creates the semaphore, failing when the name exists: value 0 (taken
    // by this object) when `take`, else 1. True when the object is open.
    bool OpenNew(bool take);
    // Opens the semaphore that already exists under the name.
    bool OpenExisting();
    // Takes the semaphore without waiting; `becomeOwner` also makes this
    // object responsible for unlinking the name. True when taken.
    bool Acquire(bool becomeOwner);
    // Gives the semaphore back; `giveUpOwnership` drops the duty to unlink.
    void Release(bool giveUpOwnership);
    // Whether the semaphore is taken, by this object or by anybody.
    bool Test();
    // Closes the semaphore in this object; the name stays.
    void Close();
    // Closes, and unlinks the name when owner or when `force`.
    void Destroy(bool force);
    std::string GetLockName() const { return m_name; }

private:
    std::string m_name;
    bool m_open = false;
    bool m_owner = false;
    bool m_acquired = false;
    sem_t* m_semaphore = nullptr;
};

} // namespace KVXCOMMON
