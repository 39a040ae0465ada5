#include "frontend/entry/CommandTable.h"

#include "frontend/settings/Globals.h"
#include "frontend/commands/logical/Create.h"
#include "frontend/commands/logs/PhyErrorLog.h"
#include "frontend/commands/drives/Passthrough.h"
#include "frontend/commands/logs/SmartStats.h"
#include "frontend/commands/logs/GetSmartStats.h"
#include "frontend/commands/firmware/ExpanderUpgrade.h"
#include "frontend/commands/firmware/ImageUpdate.h"
#include "frontend/commands/enclosures/SlotConfig.h"
#include "frontend/commands/enclosures/Smp.h"
#include "frontend/commands/enclosures/ExpanderList.h"
#include "frontend/commands/logical/Delete.h"
#include "frontend/commands/listing/GetConfig.h"
#include "frontend/commands/logs/GetLogs.h"
#include "frontend/commands/listing/GetVersions.h"
#include "frontend/commands/listing/GetXML.h"
#include "frontend/commands/tuning/SetCustomMode.h"
#include "frontend/commands/tuning/SetPerform.h"
#include "frontend/commands/tuning/GetPerform.h"
#include "frontend/commands/controller/SetControllerParam.h"
#include "frontend/commands/controller/SetFunctionalMode.h"
#include "frontend/commands/controller/SetConnectorMode.h"
#include "frontend/commands/boot/SetBiosParams.h"
#include "frontend/commands/controller/DataScrub.h"
#include "frontend/commands/listing/GetStatus.h"
#include "frontend/commands/drives/SetPriority.h"
#include "frontend/commands/drives/SetState.h"
#include "frontend/commands/drives/Task.h"
#include "frontend/commands/listing/List.h"
#include "frontend/commands/logical/Modify.h"
#include "frontend/commands/saved/PlayConfig.h"
#include "frontend/commands/saved/SaveConfig.h"
#include "frontend/commands/logs/SaveSupportArchive.h"
#include "frontend/commands/firmware/RomUpdate.h"
#include "frontend/commands/caching/BackupUnit.h"
#include "frontend/commands/controller/ClearNvsRam.h"
#include "frontend/commands/controller/Copyback.h"
#include "frontend/commands/firmware/Cpld.h"
#include "frontend/commands/tuning/ErrorTunable.h"
#include "frontend/commands/controller/FailOver.h"
#include "frontend/commands/tuning/Fairness.h"
#include "frontend/commands/controller/GetPbsiConfig.h"
#include "frontend/commands/logs/ResetStatisticsCounters.h"
#include "frontend/commands/firmware/Seeprom.h"
#include "frontend/commands/enclosures/SetAlarm.h"
#include "frontend/commands/logs/SetMonitorLogSeverity.h"
#include "frontend/commands/controller/SetNCQ.h"
#include "frontend/commands/controller/SetPbsiConfig.h"
#include "frontend/commands/controller/SetPhy.h"
#include "frontend/commands/tuning/SetPower.h"
#include "frontend/commands/logs/SetStatisticDataCollection.h"
#include "frontend/commands/logs/UART.h"
#include "frontend/commands/controller/VerifyWrite.h"
#include "frontend/commands/caching/PreserveCache.h"
#include "frontend/commands/caching/SetCache.h"
#include "frontend/commands/caching/SetTembra.h"
#include "frontend/commands/caching/TembraWrite.h"

#include "frontend/commands/drives/AtaPassword.h"
#include "frontend/commands/saved/Backup.h"
#include "frontend/commands/boot/BootDevice.h"
#include "frontend/commands/drives/Identify.h"
#include "frontend/commands/controller/Rescan.h"
#include "frontend/commands/saved/Restore.h"
#include "frontend/commands/logical/SetArrayParam.h"
#include "frontend/commands/boot/SetBoot.h"
#include "frontend/commands/saved/SetConfig.h"
#include "frontend/commands/logical/SetName.h"
#include "frontend/commands/logical/SplitMirror.h"
#include "frontend/commands/drives/Uninit.h"
#include <cstdio>

