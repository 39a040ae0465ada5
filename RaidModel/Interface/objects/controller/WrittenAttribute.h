// One attribute of a saved controller, or of each of its logical drives,
// that the playback sends or makes something of, as the writer writes it.
#pragma once

#include <cstdint>
#include <vector>

class Adapter;
class XmlAttributeList_C;

struct WrittenAttribute {
    enum class Owner { Controller, LogicalDrive };
    enum class Family { Both, Framework, FirmwareApi };
    // A whole number from `low` to `high`, a multiple of `step` (one of
    // `values` where they are given), or exactly "true" or "false".
    enum class Form { Number, TrueFalse };

    Owner owner;
    Family family;
    // Every writer writes it: a file without it is not one the writer
    // wrote, and the playback would make a default of it.
    bool required;
    const char* name;
    Form form;
    int64_t low;
    int64_t high;
    int64_t step;
    std::vector<int64_t> values;
    // Puts the value read into the controller's field (a controller's
    // attribute alone).
    void (*store)(Adapter& adapter, int64_t value);
    // The name older files carry it under, read before `name`: either
    // counts as given, and `name` wins where both are.
    const char* olderName = nullptr;

    bool appliesTo(bool framework) const
    {
        return family == Family::Both || (family == Family::Framework) == framework;
    }
    // True when `list` gives the attribute as written, or lacks it and it
    // is not required. `given` says whether it is there, `number` holds
    // its value then (1 or 0 for true or false).
    bool readFrom(const XmlAttributeList_C& list, bool& given, int64_t& number) const;
};
