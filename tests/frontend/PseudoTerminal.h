// A pseudo-terminal that the prompts and the key-press wait read from and
// write to while it lives; the test types into its other side and reads
// what was shown there.
#pragma once

#include "frontend/prompts/Prompts.h"

#include <string>

namespace FrontendTest {

class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool ready() const { return in_ != nullptr && out_ != nullptr; }
    // Types `keys` into the terminal; false when they could not be written.
    bool type(const std::string& keys);
    // What was shown on the terminal so far.
    std::string shown();

private:
    int master_ = -1;
    FILE* in_ = nullptr;
    FILE* out_ = nullptr;
    Frontend::PromptStreams saved_{stdin, stdout};
};

} // namespace FrontendTest
