// A saved configuration read into a System from its text alone (no
// controller is asked), and the text the System writes.
#pragma once

#include "RaidLib/text/SimpleXmlParser.h"
#include "RaidModel/Interface/system/System.h"
#include "RaidModel/Interface/writers/XMLWriter.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace SavedConfigurationText {

class ReadSystem : public System {
public:
    ReadSystem() : System(NEXLOR_TYPE_QOR) {}
    using System::buildChildren;
    // A saved configuration is read from its text only: no controller.
    void buildChildren(Nexlor*, Ret& result) override { result.ReturnCode = -1; }
    unsigned long getControllerCount(Nexlor*, Ret& result) override
    {
        result.ReturnCode = -1;
        return 0;
    }
};

inline std::string written(const RaidObject& root)
{
    char* text = nullptr;
    XMLWriter writer(&text);
    writer.writeTree(root);
    return text == nullptr ? std::string() : std::string(text);
}

// The user configuration the System writes, as SAVECONFIG saves it.
inline std::string userWritten(const RaidObject& root)
{
    char* text = nullptr;
    XMLWriter writer(&text);
    writer.writeUserConfigTree(&root);
    return text == nullptr ? std::string() : std::string(text);
}

// Reads `text` (kept by the caller while the system lives) into `system`;
// false when the parser refuses it.
inline bool read(std::vector<char>& text, ReadSystem& system)
{
    SimpleXmlParser parser(text.data(), static_cast<unsigned long>(text.size()));
    try {
        system.buildChildren(parser);
    } catch (const SimpleXmlException&) {
        return false;
    }
    return true;
}

// Reads `text`, writes the tree as `first`, reads that and writes it as
// `second`; false when the reader refuses `text`. A written text that does
// not read back is a finding. The user configurations of the two reads go
// into `firstUser` and `secondUser` when given.
inline bool writtenTwice(const char* data, size_t size, std::string& first, std::string& second,
                         std::string* firstUser = nullptr, std::string* secondUser = nullptr)
{
    std::vector<char> text(data, data + size);
    {
        ReadSystem system;
        if (!read(text, system))
            return false;
        first = written(system);
        if (firstUser != nullptr)
            *firstUser = userWritten(system);
    }
    std::vector<char> again(first.begin(), first.end());
    ReadSystem system;
    if (!read(again, system)) {
        std::fprintf(stderr, "the written configuration does not read back:\n%s\n", first.c_str());
        std::abort();
    }
    second = written(system);
    if (secondUser != nullptr)
        *secondUser = userWritten(system);
    return true;
}

} // namespace SavedConfigurationText
