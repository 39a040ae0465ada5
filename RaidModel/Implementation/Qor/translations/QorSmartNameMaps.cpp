// The SMART attribute names and SSD model vendors every controller object
// enters into its maps.
#include "RaidModel/Implementation/Qor/translations/QorSmartNameMaps.h"

#include <cstddef>

namespace {

// Both pointers refer to string literals, which live as long as the program. A map can therefore
// keep the name pointer without copying or freeing it.
struct NameRow {
    const char* key;
    const char* name;
};

// Keys are texts, not numbers: "0x", then two digits with capital letters. A lookup has to use the
// same spelling, since "0x0a" or "10" does not find "0x0A". Names are not unique ("Soft Read Error
// Rate" stands under 0x0D and 0xC9), so a name cannot be turned back into an identifier.
constexpr NameRow GeneralRows[] = {
    {"0x01", "Read Error Rate"},
    {"0x02", "Throughput Performance"},
    {"0x03", "Spin-Up Time in millisecs"},
    {"0x04", "Start/Stop Count"},
    {"0x05", "Reallocated Sectors Count"},
    {"0x06", "Read Channel Margin"},
    {"0x07", "Seek Error Rate"},
    {"0x08", "Seek Time Performance in millisecs"},
    {"0x09", "Power-On Hours"},
    {"0x0A", "Spin Retry Count"},
    {"0x0B", "Recalibration Retries"},
    {"0x0C", "Power Cycle Count"},
    {"0x0D", "Soft Read Error Rate"},
    {"0x64", "Gigabytes Erased"},
    {"0xAA", "Available Reserved Space"},
    {"0xAB", "Program Fail Block Count"},
    {"0xAC", "Erase Fail Block Count"},
    {"0xAE", "Unexpected Power loss Count"},
    {"0xAF", "Power Loss Protection Failure"},
    {"0xB1", "Wear Range Delta"},
    {"0xB3", "Used Reserved Block Count"},
    {"0xB4", "Unused Reserved Block Count Total"},
    {"0xB5", "Non-4K Aligned Access Count"},
    {"0xB6", "Erase Fail Count"},
    {"0xB7", "SATA Downshift Error Count"},
    {"0xB8", "End-to-End Error"},
    {"0xB9", "Head Stability"},
    {"0xBA", "Induced Op-Vibration Detection"},
    {"0xBB", "Reported Uncorrectable Errors"},
    {"0xBC", "Command Timeout"},
    {"0xBD", "High Fly Writes"},
    {"0xBE", "Temperature Difference From 100 in celcius"},
    {"0xBF", "G-sense error rate"},
    {"0xC0", "Power-off Retract Count"},
    {"0xC1", "Load/Unload Cycle Count"},
    {"0xC2", "Current Internal Temperature"},
    {"0xC3", "Hardware ECC Recovered"},
    {"0xC4", "Reallocation Event Count"},
    {"0xC5", "Current Pending Sector Count"},
    {"0xC6", "Uncorrectable Sector Count"},
    {"0xC7", "UltraDMA CRC Error Count"},
    {"0xC8", "Multi-Zone Error Rate"},
    {"0xC9", "Soft Read Error Rate"},
    {"0xCA", "Data Address Mark Errors"},
    {"0xCB", "Run Out Cancel"},
    {"0xCC", "Soft ECC Correction"},
    {"0xCD", "Thermal Asperity Rate"},
    {"0xCE", "Flying Height"},
    {"0xCF", "Spin High Current"},
    {"0xD0", "Spin Buzz"},
    {"0xD1", "Offline Seek Performance"},
    {"0xD2", "Vibration During Write"},
    {"0xD3", "Vibration During Write"},
    {"0xD4", "Shock During Write"},
    {"0xDC", "Disk Shift"},
    {"0xDD", "G-Sense Error Rate"},
    {"0xDE", "Loaded Hours"},
    {"0xDF", "Load/Unload Retry Count"},
    {"0xE0", "Load Friction"},
    {"0xE1", "Load/Unload Cycle Count"},
    {"0xE2", "Load In-time"},
    {"0xE3", "Torque Amplification Count"},
    {"0xE4", "Power-Off Retract Cycle"},
    {"0xE6", "GMR Head Amplitude"},
    {"0xE7", "Drive Temperature"},
    {"0xE8", "Available Reserved Space"},
    {"0xE9", "Media Wearout Indicator"},
    {"0xEA", "Average Erase Count and Maximum Erase Count"},
    {"0xEB", "Good Block Count and System(Free)Block Count"},
    {"0xF0", "Head Flying Hours"},
    {"0xF1", "Total LBAs Written"},
    {"0xF2", "Total LBAs Read"},
    {"0xF9", "NAND Writes 1GiB"},
    {"0xFA", "Read Error Retry Rate"},
    {"0xFE", "Free Fall Protection"},
    {"attributeIDMax", "attributeNameMax"},
};

// 0xAD has no row in the general table, which lists a "Media Wearout Indicator" under 0xE9
// instead.
constexpr NameRow ZorvikRows[] = {
    {"0x09", "Power-On Hours"},
    {"0xAD", "Media Wearout Indicator"},
    {"attributeIDMax", "attributeNameMax"},
};

// The same identifier can carry another meaning than in the general table: 0xB5 is "Program Fail
// Count" here and "Non-4K Aligned Access Count" there. The "Reserved" rows are ordinary entries,
// so a lookup of 0xE9 finds a name rather than nothing.
constexpr NameRow OczRows[] = {
    {"0x01", "Raw Read Error Rate"},
    {"0x05", "Retired Block Count"},
    {"0x09", "Power-On Hours"},
    {"0x0C", "Power Cycle Count"},
    {"0x0D", "Soft Read Error Rate"},
    {"0x64", "Gigabytes Erased"},
    {"0xAA", "Reserved Block Count"},
    {"0xAB", "Program Fail Block Count"},
    {"0xAC", "Erase Fail Block Count"},
    {"0xAE", "Unexpected Power loss Count"},
    {"0xB1", "Wear Range Delta"},
    {"0xB5", "Program Fail Count"},
    {"0xB6", "Erase Fail Count"},
    {"0xB8", "Reported Uncorrectable Errors"},
    {"0xBB", "Temperature"},
    {"0xC2", "On the fly ECC Uncorrectable Error Count"},
    {"0xC3", "Reallocation Event Count"},
    {"0xC4", "Reported I/O Error Detection Code Errors"},
    {"0xC6", "Uncorrectable Sector Count"},
    {"0xC7", "Uncorrectable Soft Read Error Rate"},
    {"0xC9", "Soft ECC Correction Rate"},
    {"0xCC", "SATA R-Errors Error Count"},
    {"0xE6", "Life Curve Status"},
    {"0xE7", "SSD Life Left"},
    {"0xE8", "Available Reserved Space"},
    {"0xE9", "Reserved"},
    {"0xEA", "Reserved"},
    {"0xEB", "Power Fail backup Health"},
    {"0xF1", "Lifetime Writes from Host"},
    {"0xF2", "Lifetime Reads from Host"},
    {"attributeIDMax", "attributeNameMax"},
};

// 0xA7, 0xA8, 0xA9 and 0xF3 are named in this table alone. 0xAA counts bad blocks here, while the
// general table reads it as reserved space, so the two must not be mixed for one drive.
constexpr NameRow ToshibaRows[] = {
    {"0x01", "Read Error Rate"},
    {"0x02", "Throughput Performance"},
    {"0x03", "Spin-Up Time"},
    {"0x05", "Reallocated Sector Count"},
    {"0x07", "Seek Error Rate"},
    {"0x08", "Seek Time Performance"},
    {"0x09", "Power-On Hours Count"},
    {"0x0A", "Spin Retry Count"},
    {"0x0C", "Drive Power Cycle Count"},
    {"0xA7", "SSD Protect Mode"},
    {"0xA8", "SATA PHY Error Count"},
    {"0xA9", "Total Bad Block Count"},
    {"0xAA", "Max Bad Block Count"},
    {"0xAD", "Erase Count (User Data)"},
    {"0xAE", "Erase Count (System Data)"},
    {"0xAF", "Bad Cluster Count"},
    {"0xBB", "(Non-disclosure)"},
    {"0xC0", "Unexpected Power Loss Count"},
    {"0xC2", "Temperature"},
    {"0xC5", "Current Pending Sector Count"},
    {"0xE8", "Available Reserved Space"},
    {"0xF0", "Write Head"},
    {"0xF1", "Host Writes"},
    {"0xF2", "Host Reads"},
    {"0xF3", "Refresh Count"},
    {"attributeIDMax", "attributeNameMax"},
};

// Covers the identifiers of the OCZ table and 0xBD besides, but with names of its own. Program and
// erase failures each appear under two identifiers (0xAB and 0xB5, 0xAC and 0xB6), so a display by
// name alone shows two equal labels.
constexpr NameRow SandForceRows[] = {
    {"0x01", "Raw Read Error Rate"},
    {"0x05", "Retired RBlock Count"},
    {"0x09", "Power-On Hours(POH)"},
    {"0x0C", "Device Power Cycle Count"},
    {"0x0D", "Soft Read Error Rate"},
    {"0x64", "Gigabytes Erased"},
    {"0xAA", "Reserve Block Count"},
    {"0xAB", "Program Fail Count"},
    {"0xAC", "Erase Fail Count"},
    {"0xAE", "Unexpected Power Loss Count"},
    {"0xB1", "Wear Range Delta"},
    {"0xB5", "Program Fail Count"},
    {"0xB6", "Erase Fail Count"},
    {"0xB8", "Reported I/O Error Detection Code Events"},
    {"0xBB", "Reported Uncorrectable Errors"},
    {"0xBD", "Airflow Temperature"},
    {"0xC2", "Temperature"},
    {"0xC3", "On-the-Fly ECC Uncorrectable Error Count"},
    {"0xC4", "Reallocation Event Count"},
    {"0xC6", "Uncorrectable Sector Count"},
    {"0xC7", "SATA R-Errors(CRC Error) Count"},
    {"0xC9", "Uncorrectable Soft Read Error Rate"},
    {"0xCC", "Soft ECC Correction Rate"},
    {"0xE6", "Drive Life Protection Status"},
    {"0xE7", "SSD Life Left"},
    {"0xE8", "Available Reserved Space"},
    {"0xE9", "SandForce Internal"},
    {"0xEA", "SandForce Internal"},
    {"0xEB", "Power Fail Backup health"},
    {"0xF1", "Lifetime Writes from Host"},
    {"0xF2", "Lifetime Reads from Host"},
    {"attributeIDMax", "attributeNameMax"},
};

// Has no row for 0xC2; the temperature is named under 0xBE, which the general table describes as a
// difference from 100.
constexpr NameRow SamsungRows[] = {
    {"0x05", "Reallocated Sector Count"},
    {"0x09", "Power-on Hours"},
    {"0x0C", "Power-on Count"},
    {"0xB1", "Wear Leveling Count"},
    {"0xB3", "Used Reserved Block Count (total)"},
    {"0xB4", "Unused Reserved Block Count (total)"},
    {"0xB5", "Program Fail Count (total)"},
    {"0xB6", "Erase Fail Count (total)"},
    {"0xB7", "Runtime Bad Count (total)"},
    {"0xB8", "End to End Error data path Error Count"},
    {"0xBB", "Uncorrectable Error Count"},
    {"0xBE", "Air Flow Temperature"},
    {"0xC3", "ECC Error Rate"},
    {"0xC7", "CRC Error Count"},
    {"0xCA", "SSD Mode Status"},
    {"0xEB", "Power Recovery Count"},
    {"0xF1", "Total LBA Written"},
    {"attributeIDMax", "attributeNameMax"},
};

// Keys are complete model numbers and the map compares them exactly, so a model text with trailing
// blanks or a longer suffix is not found.
constexpr NameRow ModelRows[] = {
    {"SSDSA2SH032G1GN", "INTEL"},
    {"SSDSA2SH064G1GC", "INTEL"},
    {"maxModels", "maxVendor"},
};

// Has to equal the key of the last row in each attribute table. If the two texts differ, the end
// row is entered as if it were an attribute.
constexpr const char* AttributeEnd = "attributeIDMax";
constexpr const char* ModelEnd = "maxModels";

// Walks the rows up to the end row, which is never entered.
template <std::size_t N>
void enter(std::map<std::string, const char*>& map, const NameRow (&rows)[N], const char* endKey)
{
    // N is deduced from the array, so the walk stays within the table even when no row carries the
    // end key.
    for (const NameRow& row : rows) {
        // Building a string makes this a comparison of the characters; comparing the two pointers
        // directly would compare addresses. Rows placed behind the end row are never reached, so a
        // new row belongs before it.
        if (std::string(row.key) == endKey)
            break;
        // The key is copied into the map, the name is kept as a pointer. Should a table list a key
        // twice, the later row wins.
        map[row.key] = row.name;
    }
}

} // namespace

// Nothing is cleared first, so keys that are not in the tables survive a call. Each call below
// writes a different map, which makes their order irrelevant.
void QorSmartNameMaps::fill()
{
    // The general names are not merged into the family maps: 0xC2 is found here but not in
    // `samsung`. A reader wanting a fallback has to look in both, preferably with find, because
    // operator[] would insert a null name for a missing key.
    enter(general, GeneralRows, AttributeEnd);
    enter(zorvik, ZorvikRows, AttributeEnd);
    enter(ocz, OczRows, AttributeEnd);
    enter(toshiba, ToshibaRows, AttributeEnd);
    enter(sandForce, SandForceRows, AttributeEnd);
    enter(samsung, SamsungRows, AttributeEnd);
    // The model table ends with a different key. With AttributeEnd here, "maxModels" would be
    // entered as a model of the vendor "maxVendor".
    enter(models, ModelRows, ModelEnd);
}
