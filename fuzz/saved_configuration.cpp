// The saved-configuration reader: a System built from any text, written
// back, read again and written once more. Reading may refuse the text
// (the parser's exception), but never overruns, leaks or crashes, and the
// tree read from what was written writes the same text again.
#include "RaidLib/text/SimpleXmlParser.h"
#include "RaidModel/Interface/tree/System.h"
#include "RaidModel/Interface/serialisation/XMLWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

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

std::string written(const RaidObject& root)
{
    char* text = nullptr;
    XMLWriter writer(&text);
    writer.writeTree(root);
    return text == nullptr ? std::string() : std::string(text);
}

// Reads `text` (kept by the caller while the system lives) into `system`;
// false when the parser refuses it.
bool read(std::vector<char>& text, ReadSystem& system)
{
    SimpleXmlParser parser(text.data(), static_cast<unsigned long>(text.size()));
    try {
        system.buildChildren(parser);
    } catch (const SimpleXmlException&) {
        return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char> text(data, data + size);
    std::string first;
    {
        ReadSystem system;
        if (!read(text, system))
            return 0;
        first = written(system);
    }
    std::vector<char> again(first.begin(), first.end());
    ReadSystem second;
    if (!read(again, second)) {
        std::fprintf(stderr, "the written configuration does not read back:\n%s\n", first.c_str());
        std::abort();
    }
    const std::string twice = written(second);
    std::vector<char> third(twice.begin(), twice.end());
    ReadSystem last;
    if (!read(third, last) || written(last) != twice) {
        std::fprintf(stderr, "a configuration read back writes another text:\n%s\n---\n%s\n", twice.c_str(),
                     written(last).c_str());
        std::abort();
    }
    return 0;
}
