// A saved tree a test builds by hand: a System of the object model whose
// controllers the test adds; it discovers nothing.
#pragma once

#include "RaidModel/Interface/System.h"

namespace QorTest {

class SavedSystem : public System {
public:
    SavedSystem() : System(NEXLOR_TYPE_QOR) {}
    void buildChildren(Nexlor*, Ret&) override {}
    unsigned long getControllerCount(Nexlor*, Ret& ret) override { return System::getControllerCount(nullptr, ret); }
};

} // namespace QorTest
