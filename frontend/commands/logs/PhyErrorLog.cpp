/*
 * Turns the command words into a mode with its target, then runs the matching read. loadArguments
 * has to come first: it sets the mode, and target numbers the mode does not use stay -1. execute
 * looks the controller up again by its number, then prints the controller's own phys itself or
 * hands over to executeDrivePhyErrorLog or executeExpanderPhyErrorLog. Drives are read through the
 * SATA or SAS log helper, expanders through SMP requests built by sendSmp. The global returnCodes
 * carries library results out of these methods.
 */
#include "frontend/commands/logs/PhyErrorLog.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidLib/commands/SmpCommand.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/settings/Globals.h"
#include "frontend/prompts/Prompts.h"
#include "frontend/tree/TreeLookup.h"
#include "frontend/printers/DefunctDrives.h"
#include "frontend/printers/PhyErrorLogPrinters.h"
#include "frontend/printers/SmpResponsePrinters.h"
#include "common/records/SmpResponseLayouts.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr const char* Word = "PHYERRORLOG";
constexpr int FailedState = 2;
// The one drive read result that ends a single-drive run with 1 and without the failure message.
constexpr int InvalidPage = -9;

void put(const char* text)
{
    std::fputs(text, stdout);
}

int channelOf(HardDrive* drive)
{
    return static_cast<int>(drive->getAddr().getChannelID());
}

int deviceOf(HardDrive* drive)
{
    return static_cast<int>(drive->getAddr().getDeviceID());
}

// Asks before a power-managed drive is spun up; true to go on.
bool spinUpAccepted(HardDrive* drive)
{
    std::printf("Power management is active on the drive, channel: %d device: %d.\nThis will cause the drive to spin up.\n",
                channelOf(drive), deviceOf(drive));
    return userwarning("");
}

// Whatever is not SATA is read as SAS, so callers check supportedInterface first. The flag tells
// the helper whether the drive is part of an all-drives run.
Ret readDriveLog(HardDrive* drive, bool all)
{
    return static_cast<int>(drive->getInterfaceType()) == CHANNEL_TYPE_SATA ? getSATAPhyErrorLog(drive, all)
                                                                        : getSASPhyErrorLog(drive, all);
}

bool supportedInterface(const HardDrive* drive)
{
    const int type = static_cast<int>(drive->getInterfaceType());
    return type == CHANNEL_TYPE_SATA || type == CHANNEL_TYPE_SAS;
}

// The expander request of one function; the Ret of the exchange.
Ret sendSmp(Adapter* controller, uint8_t function, uint32_t length, int32_t expander, int phy, SmpCommand& command)
{
    command.initSMPCommand(function, length);
    // A negative phy means the request names none, as with REPORT GENERAL; the phy field is then
    // left as initSMPCommand set it.
    if (phy >= 0)
        command.setphyID(static_cast<uint8_t>(phy));
    return controller->smpPassThrough(function, static_cast<unsigned int>(expander), command, 0x7FFFFFFF, 0x7FFFFFFF);
}

} // namespace

int PhyErrorLog::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void PhyErrorLog::menuEntry()
{
    printMenuLine(Word, "displays PHY error logs for controller or device or an expander PHY");
}

