// The controllers this system recognises, by PCI identity.
#include "transport/AllowedControllerPolicy.h"

namespace Interface {
namespace SysMod {
namespace Discovery {

namespace {

constexpr const char* Stellix = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX";
constexpr const char* Trollan = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TROLLAN";
constexpr const char* Voxtral = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VOXTRAL";
constexpr const char* Mercan = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MERCAN";
constexpr const char* Strenk = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STRENK";
constexpr const char* Dozner = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_DOZNER";
constexpr const char* Pursuvex = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PURSUVEX";
constexpr const char* VornTalonix = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VORN_TALONIX";
constexpr const char* Quarnel = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_QUARNEL";
constexpr const char* Garnol = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_GARNOL";

constexpr StaticControllerRow StaticRows[] = {
    {0xABCD, 0xABCD, 0x0101, 0x0A01, 7, "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A1", Stellix},
    {0xABCD, 0xABCD, 0x0102, 0x0A02, 7, "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A2", Stellix},
    {0xABCD, 0xABCD, 0x0103, 0x0A05, 7, "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A5", Stellix},
    {0, 0, 0, 0, 0, "", ""},
};

// First ids are 0xABCD0Axx as decimal text. The one inserted twice keeps
// its later name.
constexpr ControllerIdEntry IdEntries[] = {
    {"2882341379", "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A3", Stellix},   // ABCD0A03
    {"2882341380", "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A4", Stellix},   // ABCD0A04
    {"2882341381", "ATTR_VALUE_CONTROLLER_NAME_STELLIX_B5", Stellix},   // ABCD0A05, also a static row
    {"2882341382", "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A6", Stellix},   // ABCD0A06
    {"2882341382", "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A6E", Stellix},  // ABCD0A06 again
    // One or a few models of every other family, at 0xABCD0Bxx.
    {"2882341633", "ATTR_VALUE_CONTROLLER_NAME_TROLLAN_R1", Trollan},          // ABCD0B01
    {"2882341634", "ATTR_VALUE_CONTROLLER_NAME_TROLLAN_H1", Trollan},          // ABCD0B02, a host bus adapter
    {"2882341635", "ATTR_VALUE_CONTROLLER_NAME_TROLLAN_H2", Trollan},          // ABCD0B03, a host bus adapter
    {"2882341636", "ATTR_VALUE_CONTROLLER_NAME_VOXTRAL_V1", Voxtral},          // ABCD0B04
    {"2882341637", "ATTR_VALUE_CONTROLLER_NAME_MERCAN_M1", Mercan},            // ABCD0B05
    {"2882341638", "ATTR_VALUE_CONTROLLER_NAME_STRENK_S1", Strenk},            // ABCD0B06
    {"2882341639", "ATTR_VALUE_CONTROLLER_NAME_DOZNER_D1", Dozner},            // ABCD0B07
    {"2882341640", "ATTR_VALUE_CONTROLLER_NAME_PURSUVEX_P1", Pursuvex},        // ABCD0B08
    {"2882341641", "ATTR_VALUE_CONTROLLER_NAME_PURSUVEX_P2", Pursuvex},        // ABCD0B09
    {"2882341642", "ATTR_VALUE_CONTROLLER_NAME_PURSUVEX_P3", Pursuvex},        // ABCD0B0A
    {"2882341643", "ATTR_VALUE_CONTROLLER_NAME_VORN_TALONIX_T1", VornTalonix}, // ABCD0B0B
    {"2882341644", "ATTR_VALUE_CONTROLLER_NAME_QUARNEL_Q1", Quarnel},          // ABCD0B0C
    {"2882341645", "ATTR_VALUE_CONTROLLER_NAME_GARNOL_G1", Garnol},            // ABCD0B0D
    {nullptr, nullptr, nullptr},
};

} // namespace

const StaticControllerRow* staticControllerMap() { return StaticRows; }
const ControllerIdEntry* controllerIdEntries() { return IdEntries; }

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
