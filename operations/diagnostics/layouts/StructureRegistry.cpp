#include "operations/diagnostics/layouts/StructureRegistry.h"

#include <cstring>

namespace {

constexpr std::size_t NameField = 64;

// Copies at most 63 characters and zero-fills the rest of the field.
void copyName(char (&field)[NameField], const char* text)
{
    std::memset(field, 0, NameField);
    if (text != nullptr)
        std::strncpy(field, text, NameField - 1);
}

bool matches(const char* stored, const char* given)
{
    return given != nullptr && std::strncmp(stored, given, NameField) == 0;
}

} // namespace

StructureRegistry& StructureRegistry::process()
{
    static StructureRegistry registry;
    return registry;
}

void StructureRegistry::addStructure(const char* name)
{
    if (name == nullptr || structureInstanceCount >= StructureCapacity)
        return;
    StructureInstance& record = structureInstances[structureInstanceCount];
    copyName(record.name, name);
    record.size = 0;
    ++structureInstanceCount;
}

void StructureRegistry::addStructureMember(const char* structure, const char* member, unsigned long offset,
                                           unsigned long size, const char* type)
{
    const long owner = registeredStructure(structure);
    if (owner == None || member == nullptr || memberInstanceCount >= MemberCapacity)
        return;
    if (type == nullptr)
        type = "";
    if (std::strncmp(type, "SA_", 3) == 0)
        type += 3;
    MemberInstance& record = memberInstances[memberInstanceCount];
    record.structure = owner;
    copyName(record.name, member);
    record.offset = offset;
    record.size = size;
    copyName(record.type, type);
    record.secret = false;
    ++memberInstanceCount;
}

void StructureRegistry::setStructureSize(const char* structure, unsigned long size)
{
    const long position = registeredStructure(structure);
    if (position != None)
        structureInstances[position].size = size;
}

void StructureRegistry::setMemberSecret(const char* structure, const char* member)
{
    const MemberInstance* record = findMember(registeredStructure(structure), member);
    if (record != nullptr)
        memberInstances[record - memberInstances].secret = true;
}

long StructureRegistry::registeredStructure(const char* name)
{
    if (lastRegistered != None && matches(structureInstances[lastRegistered].name, name))
        return lastRegistered;
    const long position = findStructure(name);
    if (position != None)
        lastRegistered = position;
    return position;
}

long StructureRegistry::findStructure(const char* name) const
{
    for (unsigned long i = 0; i < structureInstanceCount; ++i)
        if (matches(structureInstances[i].name, name))
            return static_cast<long>(i);
    return None;
}

const MemberInstance* StructureRegistry::findMember(long structure, const char* name) const
{
    if (structure == None)
        return nullptr;
    for (unsigned long i = 0; i < memberInstanceCount; ++i)
        if (memberInstances[i].structure == structure && matches(memberInstances[i].name, name))
            return &memberInstances[i];
    return nullptr;
}

void AddStructure(char const* name)
{
    StructureRegistry::process().addStructure(name);
}

void AddStructureMember(char const* structure, char const* member, unsigned long const& offset,
                        unsigned long const& size, char const* type)
{
    StructureRegistry::process().addStructureMember(structure, member, offset, size, type);
}

void SetStructureSize(char const* structure, unsigned long const& size)
{
    StructureRegistry::process().setStructureSize(structure, size);
}

void SetStructureMemberSecret(char const* structure, char const* member)
{
    StructureRegistry::process().setMemberSecret(structure, member);
}
