// Adapter lock files: only one process at a time holds an adapter open for
// writing. The holder keeps an exclusive fcntl record lock on the first
// byte of /var/lock/.<adapter>lock for as long as the adapter is open.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>
#include <string>

typedef uint32_t FSA_ADAPTER_AVAIL_TYPE;
enum : FSA_ADAPTER_AVAIL_TYPE {
    FSA_AVL_UNKNOWN = 1,
    FSA_AVL_READ_ONLY = 2,  // another process holds the lock
    FSA_AVL_READ_WRITE = 3, // free, or held by this process
};

// True for the open modes that may change the adapter and so need the lock.
bool FsaAccessNeedsLock(FSA_ACCESS access);

class CLock {
public:
    // The lock of adapter `name`; throws 473 for a name that is not an
    // adapter name.
    explicit CLock(const char* name);
    ~CLock();
    CLock(const CLock&) = delete;
    CLock& operator=(const CLock&) = delete;

    bool TakeLock();
    FSA_ADAPTER_AVAIL_TYPE QuerryLock();
    bool ReleaseLock();
    int OpenLock();
    void CreateLock();
    void CloseLock();
    FSA_ADAPTER_AVAIL_TYPE fcntlLock(int command, short type);

    const std::string& path() const { return m_path; }

    uint32_t m_number;
    std::string m_path;
    int m_fd = -1;
    CLock* m_next = nullptr;
    // Opens of this process sharing the lock; released with the last.
    uint32_t m_holders = 0;

    static constexpr unsigned RetryMilliseconds = 50;
    static constexpr unsigned OpenLimitMilliseconds = 120000;
};

class CAdapterLockHandler {
public:
    CAdapterLockHandler() = default;
    // Closes every lock still held.
    ~CAdapterLockHandler();
    CAdapterLockHandler(const CAdapterLockHandler&) = delete;
    CAdapterLockHandler& operator=(const CAdapterLockHandler&) = delete;

    // The process's holder list.
    static CAdapterLockHandler& instance();

    // True when `access` needs no lock, or the lock is (now) held.
    bool TakeAdapter(const char* name, FSA_ACCESS access);
    // Gives up one open's share of the lock; the last closes it.
    void ReleaseAdapter(const char* name);
    FSA_ADAPTER_AVAIL_TYPE QuerryAdapter(const char* name);

private:
    CLock* find(const std::string& path) const;
    void remove(CLock* lock);

    CLock* m_head = nullptr;
};
