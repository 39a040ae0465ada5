/*
 * Matches parser steps against an element name and gathers that element's attributes up to its end
 * step, where the parser is left standing.
 */
#include "RaidModel/Interface/ElementReader.h"

#include "RaidLib/SimpleXmlParser.h"
#include "RaidLib/XmlAttributeList.h"

bool atElement(const SimpleXmlParser& parser, const char* name)
{
    return parser.getTagName() != nullptr && std::strcmp(parser.getTagName(), name) == 0;
}

void readElementAttributes(SimpleXmlParser& parser, const char* element,
                           XmlAttributeList_C& attributes)
{
    do {
        // `continue` jumps to the loop's condition, so the parser still advances.
        if (!atElement(parser, element))
            continue;
        if (parser.isTagEnd())
            return;
        if (parser.getAttrName() != nullptr)
            attributes.Append(parser.getAttrName(), parser.getAttrValue());
    } while (parser.parseNext());
}