namespace {

template <class Command> QelmFunction* make()
{
    return new Command();
}

using R = MenuRule;

constexpr CommandRow Rows[] = {
    {"ATAPASSWORD", "AtaPassword", R::Shown, &make<AtaPassword>},
    {"BACKUP", "Backup", R::Hidden, &make<Backup>},
    {"BACKUPUNIT", "BackupUnit", R::Type2, &make<BackupUnit>},
    {"BOOTDEVICE", "BootDevice", R::Hidden, &make<BootDevice>},
    {"CONSISTENCYCHECK", "DataScrub", R::Mode3, &make<DataScrub>},
    {"COPYBACK", "Copyback", R::Type2OrMode3, &make<Copyback>},
    {"CLEARNVSRAM", "ClearNvsRam", R::Hidden, &make<ClearNvsRam>},
    {"CPLD", "Cpld", R::Type2, &make<Cpld>},
    {"CREATE", "Create", R::Mode3, &make<Create>},
    {"DELETE", "Delete", R::Mode3, &make<Delete>},
    {"ERRORTUNABLE", "ErrorTunable", R::Type2, &make<ErrorTunable>},
    {"EXPANDERLIST", "ExpanderList", R::Shown, &make<ExpanderList>},
    {"EXPANDERUPGRADE", "ExpanderUpgrade", R::Shown, &make<ExpanderUpgrade>},
    {"FAILOVER", "FailOver", R::Type2OrMode3, &make<FailOver>},
    {"FAIRNESS", "Fairness", R::Hidden, &make<Fairness>},
    {"GETCONFIG", "GetConfig", R::Shown, &make<GetConfig>},
    {"GETLOGS", "GetLogs", R::Shown, &make<GetLogs>},
    {"GETPBSICONFIG", "GetPbsiConfig", R::Hidden, &make<GetPbsiConfig>},
    {"GETPERFORM", "GetPerform", R::Type2, &make<GetPerform>},
    {"GETSMARTSTATS", "GetSmartStats", R::Shown, &make<GetSmartStats>},
    {"GETSTATUS", "GetStatus", R::Shown, &make<GetStatus>},
    {"GETVERSION", "GetVersions", R::Shown, &make<GetVersions>},
    {"GETXML", "GetXML", R::Hidden, &make<GetXML>},
    {"IDENTIFY", "Identify", R::Type2AndMode3, &make<Identify>},
    {"IMAGEUPDATE", "ImageUpdate", R::Shown, &make<ImageUpdate>},
    {"LIST", "List", R::Shown, &make<List>},
    {"MODIFY", "Modify", R::Mode3, &make<Modify>},
    {"PASSTHROUGH", "Passthrough", R::Hidden, &make<Passthrough>},
    {"PHYERRORLOG", "PhyErrorLog", R::Shown, &make<PhyErrorLog>},
    {"PLAYCONFIG", "PlayConfig", R::Mode3, &make<PlayConfig>},
    {"PRESERVECACHE", "PreserveCache", R::Type2, &make<PreserveCache>},
    {"RESCAN", "Rescan", R::Shown, &make<Rescan>},
    {"RESET", "Reset", R::Hidden, &make<Reset>},
    {"RESETSTATISTICSCOUNTERS", "ResetStatisticsCounters", R::Type2AndMode3, &make<ResetStatisticsCounters>},
    {"RESTORE", "Restore", R::Hidden, &make<Restore>},
    {"ROMUPDATE", "RomUpdate", R::Shown, &make<RomUpdate>},
    {"SAVECONFIG", "SaveConfig", R::Mode3, &make<SaveConfig>},
    {"SAVESUPPORTARCHIVE", "SaveSupportArchive", R::Shown, &make<SaveSupportArchive>},
    {"SEEPROM", "Seeprom", R::Type2, &make<Seeprom>},
    {"SETALARM", "SetAlarm", R::Type2, &make<SetAlarm>},
    {"SETARRAYPARAM", "SetArrayParam", R::Type1OrMode3, &make<SetArrayParam>},
    {"SETBIOSPARAMS", "SetBiosParams", R::Type2AndMode3, &make<SetBiosParams>},
    {"SETBOOT", "SetBoot", R::Type1AndMode3, &make<SetBoot>},
    {"SETCACHE", "SetCache", R::Type2AndMode3, &make<SetCache>},
    {"SETCONFIG", "SetConfig", R::Mode3, &make<SetConfig>},
    {"SETCONNECTORMODE", "SetConnectorMode", R::Shown, &make<SetConnectorMode>},
    {"SETCONTROLLERMODE", "SetFunctionalMode", R::Type2, &make<SetFunctionalMode>},
    {"SETCONTROLLERPARAM", "SetControllerParam", R::Type1OrMode3, &make<SetControllerParam>},
    {"SETCUSTOMMODE", "SetCustomMode", R::Type2, &make<SetCustomMode>},
    {"SETTEMBRA", "SetTembra", R::Type2OrMode3, &make<SetTembra>},
    {"SETMONITORLOGSEVERITY", "SetMonitorLogSeverity", R::Hidden, &make<SetMonitorLogSeverity>},
    {"SETNAME", "SetName", R::Mode3, &make<SetName>},
    {"SETNCQ", "SetNCQ", R::Type2, &make<SetNCQ>},
    {"SETPBSICONFIG", "SetPbsiConfig", R::Hidden, &make<SetPbsiConfig>},
    {"SETPERFORM", "SetPerform", R::Type2AndMode3, &make<SetPerform>},
    {"SETPHY", "SetPhy", R::Type2, &make<SetPhy>},
    {"SETPOWER", "SetPower", R::Type2, &make<SetPower>},
    {"SETPRIORITY", "SetPriority", R::Type2AndMode3, &make<SetPriority>},
    {"SETSTATE", "SetState", R::Shown, &make<SetState>},
    {"SETSTATSDATACOLLECTION", "SetStatisticDataCollection", R::Type2AndMode3, &make<SetStatisticDataCollection>},
    {"TEMBRAWRITECACHE", "TembraWrite", R::Hidden, &make<TembraWrite>},
    {"SLOTCONFIG", "SlotConfig", R::Hidden, &make<SlotConfig>},
    {"SMARTSTATS", "SmartStats", R::Hidden, &make<SmartStats>},
    {"SMP", "Smp", R::Shown, &make<Smp>},
    {"SPLITMIRROR", "SplitMirror", R::Type1OrMode3, &make<SplitMirror>},
    {"TASK", "Task", R::Type2AndMode3, &make<Task>},
    {"UARTLOG", "UART", R::Shown, &make<UART>},
    {"UNINIT", "Uninit", R::Type2, &make<Uninit>},
    {"VERIFYWRITE", "VerifyWrite", R::Hidden, &make<VerifyWrite>},
};

} // namespace

