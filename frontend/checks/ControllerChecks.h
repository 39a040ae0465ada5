// What the controller-setting and task commands share: the flag and HBA-mode
// tests (the printers read them too), the refusal texts they print, the
// notes of their help variants, and the look-up of the controller they
// address.
#pragma once

#include "RaidModel/Interface/tree/ModelEnums.h"

#include <cstdint>
#include <cstdio>

class Adapter;
class NexlorPlugin;

// The refusal texts.
extern const char* const NotSupportedText;  // the controller lacks the feature
extern const char* const NotEnabledText;    // the feature is off
extern const char* const FamilyRefusedText; // the command is not for this family
extern const char* const HbaRefusedText;    // the controller runs in HBA mode

void printNotSupported(FILE* stream = stdout);
void printNotEnabled(FILE* stream = stdout);
void printFamilyRefused(FILE* stream = stdout);
// With debug lines on: the feature test passed.
void debugFeatureEnabled();

// The controller's value of `flag` (0 without a controller).
int featureOf(Adapter* controller, FeatureEnum flag);
// featHBAMode is 1 and the controller runs in HBA mode.
bool isInHbaMode(Adapter* controller);
// Prints the HBA refusal when the controller runs in HBA mode.
bool refusedForHbaMode(Adapter* controller);
// The controller's logical-drive number limit: its simple-volume count in a
// volume mode when it has the simple-volume feature, else its top-level
// logical-drive count.
unsigned long logicalDriveNumberLimit(Adapter* controller);

// The help variants by the controller families present: the note after a
// help's description when both families are present (or none), and the
// closing note when only second-family controllers are present.
void printHelpNoteBothFamilies();
void printHelpClosingSecondFamily();
// " " and 83 "=".
void printHelpSeparator();

// The controller a setting command addresses (0-based number).
struct ControllerLookup {
    Adapter* controller = nullptr;
    int outcome = 0; // 0 found; 1 no tree ("System Failure" printed); 6 none
};
ControllerLookup lookUpController(NexlorPlugin* library, long number, bool reportNoTree);

// Reads the controller number of the command line (1-based) into
// `adapterNumber` (0-based): 3 when the word is not a number; with a
// library, 6 when it names no controller; else 0.
int parseControllerNumber(const char* word, int32_t& adapterNumber, NexlorPlugin* library = nullptr);

// A command line of the command word and the controller number alone:
// 3 when it has another count of words, else parseControllerNumber's
// outcome for argv[2].
int parseControllerNumberAlone(char** argv, int argc, int32_t& adapterNumber);
