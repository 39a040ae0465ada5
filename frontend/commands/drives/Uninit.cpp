#include "frontend/commands/drives/Uninit.h"

#include "RaidLib/types/AddrCollection.h"
#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/settings/Globals.h"
#include "frontend/tree/TreeLookup.h"

#include <cstdio>

namespace {

constexpr const char* Word = "UNINIT";
// The word of the debug lines.
constexpr const char* DebugWord = "UNITIALIZE";
constexpr int Ready = 0;
constexpr int RawPassThrough = 10;
constexpr int RawOnHbaConnector = 11;

void put(const char* text)
{
    std::fputs(text, stdout);
}

Addr driveAddress(int32_t controller, uint64_t channel, uint64_t device)
{
    Addr address(static_cast<uint64_t>(controller));
    address.setChannelID(channel);
    address.setDeviceID(device);
    return address;
}

} // namespace

int Uninit::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void Uninit::menuEntry()
{
    printMenuLine(Word, "manually uninitializes the physical devices which are raw or ready");
}

void Uninit::displayHelp()
{
    put(" Usage: UNINIT <Controller#> <CHANNEL# DRIVE#> [Channel# ID#] ... [nologs]  \n"
        " Usage: UNINIT <Controller#> ALL  \n"
        " Example: UNINIT 1 0 0 \n"
        " Example: UNINIT 1 ALL \n");
    printHelpSeparator();
    put("\n Uninitialize the devices so that they can be used for HBA mode.The devices are uninitialized only if they "
        "are Raw or Ready.\n");
    printHelpNoteBothFamilies();
    put(" DEVICE parameters\n"
        " Controller#         : It is the controller id.\n"
        " Channel# DRIVE#     : The Channel and device id of the device which will be uninitialized.\n"
        " ALL                 : Uninitializes all the physical devices.\n");
    printHelpClosingSecondFamily();
}

int Uninit::loadArguments(char** argv, int argc, NexlorPlugin* library)
{
    drives.clear();
    if (argc < 3)
        return 3;
    const int outcome = parseControllerNumber(argv[2], adapterNumber, library);
    if (outcome != 0)
        return outcome;
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (isBrisnelController(controller)) {
        printNotSupported();
        return 2;
    }
    if (argc == 3)
        return 3;
    if (featureOf(controller, featHBAMode) == 0) {
        printNotSupported(stderr);
        return 2;
    }
    debugFeatureEnabled();
    if (sameWord(argv[3], "ALL")) {
        if (argc > 4)
            return 3;
    } else {
        for (int i = 3; i < argc;) {
            int32_t channel = 0;
            int32_t device = 0;
            const int used = getnextdevice(argc - i, argv + i, channel, device);
            if (used <= 0) {
                drives.clear();
                return 3;
            }
            drives.emplace_back(channel, device);
            i += used;
        }
    }
    debugArgumentsValid(DebugWord);
    return 0;
}

int Uninit::execute(NexlorPlugin* library)
{
    debugExecuting(DebugWord);
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (controller == nullptr)
        return 6;
    if (isInHbaMode(controller)) {
        put("Uninitialize task is not allowed on HBA Connector.\n");
        return 2;
    }
    AddrCollection collection;
    bool leftOut = false;
    auto take = [&](const Addr& address, PhysicalDevice* device) {
        if (device != nullptr && device->getState() == RawOnHbaConnector)
            leftOut = true;
        else
            collection.addAddr(address);
    };
    if (drives.empty()) {
        for (HardDrive* drive : Frontend::hardDrivesOf(controller))
            take(drive->getAddr(), drive);
    } else {
        for (const auto& [channel, device] : drives)
            take(driveAddress(adapterNumber, static_cast<uint64_t>(channel), static_cast<uint64_t>(device)),
                 Frontend::deviceAt(controller, static_cast<uint64_t>(channel), static_cast<uint64_t>(device)));
    }
    if (leftOut) {
        put("Uninitialize task cannot be performed on drives connected to HBA connector.\n");
        if (collection.getAddrCount() == 0) {
            put("There are no drives scheduled for uninitialization.\n");
            return 2;
        }
    }
    for (size_t i = 0; i < collection.getAddrCount(); ++i) {
        const Addr address = collection.getAddr(i);
        PhysicalDevice* device = Frontend::deviceAt(controller, address.getChannelID(), address.getDeviceID());
        if (device == nullptr) {
            put("The device specified does not exist.\n");
            return 2;
        }
        if (device->getState() != Ready && device->getState() != RawPassThrough) {
            put("Uninitialize task can only be performed on a READY or RAW device.\n");
            return 2;
        }
    }
    returnCodes = library->uninitializeHardDriveSet(Addr(static_cast<uint64_t>(adapterNumber)), collection);
    return 5;
}
