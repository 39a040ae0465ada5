#include "operations/info/controller/ControllerNameSets.h"

#include "schema/controllers/ArrayControllerVocabulary.h"

namespace Operations {

namespace {

struct NameSetRow {
    ControllerNameSet set;
    const char* name;
};

constexpr NameSetRow NameSetRows[] = {
    {ControllerNameSet::HostBusAdapterModels, "ATTR_VALUE_CONTROLLER_NAME_TROLLAN_H1"},
    {ControllerNameSet::HostBusAdapterModels, "ATTR_VALUE_CONTROLLER_NAME_TROLLAN_H2"},
    {ControllerNameSet::NeedsUpgradeFrom204, "ATTR_VALUE_CONTROLLER_NAME_PURSUVEX_P1"},
    {ControllerNameSet::NeedsUpgradeFrom204, "ATTR_VALUE_CONTROLLER_NAME_PURSUVEX_P2"},
    {ControllerNameSet::NeedsUpgradeFrom204, "ATTR_VALUE_CONTROLLER_NAME_PURSUVEX_P3"},
    {ControllerNameSet::EncryptionConfigLockout, "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A4"},
    {ControllerNameSet::FirstStripeProfile, "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A3"},
    {ControllerNameSet::SecondStripeProfile, "ATTR_VALUE_CONTROLLER_NAME_GARNOL_G1"},
    {ControllerNameSet::AlwaysSupportsVod, "ATTR_VALUE_CONTROLLER_NAME_VOXTRAL_V1"},
    {ControllerNameSet::NoCacheRatio, "ATTR_VALUE_CONTROLLER_NAME_TROLLAN_H1"},
    {ControllerNameSet::NoCacheRatio, "ATTR_VALUE_CONTROLLER_NAME_TROLLAN_H2"},
};

struct SurfaceAnalysisFirmwareRow {
    const char* name;
    float minimum;
    float earlyBoardLimit;
};

constexpr SurfaceAnalysisFirmwareRow SurfaceAnalysisFirmwareRows[] = {
    {"ATTR_VALUE_CONTROLLER_NAME_STELLIX_A5", 1.74f, 0.0f},
    {"ATTR_VALUE_CONTROLLER_NAME_STELLIX_B5", 1.74f, 0.0f},
    {"ATTR_VALUE_CONTROLLER_NAME_MERCAN_M1", 5.18f, 0.0f},
    {"ATTR_VALUE_CONTROLLER_NAME_STRENK_S1", 5.18f, 0.0f},
    {"ATTR_VALUE_CONTROLLER_NAME_GARNOL_G1", 5.18f, 0.0f},
    {"ATTR_VALUE_CONTROLLER_NAME_QUARNEL_Q1", 5.18f, 0.0f},
    {"ATTR_VALUE_CONTROLLER_NAME_DOZNER_D1", 2.02f, 1.22f},
};

} // namespace

bool isInControllerNameSet(ControllerNameSet set, const std::string& name)
{
    for (const NameSetRow& row : NameSetRows)
        if (row.set == set && name == row.name)
            return true;
    return false;
}

SurfaceAnalysisFirmware surfaceAnalysisFirmwareOf(const std::string& name)
{
    for (const SurfaceAnalysisFirmwareRow& row : SurfaceAnalysisFirmwareRows)
        if (name == row.name)
            return {true, row.minimum, row.earlyBoardLimit};
    return {false, 0.0f, 0.0f};
}

bool isHotPlugReportingFamily(const std::string& family)
{
    using namespace Interface::StorageMod::ArrayController;
    return family == ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_GARNOL ||
           family == ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MERCAN ||
           family == ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STRENK;
}

} // namespace Operations
