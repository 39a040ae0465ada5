// The controllers this system recognises, by PCI identity.
#include "transport/AllowedControllerPolicy.h"

namespace Interface {
namespace SysMod {
namespace Discovery {

namespace {

constexpr const char* Stellix = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX";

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
    {nullptr, nullptr, nullptr},
};

} // namespace

const StaticControllerRow* staticControllerMap() { return StaticRows; }
const ControllerIdEntry* controllerIdEntries() { return IdEntries; }

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
