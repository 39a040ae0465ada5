// The library's lock interface: a lock is taken with getLock and given
// back with releaseLock; a SemLocker can also be tried a number of times.
#pragma once

class Locker {
public:
    virtual ~Locker() = default;
    virtual void getLock() = 0;
    virtual void releaseLock() = 0;
};

class SemLocker : public Locker {
public:
    // Up to `tries` attempts that do not wait, one millisecond apart;
    // true at the first success.
    virtual bool getLockWithTimeout(long tries) = 0;
};
