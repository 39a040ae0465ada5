// MODIFY's help: the migration and expansion of a logical drive, and the
// array and logical-drive moves of second-family controllers, with the
// operations and options of the controllers present.
#include "frontend/commands/logical/Modify.h"
#include "frontend/commands/HelpLines.h"

#include "frontend/settings/Globals.h"

#include <cstdio>
#include <string>

namespace {

enum Shown : unsigned {
    Both = 1,
    First = 2,
    Second = 4,
    NotFirst = Both | Second,
    FirstOrBoth = Both | First,
    All = Both | First | Second,
};

constexpr HelpLine Usage[] = {
    {All, " Usage: MODIFY <Controller#> FROM <LogicalDrive#>"},
    {All, "               TO [Options] <Size> <RAID#> <Channel# ID#> [Channel# ID#] ... [noprompt] [nologs]"},
    {Both, " Usage: MODIFY <Controller#> ARRAY <Array#> EXPAND [modifyparitygroups] <Channel# ID#> [Channel# ID#] ... [nologs]"},
    {Both, " Usage: MODIFY <Controller#> ARRAY <Array#> SHRINK [modifyparitygroups] <Channel# ID#> [Channel# ID#] ... [nologs]"},
    {NotFirst, " Usage: MODIFY <Controller#> ARRAY <Array#> MOVE <Channel# ID#> [Channel# ID#] ... [nologs]"},
    {NotFirst, " Usage: MODIFY <Controller#> ARRAY <Array#> HEAL <Channel# ID#> [Channel# ID#] ... [nologs]"},
    {NotFirst, " Usage: MODIFY <Controller#> LOGICALDRIVE <LD#> MOVEARRAY <Array#> [nologs]"},
    {NotFirst, " Usage: MODIFY <Controller#> LOGICALDRIVE <LD#> NEWARRAY <Channel# ID#> [Channel# ID#] ... [nologs]"},
    {All, " Example: MODIFY 1 FROM 0 TO 1024 0 0 0 0 1"},
    {All, " Example: MODIFY 1 FROM 0 TO stripesize 16 1024 1 0 0 0 1"},
    {Both, " Example: MODIFY 1 ARRAY 1 EXPAND 0 0 0 1"},
    {Both, " Example: MODIFY 1 ARRAY 1 SHRINK 0 0 0 1"},
    {NotFirst, " Example: MODIFY 1 ARRAY 1 MOVE 0 2 0 3"},
    {NotFirst, " Example: MODIFY 1 ARRAY 1 HEAL 0 0 0 1"},
    {NotFirst, " Example: MODIFY 1 LOGICALDRIVE 0 MOVEARRAY 1"},
    {NotFirst, " Example: MODIFY 1 LOGICALDRIVE 0 NEWARRAY 0 4 0 5"},
};

constexpr HelpLine Descriptions[] = {
    {All, " Morphs a logical device FROM one RAID level TO another (RAID Level Migration)."},
    {All, " Expands a logical device FROM original TO one with larger capacity (Online Capacity Expansion)."},
    {NotFirst, " Expands, shrinks or moves an array. Moves a logical device to a new array"},
    {All, "    Options                 : Additional creation specifiers"},
    {All, "    Stripesize <STRIPE>     : Stripe size in kilobytes."},
    {All, "                              16, 32, 64, 128, 256, 512 and 1024 are supported."},
    {FirstOrBoth, "    Legs <LEG>              : LEG is the number of legs for RAID level 50 or 60."},
    {FirstOrBoth, "                              RAID 50/60: 2 - 16 legs, 3 - 16 drives/leg, 48 drives max."},
    {FirstOrBoth, "                              Some controllers do not support this option."},
    {FirstOrBoth, "    Init_Priority <PRIORITY>: Initialization Priority for modification."},
    {FirstOrBoth, "                              Valid options are: HIGH, MED, or LOW."},
    {FirstOrBoth, "                              Some controllers do not support this option."},
    {All, "    Size                    : Size of the logical device in megabytes."},
    {All, "                              Use MAX to set size to all available space."},
    {All, "    Raid#                   : Raid level for the new logical device."},
    {FirstOrBoth, "                              0, 1, 10, 5, 5EE, 6, 1adm, 10adm, 50, 60 and SIMPLE_VOLUME are supported."},
    {Second, "                              0, 1, 10 and 5 are supported."},
    {FirstOrBoth, "                              "},
    {FirstOrBoth, "                              Note: For RAID1->SV, CHANNEL# & DRIVE# parameters are ignored."},
    {First, ""},
    {NotFirst, "    ARRAY <Array#>          : The arrayID of the array which needs to be modified."},
    {NotFirst, "    LOGICALDRIVE <LD#>      : The logical device number which needs to be modified."},
    {Both, "    EXPAND                  : Expands an array by adding physical devices to it."},
    {Both, "                              Only devices to be added should be specified."},
    {Both, "    SHRINK                  : Shrinks an array by removing physical devices from it."},
    {Both, "                              Only devices which need to be removed should be specified. "},
    {NotFirst, "    MOVE                    : Moves an array to a new set of physical devices."},
    {NotFirst, "                              Number of new physical devices equalling the existing number of"},
    {NotFirst, "                              physical devices in the array need to be specified."},
    {NotFirst, "    HEAL                    : Heals an array by replacing failed physical devices in the array with those specified"},
    {NotFirst, "    MOVEARRAY               : Moves a logical device specified to an exisitng array specified "},
    {NotFirst, "    NEWARRAY                : Moves a logical device specified to a new array created out of physical devices specified."},
    {NotFirst, "    modifyparitygroups      : This option specifies reconfiguration of parity groups on the logical devices "},
    {NotFirst, "                              based on the final number of physical devices in the array. Parity group modification "},
    {NotFirst, "                              will not be performed if this option is not specified. "},
};

} // namespace

void Modify::displayHelp()
{
    const unsigned variant = controllerType == 1 ? First : controllerType == 2 ? Second : Both;
    printHelpLines(Usage, sizeof Usage / sizeof Usage[0], variant);
    std::fprintf(stdout, " %s\n\n", std::string(83, '=').c_str());
    printHelpLines(Descriptions, sizeof Descriptions / sizeof Descriptions[0], variant);
}
