// TASK's help texts: one for both families, one per family, one for
// controllers in HBA mode.
#include "frontend/commands/drives/Task.h"

#include "frontend/settings/Globals.h"

#include <cstdio>

namespace {

constexpr const char* StartLogicalUsage =
    " Usage: TASK START <Controller#> LOGICALDRIVE <LogicalDrive#> <task> [noprompt] [nologs]\n"
    " Usage: TASK STOP  <Controller#> LOGICALDRIVE <LogicalDrive#> [nologs] \n"
    "\n";
constexpr const char* DeviceUsage =
    " Usage: TASK START <Controller#> DEVICE <Channel# ID#> <task> [<password>][PATTERN <erasePattern>][noprompt] [nologs]\n";
constexpr const char* FirstFamilyDeviceUsage =
    " Usage: TASK START <Controller#> DEVICE <Channel# ID#> <task> [<password>][noprompt] [nologs]\n";
constexpr const char* TembraStartUsage = " Usage: TASK START <Controller#> TEMBRA <task> [noprompt] [nologs] \n";
constexpr const char* DeviceStopUsage = " Usage: TASK STOP  <Controller#> DEVICE <Channel# ID#> [nologs] \n";
constexpr const char* TembraStopUsage = " Usage: TASK STOP  <Controller#> TEMBRA\n";

// The device example of the texts that show PATTERN: the secure erase with
// a password and a pattern, a line the command's grammar takes (a pattern
// follows only the secureerase task).
constexpr const char* PatternExample = " Example: TASK START 1 DEVICE 0 0 secureerase 1234 PATTERN 1 \n";

constexpr const char* Rule =
    " ===================================================================================\n";

constexpr const char* TaskLine = " Task           : Task to be started or performed.\n";
constexpr const char* LogicalLines =
    " LogicalDrive#  : Logical device number.\n"
    "                  Logical Tasks  : verify_fix (Verify with fix)\n"
    "                                   verify\n"
    "                                   clear\n";
constexpr const char* TembraLines =
    " TEMBRA       : To start/stop a task on Tembra container.\n"
    "                  Tembra Tasks : verify_fix (Verify with fix)\n"
    "                                 verify\n"
    "                                 coherencycheck [once|always]\n";
constexpr const char* DeviceLinesWithAll =
    " Channel# ID#   : Channel and ID number of a physical device.\n"
    "                  ALL means all ready drives, for the initialize task only\n"
    "                  (ex. VELDRAN TASK START 1 DEVICE ALL INITIALIZE)\n";
constexpr const char* DeviceLines = " Channel# ID#   : Channel and ID number of a physical device.\n";
constexpr const char* PhysicalTasks =
    "                  Physical Tasks : verify_fix (Verify with fix)\n"
    "                                   verify\n"
    "                                   clear\n"
    "                                   initialize\n"
    "                                   secureerase\n";
constexpr const char* PasswordLine = " Password       : Password is used for ata secure erase task\n";
constexpr const char* PatternLines =
    " PATTERN <ErasePattern>: Provides the pattern for secure erase task.\n"
    "                  Available erase patterns\n"
    "                  1 : Zero - Initializes all blocks to zero.\n"
    "                  2 : Random Zero - Initializes random blocks to zero.\n"
    "                  3 : Random Random Zero - Initializes random blocks to zero.\n";

void put(const char* text)
{
    std::fputs(text, stdout);
}

void fullText(bool firstFamily)
{
    put(StartLogicalUsage);
    put(firstFamily ? FirstFamilyDeviceUsage : DeviceUsage);
    put(TembraStartUsage);
    put(DeviceStopUsage);
    put(TembraStopUsage);
    put(" Example: TASK START 1 LOGICALDRIVE 0 VERIFY noprompt \n"
        " Example: TASK STOP  1 LOGICALDRIVE 0 \n");
    put(firstFamily ? " Example: TASK START 1 DEVICE 0 0 clear \n" : PatternExample);
    put(" Example: TASK START 1 TEMBRA coherencycheck once\n"
        " Example: TASK STOP  1 DEVICE 0 0 \n"
        " Example: TASK STOP  1 TEMBRA\n");
    put(Rule);
    put(" Performs a task on a logical device or a physical devices.\n");
    if (!firstFamily)
        put(" Some controllers only support certain tasks on a physical device.\n");
    put(TaskLine);
    put(LogicalLines);
    put(TembraLines);
    put(DeviceLinesWithAll);
    put(PhysicalTasks);
    put(PasswordLine);
    if (!firstFamily)
        put(PatternLines);
}

void secondFamilyText()
{
    put(DeviceUsage);
    put(DeviceStopUsage);
    put(PatternExample);
    put(" Example: TASK STOP  1 DEVICE 0 0 \n");
    put(Rule);
    put(" Performs a task on a physical device.\n");
    put(TaskLine);
    put(DeviceLines);
    put("                  Physical Tasks : secureerase\n");
    put(PasswordLine);
    put(PatternLines);
}

void hbaText()
{
    put(DeviceUsage);
    put(DeviceStopUsage);
    put(PatternExample);
    put(" Example: TASK STOP  1 DEVICE 0 0 \n");
    put(Rule);
    put(" Performs a task on a physical devices.\n"
        " Some controllers only support certain tasks on a physical device.\n");
    put(TaskLine);
    put(DeviceLinesWithAll);
    put(PhysicalTasks);
    put(PasswordLine);
    put(PatternLines);
}

} // namespace

void Task::displayHelp()
{
    if (controllerMode == 3)
        hbaText();
    else if (controllerType == 2)
        secondFamilyText();
    else
        fullText(controllerType == 1);
}