void PhyErrorLog::displayHelp()
{
    // Type 2 gets a shorter text with the DEVICE forms alone. The other types share the longer
    // text below, where type 0 also adds the noprompt word and the note on support.
    if (controllerType == 2) {
        put(" Usage: PHYERRORLOG <Controller#> DEVICE <Channel# ID#>\n"
            " Usage: PHYERRORLOG <Controller#> DEVICE ALL\n"
            " ==============================================================\n"
            "\n"
            " Example: PHYERRORLOG 1 DEVICE 0 0\n"
            " Example: PHYERRORLOG 1 DEVICE ALL\n"
            " Displays PHY error logs for controller or physical devices.\n"
            "    Channel# ID#     : Channel and ID of the device whose PHY error log is needed.\n"
            "    PHY#             : The PHY identifier.\n"
            "    ALL (Optional)   : Displays PHY error log for all physical devices.\n");
        return;
    }
    const bool both = controllerType == 0;
    const char* const tail = both ? " [noprompt]\n" : "\n";
    for (const char* usage : {" Usage: PHYERRORLOG <Controller#>", " Usage: PHYERRORLOG <Controller#> DEVICE <Channel# ID#>",
                              " Usage: PHYERRORLOG <Controller#> DEVICE ALL",
                              " Usage: PHYERRORLOG <Controller#> EXPANDER <ExpanderID#> <PHY#>",
                              " Usage: PHYERRORLOG <Controller#> EXPANDER <ExpanderID#> ALL"}) {
        put(usage);
        put(tail);
    }
    put(" ==============================================================\n"
        "\n"
        " Example: PHYERRORLOG 1\n"
        " Example: PHYERRORLOG 1 DEVICE 0 0\n"
        " Example: PHYERRORLOG 1 DEVICE ALL\n"
        " Example: PHYERRORLOG 1 EXPANDER 1\n"
        " Example: PHYERRORLOG 1 EXPANDER ALL\n"
        " Displays PHY error logs for controller or expander PHY or physical devices.\n");
    if (both)
        put(" Some controllers do not support this operation.\n\n");
    put("    Channel# ID#     : Channel and ID of the device whose PHY error log is needed.\n"
        "    Expander#        : Expander ID to whom the command needs to be sent.\n"
        "    PHY#             : The PHY identifier.\n"
        "    ALL (Optional)   : Displays PHY error log for all physical devices or expander PHYs.\n");
}

int PhyErrorLog::loadArguments(char** argv, int argc, NexlorPlugin* library)
{
    // Every field is set back first, so a second parse on the same object cannot inherit a mode,
    // an ALL or a number from the one before.
    what = Mode::Controller;
    allDrives = allPhys = false;
    channel = device = expander = phy = -1;
    // The longest form has six words, counting the program and the command: PHYERRORLOG 1 DEVICE 0
    // 0 gives argc 6.
    if (argc > 6 || argc < 3)
        return 3;
    const int found = parseControllerNumber(argv[2], adapterNumber, library);
    if (found != 0)
        return found;
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    int index = 3;
    // Without a mode word the controller's own phys are meant, but a Brisnel controller must be
    // given one. For other controllers PHYERRORLOG 1 has argc 3, skips this block and keeps
    // Mode::Controller with index still at 3.
    if (isBrisnelController(controller) || argc > 3) {
        if (argc <= index)
            return 3;
        if (sameWord(argv[index], "DEVICE"))
            what = Mode::Device;
        else if (sameWord(argv[index], "EXPANDER"))
            what = Mode::Expander;
        else
            return 3;
        ++index;
    }
    if (what == Mode::Device) {
        if (index < argc && sameWord(argv[index], "ALL")) {
            allDrives = true;
            ++index;
        } else {
            // Both numbers must be there before either is read: with DEVICE 0 the index is 4 and
            // argc 5, so the words are refused.
            if (index + 1 >= argc)
                return 3;
            channel = ascii2int(argv[index]);
            device = ascii2int(argv[index + 1]);
            if (channel == INVALID || device == INVALID)
                return 3;
            index += 2;
        }
    } else if (what == Mode::Expander) {
        // The expander ID and a phy number or ALL are both required. The ID's range is checked
        // later, in executeExpanderPhyErrorLog, where the number of expanders is known.
        if (index + 1 >= argc)
            return 3;
        expander = ascii2int(argv[index]);
        if (expander == INVALID)
            return 3;
        if (sameWord(argv[index + 1], "ALL")) {
            allPhys = true;
        } else {
            phy = ascii2int(argv[index + 1]);
            if (phy == INVALID)
                return 3;
        }
        index += 2;
    }
    // Refuses words left over after the mode's own. DEVICE ALL 7 stops with index 5 while argc is
    // 6, so it returns 3.
    if (index != argc)
        return 3;
    debugArgumentsValid(Word);
    return 0;
}

