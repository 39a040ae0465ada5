#include "operations/info/policy/WriteSetCapabilityMask.h"

#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "core/operations/OperationReturn.h"
#include "operations/info/policy/ModRootPolicyVocabulary.h"
#include "operations/info/policy/PolicyCapability.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"

namespace Operations {

using Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_ARGUMENT_INVALID;
using Mask = Interface::StorageMod::GlobalCapabilityMaskClass;

namespace {

// One settable switch: its argument, its two values, and which value a
// caller gets by default.
struct MaskRow {
    const char* argument;
    const char* enableValue;
    const char* disableValue;
    bool* maskSwitch;
    bool enableIsDefault;
};

// Arguments are matched in this order; the capability lists the rows so.
constexpr MaskRow maskRows[] = {
    {"ATTR_NAME_CAPABILITY_MASK_EXPERIMENTAL", "ATTR_VALUE_CAPABILITY_MASK_EXPERIMENTAL_ENABLE",
     "ATTR_VALUE_CAPABILITY_MASK_EXPERIMENTAL_DISABLE", &Mask::m_EnableExperimental, false},
    {"ATTR_NAME_CAPABILITY_MASK_TBX", "ATTR_VALUE_CAPABILITY_MASK_TBX_ENABLE", "ATTR_VALUE_CAPABILITY_MASK_TBX_DISABLE",
     &Mask::m_EnableTBXMasking, false},
    {"ATTR_NAME_CAPABILITY_MASK_GENERIC_CONTROLLER", "ATTR_VALUE_CAPABILITY_MASK_GENERIC_CONTROLLER_ENABLE",
     "ATTR_VALUE_CAPABILITY_MASK_GENERIC_CONTROLLER_DISABLE", &Mask::m_EnableGenericControllerSupport, false},
    {"ATTR_NAME_CAPABILITY_MASK_OFFLINE", "ATTR_VALUE_CAPABILITY_MASK_OFFLINE_ENABLE",
     "ATTR_VALUE_CAPABILITY_MASK_OFFLINE_DISABLE", &Mask::m_EnableOfflineSupport, false},
    {"ATTR_NAME_CAPABILITY_MASK_ACOUSTIC_DEBUG", "ATTR_VALUE_CAPABILITY_MASK_ACOUSTIC_DEBUG_ENABLE",
     "ATTR_VALUE_CAPABILITY_MASK_ACOUSTIC_DEBUG_DISABLE", &Mask::m_EnableAcousticDebug, false},
    {"ATTR_NAME_CAPABILITY_MASK_VOLTRIM_DEBUG", "ATTR_VALUE_CAPABILITY_MASK_VOLTRIM_DEBUG_ENABLE",
     "ATTR_VALUE_CAPABILITY_MASK_VOLTRIM_DEBUG_DISABLE", &Mask::m_EnableVoltrimDebug, false},
    {"ATTR_NAME_CAPABILITY_MASK_KVX_SCRIPTING", "ATTR_VALUE_CAPABILITY_MASK_KVX_SCRIPTING_ENABLE",
     "ATTR_VALUE_CAPABILITY_MASK_KVX_SCRIPTING_DISABLE", &Mask::m_EnableKVXScripting, false},
    {"ATTR_NAME_CAPABILITY_MASK_KVX_SCRIPTING_SPLITJOIN", "ATTR_VALUE_CAPABILITY_MASK_KVX_SCRIPTING_SPLITJOIN_ENABLE",
     "ATTR_VALUE_CAPABILITY_MASK_KVX_SCRIPTING_SPLITJOIN_DISABLE", &Mask::m_EnableKVXScriptingSplitJoin, false},
    // Starts on, yet a caller filling defaults turns it off.
    {"ATTR_NAME_CAPABILITY_MASK_ANY_SEP_FLASH", "ATTR_VALUE_CAPABILITY_MASK_ANY_SEP_FLASH_ENABLE",
     "ATTR_VALUE_CAPABILITY_MASK_ANY_SEP_FLASH_DISABLE", &Mask::m_EnableAnySEPFlash, false},
    {"ATTR_NAME_CAPABILITY_MASK_READ_PDRIVE_CONTROLLER_INFO",
     "ATTR_VALUE_CAPABILITY_MASK_READ_PDRIVE_CONTROLLER_INFO_ENABLE",
     "ATTR_VALUE_CAPABILITY_MASK_READ_PDRIVE_CONTROLLER_INFO_DISABLE", &Mask::m_PDriveControllerInfo, false},
    {"ATTR_NAME_CAPABILITY_MASK_ENCRYPTION_SUPPORT", "ATTR_VALUE_CAPABILITY_MASK_ENCRYPTION_SUPPORT_ENABLE",
     "ATTR_VALUE_CAPABILITY_MASK_ENCRYPTION_SUPPORT_DISABLE", &Mask::m_EncryptionSupport, true},
    {"ATTR_NAME_CAPABILITY_MASK_ORVANE_SUPPORT", "ATTR_VALUE_CAPABILITY_MASK_ORVANE_SUPPORT_ENABLE",
     "ATTR_VALUE_CAPABILITY_MASK_ORVANE_SUPPORT_DISABLE", &Mask::m_OrvaneSupport, true},
    {"ATTR_NAME_CAPABILITY_MASK_LINTRA_SUPPORT", "ATTR_VALUE_CAPABILITY_MASK_LINTRA_SUPPORT_ENABLE",
     "ATTR_VALUE_CAPABILITY_MASK_LINTRA_SUPPORT_DISABLE", &Mask::m_LintraSupport, true},
    {"ATTR_NAME_CAPABILITY_MASK_SANITIZE_SUPPORT", "ATTR_VALUE_CAPABILITY_MASK_SANITIZE_SUPPORT_ENABLE",
     "ATTR_VALUE_CAPABILITY_MASK_SANITIZE_SUPPORT_DISABLE", &Mask::m_SanitizeSupport, true},
};

const MaskRow* findMaskRow(const std::string& argument)
{
    for (const MaskRow& row : maskRows)
        if (argument == row.argument)
            return &row;
    return nullptr;
}

} // namespace

std::string WriteSetCapabilityMask::nameImpl() const
{
    return Interface::StorageMod::ModRoot::OPERATION_WRITE_SET_CAPABILITY_MASK;
}

Core::OperationReturn WriteSetCapabilityMask::visit(Schema::ModRoot&)
{
    Core::OperationReturn result;
    for (auto it = beginArgument(); it != endArgument(); ++it) {
        const MaskRow* row = it->first == ACTION_ABSOLUTE ? findMaskRow(it->second.first) : nullptr;
        if (row == nullptr) {
            DeviceCommandReturn::ArgumentProblem(ATTR_VALUE_STATUS_ARGUMENT_INVALID, "", result);
            return result;
        }
        const Core::AttributeValue& value = it->second.second;
        if (value == row->enableValue) {
            *row->maskSwitch = true;
        } else if (value == row->disableValue) {
            *row->maskSwitch = false;
        } else {
            // A value the switch does not know is refused rather than passed
            // over, so a caller never takes an unchanged switch for a set one.
            DeviceCommandReturn::ArgumentProblem(ATTR_VALUE_STATUS_ARGUMENT_INVALID, row->argument, result);
            return result;
        }
    }
    return result;
}

Common::shared_ptr<Core::Capability> WriteSetCapabilityMask::getCapabilityPtr(Common::shared_ptr<Core::Device>)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    for (const MaskRow& row : maskRows) {
        Common::shared_ptr<Core::Capability> mask = PolicyCapability::closedStringClass(row.argument);
        PolicyCapability::addInstance(*mask, row.enableValue, row.enableIsDefault, *row.maskSwitch);
        PolicyCapability::addInstance(*mask, row.disableValue, !row.enableIsDefault, !*row.maskSwitch);
        root->Subscribe(mask);
    }
    return root;
}

Common::shared_ptr<Core::Filter> WriteSetCapabilityMask::pFilterImpl() const
{
    class WriteSetCapabilityMaskFilter : public Core::Filter {
    public:
        Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device>) const override { return Core::FilterReturn(); }
    };
    return Common::shared_ptr<Core::Filter>(new WriteSetCapabilityMaskFilter());
}

} // namespace Operations
