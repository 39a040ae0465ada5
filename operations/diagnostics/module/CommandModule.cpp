#include "operations/diagnostics/module/CommandModule.h"

#include "transport/records/registry/StructureLayouts.h"
#include "operations/diagnostics/layouts/StructureRegistry.h"
#include "transport/cache/CommandProfiling.h"

#include <string>
#include <string_view>

namespace StructureLayouts {

namespace {

// The groups in the order the registry lists them.
const Group Order[] = {
    {PayloadAndTransferLayouts, PayloadAndTransferLayoutsCount},
    {DriveErrorLogLayouts, DriveErrorLogLayoutsCount},
    {ControllerAndSurfaceLayouts, ControllerAndSurfaceLayoutsCount},
    {ControllerAndCacheLayouts, ControllerAndCacheLayoutsCount},
    {EncryptionCommandLayouts, EncryptionCommandLayoutsCount},
    {LogicalDriveLayouts, LogicalDriveLayoutsCount},
    {PhysicalDriveLayouts, PhysicalDriveLayoutsCount},
    {SubsystemLayouts, SubsystemLayoutsCount},
    {ProfileAndNvramLayouts, ProfileAndNvramLayoutsCount},
};

} // namespace

const Group* registrationOrder(std::size_t& count)
{
    count = sizeof Order / sizeof Order[0];
    return Order;
}

} // namespace StructureLayouts

namespace Interface {
namespace CommandMod {

namespace {

// A kind the proxy serves, alone or as an array (" []" after it).
bool proxyServedKind(std::string_view type)
{
    constexpr std::string_view arraySuffix = " []";
    if (type.size() > arraySuffix.size() && type.substr(type.size() - arraySuffix.size()) == arraySuffix)
        type.remove_suffix(arraySuffix.size());
    for (std::string_view kind : {"BYTE", "WORD", "DWORD", "QWORD", "RESERVED"})
        if (type == kind)
            return true;
    return false;
}

// The texts of one registration, their storage kept from one member and
// one layout to the next.
struct RegistrationTexts {
    std::string structure, member, type;
};

void registerLayout(const StructureLayout::Structure& layout, RegistrationTexts& texts)
{
    const std::string& name = texts.structure.assign(layout.name);
    AddStructure(name.c_str());
    for (std::size_t i = 0; i < layout.count; ++i) {
        const StructureLayout::Member& member = layout.members[i];
        const std::string& memberName = texts.member.assign(member.name);
        // Proxy-served kinds go in with the "SA_" prefix the registry drops;
        // text and nested types as they are.
        texts.type.assign(proxyServedKind(member.type) ? "SA_" : "");
        const std::string& type = texts.type.append(member.type);
        const unsigned long offset = member.offset, size = member.size;
        AddStructureMember(name.c_str(), memberName.c_str(), offset, size, type.c_str());
        if (member.secret)
            SetStructureMemberSecret(name.c_str(), memberName.c_str());
    }
    SetStructureSize(name.c_str(), layout.size);
}

} // namespace

void InitializeModule(bool const& enableProfiling)
{
    static bool sModuleInitialized = false;
    if (sModuleInitialized)
        return;
    sModuleInitialized = true;
    m_enableProfiling = enableProfiling;

    RegistrationTexts texts;
    std::size_t groups = 0;
    const StructureLayouts::Group* order = StructureLayouts::registrationOrder(groups);
    for (std::size_t g = 0; g < groups; ++g)
        for (std::size_t i = 0; i < order[g].count; ++i)
            registerLayout(order[g].structures[i], texts);
}

} // namespace CommandMod
} // namespace Interface
