#include "RaidModel/Implementation/Qor/objects/physical/QorShortAnswer.h"

#include "RaidLib/debug/StorDebug.h"

namespace {
constexpr int FewerBytes = 5;
} // namespace

Ret qorShortAnswer(const char* sourceFile, int line, unsigned long received)
{
    Ret ret(-5);
    ret.APIReturnCode = FewerBytes;
    ret.UnsignedReturnValue = static_cast<uint32_t>(received);
    QorErrorPrintf(sourceFile, line, "*** FSA API Error: %s fsaStatus=%d ***", "answer shorter than its fields",
                   FewerBytes);
    return ret;
}
