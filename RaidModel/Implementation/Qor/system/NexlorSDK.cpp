#include "RaidModel/Implementation/Qor/system/NexlorSDK.h"

#include "RaidModel/Implementation/Qor/system/QorLib.h"

namespace qorSDK {

NexlorSDK::NexlorSDK() : libHandle(new QorLib()) {}

NexlorSDK::~NexlorSDK()
{
    delete libHandle;
}

} // namespace qorSDK
