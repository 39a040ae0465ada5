// One attribute of a saved controller, or of each of its logical drives or
// drives, that the playback sends or makes something of, as the writer
// writes it.
#pragma once

#include <cstdint>
#include <vector>

class Adapter;
class HardDrive;
class LogicalDrive;
class XmlAttributeList_C;

struct WrittenAttribute {
    enum class Owner { Controller, LogicalDrive, HardDrive };
    enum class Family { Both, Framework, FirmwareApi };
    // A whole number from `low` to `high`, a multiple of `step` (one of
    // `values` where they are given), exactly "true" or "false", or either
    // of those or exactly "Enabled" or "Disabled" (the user configuration
    // writes a flag so that the whole tree writes as true or false).
    enum class Form { Number, TrueFalse, EnabledDisabled };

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
    // Puts the value read into the logical drive's field (a logical
    // drive's attribute alone).
    void (*storeInLogicalDrive)(LogicalDrive& drive, int64_t value) = nullptr;
    // Puts the value read into the drive's field (a drive's attribute
    // alone).
    void (*storeInHardDrive)(HardDrive& drive, int64_t value) = nullptr;

    bool appliesTo(bool framework) const
    {
        return family == Family::Both || (family == Family::Framework) == framework;
    }
    // True when `list` gives the attribute as written, or lacks it and it
    // is not required. `given` says whether it is there, `number` holds
    // its value then (1 or 0 for true or false).
    bool readFrom(const XmlAttributeList_C& list, bool& given, int64_t& number) const;
    // The logical drive's attributes of the table given as written in
    // `list`, put into `drive`'s fields; the others are left as they are
    // (and the file refused when it is played).
    static void readInto(LogicalDrive& drive, const XmlAttributeList_C& list);
    static void readInto(HardDrive& drive, const XmlAttributeList_C& list);
};
