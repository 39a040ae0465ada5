// The simulated kernel's secure random source: scripted bytes first, so a
// test decides exactly what a caller draws, then a fixed xorshift stream.
#include "simulator/kernel/SimKernel.h"

#include <cstring>

namespace Sim {

// Script, read index, stream state, failure flag and count share one mutex, so a draw is never
// interleaved with another. New bytes join the script's end: added after it ran out, they are
// served before the stream goes on.
void Kernel::scriptRandomBytes(const std::vector<unsigned char>& bytes)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    randomScript_.insert(randomScript_.end(), bytes.begin(), bytes.end());
}

void Kernel::failRandom(bool fail)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    randomFails_ = fail;
}

uint64_t Kernel::randomBytesDrawn() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return randomDrawn_;
}

bool Kernel::secureRandom(void* buffer, std::size_t length)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (buffer == nullptr)
        return length == 0;
    unsigned char* out = static_cast<unsigned char*>(buffer);
    // A failing draw hands out zeros, uses up no script and is not counted.
    if (randomFails_) {
        std::memset(out, 0, length);
        return false;
    }
    for (std::size_t i = 0; i < length; ++i) {
        // With two scripted bytes left, a draw of five takes both, then three from the stream, and
        // the count rises by five.
        if (randomScriptNext_ < randomScript_.size()) {
            out[i] = randomScript_[randomScriptNext_++];
        } else {
            randomState_ ^= randomState_ << 13;
            randomState_ ^= randomState_ >> 7;
            randomState_ ^= randomState_ << 17;
            out[i] = static_cast<unsigned char>(randomState_ >> 24);
        }
    }
    randomDrawn_ += length;
    return true;
}

} // namespace Sim
