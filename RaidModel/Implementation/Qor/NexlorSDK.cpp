#include "RaidModel/Implementation/Qor/NexlorSDK.h"

#include "RaidModel/Implementation/Qor/QorLib.h"

namespace qorSDK {

NexlorSDK::NexlorSDK() : libHandle(new QorLib()) {}

NexlorSDK::~NexlorSDK()
{
    delete libHandle;
}

} // namespace qorSDK
