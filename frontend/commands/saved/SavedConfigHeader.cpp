// The header comments of a saved configuration: the attributes a user may
// change in the file, block by block, with their documented values.
#include "frontend/commands/saved/SaveConfig.h"

#include "RaidLib/debug/StorTimeInfo.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

struct DocumentedAttribute {
    int block; // index into Blocks
    const char* attribute;
    const char* values; // one value per line
};

constexpr const char* Blocks[] = {
    "User configurable Controller settings",
    "User configurable HardDrive settings",
    "User configurable Logical settings",
};

constexpr const char* TrueFalse = "true\nfalse";
constexpr const char* StandbyMinutes = "0 (never)\n3\n5\n10\n20\n30\n60\n120\n180 minutes";
constexpr const char* DisabledEnabled = "1 - Disabled\n2 - Enabled";

constexpr DocumentedAttribute Attributes[] = {
    {0, "alarmState", "1 - Enabled\n2 - Disabled"},
    {0, "defaultLDTaskPriority", "0 - Low\n1 - Medium\n2 - High"},
    {0, "performanceMode", "0 - Dynamic\n3 - OLTP|database"},
    {0, "dataScrubbingActive", TrueFalse},
    {0, "copyBackEnabled", TrueFalse},
    {0, "pmEnabled", TrueFalse},
    {0, "pmStayAwakeEnabled", TrueFalse},
    {0, "pmStayAwakeDaysSupported", TrueFalse},
    {0, "pmStayAwakeMainEnabled", TrueFalse},
    {0, "sataNCQEnabled", TrueFalse},
    {0, "StatisticDataCollectionEnabled", TrueFalse},
    {0, "tembraBgCheckEnabled", TrueFalse},
    {0, "automaticFailOver", TrueFalse},
    {0, "dataScrubRate", "10 to 365 (days)"},
    {0, "pmStayAwakeStart", "0 to 1440 (time in minutes)"},
    {0, "pmStayAwakeStop", "0 to 1440 (time in minutes)"},
    {0, "pmSpinupLimitInternal", "0 to 20 drives"},
    {0, "pmSpinupLimitExternal", "0 to 20 drives"},
    {0, "tembraFlushAndFetchRate", "50\t- Low\n100\t- Medium\n200\t- High"},
    {0, "globalPhysicalDevicesWriteCachePolicy", "0 - Disable\n1 - Enable\n2 - Drive Specific"},
    {0, "globalMaxSASPhyLinkRate", "6 - 6GBPS\n12 - 12GBPS"},
    {1, "writeCacheEnable", "0 - Write back\n1 - Write through"},
    {1, "spareType", "0 - None\n1 - Global\n2 - Dedicated"},
    {1, "jbod", TrueFalse},
    {1, "TembraAssigned", TrueFalse},
    {1, "sataNCQEnabled", TrueFalse},
    {1, "enclosureID", "enclosure number of the drive (absent when the drive is not in an enclosure)"},
    {1, "slotID", "slot number of the drive (absent when the drive is not in an enclosure)"},
    {2, "raidLevel",
     "0 - RAID0\n1 - RAID1\n2 - RAID1E\n5 - RAID5\n7 - RAID5EE\n9 - RAID10\n11 - RAID50\n"
     "13 - Spanned volume\n14 - RAID volume\n15 - Simple volume\n18 - RAID6\n19 - RAID60"},
    {2, "size", "size of the logical drive"},
    {2, "sizeUnit", "MB\nGB\nTB"},
    {2, "initMethod", "0 - build\n1 - clear\n2 - quick"},
    {2, "writeCacheSetting", "1 - Disabled\n2 - Enabled\n3 - Enabled with Battery backup"},
    {2, "readCacheSetting", DisabledEnabled},
    {2, "stripeSize", "16\n32\n64\n128\n256\n512 (K)\n1024 (1M)"},
    {2, "logicalName", "name of the logical drive"},
    {2, "pmEnabled", TrueFalse},
    {2, "pmStandbyTimer", StandbyMinutes},
    {2, "pmOffTimer", StandbyMinutes},
    {2, "pmVerifyTimer", "0 (never)\n1\n2\n3\n8\n12\n24 hours"},
    {2, "tembraPreferredSetting", DisabledEnabled},
    {2, "tembraWriteCachePreferredSetting", DisabledEnabled},
    {2, "tembraWriteCachePolicySetting",
     "0 - Default cache policy (Currently write back)\n1 - Write back cache policy\n"
     "2 - Instant write back policy\n3 - Write through policy\n"
     "4 - Write back with write through policy"},
    {2, "enclosureID",
     "enclosure number of the member drive (absent when that drive is not in an enclosure)"},
    {2, "slotID", "slot number of the member drive (absent when that drive is not in an enclosure)"},
};

constexpr int NameColumn = 40;

void appendEntry(std::string& out, const DocumentedAttribute& entry)
{
    std::string name = entry.attribute;
    name.resize(std::max<std::size_t>(name.size(), NameColumn), ' ');
    out += name + " = [";
    const std::string indent(name.size() + 4, ' ');
    for (const char* value = entry.values; *value != '\0'; ++value) {
        if (*value == '\n')
            out += "\n" + indent;
        else
            out += *value;
    }
    out += "]\n";
}

} // namespace

std::string savedConfigHeader()
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";
    const StorTimeInfo now(false);
    char line[160];
    std::snprintf(line, sizeof line, "<!-- %s %02d%s%04d (tz=%d) -->\n", now.DayOfWeekAbbrev(),
                  now.day, now.MonthAbbrev(), now.year, now.minutesWest);
    out += line;
    std::snprintf(line, sizeof line, "<!-- %02d:%02d:%02d.%03d %8s: -->\n", now.hour, now.minute,
                  now.second, now.millisecond, "veldran");
    out += line;
    const std::string rule(60, '=');
    for (int block = 0; block < static_cast<int>(sizeof Blocks / sizeof Blocks[0]); ++block) {
        out += "<!--\n" + rule + "\n" + Blocks[block] + "\n" + rule + "\n";
        for (const DocumentedAttribute& entry : Attributes)
            if (entry.block == block)
                appendEntry(out, entry);
        out += "-->\n";
    }
    return out;
}
