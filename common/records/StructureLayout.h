// The byte layout of a controller buffer as data: each member's name,
// offset, size and type name, in buffer order. One table per buffer serves
// both the readers that take single fields by name (when the code is
// compiled) and the structure registry that decodes the whole buffer by
// name for diagnostic reports, so no offset is written twice.
//
// Type names are those the registry keeps: "BYTE", "WORD", "DWORD",
// "QWORD", "char", "RESERVED" (each also with " []" for an array), or the
// name of another layout for a nested structure. Buffers are byte-packed
// and little-endian; a member may start at an odd offset, and a layout may
// leave bytes that no member names.
#pragma once

#include <cstddef>
#include <string_view>

namespace StructureLayout {

struct Member {
    std::string_view name;
    std::size_t offset;
    std::size_t size;
    std::string_view type;
    // The member holds a secret (a password): decoding keeps its place and
    // never shows its bytes.
    bool secret = false;

    constexpr std::size_t end() const { return offset + size; }
};

inline constexpr bool Secret = true;

// The bytes of `member` under another name: a table that registers a record
// under names of its own places the record's fields where the record's own
// table does, instead of spelling their offsets again.
constexpr Member renamed(std::string_view name, const Member& member)
{
    return Member{name, member.offset, member.size, member.type, member.secret};
}

// A named layout: its declared size and its member table.
struct Structure {
    std::string_view name;
    std::size_t size;
    const Member* members;
    std::size_t count;
};

template <std::size_t N>
constexpr Structure structure(std::string_view name, std::size_t size, const Member (&members)[N])
{
    return Structure{name, size, members, N};
}

// Declared and never defined: a call left in the compiled code fails the
// build with this message (gcc and clang both keep the attribute).
[[gnu::error("a record member looked up by name outside a constant expression")]] void memberLookedUpAtRunTime();

// The member of that name, found while the code is compiled: every lookup
// initialises a constant (a constexpr variable beside its reader or its
// table), so a name the table lacks stops the compiler at the throw below,
// and a lookup left to run time fails the build at the call above instead
// of searching the table on every read. gcc names the reader's line when it
// inlines (-O1 and up); at -O0 the failing object names the file.
constexpr const Member& member(const Member* members, std::size_t count, std::string_view name)
{
    if (!__builtin_is_constant_evaluated())
        memberLookedUpAtRunTime();
    for (std::size_t i = 0; i < count; ++i)
        if (members[i].name == name)
            return members[i];
    throw "no such member in the layout";
}

template <std::size_t N>
constexpr const Member& member(const Member (&members)[N], std::string_view name)
{
    return member(members, N, name);
}

// The member of that name, or null when the table has none: a search at
// run time, for a name that arrives only then (a test's table of cases).
// A reader of a record names its members through member() above.
inline const Member* findAtRunTime(const Member* members, std::size_t count, std::string_view name)
{
    for (std::size_t i = 0; i < count; ++i)
        if (members[i].name == name)
            return &members[i];
    return nullptr;
}

template <std::size_t N>
const Member* findAtRunTime(const Member (&members)[N], std::string_view name)
{
    return findAtRunTime(members, N, name);
}

// Members in rising offsets without overlaps, each name once, the last
// ending exactly at the declared size.
template <std::size_t N>
constexpr bool wellFormed(const Member (&members)[N], std::size_t size)
{
    std::size_t next = 0;
    for (std::size_t i = 0; i < N; ++i) {
        if (members[i].offset < next)
            return false;
        for (std::size_t j = 0; j < i; ++j)
            if (members[j].name == members[i].name)
                return false;
        next = members[i].end();
    }
    return next == size;
}

} // namespace StructureLayout
