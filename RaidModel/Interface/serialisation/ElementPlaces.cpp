#include "RaidModel/Interface/serialisation/ElementPlaces.h"

#include "RaidLib/text/SimpleXmlParser.h"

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
    // How many of the open elements are controllers, and channels.
    size_t controllersOpen = 0;
    size_t channelsOpen = 0;
    while (scan.parseNext()) {
        const char* name = scan.getTagName();
        if (name == nullptr)
            continue;
        if (scan.isTagStart()) {
            if (!standsWhereWritten(name, open.empty() ? nullptr : open.back()))
                throw SimpleXmlException('<', scan.offset());
            // The controller's reader ends at the first controller end
            // tag, the channel's at the first channel end tag: one inside
            // another would leave out what follows it.
            const bool controller = named(name, "Controller");
            const bool channel = named(name, "Channel");
            if ((controller && controllersOpen != 0) || (channel && channelsOpen != 0))
                throw SimpleXmlException('<', scan.offset());
            controllersOpen += controller ? 1 : 0;
            channelsOpen += channel ? 1 : 0;
            open.push_back(name);
            attributes.clear();
        }
        if (const char* attribute = scan.getAttrName()) {
            if (!attributes.emplace(attribute).second)
                throw SimpleXmlException('<', scan.offset());
        }
        if (scan.isTagEnd() && !open.empty()) {
            controllersOpen -= named(open.back(), "Controller") ? 1 : 0;
            channelsOpen -= named(open.back(), "Channel") ? 1 : 0;
            open.pop_back();
            if (open.empty())
                return;
        }
    }
}
