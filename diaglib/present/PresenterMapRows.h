// The presenter's display names of attributes and display texts of
// attribute values, as data. A value row's key is its name and value
// joined with nothing between them.
#pragma once

#include <cstddef>

namespace KVXSDL_PRIVATE {

struct DisplayNameRow {
    const char* name;
    const char* text;
};

struct DisplayValueRow {
    const char* name;
    const char* value;
    const char* text;
};

struct DisplayValueTable {
    // "V1" to "V15".
    const char* label;
    const DisplayValueRow* rows;
    std::size_t count;
};

const DisplayNameRow* displayNameRows(std::size_t& count);
const DisplayValueTable* displayValueTables(std::size_t& count);

} // namespace KVXSDL_PRIVATE
