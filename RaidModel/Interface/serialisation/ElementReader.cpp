#include "RaidModel/Interface/serialisation/ElementReader.h"

#include "RaidLib/text/SimpleXmlParser.h"
#include "RaidLib/text/XmlAttributeList.h"
#include "RaidModel/Interface/serialisation/SavedTextForm.h"

bool atElement(const SimpleXmlParser& parser, const char* name)
{
    return parser.getTagName() != nullptr && std::strcmp(parser.getTagName(), name) == 0;
}

void readElementAttributes(SimpleXmlParser& parser, const char* element,
                           XmlAttributeList_C& attributes)
{
    do {
        if (!atElement(parser, element))
            continue;
        if (parser.isTagEnd())
            return;
        if (parser.getAttrName() != nullptr)
            attributes.Append(parser.getAttrName(), parser.getAttrValue());
    } while (parser.parseNext());
}

void refuseAttributeAfterChildren(const SimpleXmlParser& parser, unsigned long children)
{
    if (children != 0 && parser.getAttrName() != nullptr)
        throw SimpleXmlException('<', parser.offset());
}

void readFlag(const XmlAttributeList_C& list, const char* name, bool& field)
{
    if (list.Exists(name))
        field = list.GetBool(name);
}

void readTrueFalse(const XmlAttributeList_C& list, const char* name, bool& field)
{
    const char* value = list.GetValue(name);
    if (std::strcmp(value, "true") == 0)
        field = true;
    else if (std::strcmp(value, "false") == 0)
        field = false;
}

void readEnabledDisabled(const XmlAttributeList_C& list, const char* name, bool& field)
{
    const char* value = list.GetValue(name);
    if (std::strcmp(value, "Enabled") == 0)
        field = true;
    else if (std::strcmp(value, "Disabled") == 0)
        field = false;
}

std::string attributeText(const XmlAttributeList_C& list, const char* name)
{
    // The parser has already turned the writer's character references back
    // into characters; decoding again would change a saved "&lt;" into "<".
    return std::string(list.GetValue(name));
}

void readText(const XmlAttributeList_C& list, const char* name, std::string& field)
{
    if (list.Exists(name))
        field = attributeText(list, name);
}

void copyBoundedText(char* target, size_t size, const char* text)
{
    if (size == 0)
        return;
    size_t length = text == nullptr ? 0 : strnlen(text, size - 1);
    if (length != 0)
        std::memmove(target, text, length);
    target[length] = '\0';
}

void copySavedText(char* target, size_t size, const char* text, bool sevenBit)
{
    copyBoundedText(target, size, SavedTextForm::readBack(text, sevenBit).c_str());
}

void readBoundedText(const XmlAttributeList_C& list, const char* name, char* field, size_t size)
{
    if (list.Exists(name))
        copySavedText(field, size, attributeText(list, name).c_str());
}
