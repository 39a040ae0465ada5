// CREATE's help: one text when only first-family controllers are present,
// one when only second-family ones are, and the full one otherwise.
#include "frontend/commands/logical/Create.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/commands/HelpLines.h"

#include "frontend/settings/Globals.h"

#include <cstdio>
#include <string>

namespace {

enum Shown : unsigned {
    Both = 1,   // the text for both families (or none)
    First = 2,  // first family only
    Second = 4, // second family only
    All = Both | First | Second,
    NotSecond = Both | First,
};

constexpr HelpLine Usage[] = {
    {All, " Usage: CREATE <Controller#> LOGICALDRIVE [Options] <Size> <RAID#> <Channel# ID#> [Channel# ID#] ... "
          "[noprompt] [nologs]"},
    {Both, ""},
    {Both | Second, " Usage: CREATE <Controller#> LOGICALDRIVE [Options] <Size> <RAID#> ARRAY <Array#>[noprompt] [nologs]"},
    {NotSecond, " Usage: CREATE <Controller#> LOGICALDRIVE RVOLUME <LD#> <LD#> [LD#] ... [noprompt] [nologs]"},
    {NotSecond, " Usage: CREATE <Controller#> JBOD <Channel# ID#> [Channel# ID#] ... [noprompt] [nologs]"},
    {NotSecond, " Usage: CREATE <Controller#> TEMBRA [options] <size> <RAID#> <Channel# ID#> [Channel# ID#] ... "
                "[noprompt] [nologs]"},
    {Both, " Usage: CREATE <Controller#> TEMBRA [Options] <Size> <RAID#> ARRAY <Array#>[noprompt] [nologs]"},
    {All, " Example: CREATE 1 LOGICALDRIVE stripesize 1024 0 0 0 0 1 "},
    {NotSecond, " Example: CREATE 1 LOGICALDRIVE NAME LD1 1024 1 ARRAY 0 "},
    {Second, " Example: CREATE 1 LOGICALDRIVE 1024 1 ARRAY 0 "},
    {NotSecond, " Example: CREATE 1 LOGICALDRIVE name LD1 stripesize 16 priority high method quick 1024 5 0 0 0 1 0 2 "},
    {Second, " Example: CREATE 1 LOGICALDRIVE stripesize 16 method build MAX 5 0 0 0 1 0 2 "},
    {NotSecond, " Example: CREATE 1 LOGICALDRIVE RVOLUME 0 "},
    {NotSecond, " Example: CREATE 1 JBOD 0 0 0 1 "},
    {Both, " Example: CREATE 1 TEMBRA ssdoverprovisioningoptimization enable datald 0 1024 1 0 0 0 1 "},
    {First, " Example: CREATE 1 TEMBRA 1024 0 0 0 0 1 "},
    {Both, " Example: CREATE 1 TEMBRA 1024 0 ARRAY 0 "},
};

constexpr HelpLine Title[] = {
    {Both, " Create a new logical device or JBOD or Tembra."},
    {First, " Create a new logical device or JBOD or Tembra."},
    {Second, " Create a new logical device"},
};

// One option: its label, its lines, where it is shown and whether the
// full text adds that some controllers lack it.
struct HelpOption {
    unsigned shown;
    const char* label;
    const char* lines[3];
    bool someControllers;
};

constexpr HelpOption Options[] = {
    {NotSecond, "Stripesize <STRIPE>", {"16, 32, 64, 128, 256*, 512 and 1024 are supported."}, true},
    {Second, "Stripesize <STRIPE>", {"8, 16, 32, 64, 128, 256*, 512 and 1024 are supported."}, false},
    {NotSecond, "Legs <LEG>",
     {"RAID 50: 2 - 16 legs, 3 - 32 drives/leg, 128 drives max.",
      "RAID 60: 2 - 16 legs, 4 - 16 drives/leg, 128 drives max."},
     true},
    {All, "Name <NAME>", {"Optional name of the logical device."}, false},
    {NotSecond, "Priority <PRIORITY>", {"HIGH*, MED, or LOW"}, true},
    {NotSecond, "Method <METHOD>",
     {"Valid options include: BUILD, CLEAR, QUICK, and", "DEFAULT.  SKIP skips initialization (for recovery only)."},
     true},
    {Second, "Method <METHOD>", {"Valid options include: BUILD and DEFAULT."}, false},
    {NotSecond, "Rcache <RCACHE>", {"RON:  read cache on", "ROFF: read cache off"}, true},
    {NotSecond, "Wcache <WCACHE>",
     {"WT:  write-through (Disabled)", "WB:  write-back (Enabled)",
      "WBB: write-back (Enabled) when protected by battery/QZK"},
     true},
    {NotSecond, "LDcache <LDCACHE>", {"LON:  logical device cache on", "LOFF: logical device cache off"}, true},
    {NotSecond, "TembraReadCache <TEMBRA>", {"ION:  Tembra read cache on", "IOFF: Tembra read cache off"}, true},
    {NotSecond, "TembraWriteCache <TEMBRA>", {"ION:  Tembra write cache on", "IOFF: Tembra write cache off"}, true},
    {NotSecond, "TembraWritePolicy <POLICY>",
     {"This argument is valid only if TembraWriteCache is ION", "Valid options are: WB,WT,INSTWB and WBWITHWT"},
     true},
    {Both, "Sectors <SECTORS>", {"Valid options are 32 and 63"}, true},
    {Both | Second, "SSDOverProvisioningOptimization <enable | disable>",
     {"Optimizes SSDs for over-provisioning."}, true},
    {Both, "DataLD <DATALD#>", {"The logical device cached by the Tembra."}, true},
    {All, "Size", {"Use MAX to set size to all remaining available space.", "Use MAXMBR to set the size to 2TB."},
     false},
    {NotSecond, "Raid#",
     {"0, 1, 1E, 10, 5, 5EE, 50, 6, 60, and volume are supported.",
      "The supported raid levels for Tembra are simple volume,0,1,1E,5."},
     false},
    {Second, "Raid#", {"0, 1, 10 and 5 are supported."}, false},
    {NotSecond, "RVOLUME LD#",
     {"2 or more distinct logical devices of RAID levels 0, 1 or 5,", "all of the same level."},
     false},
    {All, "Channel# ID#", {"List of space delimited channel and ID pairs."}, false},
    {Both | Second, "ARRAY <Array#>", {"The array on which the logical device is created."}, false},
    {NotSecond, "TEMBRA", {"Command to create Tembra container.Only SSDs can be used to create Tembra."}, false},
    {All, "noprompt", {"No prompt for confirmation."}, false},
};

unsigned currentVariant()
{
    if (controllerType == 1)
        return First;
    if (controllerType == 2)
        return Second;
    return Both;
}

} // namespace

void Create::displayHelp()
{
    const unsigned variant = currentVariant();
    printHelpLines(Usage, sizeof Usage / sizeof Usage[0], variant);
    printHelpSeparator();
    printHelpLines(Title, sizeof Title / sizeof Title[0], variant);
    constexpr int LabelWidth = 34;
    for (const HelpOption& option : Options) {
        if ((option.shown & variant) == 0)
            continue;
        bool firstLine = true;
        for (const char* line : option.lines) {
            if (line == nullptr)
                break;
            std::fprintf(stdout, "    %-*s%s %s\n", LabelWidth, firstLine ? option.label : "",
                         firstLine ? ":" : " ", line);
            firstLine = false;
        }
        if (option.someControllers && variant == Both)
            std::fprintf(stdout, "    %-*s  %s\n", LabelWidth, "", "Some controllers do not support this parameter.");
    }
    std::fputs(" * default parameter in MOST circumstances\n", stdout);
}