const CommandRow* commandRows(size_t& count)
{
    count = sizeof Rows / sizeof Rows[0];
    return Rows;
}

void fnResolver::add(QelmFunction* command)
{
    std::unique_ptr<QelmFunction> owned(command);
    if (owned != nullptr && commands.size() < Slots)
        commands.push_back(std::move(owned));
}

QelmFunction* fnResolver::find(const char* word) const
{
    for (const auto& command : commands)
        if (command->hasName(word) != 0)
            return command.get();
    return nullptr;
}

std::unique_ptr<fnResolver> loadFunctions()
{
    auto table = std::make_unique<fnResolver>(argv2, argc2);
    size_t count = 0;
    const CommandRow* rows = commandRows(count);
    for (size_t i = 0; i < count; ++i) {
        if (rows[i].create == nullptr)
            continue;
        QelmFunction* command = rows[i].create();
        command->setAdapterNumber(-1);
        command->setMenuRule(rows[i].rule);
        table->add(command);
    }
    return table;
}

void printBanner()
{
    std::fputs("\n", stdout);
    std::fputs("  | QELM |  Morvane RAID Controller Command Line Utility\n", stdout);
    std::fprintf(stdout, "  | %s |  Version %s.%s (B%d)\n", "QELM", "2", "00", 21811);
    std::fputs("\n", stdout);
}

void printMenu(const fnResolver& table)
{
    printBanner();
    for (size_t i = 0; i < table.count(); ++i) {
        QelmFunction* command = table.at(i);
        if (QELM_DEVELOPER_MODE != 0 || command->isHidden() == 0)
            command->menuEntry();
    }
    std::fputs("\n", stdout);
}
