// What keeps a saved controller's settings and drives from being played
// on the live controller of its number, found before the first change:
// each refusal names what the live controller cannot take, with the value
// or the device or logical-drive number its line gives.
#pragma once

#include <cstdint>
#include <vector>

class Adapter;

namespace QorPlaybackLiveFit {

struct Refusal {
    const char* what;
    int64_t value;
};

// The first settings group's values the live controller reports it cannot
// take: an alarm state where it reports none, a functional mode or copy
// back it does not offer.
void settingsUnfit(const Adapter& saved, Adapter& live, std::vector<Refusal>& refusals);

// The drive settings it cannot make: a JBOD where its family makes none
// or of a drive the file puts in a logical drive or as a spare, and on a
// framework-family controller a dedicated spare of an array its logical
// drives do not let have one.
void drivesUnfit(const Adapter& saved, Adapter& live, std::vector<Refusal>& refusals);

} // namespace QorPlaybackLiveFit
