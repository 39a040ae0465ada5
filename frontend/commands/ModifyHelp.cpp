// MODIFY's help: the array and logical-drive moves of second-family
// controllers, with the operations of the controllers present.
#include "frontend/commands/Modify.h"

#include "frontend/Globals.h"

#include <cstdio>
#include <string>

namespace {

// One bit stands for one help variant, and a row's mask tells which variants show it. Both is a
// bit of its own, not First | Second: a row marked Both is left out when controllerType is 1 or 2.
// All is 1 | 2 | 4 = 7 and matches whichever variant is chosen.
enum Shown : unsigned {
    Both = 1,
    First = 2,
    Second = 4,
    NotFirst = Both | Second,
    All = Both | First | Second,
};

struct HelpLine {
    unsigned shown;
    const char* text;
};

// EXPAND and SHRINK rows carry Both and the other operations All, so variant 1 prints twelve rows
// and variants 2 and 4 print eight. An operation's usage and example need the same mask, or one
// would show without the other.
constexpr HelpLine Usage[] = {
    {Both, " Usage: MODIFY <Controller#> ARRAY <Array#> EXPAND [modifyparitygroups] <Channel# ID#> [Channel# ID#] ... [nologs]"},
    {Both, " Usage: MODIFY <Controller#> ARRAY <Array#> SHRINK [modifyparitygroups] <Channel# ID#> [Channel# ID#] ... [nologs]"},
    {All, " Usage: MODIFY <Controller#> ARRAY <Array#> MOVE <Channel# ID#> [Channel# ID#] ... [nologs]"},
    {All, " Usage: MODIFY <Controller#> ARRAY <Array#> HEAL <Channel# ID#> [Channel# ID#] ... [nologs]"},
    {All, " Usage: MODIFY <Controller#> LOGICALDRIVE <LD#> MOVEARRAY <Array#> [nologs]"},
    {All, " Usage: MODIFY <Controller#> LOGICALDRIVE <LD#> NEWARRAY <Channel# ID#> [Channel# ID#] ... [nologs]"},
    {Both, " Example: MODIFY 1 ARRAY 1 EXPAND 0 0 0 1"},
    {Both, " Example: MODIFY 1 ARRAY 1 SHRINK 0 0 0 1"},
    {All, " Example: MODIFY 1 ARRAY 1 MOVE 0 2 0 3"},
    {All, " Example: MODIFY 1 ARRAY 1 HEAL 0 0 0 1"},
    {All, " Example: MODIFY 1 LOGICALDRIVE 0 MOVEARRAY 1"},
    {All, " Example: MODIFY 1 LOGICALDRIVE 0 NEWARRAY 0 4 0 5"},
};

// A description that runs over several rows must repeat its mask on the continuation rows, since
// rows are chosen one by one; otherwise stray text would remain under another option.
constexpr HelpLine Descriptions[] = {
    {All, " Expands, shrinks or moves an array. Moves a logical device to a new array"},
    {All, "    ARRAY <Array#>          : The arrayID of the array which needs to be modified."},
    {All, "    LOGICALDRIVE <LD#>      : The logical device number which needs to be modified."},
    {Both, "    EXPAND                  : Expands an array by adding physical devices to it."},
    {Both, "                              Only devices to be added should be specified."},
    {Both, "    SHRINK                  : Shrinks an array by removing physical devices from it."},
    {Both, "                              Only devices which need to be removed should be specified. "},
    {All, "    MOVE                    : Moves an array to a new set of physical devices."},
    {All, "                              Number of new physical devices equalling the existing number of"},
    {All, "                              physical devices in the array need to be specified."},
    {All, "    HEAL                    : Heals an array by replacing failed physical devices in the array with those specified"},
    {All, "    MOVEARRAY               : Moves a logical device specified to an exisitng array specified "},
    {All, "    NEWARRAY                : Moves a logical device specified to a new array created out of physical devices specified."},
    {All, "    modifyparitygroups      : This option specifies reconfiguration of parity groups on the logical devices "},
    {All, "                              based on the final number of physical devices in the array. Parity group modification "},
    {All, "                              will not be performed if this option is not specified. "},
};

void printLines(const HelpLine* lines, size_t count, unsigned variant)
{
    // With variant 4, a Both row gives 1 & 4 = 0 and is skipped, while an All row gives 7 & 4 = 4
    // and is printed. Table order is output order.
    for (size_t i = 0; i < count; ++i)
        if ((lines[i].shown & variant) != 0)
            std::fprintf(stdout, "%s\n", lines[i].text);
}

} // namespace

void Modify::displayHelp()
{
    // A controllerType other than 1 or 2, such as 0, gets the fullest help.
    const unsigned variant = controllerType == 1 ? First : controllerType == 2 ? Second : Both;
    // The row count comes from the array's size, so a row added to the table is printed without a
    // change here.
    printLines(Usage, sizeof Usage / sizeof Usage[0], variant);
    std::fprintf(stdout, " %s\n\n", std::string(83, '=').c_str());
    printLines(Descriptions, sizeof Descriptions / sizeof Descriptions[0], variant);
}
