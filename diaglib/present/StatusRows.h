// Status messages as data: each row names the attribute it tests, how, the
// severity and the fixed text. Rows of one table fall into groups; a group
// is one test of a device section, its rows tried top to bottom. The lists
// gather a device's messages by severity while its section runs, and are
// written into the caller's status map only at the end.
#pragma once

#include "common/containers/List.h"
#include "common/containers/Map.h"
#include "core/attributes/AttributeSource.h"

#include <cstddef>
#include <string>

namespace KVXSDL_PRIVATE {

enum class StatusSeverity { Critical, Warning, Info };

enum class StatusMatch {
    Is,       // the device has the attribute and it equals the value
    Absent,   // the device lacks the attribute
    Otherwise // always: the group's last resort, or a row whose test is made by code
};

struct StatusRow {
    int group;
    const char* attribute;
    StatusMatch match;
    const char* value;
    StatusSeverity severity;
    const char* text;
};

struct StatusTable {
    const StatusRow* rows;
    std::size_t count;
    const StatusRow* begin() const { return rows; }
    const StatusRow* end() const { return rows + count; }
};

template <std::size_t N>
constexpr StatusTable statusTable(const StatusRow (&rows)[N])
{
    return StatusTable{rows, N};
}

const std::string& severityText(StatusSeverity severity);

// Whether the row's test holds for the attributes.
bool rowMatches(const StatusRow& row, const Core::AttributeSource& attributes);
// The first row of the group whose test holds; null when none does.
const StatusRow* firstMatch(const StatusTable& table, int group, const Core::AttributeSource& attributes);
// The group's first row, for a test the section makes itself. Throws
// std::out_of_range for a group the table lacks.
const StatusRow& groupRow(const StatusTable& table, int group);

class StatusLists {
public:
    // To the critical list for KWT_STATUS_CRITICAL, the warning list for
    // KWT_STATUS_WARNING, else the informational list.
    void add(const std::string& severity, const std::string& text);
    void add(const StatusRow& row);
    // Adds the group's first matching row; answers whether one matched.
    bool addFirstMatch(const StatusTable& table, int group, const Core::AttributeSource& attributes);
    // Adds every row of the group whose test holds, each on its own.
    void addEveryMatch(const StatusTable& table, int group, const Core::AttributeSource& attributes);

    // The critical texts, then the warning texts, then the informational
    // ones, each setting its entry's severity: a text found again later
    // takes the later severity. Other entries stay as they were.
    void writeInto(Common::map<std::string, std::string>& status) const;

private:
    Common::list<std::string> m_critical;
    Common::list<std::string> m_warning;
    Common::list<std::string> m_informational;
};

} // namespace KVXSDL_PRIVATE
