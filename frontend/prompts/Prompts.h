// Confirmation prompts. Each answers yes by itself, printing nothing, when
// prompting is off (noprompt) or when its input or output is no terminal.
#pragma once

#include <cstdio>
#include <string>

namespace Frontend {

// The streams the prompts use: standard input and output unless a test
// points them elsewhere.
struct PromptStreams {
    FILE* in;
    FILE* out;
};
PromptStreams& promptStreams();

} // namespace Frontend

bool userwarning(const std::string& warning);
bool userwarningYesNo(const std::string& warning);
bool userwarningTembraWriteCache(const std::string& warning);
bool askYesNo();
bool ConfirmYesNo();
int getKey();
int pauseScreen();
