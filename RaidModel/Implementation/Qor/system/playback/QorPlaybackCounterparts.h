// What a configuration playback made of each saved logical drive (firmware
// API): the live number the controller gave the drive made from the saved
// one, by controller number and the saved number. A controller numbers
// what it makes itself, so a saved configuration with a gap in its
// numbers comes back with other numbers, and whatever names a saved drive
// by its number (a dedicated spare) finds the live one here. On a
// controller whose logical drives were already there, so that the playback
// made none, each saved drive stands for the live one of its own number.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <utility>

class QorPlaybackCounterparts {
public:
    void note(uint64_t controller, uint64_t saved, uint64_t live) { numbers_[{controller, saved}] = live; }
    void keptAsTheyWere(uint64_t controller) { kept_.insert(controller); }

    // The live number standing for `saved` on `controller`; false when
    // there is none.
    bool find(uint64_t controller, uint64_t saved, uint64_t& live) const
    {
        const auto found = numbers_.find({controller, saved});
        if (found != numbers_.end()) {
            live = found->second;
            return true;
        }
        if (kept_.count(controller) == 0)
            return false;
        live = saved;
        return true;
    }

private:
    std::map<std::pair<uint64_t, uint64_t>, uint64_t> numbers_;
    std::set<uint64_t> kept_;
};
