// CREATE JBOD: ready drives passed to the host as they are, up to the
// controller's JBOD limit.
#include "frontend/commands/logical/Create.h"

#include "RaidLib/types/LogicalDriveSpec.h"
#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/settings/Globals.h"
#include "frontend/tree/TreeLookup.h"

#include <cstdio>
#include <new>

namespace {

constexpr int ReadyState = 0;

} // namespace

int Create::loadArgumentsJBOD(char** words, int n, NexlorPlugin* library)
{
    readCacheMode = writeCacheMode = 4;
    stripeSizeKb = 1;
    jbodForm = true;
    tembraForm = false;
    spec.reset();
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (controller == nullptr)
        return 6;
    secondFamily = isBrisnelController(controller);
    if (featureOf(controller, featJBOD) < 1 || secondFamily) {
        printNotSupported();
        return 2;
    }
    if (n == 4)
        return 3;
    spec.reset(new (std::nothrow) LogicalDriveSpec());
    if (spec == nullptr)
        return 1;
    driveCount = 0;
    return readTargets(words, n, 4, controller);
}

// Every listed drive is asked for, also after one fails; the first failure
// stays the command's result, so that a later success does not hide it.
int Create::executeJBOD(NexlorPlugin* library)
{
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (controller == nullptr || spec == nullptr)
        return 2;
    std::vector<HardDrive*> drives;
    for (const ChunkSpec& chunk : spec->chunks) {
        HardDrive* drive = Frontend::hardDriveAt(controller, chunk.channelID, chunk.deviceID);
        if (drive == nullptr || drive->getState() != ReadyState) {
            std::fputs("A selected device is not available for use.\n", stdout);
            spec.reset();
            return 2;
        }
        drives.push_back(drive);
    }
    if (featureOf(controller, featHBAMode) >= 1) {
        std::fprintf(stdout, "JBOD creation is not supported on the controller %d.\n", adapterNumber + 1);
        spec.reset();
        return 2;
    }
    if (featureOf(controller, featJBOD) >= 1 && featureOf(controller, featJBODDriver) < 1)
        std::fputs("WARNING: The selected controller supports JBODs, but the currently\ninstalled driver does not.  "
                   "You may not see JBOD disks in your\noperating system until you upgrade your driver.\n",
                   stdout);
    int jbods = 0;
    for (HardDrive* drive : Frontend::hardDrivesOf(controller))
        if (drive->jbod)
            ++jbods;
    bool called = false;
    bool failed = false;
    for (HardDrive* drive : drives) {
        if (jbods >= controller->getMaxJBODs()) {
            std::fputs("No more JBODs may be created.\n", stderr);
            break;
        }
        const Addr address = drive->getAddr();
        const Ret made = library->createJBOD(address);
        called = true;
        if (!failed)
            returnCodes = made;
        const bool ok = made.GetReturnCode() == 0;
        if (ok)
            ++jbods;
        else
            failed = true;
        std::fprintf(stdout, "%s: %d,%d\n", ok ? "Created JBOD" : "Could not create JBOD",
                     static_cast<int>(address.getChannelID()), static_cast<int>(address.getDeviceID()));
    }
    spec.reset();
    return called ? 5 : 2;
}
