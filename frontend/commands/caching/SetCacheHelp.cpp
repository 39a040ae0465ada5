// SETCACHE's help in its six variants: both families, the first or the
// second family, each with every controller in HBA mode or not.
#include "frontend/commands/caching/SetCache.h"
#include "frontend/commands/HelpLines.h"

#include "frontend/checks/ControllerChecks.h"
#include "frontend/settings/Globals.h"

#include <cstdio>

namespace {

enum Shown : unsigned {
    Both = 1,
    BothHba = 2,
    First = 4,
    FirstHba = 8,
    Second = 16,
    SecondHba = 32,
    Devices = Both | BothHba | First | FirstHba,
    Ratio = Both | BothHba | Second | SecondHba,
    LogicalForms = Both | First | Second,
    SecondSettings = Both | Second,
    Everyone = Devices | Second | SecondHba,
};

constexpr HelpLine Usage[] = {
    {LogicalForms, " Usage: SETCACHE <Controller#> LOGICALDRIVE <LogicalDrive#> <logical mode> [noprompt] [nologs]"},
    {Devices, " Usage: SETCACHE <Controller#> DEVICE <Channel# ID#> <physical mode> [nologs]"},
    {Everyone, " Usage: SETCACHE <Controller#> DEVICEALL <policy> [noprompt] [nologs]"},
    {Ratio, " Usage: SETCACHE <Controller#> CACHERATIO <read#> <write#>"},
    {SecondSettings, " Usage: SETCACHE <Controller#> WAITFORCACHEROOM <enable | disable>"},
    {SecondSettings, " Usage: SETCACHE <Controller#> NOBATTERYWRITECACHE <enable | disable>"},
    {Both | First, " Example: SETCACHE 1 LOGICALDRIVE 0 ron "},
    {Second, " Example: SETCACHE 1 LOGICALDRIVE 0 con "},
    {Devices, " Example: SETCACHE 1 DEVICE 0 0 wt "},
    {Devices, " Example: SETCACHE 1 DEVICEALL drivespecific "},
    {Second | SecondHba, " Example: SETCACHE 1 DEVICEALL enable "},
    {Ratio, " Example: SETCACHE 1 CACHERATIO 60 40 "},
    {SecondSettings, " Example: SETCACHE 1 WAITFORCACHEROOM enable "},
    {SecondSettings, " Example: SETCACHE 1 NOBATTERYWRITECACHE enable "},
};

constexpr HelpLine Descriptions[] = {
    {Ratio, " Changes a device's cache mode. Changes a controller's cache setting."},
    {First | FirstHba, " Changes a device's cache mode."},
    {LogicalForms, "  LOGICALDRIVE parameters"},
    {Both | First, "    ron  - read cache enabled"},
    {Both | First, "    roff - read cache disabled"},
    {Both | First, "    wt   - write through"},
    {Both | First, "    wb   - write back"},
    {Both | First, "    wbb  - write back with battery/QZK"},
    {LogicalForms, "    con  - cache enabled"},
    {LogicalForms, "    coff - cache disabled"},
    {Both, "    Some controllers do not support all listed policies."},
    {Devices, "  DEVICE parameters"},
    {Devices, "    wt   - write through"},
    {Devices, "    wb   - write back"},
    {Both | BothHba, "    Some controllers do not support setting physical modes."},
    {Devices, "  DEVICEALL parameters"},
    {Devices, "    Policy         : disable\t      - write back for all physical drives"},
    {Devices, "                     enable           - write through for all physical drives"},
    {Devices, "                     drivespecific    - user can set for an individual physical drive"},
    {Both | BothHba, "    Some controllers do not support all listed policies."},
    {Ratio, "  CACHERATIO parameters"},
    {Ratio, "    Read#  : Read cache percentage on the controller"},
    {Ratio, "    Write# : Write cache percentage on the controller"},
    {SecondSettings, "  WAITFORCACHEROOM parameters"},
    {SecondSettings, "    When the cache is full, a request waits for room in the read/write cache"},
    {SecondSettings, "    instead of bypassing it. Waiting prevents RAID 1 inconsistencies that"},
    {SecondSettings, "    bypassing the cache can cause, at some cost in performance."},
    {SecondSettings, "    The setting applies to every logical drive of the controller."},
    {SecondSettings, "    enable  - wait for cache room"},
    {SecondSettings, "    disable - bypass the cache when it is full"},
    {SecondSettings, "  NOBATTERYWRITECACHE parameters"},
    {SecondSettings, "    Allows write caching when a battery/capacitor is not present or not fully charged."},
    {SecondSettings, "    The setting affects all logical drives and needs at least one logical drive."},
    {SecondSettings | SecondHba, "    enable  - write caching without a charged battery/capacitor"},
    {SecondSettings | SecondHba, "    disable - no write caching without a charged battery/capacitor"},
};

unsigned helpVariant()
{
    const bool hba = controllerMode == 3;
    if (controllerType == 1)
        return hba ? FirstHba : First;
    if (controllerType == 2)
        return hba ? SecondHba : Second;
    return hba ? BothHba : Both;
}

} // namespace

void SetCache::displayHelp()
{
    const unsigned variant = helpVariant();
    printHelpLines(Usage, sizeof Usage / sizeof Usage[0], variant);
    printHelpSeparator();
    printHelpLines(Descriptions, sizeof Descriptions / sizeof Descriptions[0], variant);
}
