// The value words of the one-setting controller commands and the small
// steps they share: the On/Off and Enable/Disable words, and the
// controller number with the look-up some of them make while parsing.
#pragma once

#include <cstddef>
#include <cstdint>

class Adapter;
class NexlorPlugin;

namespace Switches {

// 1 for On, 0 for Off, INVALID for any other word (without regard to case).
int32_t onOffWord(const char* word);
// 1 for ENABLE, 0 for DISABLE, INVALID otherwise.
int32_t enableDisableWord(const char* word);

// A mode of a controller or a connector and the name it is shown with.
struct ModeName {
    int mode;
    const char* name;
};

// The name of `mode` among the `count` names, "Unknown" when none is its.
const char* modeNameIn(const ModeName* names, size_t count, int mode);

// Reads the controller number of argv[2] and looks the controller up in
// the library's tree: 3 when it is no number, 6 when it names no
// controller, else 0 with the controller in `controller`.
int parseAndFindController(char** argv, int32_t& adapterNumber, NexlorPlugin* library, Adapter*& controller);

// parseAndFindController, then the refusal of a second-family controller:
// the not-supported text and 2.
int parseFirstFamilyController(char** argv, int32_t& adapterNumber, NexlorPlugin* library);

// A command line of exactly the controller number and one value word that
// `word` reads (1 or 0, INVALID for any other word): 3 when malformed.
int parseControllerAndFlag(char** argv, int argc, int32_t& adapterNumber, int32_t (*word)(const char*), bool& flag);

// The controller a setting command changes, looked up when it runs, with
// `commandWord`'s debug line first: outcome 6 when there is none, 2 (the
// HBA refusal printed) when `refuseHbaMode` and it runs in HBA mode.
struct SettingTarget {
    Adapter* controller = nullptr;
    int outcome = 0;
};
SettingTarget controllerToChange(NexlorPlugin* library, int32_t number, const char* commandWord, bool refuseHbaMode);

// 0 when the library holds a system tree, else 1 (nothing printed).
int systemTreeOutcome(NexlorPlugin* library);

} // namespace Switches
