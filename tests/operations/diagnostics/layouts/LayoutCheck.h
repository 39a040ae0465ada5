// One check for every registered layout table: members in rising offsets
// without overlaps, the declared gaps the only bytes no member names, the
// last member ending at the declared size, array sizes whole multiples of
// their element, nested types registered, the member count as declared,
// and the registry holding the table as written.
#pragma once

#include "transport/records/registry/StructureLayouts.h"
#include "operations/diagnostics/layouts/StructureProxy.h"
#include "operations/diagnostics/layouts/StructureRegistry.h"
#include "operations/diagnostics/layouts/TypeProxy.h"

#include <gtest/gtest.h>

#include <string>

namespace DiagnosticTest {

struct DeclaredLayout {
    const char* name;
    unsigned long size;
    std::size_t members;
    unsigned long gapBytes; // bytes no member names
};

// The width of one element of a proxy-served type, 0 for other types.
inline unsigned long elementWidth(const std::string& element)
{
    if (element == "BYTE" || element == "char" || element == "RESERVED")
        return 1;
    if (element == "WORD")
        return 2;
    if (element == "DWORD")
        return 4;
    if (element == "QWORD")
        return 8;
    return 0;
}

// The table of that name among the registration groups, or null.
inline const StructureLayout::Structure* layoutTable(const char* name)
{
    std::size_t groups = 0;
    const StructureLayouts::Group* order = StructureLayouts::registrationOrder(groups);
    for (std::size_t g = 0; g < groups; ++g)
        for (std::size_t i = 0; i < order[g].count; ++i)
            if (order[g].structures[i].name == name)
                return &order[g].structures[i];
    return nullptr;
}

// Expects the layouts registered (the command module started) and the
// proxies too.
inline void checkLayout(const DeclaredLayout& declared)
{
    SCOPED_TRACE(declared.name);
    const StructureLayout::Structure* table = layoutTable(declared.name);
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(declared.size, table->size);
    EXPECT_EQ(declared.members, table->count);
    unsigned long next = 0, named = 0;
    for (std::size_t i = 0; i < table->count; ++i) {
        const StructureLayout::Member& m = table->members[i];
        const std::string name(m.name), type(m.type);
        SCOPED_TRACE(name);
        EXPECT_GE(m.offset, next) << "overlaps the member before";
        next = m.end();
        named += m.size;
        const bool array = type.size() > 3 && type.compare(type.size() - 3, 3, " []") == 0;
        const std::string element = StructureProxy::elementName(type);
        const unsigned long width = elementWidth(element);
        const StructureProxy nested(element.c_str());
        if (width == 0 && type != "SCSI_DEVICE_INFO") {
            ASSERT_NE(0u, nested.getStructureSize()) << "nested type " << element << " is not registered before";
            EXPECT_EQ(0u, m.size % nested.getStructureSize());
            if (!array) {
                EXPECT_EQ(nested.getStructureSize(), m.size);
            }
        } else if (width != 0) {
            EXPECT_EQ(0u, m.size % width);
            if (!array) {
                EXPECT_EQ(width, m.size);
            }
        }
        // The registry holds the member as written, under its layout.
        std::string registeredType;
        unsigned long size = 0, offset = 0;
        bool isStructure = false;
        StructureProxy(std::string(table->name).c_str()).MemberInfo(name.c_str(), registeredType, size, offset,
                                                                    isStructure);
        EXPECT_EQ(type == "SCSI_DEVICE_INFO" ? std::string("[unknown]") : type, registeredType);
        EXPECT_EQ(m.size, size);
        EXPECT_EQ(m.offset, offset);
        EXPECT_EQ(width == 0 && type != "SCSI_DEVICE_INFO", isStructure);
    }
    EXPECT_EQ(declared.size, next) << "the last member ends at the declared size";
    EXPECT_EQ(declared.size, named + declared.gapBytes) << "the sizes add up";
    const StructureProxy proxy(declared.name);
    EXPECT_EQ(declared.size, proxy.getStructureSize());
    EXPECT_EQ(declared.members, proxy.memberNameList().size());
}

} // namespace DiagnosticTest
