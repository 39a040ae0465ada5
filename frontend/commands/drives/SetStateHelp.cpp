// SETSTATE's help in its four variants: every controller in HBA mode, both
// families (or none), first family only, second family only.
#include "frontend/commands/drives/SetState.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/commands/HelpLines.h"

#include "frontend/settings/Globals.h"

#include <cstdio>
#include <string>

namespace {

// The first four values are the variants, one bit each, and the rest are unions used as row masks.
// A row belongs to a variant when its mask contains that bit: NotFirst is 1 | 4 = 5, so it covers
// Both and Second but neither First (2) nor Hba (8). A further variant would need a free bit of
// its own and a place in All.
enum Shown : unsigned {
    Both = 1,
    First = 2,
    Second = 4,
    Hba = 8,
    Raid = Both | First | Second,
    NotFirst = Both | Second,
    NotSecond = Both | First,
    All = Raid | Hba,
};

// For Hba only two masks here contain bit 8, the second usage row and the closing DDD example.
// Both takes the LOGICALDRIVE forms through NotSecond and also has ARRAY rows of its own. Some
// rows differ only in their blanks, such as the two HSP ARRAY examples, so merging them would
// change the printed text.
constexpr HelpLine Usage[] = {
    {NotSecond, " Usage: SETSTATE <Controller#> DEVICE <Channel# ID#> <State> [LOGICALDRIVE <LD#> [LD#] ... ] [noprompt] [nologs]"},
    {Second | Hba, " Usage: SETSTATE <Controller#> DEVICE <Channel# ID#> <State> [noprompt] [nologs]"},
    {Both, " Usage: SETSTATE <Controller#> DEVICE <Channel# ID#> <State> [ARRAY <AR#>] [SPARETYPE <TYPE>] [noprompt] [nologs]"},
    {Second, " Usage: SETSTATE <Controller#> DEVICE <Channel# ID#> <State> [ARRAY <AR#> [AR#] ... ] [SPARETYPE <TYPE>] [noprompt] [nologs]"},
    {NotSecond, " Usage: SETSTATE <Controller#> LOGICALDRIVE <LogicalDrive#> OPTIMAL [ADVANCED option] [noprompt] [nologs]"},
    {Second, " Usage: SETSTATE <Controller#> LOGICALDRIVE <LogicalDrive#>  OPTIMAL [ADVANCED option] [noprompt] [nologs]"},
    {NotSecond, " Usage: SETSTATE <Controller#> DEVICE <Channel# ID#> <State> TEMBRA"},
    {NotSecond, " Example: SETSTATE 1 DEVICE 0 0 RDY LOGICALDRIVE 0 "},
    {Both, " Example: SETSTATE 1 DEVICE 0 0 HSP ARRAY 0 SPARETYPE 2"},
    {Second, " Example: SETSTATE 1 DEVICE 0 0 HSP ARRAY 0 SPARETYPE 2 "},
    {NotSecond, " Example: SETSTATE 1 LOGICALDRIVE 0 ADVANCED nocheck "},
    {Second, " Example: SETSTATE 1 LOGICALDRIVE 0 OPTIMAL ADVANCED nocheck "},
    {All, " Example: SETSTATE 1 DEVICE 0 0 DDD "},
};

// Sentences run across rows, so the order matters: the opening line exists once for Raid and once
// for Hba, and the All row after them finishes either one. Raid and Hba share no bit, which gives
// each variant exactly one opening. The "Physical states" heading is split the same way, on the
// HSP row for Raid and on the RDY row for Hba.
constexpr HelpLine Descriptions[] = {
    {Raid, " Redefine the state of a physical or logical device from its"},
    {Hba, " Redefine the state of a physical device from its"},
    {All, " current state to the designated state."},
    {Raid, "    DEVICE parameters"},
    {All, "    Channel# ID#     : The Channel and ID of the device whose state will be altered."},
    {Raid, "    Physical states  : HSP, Create a hot spare from a ready drive."},
    {NotSecond, "                       Optional [LOGICALDRIVE <LD#> [LD#] ...] parameters"},
    {NotSecond, "                       Dedicates the HSP to one or more logical devices."},
    {Second, "                       Optional [ARRAY <AR#> [AR#] ...] parameters"},
    {Second, "                       Dedicates the HSP to one or more arrays."},
    {Raid, "                     : RDY, Remove a hot spare designation."},
    {NotSecond, "                       Optional [LOGICALDRIVE <LD#> [LD#] ...] parameters"},
    {NotSecond, "                       removes a dedicated HSP from one or more logical devices."},
    {Second, "                       Optional [ARRAY <AR#> [AR#] ...] parameters"},
    {Second, "                       removes a dedicated HSP from one or more arrays."},
    {Raid, "                       Attempts to change drive from Failed to Ready."},
    {Hba, "    Physical states  : RDY, Attempts to change drive from Failed to Ready."},
    {NotFirst | Hba, "                       Some controllers do not support this option."},
    {All, "                     : DDD, Force a drive to Failed."},
    {NotFirst | Hba, "                     : EED, Enable an erased drive."},
    {NotFirst, "    ARRAY <AR#>       : The array to which the device will belong to."},
    {Raid, "    LOGICALDRIVE parameters"},
    {Raid, "    LogicalDrive#    : logical device ID to be forced optimal."},
    {Raid, "    ADVANCED         : Optional parameter indicating an advanced option will be attempted."},
    {Raid, "    Advanced Options   Attention!: using advanced options is dangerous and may result in data loss."},
    {NotSecond, "       nocheck       : Force optimal without a consistency check. "},
    {Second, "       nocheck          : Force optimal without a consistency check. "},
    {NotSecond, "    TEMBRA          : This creates a dedicated hot spare for the tembra provided its a SSD"},
    {NotFirst, "    SPARETYPE        :  Sets the sparetype for the array."},
    {NotFirst, "    Type             :  1 : Dedicated   - A dedicated spare temporarily takes over for a failed"},
    {NotFirst, "                                       drive and can be shared between arrays. "},
    {NotFirst, "                        2 : Autoreplace - An autoreplace spare replaces a failed drive and cannot"},
    {NotFirst, "                                       be shared between arrays."},
    {All, "    noprompt         : Don't prompt for confirmation."},
};

} // namespace

void SetState::displayHelp()
{
    // Both stays in force for every controllerType other than 1 and 2, so there is help text even
    // when neither family is singled out.
    unsigned variant = Both;
    // The mode is tested ahead of the type, so HBA mode wins whichever family the controllers
    // belong to.
    if (controllerMode == 3)
        variant = Hba;
    else if (controllerType == 1)
        variant = First;
    else if (controllerType == 2)
        variant = Second;
    // The row count comes from the array itself, so rows can be added or removed without a number
    // to keep in step. The variant handed over is always a single bit, never a union.
    printHelpLines(Usage, sizeof Usage / sizeof Usage[0], variant);
    if (variant != Hba)
        printHelpSeparator();
    printHelpLines(Descriptions, sizeof Descriptions / sizeof Descriptions[0], variant);
}
