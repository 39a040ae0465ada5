/*
 * Tests whether a command may act on a controller, and turns the command line's controller number
 * into the index the library look-up takes. The feature and mode tests read the Adapter at call
 * time, while the help notes depend on the global controllerType. Users count controllers from 1
 * and the look-ups from 0, so parsing converts the number and later steps use it as it is.
 */
#include "frontend/checks/ControllerChecks.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/settings/Globals.h"
#include "frontend/tree/TreeLookup.h"

#include <string>

const char* const NotSupportedText = "The requested feature is not supported on this controller.\n";
const char* const NotEnabledText = "The requested feature is not enabled on this controller.\n";
const char* const FamilyRefusedText = "Command not supported for this controller\n";
const char* const HbaRefusedText = "The operation is not allowed as the controller mode is set to HBA.\n";

void printNotSupported(FILE* stream)
{
    std::fputs(NotSupportedText, stream);
}

void printNotEnabled(FILE* stream)
{
    std::fputs(NotEnabledText, stream);
}

void printFamilyRefused(FILE* stream)
{
    std::fputs(FamilyRefusedText, stream);
}

void debugFeatureEnabled()
{
    if (QELM_DEBUG != 0)
        std::fputs("The requested feature is supported and enabled.\n", stderr);
}

int featureOf(Adapter* controller, FeatureEnum flag)
{
    return controller == nullptr ? 0 : controller->getFeature(flag);
}

bool isInHbaMode(Adapter* controller)
{
    // Both must hold: the feature value is exactly 1 and the functional mode is 2. A null
    // controller yields feature 0, so the && stops before the pointer is used.
    return featureOf(controller, featHBAMode) == 1 && controller->getFunctionalMode() == 2;
}

bool refusedForHbaMode(Adapter* controller)
{
    if (!isInHbaMode(controller))
        return false;
    std::fputs(HbaRefusedText, stdout);
    return true;
}

unsigned long logicalDriveNumberLimit(Adapter* controller)
{
    if (controller == nullptr)
        return 0;
    const int mode = controller->getFunctionalMode();
    if (featureOf(controller, featSimpleVolumeMode) != 0 && (mode == 1 || mode == 4))
        return controller->getMaxSimpleVolumes();
    // A negative limit becomes 0, because the cast to unsigned long would turn -1 into a huge
    // count.
    const int limit = controller->getMaxTopLevelLogicalDrives();
    return limit < 0 ? 0 : static_cast<unsigned long>(limit);
}

void printHelpNoteBothFamilies()
{
    if (controllerType == 0)
        std::fputs(" Some controllers do not support this operation.\n\n", stdout);
}

void printHelpClosingSecondFamily()
{
    if (controllerType == 2)
        std::fputs("\n * Controller(s) detected do not support this operation.\n", stdout);
}

void printHelpSeparator()
{
    std::fprintf(stdout, " %s\n", std::string(83, '=').c_str());
}

ControllerLookup lookUpController(NexlorPlugin* library, long number, bool reportNoTree)
{
    ControllerLookup found;
    unsigned long count = 0;
    if (library == nullptr || library->getControllerCount(count).ReturnCode != 0) {
        if (reportNoTree) {
            std::fputs("\nSystem Failure.\n", stdout);
            found.outcome = 1;
        } else {
            found.outcome = 6;
        }
        return found;
    }
    // The cast also gives null when the object found is no Adapter, so that case ends as 6 too.
    found.controller = dynamic_cast<Adapter*>(Frontend::findController(library, number));
    found.outcome = found.controller == nullptr ? 6 : 0;
    return found;
}

int parseControllerNumber(const char* word, int32_t& adapterNumber, NexlorPlugin* library)
{
    const int32_t number = ascii2int(word);
    if (number == INVALID)
        return 3;
    // The INVALID test must come before the subtraction, since INT32_MIN - 1 would overflow. The
    // word "1" stores 0; the number is stored even when the look-up then returns 6.
    adapterNumber = number - 1;
    if (library != nullptr && Frontend::findController(library, adapterNumber) == nullptr)
        return 6;
    return 0;
}

int parseControllerNumberAlone(char** argv, int argc, int32_t& adapterNumber)
{
    if (argc != 3)
        return 3;
    // With no library passed, 0 means the word is a number, not that such a controller exists.
    return parseControllerNumber(argv[2], adapterNumber);
}
