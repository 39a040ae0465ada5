// A drive's error log shows only the entries in use, oldest first, from
// its two counters; a raw byte buffer shows as one node whose value is the
// plain list of its bytes.
#include "diaglib/report/CReportGenerator.h"

#include "common/text/Conversion.h"
#include "diaglib/present/CKWTPresenter.h"
#include "diaglib/report/ByteList.h"
#include "diaglib/report/DecodedNode.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace KVXSDL_PRIVATE {

namespace {

using CompositePtr = CReportGenerator::CompositePtr;

// The counters' texts are "0x" and hexadecimal digits; a shorter text
// leaves the count at 0.
unsigned int loggedCount(const std::string& text)
{
    unsigned int count = 0;
    if (text.size() > 2)
        Conversion::xtoi(text.substr(2, 8), count);
    return count;
}

unsigned int entryCount(const std::string& text)
{
    unsigned int count = 0;
    Conversion::xtoi("0000" + (text.size() > 2 ? text.substr(2, 4) : std::string()), count);
    return count;
}

// The positions of the entries to show, in the order shown. Once the list
// has been filled and reused the oldest entry is the one the logged count
// points to; a list that claims no entries at all is listed in storage
// order as far as the logged count goes.
std::vector<std::size_t> entriesInUse(std::size_t stored, unsigned int logged, unsigned int entries)
{
    std::vector<std::size_t> order;
    if (logged > entries && entries > 0) {
        const std::size_t start = logged % entries;
        for (std::size_t i = start; i < stored; ++i)
            order.push_back(i);
        for (std::size_t i = 0; i < std::min(start, stored); ++i)
            order.push_back(i);
    } else {
        for (std::size_t i = 0; i < std::min<std::size_t>(stored, logged); ++i)
            order.push_back(i);
    }
    return order;
}

} // namespace

void CReportGenerator::AddDriveErrorLog(CompositePtr section, PropertyPtr parent)
{
    PropertyPtr log = createProperty(section, false);
    unsigned int logged = 0;
    unsigned int entries = 0;
    for (const CompositePtr& child : DecodedNode::childrenOf(section)) {
        const std::string name = descriptorName(child);
        const std::string value = DecodedNode::entryText(child, "ATTR_NAME_VALUE");
        if (DecodedNode::isKind(child, "ATTR_NAME_MEMBER") && name == "dwErrorsLogged")
            logged = loggedCount(value);
        else if (name == "wEntryCount")
            entries = entryCount(value);

        if (name == "PhysicalDriveErrorLogEntries") {
            PropertyPtr list = createProperty(child, false);
            const std::vector<CompositePtr> stored = DecodedNode::childrenOf(child);
            for (std::size_t position : entriesInUse(stored.size(), logged, entries))
                ProcessAttribute(stored[position], list);
            log->AddChild(list);
        } else if (!DecodedNode::isTablePart(child)) {
            ProcessAttribute(child, log);
        }
    }
    parent->AddChild(log);
}

void CReportGenerator::AddRISDump(CompositePtr member, PropertyPtr parent)
{
    const std::string kind = member->first;
    PropertyPtr node = makeProperty(CKWTPresenter::displayName(kind));
    const Descriptor descriptor = DecodedNode::descriptorOf(member);
    for (auto entry = descriptor.begin(); entry != descriptor.end(); ++entry) {
        std::string shown = CKWTPresenter::displayValue(entry->first, entry->second.text(), kind);
        if (entry->first == "ATTR_NAME_VALUE" && shown.size() > 9 && shown.compare(0, 2, "0x") == 0)
            shown = ByteListDigits(shown);
        node->AddAttribute(CKWTPresenter::displayName(entry->first), shown);
    }
    parent->AddChild(node);
}

} // namespace KVXSDL_PRIVATE