int PhyErrorLog::execute(NexlorPlugin* library)
{
    debugExecuting(Word);
    // Starts from success, so the exits that come before a read do not show the result of an
    // earlier command.
    returnCodes = Ret(0);
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (controller == nullptr)
        return 6;
    if (what == Mode::Device)
        return executeDrivePhyErrorLog(controller);
    if (what == Mode::Expander) {
        // The parser accepts EXPANDER for this kind of controller; it is turned down here with a
        // message instead of a usage error.
        if (isBrisnelController(controller)) {
            put("The requested feature is not supported on this controller.\n");
            return 2;
        }
        return executeExpanderPhyErrorLog(controller);
    }
    // The phy error information is updated before the list is taken, and a failure ends the run
    // before anything is printed.
    returnCodes = controller->updateControllerSASPhyErrorLogInfo();
    if (returnCodes.GetReturnCode() != 0)
        return 5;
    const std::vector<SASPhy*>& phys = controller->getControllerSASPhys();
    if (phys.empty()) {
        // adapterNumber counts from 0 and the user's numbers from 1, so index 0 is shown as
        // controller 1.
        std::printf("No PHY logs reported by controller %d\n", static_cast<int>(adapterNumber) + 1);
        return 1;
    }
    put("\n");
    displayControllerPHYLogBanner(controller);
    for (SASPhy* one : phys)
        displayControllerPHYInfo(one);
    return 0;
}

// Handles one drive and returns nothing, so a failed, declined or unsupported drive is passed over
// and the caller's loop goes on. returnCodes ends up with the result of the last drive that was
// actually read.
void PhyErrorLog::logOneOfAll(HardDrive* drive)
{
    if (static_cast<int>(drive->getState()) == FailedState) {
        std::printf("Cannot issue drive PHY error log command to a failed drive, channel: %d device: %d\n",
                    channelOf(drive), deviceOf(drive));
        return;
    }
    // The question is asked only for a spun-down drive and only while prompting is on; with prompt
    // at 0 the read goes ahead at once. A refusal skips this drive alone.
    if (DrivePowerState::spunDown(drive->pmState) && prompt != 0 && !spinUpAccepted(drive))
        return;
    if (!supportedInterface(drive)) {
        std::printf("Interface type not supported channel: %d device: %d.\n", channelOf(drive), deviceOf(drive));
        return;
    }
    returnCodes = readDriveLog(drive, true);
    if (returnCodes.GetReturnCode() != 0)
        std::printf("Drive PHY error command failed for drive, channel: %d device: %d\n", channelOf(drive),
                    deviceOf(drive));
}

int PhyErrorLog::executeDrivePhyErrorLog(Adapter* controller)
{
    if (allDrives) {
        // The stand-in of a member that is gone is no drive to read.
        std::vector<HardDrive*> drives = Frontend::hardDrivesOf(controller);
        drives.erase(std::remove_if(drives.begin(), drives.end(), isMissingMemberStandIn), drives.end());
        if (drives.empty()) {
            std::printf("No physical devices connected to controller %d\n", static_cast<int>(adapterNumber) + 1);
            return 2;
        }
        put("\n");
        for (HardDrive* drive : drives)
            logOneOfAll(drive);
        return 0;
    }
    PhysicalDevice* found =
        Frontend::deviceAt(controller, static_cast<uint64_t>(channel), static_cast<uint64_t>(device));
    if (found == nullptr) {
        put("The device specified does not exist.\n");
        return 2;
    }
    // The address may belong to a device of another kind; the cast then gives null and the command
    // stops before using drive-only calls.
    auto* drive = dynamic_cast<HardDrive*>(found);
    if (drive == nullptr) {
        put("Device is not a hard drive. Aborting.\n");
        return 2;
    }
    // Checked before the spin-up question, so the user is not asked about a drive that will be
    // refused anyway.
    if (static_cast<int>(drive->getState()) == FailedState) {
        std::printf("Cannot issue drive PHY error log command to a failed drive, channel: %d device: %d\n",
                    channelOf(drive), deviceOf(drive));
        return 2;
    }
    if (DrivePowerState::spunDown(drive->pmState) && prompt != 0) {
        put("\n");
        if (!spinUpAccepted(drive))
            return 2;
    }
    if (!supportedInterface(drive)) {
        put("Interface type not supported.\n");
        return 2;
    }
    returnCodes = readDriveLog(drive, false);
    // Ends quietly with 1. Other failures are reported below and return 5, as does a successful
    // read, with the result itself in returnCodes.
    if (returnCodes.GetReturnCode() == InvalidPage)
        return 1;
    if (returnCodes.GetReturnCode() != 0)
        std::printf("Drive PHY error command failed for drive, channel: %d device: %d\n", channelOf(drive),
                    deviceOf(drive));
    return 5;
}

