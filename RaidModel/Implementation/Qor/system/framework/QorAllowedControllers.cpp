#include "RaidModel/Implementation/Qor/system/framework/QorAllowedControllers.h"

namespace {

constexpr const char* names[] = {
    // The earlier controller generation.
    "ATTR_VALUE_CONTROLLER_NAME_KESTRUN",
    "ATTR_VALUE_CONTROLLER_NAME_PALVIS",
    "ATTR_VALUE_CONTROLLER_NAME_NACREL",
    "ATTR_VALUE_CONTROLLER_NAME_TROLLAN_R1",
    "ATTR_VALUE_CONTROLLER_NAME_VOXTRAL_V1",
    "ATTR_VALUE_CONTROLLER_NAME_MERCAN_M1",
    // The later generation, with its two OEM variants last.
    "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A1",
    "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A2",
    "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A3",
    "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A4",
    "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A5",
    "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A6",
    "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A6E",
    "ATTR_VALUE_CONTROLLER_NAME_STELLIX_B5",
};

} // namespace

const char* const* allowedControllerNames() { return names; }
std::size_t allowedControllerNameCount() { return sizeof names / sizeof names[0]; }
