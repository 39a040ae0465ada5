// A view of one raw buffer as one registered structure: its declared size,
// its members in registration order, and each member's bytes as text
// through the type proxy of its type. The buffer's length goes with it,
// and every member is read through the bounds-checked reader: a member
// that does not lie wholly inside the buffer has no value, so a short
// reply can never be read past its end. A member marked secret reads as a
// fixed mask whatever its bytes hold.
#pragma once

#include "common/containers/List.h"
#include "operations/diagnostics/layouts/StructureRegistry.h"

#include <string>

class StructureProxy {
public:
    // The text every secret member reads as.
    static constexpr const char* SecretMask = "********";

    // The layout alone, without a buffer.
    explicit StructureProxy(char const* structureName,
                            const StructureRegistry& registry = StructureRegistry::process());
    // `length` bytes at `buffer` (a null buffer holds nothing).
    StructureProxy(char const* structureName, unsigned char* buffer, unsigned long length,
                   const StructureRegistry& registry = StructureRegistry::process());
    ~StructureProxy() {}

    // The declared size; 0 when no structure of that name is registered.
    unsigned long getStructureSize() const;
    Common::list<char const*> memberNameList() const;
    // The member's type ("[unknown]" when no proxy serves it and it names no
    // structure), size, offset and whether it is a nested structure; a
    // member the structure lacks leaves all four as they were.
    void MemberInfo(char const* member, std::string& type, unsigned long& size, unsigned long& offset,
                    bool& isStructure) const;
    // The member's text; empty when it is missing or not inside the buffer.
    std::string read(char const* member) const;
    // Parses the text into the member's bytes, when they are inside the
    // buffer.
    void Write(char const* member, std::string const& text);
    // Whether the member's bytes lie wholly inside the buffer.
    bool holds(char const* member) const;

    // A type name without its trailing " []": the element of an array.
    static std::string elementName(const std::string& type);

private:
    bool inside(const MemberInstance& member) const;

    const StructureRegistry* m_registry;
    long m_structure;
    unsigned char* m_buffer;
    unsigned long m_length;
};
