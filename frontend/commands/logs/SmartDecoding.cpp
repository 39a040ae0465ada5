/*
 * Turns the attribute table of an ATA drive into printable values and finds a name for each id.
 * smartAttributes has the sector parsed by readSmartAttributes and trims the raw values, while
 * smartAttributeName is a separate lookup that also needs to know the drive kind. Neither keeps
 * state, so they can be called in either order.
 */
#include "frontend/commands/logs/SmartDecoding.h"

#include "RaidLib/commands/SmartAttributeTable.h"

namespace {

// Says on which drives an entry's name is valid. The same id can mean something else on the other
// kind, so the lookup does not print a name that does not fit.
enum class Kind { Any, Rotating, SolidState };

struct AttributeName {
    uint8_t id;
    Kind kind;
    const char* name;
};

// The ids are unique, so the first match settles a lookup and the order of rows has no effect on
// the result. Names may repeat: 194 and 231 share one, as do 193 and 225. Ids in the gaps, such as
// 14 or 210, have no name here.
constexpr AttributeName Names[] = {
    {1, Kind::Any, "Raw_Read_Error_Rate"},
    {2, Kind::Any, "Throughput_Performance"},
    {3, Kind::Any, "Spin_Up_Time"},
    {4, Kind::Any, "Start_Stop_Count"},
    {5, Kind::Any, "Reallocated_Sector_Ct"},
    {6, Kind::Rotating, "Read_Channel_Margin"},
    {7, Kind::Rotating, "Seek_Error_Rate"},
    {8, Kind::Rotating, "Seek_Time_Performance"},
    {9, Kind::Any, "Power_On_Hours"},
    {10, Kind::Rotating, "Spin_Retry_Count"},
    {11, Kind::Rotating, "Calibration_Retry_Count"},
    {12, Kind::Any, "Power_Cycle_Count"},
    {13, Kind::Any, "Read_Soft_Error_Rate"},
    {175, Kind::SolidState, "Program_Fail_Count_Chip"},
    {176, Kind::SolidState, "Erase_Fail_Count_Chip"},
    {177, Kind::SolidState, "Wear_Leveling_Count"},
    {178, Kind::SolidState, "Used_Rsvd_Blk_Cnt_Chip"},
    {179, Kind::SolidState, "Used_Rsvd_Blk_Cnt_Tot"},
    {180, Kind::SolidState, "Unused_Rsvd_Blk_Cnt_Tot"},
    {181, Kind::Any, "Program_Fail_Cnt_Total"},
    {182, Kind::SolidState, "Erase_Fail_Count_Total"},
    {183, Kind::Any, "Runtime_Bad_Block"},
    {184, Kind::Any, "End-to-End_Error"},
    {187, Kind::Any, "Reported_Uncorrect"},
    {188, Kind::Any, "Command_Timeout"},
    {189, Kind::Rotating, "High_Fly_Writes"},
    {190, Kind::Any, "Airflow_Temperature_Cel"},
    {191, Kind::Rotating, "G-Sense_Error_Rate"},
    {192, Kind::Any, "Power-Off_Retract_Count"},
    {193, Kind::Rotating, "Load_Cycle_Count"},
    {194, Kind::Any, "Temperature_Celsius"},
    {195, Kind::Any, "Hardware_ECC_Recovered"},
    {196, Kind::Any, "Reallocated_Event_Count"},
    {197, Kind::Any, "Current_Pending_Sector"},
    {198, Kind::Any, "Offline_Uncorrectable"},
    {199, Kind::Any, "UDMA_CRC_Error_Count"},
    {200, Kind::Rotating, "Multi_Zone_Error_Rate"},
    {201, Kind::Rotating, "Soft_Read_Error_Rate"},
    {202, Kind::Rotating, "Data_Address_Mark_Errs"},
    {203, Kind::Any, "Run_Out_Cancel"},
    {204, Kind::Any, "Soft_ECC_Correction"},
    {205, Kind::Any, "Thermal_Asperity_Rate"},
    {206, Kind::Rotating, "Flying_Height"},
    {207, Kind::Rotating, "Spin_High_Current"},
    {208, Kind::Rotating, "Spin_Buzz"},
    {209, Kind::Rotating, "Offline_Seek_Performnce"},
    {220, Kind::Rotating, "Disk_Shift"},
    {221, Kind::Rotating, "G-Sense_Error_Rate"},
    {222, Kind::Rotating, "Loaded_Hours"},
    {223, Kind::Rotating, "Load_Retry_Count"},
    {224, Kind::Rotating, "Load_Friction"},
    {225, Kind::Rotating, "Load_Cycle_Count"},
    {226, Kind::Rotating, "Load-in_Time"},
    {227, Kind::Rotating, "Torq-amp_Count"},
    {228, Kind::Any, "Power-off_Retract_Count"},
    {230, Kind::Rotating, "Head_Amplitude"},
    {231, Kind::Any, "Temperature_Celsius"},
    {232, Kind::Any, "Available_Reservd_Space"},
    {233, Kind::SolidState, "Media_Wearout_Indicator"},
    {240, Kind::Rotating, "Head_Flying_Hours"},
    {241, Kind::Any, "Total_LBAs_Written"},
    {242, Kind::Any, "Total_LBAs_Read"},
    {250, Kind::Any, "Read_Error_Retry_Rate"},
    {254, Kind::Rotating, "Free_Fall_Sensor"},
};

// The raw value as printed: the temperatures' current reading is its low
// byte, the power-on hours the low four bytes.
uint64_t printedRaw(uint8_t id, unsigned long long raw)
{
    // The upper bytes can hold other readings, which would make the number meaningless as a
    // temperature. A raw value of 0x002D0014001E gives 0x1E, printed as 30.
    if (id == 190 || id == 194)
        return raw & 0xFFu;
    // Bytes above the fourth are dropped: 0x0001000003E8 becomes 0x3E8, which is 1000 hours.
    if (id == 9)
        return raw & 0xFFFFFFFFu;
    return raw;
}

} // namespace

// Returns a string literal in every case, never null, so the caller can print the result directly
// and must not free it.
const char* smartAttributeName(uint8_t id, bool ssd)
{
    for (const AttributeName& entry : Names) {
        if (entry.id != id)
            continue;
        // An id that is listed for the other kind of drive gets a text of its own, apart from an
        // id that is not listed. Id 7 on a solid-state drive gives "Unknown_SSD_Attribute", and id
        // 177 on a rotating one gives "Unknown_HDD_Attribute".
        if (entry.kind == Kind::Rotating && ssd)
            return "Unknown_SSD_Attribute";
        if (entry.kind == Kind::SolidState && !ssd)
            return "Unknown_HDD_Attribute";
        return entry.name;
    }
    return "Unknown_Attribute";
}

std::vector<SmartAttribute> smartAttributes(const unsigned char* data, std::size_t size)
{
    std::vector<SmartAttribute> attributes;
    for (const SmartAttributeEntry& entry : readSmartAttributes(data, size)) {
        SmartAttribute attribute;
        attribute.id = entry.id;
        attribute.current = entry.current;
        attribute.worst = entry.worst;
        // Only the raw value is altered on the way; id, current and worst pass through as they
        // were read.
        attribute.raw = printedRaw(entry.id, entry.raw);
        attributes.push_back(attribute);
    }
    return attributes;
}
