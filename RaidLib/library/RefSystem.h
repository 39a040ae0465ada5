// A counted handle on a System: each handle that holds a System accounts
// for one unit of its reference count, and the System (with its whole tree)
// is deleted when the last handle lets go of it.
#pragma once

class SystemInterface;

class RefSystem {
public:
    RefSystem();
    explicit RefSystem(SystemInterface* pSystemIN);
    RefSystem(const RefSystem& right);
    RefSystem& operator=(const RefSystem& right) { return Set(right); }
    ~RefSystem();

    RefSystem& Set(SystemInterface* pSystemIN);
    RefSystem& Set(const RefSystem& right);
    void Release();
    void DecrementRefCount();

    SystemInterface* get() const { return pSystem_; }
    SystemInterface* operator->() const { return pSystem_; }
    explicit operator bool() const { return pSystem_ != nullptr; }

private:
    SystemInterface* pSystem_ = nullptr;
};
