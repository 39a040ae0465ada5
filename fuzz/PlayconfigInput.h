// The input of the playconfig target: the first byte chooses a plain
// playback or one forced over the configuration in place (bit 0), and the
// simulated "mixed" machine as it is or with every controller emptied of
// its arrays, logical drives and spares (bit 1), where the playback
// creates what the file holds; the rest is the saved configuration file,
// played back through the program's entry.
#pragma once

#include "fuzz/FuzzProgram.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace PlayconfigInput {

inline void emptyEveryController(Sim::Machines::MachineSpec& machine)
{
    for (Sim::Machines::ControllerSpec& controller : machine.controllers)
        controller.arrays.clear();
}

// Plays the input's file back; the program's exit code, or -1 for an empty
// input.
inline int run(const uint8_t* data, size_t size)
{
    if (size == 0)
        return -1;
    // Every playback changes the machine, which is built afresh before the
    // next: a shape of its own costs no more.
    FuzzProgram::shapeMachine((data[0] & 2) != 0 ? emptyEveryController : nullptr);
    std::vector<std::string> words = {"PLAYCONFIG", FuzzProgram::InputWord, "play.log"};
    if ((data[0] & 1) != 0) {
        words.push_back("FORCE");
        words.push_back("ALL");
    }
    return FuzzProgram::run(words, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
}

} // namespace PlayconfigInput
