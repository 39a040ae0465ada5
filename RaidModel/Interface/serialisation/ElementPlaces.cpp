#include "RaidModel/Interface/serialisation/ElementPlaces.h"

#include "RaidLib/text/SimpleXmlParser.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

bool named(const char* name, const char* wanted) { return name != nullptr && std::strcmp(name, wanted) == 0; }

// True when the writer puts an element `name` inside one named `within`
// (null for the document's root).
bool standsWhereWritten(const char* name, const char* within)
{
    if (named(within, "Chunk"))
        return false;
    if (named(within, "Array"))
        return named(name, "Chunk");
    if (named(within, "LogicalDrive"))
        return named(name, "Chunk") || named(name, "LogicalDrive");
    if (named(within, "HardDrive"))
        return named(name, "Chunk") || named(name, "SASPhy");
    // A chunk stands in those three only; a logical drive in its
    // controller, or in the logical drive it is a leg of (above).
    if (named(name, "LogicalDrive"))
        return named(within, "Controller");
    return !named(name, "Chunk");
}

} // namespace

void refuseElementsOutOfPlace(const SimpleXmlParser& parser)
{
    std::vector<char> text(parser.unread(), parser.unread() + parser.unreadSize());
    SimpleXmlParser scan(text.data(), static_cast<unsigned long>(text.size()));
    // The names of the elements open, outermost first (they point into
    // `text`, where the scan ended each name in place), and those of the
    // attributes of the element whose start tag is being read (copied: the
    // byte after an attribute without a value is put back by the next
    // step), looked up by name so that the check takes time linear in
    // the file however many attributes one element gives.
    std::vector<const char*> open;
    std::set<std::string> attributes;
    while (scan.parseNext()) {
        const char* name = scan.getTagName();
        if (name == nullptr)
            continue;
        if (scan.isTagStart()) {
            if (!standsWhereWritten(name, open.empty() ? nullptr : open.back()))
                throw SimpleXmlException('<', scan.offset());
            // The controller's reader ends at the first controller end
            // tag: a controller inside one would leave out what follows.
            if (named(name, "Controller") &&
                std::any_of(open.begin(), open.end(), [](const char* outer) { return named(outer, "Controller"); }))
                throw SimpleXmlException('<', scan.offset());
            open.push_back(name);
            attributes.clear();
        }
        if (const char* attribute = scan.getAttrName()) {
            if (!attributes.emplace(attribute).second)
                throw SimpleXmlException('<', scan.offset());
        }
        if (scan.isTagEnd() && !open.empty()) {
            open.pop_back();
            if (open.empty())
                return;
        }
    }
}
