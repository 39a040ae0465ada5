// The platform's two boot lists, kept as process-wide images of the ROM
// variables that hold them: the controller order "ZVHORD" (up to 32
// controller records; the first is the boot controller) and the boot
// device order "ZVHIPL" (up to 16 positions in the BIOS's IPL table; the
// first boots first). Both travel through the platform variable calls.
// A write the platform refuses leaves the images as they were before the
// change, so no later lookup answers from a change that was never made.
#pragma once

#include "common/containers/List.h"
#include "transport/boot/IPLTable.h"

#include <string>

namespace Core {
namespace SysMod {

class BootUtils {
public:
    // One place of the controller order, stored in the variable byte for
    // byte.
    struct ControllerOrderRecord {
        unsigned char subsystemId[4]; // most significant byte first
        unsigned char slot;
        unsigned char pciBus;
        unsigned char pciFunction;
        unsigned char flag;           // 1 in a place this system filled
    };
    static constexpr int RecordCount = 32;
    static constexpr int ImageLength = RecordCount * static_cast<int>(sizeof(ControllerOrderRecord));
    static constexpr unsigned short NoPlace = 0xFFFF;

    static ControllerOrderRecord m_records[RecordCount];
    static int m_recordsLength;
    static bool m_bRecordsValid;

    // Loads the image from "ZVHORD" unless it is loaded.
    static void UpdateRecords();
    // The first place in use whose slot and subsystem identity match, or -1.
    static int GetIndexInBootRecord(unsigned char slot, unsigned int subsystemId);
    static bool IsBootController(unsigned char slot, unsigned int subsystemId);
    // Makes the matching place first and writes the order; false when the
    // controller is not listed or the write fails.
    static bool SetBootController(unsigned char slot, unsigned int subsystemId);
    // Place 0's subsystem identity, also as signed decimal text.
    static unsigned int GetBootControlerPciID(std::string& text);
    // Adds a place after those in use and writes the order; the place
    // filled, or NoPlace when the order is full or the write fails.
    static unsigned short AddControllerToBootRecords(unsigned int subsystemId, unsigned char slot,
                                                     unsigned char pciBus, unsigned char pciFunction);
    // Writes the image to "ZVHORD" and reloads it; whether the write was
    // taken.
    static bool WriteRecords();
    // Clears the last place in use and writes the order.
    static void DeleteLastRecord();
    // Makes place `index` (0 to 31) the first and keeps the others behind
    // it in their order; only the image changes.
    static void FixupBootRecords(unsigned char index);
    static void DebugPrint(const std::string& text) { (void)text; }
    // Back to the start values: all places zero, 256 bytes, not loaded.
    static void ResetRecords();
};

class BootOrder {
public:
    static constexpr int TableLength = 16;
    static constexpr unsigned char FreePlace = 0xFF;

    static unsigned char m_ZHVIPLTable[TableLength];
    static int m_ZHVIPLTableLength;
    static bool m_bootDevicesTableValid;
    // Whether the platform has ever given the order: until it has, the
    // image holds only its start values, which name no device.
    static bool m_bootDevicesOrderRead;
    static std::string m_bootDevices[TableLength];
    static IPLTable m_systemIPLTable;

    // Loads the order from "ZVHIPL" and the IPL table from the BIOS image
    // unless they are loaded.
    static void UpdateRecords();
    // Moves the first place whose device text equals `name` (case counts)
    // to the front and writes the order; false without a match, before the
    // order was ever read, or when the write fails.
    static bool SetFirstBootDevice(const std::string& name);
    // The device texts of the places in use, free places left out; empty
    // before the order was ever read.
    static Common::list<std::string> GetOrder();
    // Makes entry `index` (0 to 15) the first and keeps the others behind
    // it in their order; only the image changes.
    static void FixupBootRecords(unsigned char index);
    static void DebugPrint() {}
    // Back to the start values (0xFF and fifteen zeros, 16 bytes, not
    // loaded, never read, an empty IPL table).
    static void ResetRecords();
};

} // namespace SysMod
} // namespace Core
