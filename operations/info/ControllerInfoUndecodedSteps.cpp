// The publishing steps of the controller information read whose replies
// this system does not decode yet: each is called in its place in the read
// (so the order of the steps stands) and publishes nothing: the encryption
// status stretch of the identify step.
#include "operations/info/ReadArrayControllerInfo.h"

namespace Operations {

void ReadArrayControllerInfo::publishIdentifyEncryption(Schema::ArrayController&, const Identify&) {}

} // namespace Operations
