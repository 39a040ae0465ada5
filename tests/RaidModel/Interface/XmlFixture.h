// Parsing helpers for the readers' tests: the text lives as long as the
// fixture, as the readers' attribute lists point into it.
#pragma once

#include "RaidLib/text/SimpleXmlParser.h"
#include "RaidModel/Interface/tree/RaidObject.h"
#include "RaidModel/Interface/writers/XMLWriter.h"

#include <string>

class XmlText {
public:
    explicit XmlText(std::string text) : text_(std::move(text)), parser(&text_[0], text_.size())
    {
    }
    // Steps to the first step of the first element.
    SimpleXmlParser& start()
    {
        parser.parseNext();
        return parser;
    }

private:
    std::string text_;

public:
    SimpleXmlParser parser;
};

inline std::string fullTree(const RaidObject& root)
{
    char* text = nullptr;
    XMLWriter writer(&text);
    writer.writeTree(root);
    return text == nullptr ? std::string() : text;
}

inline std::string userTree(const RaidObject& root)
{
    char* text = nullptr;
    XMLWriter writer(&text);
    writer.writeUserConfigTree(&root);
    return text == nullptr ? std::string() : text;
}
