// The registry of named firmware structure layouts: two fixed tables, one
// of structures (name and declared size) and one of their members (owner,
// name, offset, size and type name), filled once when the command module
// starts and only read afterwards. Records are never removed or changed,
// so pointers to their names stay valid for the life of the process.
//
// Names and types are kept cut to 63 characters; lookups compare at most
// 64 characters exactly, so a longer name never matches, and the first
// matching record wins. A registration past a table's capacity, or a
// member of a structure that is not registered, is ignored.
#pragma once

#include <cstddef>

struct StructureInstance {
    char name[64];
    unsigned long size; // declared total size in bytes; 0 until set
};

struct MemberInstance {
    long structure; // position of the owning structure
    char name[64];
    unsigned long offset;
    unsigned long size; // for an array, the whole array
    char type[64];
    // The member holds a secret: readers never show its bytes.
    bool secret;
};

class StructureRegistry {
public:
    static constexpr unsigned long StructureCapacity = 256;
    static constexpr unsigned long MemberCapacity = 2560;
    static constexpr long None = -1;

    // The process's tables.
    static StructureRegistry& process();

    void addStructure(const char* name);
    // A type beginning with "SA_" is stored without those three characters.
    void addStructureMember(const char* structure, const char* member, unsigned long offset, unsigned long size,
                            const char* type);
    void setStructureSize(const char* structure, unsigned long size);
    // Marks the structure's first member of that name secret.
    void setMemberSecret(const char* structure, const char* member);

    // The position of the first structure of that name, or None.
    long findStructure(const char* name) const;
    // The first member of that structure with that name, or null.
    const MemberInstance* findMember(long structure, const char* name) const;

    unsigned long structureCount() const { return structureInstanceCount; }
    unsigned long memberCount() const { return memberInstanceCount; }
    const StructureInstance& structureAt(unsigned long i) const { return structureInstances[i]; }
    const MemberInstance& memberAt(unsigned long i) const { return memberInstances[i]; }

private:
    // The structure a registration names. Members come grouped by their
    // structure, so the structure the last registration found is tried
    // first: it is the first of its name, being found by findStructure.
    long registeredStructure(const char* name);

    StructureInstance structureInstances[StructureCapacity] = {};
    long lastRegistered = None;
    unsigned long structureInstanceCount = 0;
    MemberInstance memberInstances[MemberCapacity] = {};
    unsigned long memberInstanceCount = 0;
};

// Registration into the process's tables.
void AddStructure(char const* name);
void AddStructureMember(char const* structure, char const* member, unsigned long const& offset,
                        unsigned long const& size, char const* type);
void SetStructureSize(char const* structure, unsigned long const& size);
void SetStructureMemberSecret(char const* structure, char const* member);
