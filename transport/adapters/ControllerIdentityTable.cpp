// The controllers this system recognises, by PCI identity.
#include "transport/adapters/AllowedControllerPolicy.h"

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
    // Further models of each family at 0xABCD0Cxx, the earlier generation
    // that the back end allows first.
    {"2882341889", "ATTR_VALUE_CONTROLLER_NAME_KESTRUN", Mercan},                     // ABCD0C01
    {"2882341890", "ATTR_VALUE_CONTROLLER_NAME_PALVIS", Strenk},                      // ABCD0C02
    {"2882341891", "ATTR_VALUE_CONTROLLER_NAME_NACREL", Garnol},                      // ABCD0C03
    {"2882341892", "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A7", Stellix},                 // ABCD0C04
    {"2882341893", "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A8", Stellix},                 // ABCD0C05
    {"2882341894", "ATTR_VALUE_CONTROLLER_NAME_STELLIX_B1", Stellix},                 // ABCD0C06
    {"2882341895", "ATTR_VALUE_CONTROLLER_NAME_STELLIX_B2", Stellix},                 // ABCD0C07
    {"2882341896", "ATTR_VALUE_CONTROLLER_NAME_STELLIX_B3", Stellix},                 // ABCD0C08
    {"2882341897", "ATTR_VALUE_CONTROLLER_NAME_STELLIX_B4", Stellix},                 // ABCD0C09
    {"2882341898", "ATTR_VALUE_CONTROLLER_NAME_STELLIX_B6", Stellix},                 // ABCD0C0A
    {"2882341899", "ATTR_VALUE_CONTROLLER_NAME_STELLIX_C1", Stellix},                 // ABCD0C0B
    {"2882341900", "ATTR_VALUE_CONTROLLER_NAME_STELLIX_C2", Stellix},                 // ABCD0C0C
    {"2882341901", "ATTR_VALUE_CONTROLLER_NAME_STELLIX_C3", Stellix},                 // ABCD0C0D
    {"2882341902", "ATTR_VALUE_CONTROLLER_NAME_STELLIX_C4", Stellix},                 // ABCD0C0E
    {"2882341903", "ATTR_VALUE_CONTROLLER_NAME_STELLIX_C5", Stellix},                 // ABCD0C0F
    {"2882341904", "ATTR_VALUE_CONTROLLER_NAME_STELLIX_C6", Stellix},                 // ABCD0C10
    {"2882341905", "ATTR_VALUE_CONTROLLER_NAME_STELLIX_C7", Stellix},                 // ABCD0C11
    {"2882341906", "ATTR_VALUE_CONTROLLER_NAME_STELLIX_C8", Stellix},                 // ABCD0C12
    {"2882341907", "ATTR_VALUE_CONTROLLER_NAME_TROLLAN_R2", Trollan},                 // ABCD0C13
    {"2882341908", "ATTR_VALUE_CONTROLLER_NAME_TROLLAN_R3", Trollan},                 // ABCD0C14
    {"2882341909", "ATTR_VALUE_CONTROLLER_NAME_TROLLAN_R4", Trollan},                 // ABCD0C15
    {"2882341910", "ATTR_VALUE_CONTROLLER_NAME_TROLLAN_R5", Trollan},                 // ABCD0C16
    {"2882341911", "ATTR_VALUE_CONTROLLER_NAME_VOXTRAL_V2", Voxtral},                 // ABCD0C17
    {"2882341912", "ATTR_VALUE_CONTROLLER_NAME_VOXTRAL_V3", Voxtral},                 // ABCD0C18
    {"2882341913", "ATTR_VALUE_CONTROLLER_NAME_VOXTRAL_V4", Voxtral},                 // ABCD0C19
    {"2882341914", "ATTR_VALUE_CONTROLLER_NAME_VOXTRAL_V5", Voxtral},                 // ABCD0C1A
    {"2882341915", "ATTR_VALUE_CONTROLLER_NAME_VOXTRAL_V6", Voxtral},                 // ABCD0C1B
    {"2882341916", "ATTR_VALUE_CONTROLLER_NAME_MERCAN_M2", Mercan},                   // ABCD0C1C
    {"2882341917", "ATTR_VALUE_CONTROLLER_NAME_MERCAN_M3", Mercan},                   // ABCD0C1D
    {"2882341918", "ATTR_VALUE_CONTROLLER_NAME_MERCAN_M4", Mercan},                   // ABCD0C1E
    {"2882341919", "ATTR_VALUE_CONTROLLER_NAME_MERCAN_M5", Mercan},                   // ABCD0C1F
    {"2882341920", "ATTR_VALUE_CONTROLLER_NAME_MERCAN_M6", Mercan},                   // ABCD0C20
    {"2882341921", "ATTR_VALUE_CONTROLLER_NAME_STRENK_S2", Strenk},                   // ABCD0C21
    {"2882341922", "ATTR_VALUE_CONTROLLER_NAME_STRENK_S3", Strenk},                   // ABCD0C22
    {"2882341923", "ATTR_VALUE_CONTROLLER_NAME_STRENK_S4", Strenk},                   // ABCD0C23
    {"2882341924", "ATTR_VALUE_CONTROLLER_NAME_STRENK_S5", Strenk},                   // ABCD0C24
    {"2882341925", "ATTR_VALUE_CONTROLLER_NAME_STRENK_S6", Strenk},                   // ABCD0C25
    {"2882341926", "ATTR_VALUE_CONTROLLER_NAME_DOZNER_D2", Dozner},                   // ABCD0C26
    {"2882341927", "ATTR_VALUE_CONTROLLER_NAME_DOZNER_D3", Dozner},                   // ABCD0C27
    {"2882341928", "ATTR_VALUE_CONTROLLER_NAME_DOZNER_D4", Dozner},                   // ABCD0C28
    {"2882341929", "ATTR_VALUE_CONTROLLER_NAME_DOZNER_D5", Dozner},                   // ABCD0C29
    {"2882341930", "ATTR_VALUE_CONTROLLER_NAME_DOZNER_D6", Dozner},                   // ABCD0C2A
    {"2882341931", "ATTR_VALUE_CONTROLLER_NAME_PURSUVEX_P4", Pursuvex},               // ABCD0C2B
    {"2882341932", "ATTR_VALUE_CONTROLLER_NAME_PURSUVEX_P5", Pursuvex},               // ABCD0C2C
    {"2882341933", "ATTR_VALUE_CONTROLLER_NAME_PURSUVEX_P6", Pursuvex},               // ABCD0C2D
    {"2882341934", "ATTR_VALUE_CONTROLLER_NAME_PURSUVEX_P7", Pursuvex},               // ABCD0C2E
    {"2882341935", "ATTR_VALUE_CONTROLLER_NAME_PURSUVEX_P8", Pursuvex},               // ABCD0C2F
    {"2882341936", "ATTR_VALUE_CONTROLLER_NAME_VORN_TALONIX_T2", VornTalonix},        // ABCD0C30
    {"2882341937", "ATTR_VALUE_CONTROLLER_NAME_VORN_TALONIX_T3", VornTalonix},        // ABCD0C31
    {"2882341938", "ATTR_VALUE_CONTROLLER_NAME_VORN_TALONIX_T4", VornTalonix},        // ABCD0C32
    {"2882341939", "ATTR_VALUE_CONTROLLER_NAME_VORN_TALONIX_T5", VornTalonix},        // ABCD0C33
    {"2882341940", "ATTR_VALUE_CONTROLLER_NAME_VORN_TALONIX_T6", VornTalonix},        // ABCD0C34
    {"2882341941", "ATTR_VALUE_CONTROLLER_NAME_QUARNEL_Q2", Quarnel},                 // ABCD0C35
    {"2882341942", "ATTR_VALUE_CONTROLLER_NAME_QUARNEL_Q3", Quarnel},                 // ABCD0C36
    {"2882341943", "ATTR_VALUE_CONTROLLER_NAME_QUARNEL_Q4", Quarnel},                 // ABCD0C37
    {"2882341944", "ATTR_VALUE_CONTROLLER_NAME_QUARNEL_Q5", Quarnel},                 // ABCD0C38
    {"2882341945", "ATTR_VALUE_CONTROLLER_NAME_QUARNEL_Q6", Quarnel},                 // ABCD0C39
    {"2882341946", "ATTR_VALUE_CONTROLLER_NAME_GARNOL_G2", Garnol},                   // ABCD0C3A
    {"2882341947", "ATTR_VALUE_CONTROLLER_NAME_GARNOL_G3", Garnol},                   // ABCD0C3B
    {"2882341948", "ATTR_VALUE_CONTROLLER_NAME_GARNOL_G4", Garnol},                   // ABCD0C3C
    {"2882341949", "ATTR_VALUE_CONTROLLER_NAME_GARNOL_G5", Garnol},                   // ABCD0C3D
    {"2882341950", "ATTR_VALUE_CONTROLLER_NAME_GARNOL_G6", Garnol},                   // ABCD0C3E
    {nullptr, nullptr, nullptr},
};

} // namespace

const StaticControllerRow* staticControllerMap() { return StaticRows; }
const ControllerIdEntry* controllerIdEntries() { return IdEntries; }

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