int PhyErrorLog::executeExpanderPhyErrorLog(Adapter* controller)
{
    returnCodes = Ret(0);
    // Without SMP passthrough no request is sent. A result with both codes at -1 is made here, so
    // this refusal leaves through the same return value as a failed library call.
    if (featureOf(controller, featSMPPassthrough) == 0) {
        Ret refused(-1);
        refused.APIReturnCode = -1;
        returnCodes = refused;
        return 5;
    }
    // Has to succeed before the number of expanders is compared with the ID below.
    returnCodes = controller->getExpanderCount();
    if (returnCodes.GetReturnCode() != 0)
        return 5;
    // IDs count from 0: with two expanders, 0 and 1 pass and 2 is refused. The unsigned cast turns
    // a negative ID into a very large one, so the same test refuses it.
    if (static_cast<uint32_t>(expander) >= controller->getNumberOfExpanders()) {
        put("\nInvalid Expander ID in the Command\n");
        return 2;
    }
    SmpCommand command;
    if (!allPhys) {
        returnCodes = sendSmp(controller, SmpCommand::ReportPhyErrorLog, SmpCommand::PhyRequestLength, expander, phy, command);
        if (returnCodes.GetReturnCode() != 0)
            return 5;
        // The exchange can succeed while the expander's answer is still not usable, so the
        // response is checked apart from the return code before it is printed.
        if (!validateSMPResponse(command.getResponseData()))
            return 1;
        printSMPResponse(SmpCommand::ReportPhyErrorLog, command.getResponseData(), true, false);
        return 0;
    }
    // For ALL, the expander is first asked for its general report, which holds the phy count that
    // bounds the loop below.
    returnCodes = sendSmp(controller, SmpCommand::ReportGeneral, SmpCommand::PlainRequestLength, expander, -1, command);
    if (returnCodes.GetReturnCode() != 0)
        return 5;
    if (!validateSMPResponse(command.getResponseData()))
        return 1;
    const Buffer& general = command.getResponseData();
    const int phys = StructureLayouts::SmpReportGeneralLayout::read(general.data, general.length).phyCount;
    const std::string rule = "\n" + std::string(97, '-') + "\n";
    // Phys are numbered from 0, so a count of 12 asks for phys 0 to 11. Each gets a fresh command,
    // which keeps one phy's answer from being taken for the next one's.
    for (int n = 0; n < phys; ++n) {
        SmpCommand log;
        const Ret answer = sendSmp(controller, SmpCommand::ReportPhyErrorLog, SmpCommand::PhyRequestLength, expander, n, log);
        // A phy that fails or answers badly prints no counters, but its rule still follows and the
        // loop goes on. The result stays in the local variable, so returnCodes keeps that of the
        // general report.
        if (answer.GetReturnCode() == 0 && validateSMPResponse(log.getResponseData()))
            printSMPResponse(SmpCommand::ReportPhyErrorLog, log.getResponseData(), true, false);
        put(rule.c_str());
    }
    return 0;
}
