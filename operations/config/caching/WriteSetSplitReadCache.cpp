#include "operations/config/caching/WriteSetSplitReadCache.h"

#include "core/filters/Filter.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/info/policy/PolicyCapability.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"
#include "transport/boot/PlatformVariables.h"

#include <cstdint>

namespace Operations {

namespace {

using Platform = Interface::SysMod::System;

constexpr const char* Variable = "ZVHRRAC";
constexpr const char* Size = "ATTR_NAME_ZVHRAC";
// The data area the variable is read and written back with whole.
constexpr int DataArea = 40;

struct SizeRow {
    const char* value;
    uint8_t stored;
    bool isDefault;
};
constexpr SizeRow Sizes[] = {
    {"ATTR_VALUE_ZVHRAC_DISABLED", 0, false},
    {"ATTR_VALUE_ZVHRAC_64MB", 1, true},
    {"ATTR_VALUE_ZVHRAC_128MB", 2, false},
};

bool platformHasVariables() { return Platform::IsLegacyEVSupported() || Platform::IsUEFIVarsSupported(); }

// The stored byte; false when the variable cannot be read.
bool readStored(uint8_t& stored)
{
    unsigned char value[1] = {};
    int length = 1;
    if (!Platform::ReadLegacyEV(Variable, value, length))
        return false;
    stored = value[0];
    return true;
}

class WriteSetGlobalEVsFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result;
        uint8_t stored = 0;
        if (!device || !device->hasAttributeAndIs("ATTR_NAME_HAS_SPLITCACHE", "ATTR_VALUE_HAS_SPLITCACHE_TRUE"))
            result = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";
        else if (!Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableOfflineSupport)
            result = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_OFFLINE";
        else if (!platformHasVariables())
            result = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED";
        else if (!readStored(stored))
            result = "ATTR_VALUE_UNAVAILABLE_REASON_EV_NOT_FOUND";
        return result;
    }
};

} // namespace

std::string WriteSetSplitReadCache::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_SPLIT_READCACHE;
}

Common::shared_ptr<Core::Filter> WriteSetSplitReadCache::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetGlobalEVsFilter>());
}

Common::shared_ptr<Core::Capability> WriteSetSplitReadCache::getCapabilityPtr(Common::shared_ptr<Core::Device>)
{
    uint8_t stored = 0;
    if (!readStored(stored))
        stored = 0;
    Common::shared_ptr<Core::Capability> size = PolicyCapability::closedStringClass(Size);
    for (const SizeRow& row : Sizes)
        PolicyCapability::addInstance(*size, row.value, row.isDefault, stored == row.stored);
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->Subscribe(size);
    return root;
}

Core::OperationReturn WriteSetSplitReadCache::visit(Schema::ArrayController&)
{
    if (!platformHasVariables())
        return Core::OperationReturn();
    if (!hasArgument(Size))
        return Core::OperationReturn("ATTR_VALUE_STATUS_ARGUMENT_MISSING");
    const std::string requested = getArgValue(Size);
    const SizeRow* row = nullptr;
    for (const SizeRow& candidate : Sizes)
        if (requested == candidate.value)
            row = &candidate;
    if (row == nullptr)
        return Core::OperationReturn("ATTR_VALUE_STATUS_ARGUMENT_INVALID");
    // The variable's other bytes belong to the platform: they go back as
    // read, only the first byte changed. A variable that cannot be read is
    // not written.
    unsigned char area[DataArea] = {};
    int length = DataArea;
    if (!Platform::ReadLegacyEV(Variable, area, length) || length != DataArea)
        return Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE");
    area[0] = row->stored;
    if (!Platform::WriteLegacyEV(Variable, area, length))
        return Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE");
    return Core::OperationReturn();
}

} // namespace Operations
