#include "RaidLib/locks/OsUtil.h"

#include "platform/Kernel.h"

#include <algorithm>
#include <cstdint>

void MilliSleep(long ms)
{
    if (ms <= 0)
        return;
    Platform::current().sleepMicroseconds(static_cast<uint64_t>(ms) * 1000u);
}

void StorEndianSwapBytes(void* data, unsigned len)
{
    if (data == nullptr)
        return;
    unsigned char* bytes = static_cast<unsigned char*>(data);
    std::reverse(bytes, bytes + len);
}
