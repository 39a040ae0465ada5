// The engine's recovery parameters as a test reads them, and the sets it
// is told to refuse.
#include "simulator/bmic/encryption/BmicEncryption.h"

namespace Sim {

std::string BmicEncryption::recoveryQuestion() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return question_;
}

std::string BmicEncryption::recoveryAnswer() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return answer_;
}

void BmicEncryption::refuseSubCommand(uint32_t subCommand)
{
    std::lock_guard<std::mutex> lock(mutex_);
    refusedSubCommands_.insert(subCommand);
}

void BmicEncryption::allowSubCommand(uint32_t subCommand)
{
    std::lock_guard<std::mutex> lock(mutex_);
    refusedSubCommands_.erase(subCommand);
}

} // namespace Sim
