// What a configuration playback made of each saved logical drive (firmware
// API) or array (framework family): the live number the controller gave
// the object made from the saved one, by controller number and the saved
// number. A controller numbers what it makes itself, so a saved
// configuration with a gap in its numbers comes back with other numbers,
// and whatever names a saved object by its number (a dedicated spare)
// finds the live one here.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

class QorPlaybackCounterparts {
public:
    void note(uint64_t controller, uint64_t saved, uint64_t live) { numbers_[{controller, saved}] = live; }

    // The live number made from `saved` on `controller`; false when the
    // playback made nothing from it.
    bool find(uint64_t controller, uint64_t saved, uint64_t& live) const
    {
        const auto found = numbers_.find({controller, saved});
        if (found == numbers_.end())
            return false;
        live = found->second;
        return true;
    }

private:
    std::map<std::pair<uint64_t, uint64_t>, uint64_t> numbers_;
};
