// The guard every API function opens with its own name for the whole of
// its run: it records the calling thread and the call's name.
#pragma once

#include <cstdint>

class FsaApiEntryExit {
public:
    explicit FsaApiEntryExit(const char* name);
    ~FsaApiEntryExit() = default;
    FsaApiEntryExit(const FsaApiEntryExit&) = delete;
    FsaApiEntryExit& operator=(const FsaApiEntryExit&) = delete;

    const char* name() const { return m_name; }
    uint64_t threadId() const { return m_threadId; }

    static constexpr unsigned MaxNameLength = 255;

private:
    uint64_t m_threadId;
    char m_name[MaxNameLength + 1];
};
