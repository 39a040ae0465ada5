#include "operations/info/ControllerNameSets.h"

#include "schema/ArrayControllerVocabulary.h"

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
};

} // namespace

bool isInControllerNameSet(ControllerNameSet set, const std::string& name)
{
    for (const NameSetRow& row : NameSetRows)
        if (row.set == set && name == row.name)
            return true;
    return false;
}

bool isHotPlugReportingFamily(const std::string& family)
{
    using namespace Interface::StorageMod::ArrayController;
    return family == ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_GARNOL ||
           family == ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MERCAN ||
           family == ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STRENK;
}

} // namespace Operations
