/*
 * Tests status rows against a device's attributes and sorts the resulting texts by severity. Rows
 * are picked by group, as the first match or every match, and pass through the add methods into
 * three lists, which writeInto copies into the caller's map.
 */
#include "diaglib/present/StatusRows.h"
#include "diaglib/present/StatusSeverities.h"

#include <stdexcept>

namespace KVXSDL_PRIVATE {

// These texts are both what add compares with and what writeInto stores as the severity.
const std::string KWT_STATUS_CRITICAL = "Critical";
const std::string KWT_STATUS_WARNING = "Warning";
const std::string KWT_STATUS_INFORMATIONAL = "Info";

const std::string& severityText(StatusSeverity severity)
{
    switch (severity) {
    case StatusSeverity::Critical:
        return KWT_STATUS_CRITICAL;
    case StatusSeverity::Warning:
        return KWT_STATUS_WARNING;
    case StatusSeverity::Info:
        break;
    }
    return KWT_STATUS_INFORMATIONAL;
}

bool rowMatches(const StatusRow& row, const Core::AttributeSource& attributes)
{
    switch (row.match) {
    case StatusMatch::Is:
        return attributes.hasAttributeAndIs(row.attribute, row.value);
    case StatusMatch::Absent:
        return !attributes.hasAttribute(row.attribute);
    case StatusMatch::Otherwise:
        break;
    }
    return true;
}

// The whole table is scanned, so a group's rows need not be adjacent, but their order counts: an
// Otherwise row hides the group's later rows. The result points into the table's own rows.
const StatusRow* firstMatch(const StatusTable& table, int group, const Core::AttributeSource& attributes)
{
    for (const StatusRow& row : table)
        if (row.group == group && rowMatches(row, attributes))
            return &row;
    return nullptr;
}

// The row's match is not evaluated here; the caller has already decided that it applies.
const StatusRow& groupRow(const StatusTable& table, int group)
{
    for (const StatusRow& row : table)
        if (row.group == group)
            return row;
    throw std::out_of_range("status table without the group asked for");
}

// The comparison is exact, so "critical" in lower case lands in the informational list.
void StatusLists::add(const std::string& severity, const std::string& text)
{
    if (severity == KWT_STATUS_CRITICAL)
        m_critical.push_back(text);
    else if (severity == KWT_STATUS_WARNING)
        m_warning.push_back(text);
    else
        m_informational.push_back(text);
}

void StatusLists::add(const StatusRow& row) { add(severityText(row.severity), row.text); }

bool StatusLists::addFirstMatch(const StatusTable& table, int group, const Core::AttributeSource& attributes)
{
    const StatusRow* row = firstMatch(table, group, attributes);
    if (row == nullptr)
        return false;
    add(*row);
    return true;
}

// An Otherwise row is added here beside the rows that match, not only when the others fail.
void StatusLists::addEveryMatch(const StatusTable& table, int group, const Core::AttributeSource& attributes)
{
    for (const StatusRow& row : table)
        if (row.group == group && rowMatches(row, attributes))
            add(row);
}

// The lists are kept, and a text repeated within one list becomes a single map entry.
void StatusLists::writeInto(Common::map<std::string, std::string>& status) const
{
    for (const std::string& text : m_critical)
        status[text] = KWT_STATUS_CRITICAL;
    for (const std::string& text : m_warning)
        status[text] = KWT_STATUS_WARNING;
    for (const std::string& text : m_informational)
        status[text] = KWT_STATUS_INFORMATIONAL;
}

} // namespace KVXSDL_PRIVATE
