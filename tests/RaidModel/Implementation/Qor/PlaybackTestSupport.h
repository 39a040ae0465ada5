// What the playback tests share: a saved tree a test builds by hand (a
// System of the object model whose controllers the test adds; it
// discovers nothing) and the text of a file such as the playback log.
#pragma once

#include "RaidModel/Interface/system/System.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace QorTest {

class SavedSystem : public System {
public:
    SavedSystem() : System(NEXLOR_TYPE_QOR) {}
    using System::buildChildren;
    void buildChildren(Nexlor*, Ret&) override {}
    unsigned long getControllerCount(Nexlor*, Ret& ret) override { return System::getControllerCount(nullptr, ret); }
};

// The whole text of the file at `path`; empty when there is none.
inline std::string fileText(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace QorTest
