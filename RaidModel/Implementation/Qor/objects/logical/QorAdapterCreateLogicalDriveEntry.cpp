// The entry of logical-drive creation on a controller of either family: a
// framework controller creates through its device framework, a firmware-API
// one through the firmware's creation requests.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"

#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidLib/types/LogicalDriveSpec.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"

Ret QorAdapter::createLogicalDrive(const LogicalDriveSpec& spec, bool bVerifyWithOS)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::createLogicalDrive()");
    if (isBrisnelController(this))
        return createLogicalDriveOnFramework(spec);
    return createLogicalDriveOnFirmware(spec, bVerifyWithOS);
}
