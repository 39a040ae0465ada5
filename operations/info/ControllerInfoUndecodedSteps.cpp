// The publishing steps of the controller information read whose replies
// this system does not decode yet: each is called in its place in the read
// (so the order of the steps stands) and publishes nothing: the parameters,
// and the encryption status stretch of the identify step.
#include "operations/info/ReadArrayControllerInfo.h"

namespace Operations {

void ReadArrayControllerInfo::publishParameterInfo(Core::Device&, const Identify&,
                                                   const Common::copy_ptr<_CONTROLLER_PARAMETERS>&,
                                                   const Common::copy_ptr<_SUBSYSTEM_PARAMETERS>&, const std::string&)
{
}

void ReadArrayControllerInfo::publishIdentifyEncryption(Schema::ArrayController&, const Identify&) {}

} // namespace Operations
