// DELETE's help in its three variants: both families (or none), first
// family only, second family only.
#include "frontend/commands/logical/Delete.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/commands/HelpLines.h"

#include "frontend/settings/Globals.h"

#include <cstdio>
#include <string>

namespace {

enum Shown : unsigned {
    Both = 1,
    First = 2,
    Second = 4,
    NotSecond = Both | First,
    All = Both | First | Second,
};

constexpr HelpLine Lines[] = {
    {All, " Usage: DELETE <Controller#> LOGICALDRIVE <ld#> [noprompt] [nologs]"},
    {NotSecond, " Usage: DELETE <Controller#> LOGICALDRIVE <ld#> <ld#> ... [PRESERVEPARTITION] [noprompt] [nologs]"},
    {NotSecond, " Usage: DELETE <Controller#> LOGICALDRIVE ALL [PRESERVEPARTITION] [noprompt] [nologs]"},
    {Second, " Usage: DELETE <Controller#> LOGICALDRIVE ALL [noprompt] [nologs]"},
    {NotSecond, " Usage: DELETE <Controller#> JBOD <Channel# ID#> [Channel# ID#] ... [noprompt] [nologs]"},
    {NotSecond, " Usage: DELETE <Controller#> JBOD ALL [noprompt] [nologs]"},
    {NotSecond, " Usage: DELETE <Controller#> TEMBRA"},
    {Both | Second, " Usage: DELETE <Controller#> ARRAY <arr#> [noprompt] [nologs]"},
    {Both, " Usage: DELETE <Controller#> ARRAY <arr#> <arr#> ... [noprompt] [nologs]"},
    {Both | Second, " Usage: DELETE <Controller#> ARRAY ALL [noprompt] [nologs]"},
    {All, " Example: DELETE 1 LOGICALDRIVE 0"},
    {NotSecond, " Example: DELETE 1 LOGICALDRIVE 0 1 PRESERVEPARTITION"},
    {All, " Example: DELETE 1 LOGICALDRIVE ALL"},
    {NotSecond, " Example: DELETE 1 JBOD 0 0 0 1"},
    {NotSecond, " Example: DELETE 1 JBOD ALL"},
    {NotSecond, " Example: DELETE 1 TEMBRA"},
    {Both | Second, " Example: DELETE 1 ARRAY 0"},
    {Both, " Example: DELETE 1 ARRAY 0 1"},
    {Both | Second, " Example: DELETE 1 ARRAY ALL"},
};

constexpr HelpLine Descriptions[] = {
    {Both, " Delete one or more logical devices or JBODs or Tembra or array from the controller."},
    {First, " Delete one or more logical devices or JBODs or Tembra from the controller."},
    {Second, " Delete one or more logical devices or array from the controller."},
    {All, "    ld#               : Number of the logical device to be deleted"},
    {Both | Second, "    arr#              : Array ID of the array to be deleted"},
    {NotSecond, "    ALL               : Deletes all logical drives or JBODs"},
    {Second, "    ALL               : Deletes all logical drives or array"},
    {NotSecond, "    Channel# ID#      : List of space-delimited channel and ID pairs of the JBODs"},
    {NotSecond, "    PRESERVEPARTITION : Deletes logical drives without partitions."},
    {NotSecond, "                        It is applicable ONLY for ALL or multiple LD#."},
    {Both, "    noprompt : Don't prompt for confirmation."},
    {First | Second, "    noprompt          : Don't prompt for confirmation."},
    {Both, " Some controllers do not support multiple Logical Drive/Array deletion."},
};

} // namespace

void Delete::displayHelp()
{
    const unsigned variant = controllerType == 1 ? First : controllerType == 2 ? Second : Both;
    printHelpLines(Lines, sizeof Lines / sizeof Lines[0], variant);
    printHelpSeparator();
    printHelpLines(Descriptions, sizeof Descriptions / sizeof Descriptions[0], variant);
}
