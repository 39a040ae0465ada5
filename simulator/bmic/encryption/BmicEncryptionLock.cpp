// The boot-time lock of the simulated encryption engine: a controller
// locked for want of its boot password until an unlock request brings it.
#include "simulator/bmic/encryption/BmicEncryption.h"

#include <algorithm>

namespace Sim {

namespace {

constexpr size_t PasswordCount = 0, Password = 1, PasswordWidth = 3968;
constexpr uint32_t MostAttempts = 15;

} // namespace

void BmicEncryption::lockForBootPassword(const std::string& password, uint32_t attempts)
{
    std::lock_guard<std::mutex> lock(mutex_);
    bootPassword_ = password.substr(0, 128);
    locked_ = true;
    unlockAttempts_ = std::min(attempts, MostAttempts);
}

bool BmicEncryption::locked() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return locked_;
}

bool BmicEncryption::unlock(const std::vector<uint8_t>& data)
{
    const bool right = data.size() > PasswordCount && data[PasswordCount] == 1 && !bootPassword_.empty() &&
                       textAt(data, Password, PasswordWidth) == bootPassword_;
    if (!locked_)
        return right;
    if (unlockAttempts_ == 0)
        return false;
    if (!right) {
        --unlockAttempts_;
        return false;
    }
    locked_ = false;
    return true;
}

} // namespace Sim
