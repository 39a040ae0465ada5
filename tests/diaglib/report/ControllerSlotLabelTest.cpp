// Where a controller sits, from its marketing name, slot and blade slot.
#include "diaglib/report/ControllerSlotLabel.h"
#include "tests/diaglib/AttributeDevice.h"

#include <gtest/gtest.h>

namespace {

using DiagLibTest::deviceWith;

// Feeds one function a table of device attributes and compares the embedded flag and the three
// strings it writes with the expected row. A second test passes a null device and pins the values
// that come back.
struct SlotCase {
    std::map<std::string, std::string> attributes;
    bool embedded;
    const char* slot;
    const char* location;
    const char* label;
};

TEST(ControllerSlotLabel, EveryPlaceAControllerCanSitIn)
{
    const std::string N = "ATTR_NAME_MARKETING_NAME", S = "ATTR_NAME_SLOT", B = "ATTR_NAME_BLADE_SLOT";
    // Slot 0 is what makes a controller embedded, with or without a blade. A blade is put before
    // the slot, so blade 2 and slot 5 give "2:5". Without a name or slot attribute the label stays
    // empty, while an unknown slot still gets one.
    const SlotCase cases[] = {
        {{{N, "Ctl"}, {S, "3"}}, false, "3", "Slot 3", "Ctl in Slot 3"},
        {{{N, "Ctl"}, {S, "0"}}, true, "0", "Embedded", "Embedded Ctl (Slot 0)"},
        {{{N, "Ctl"}, {S, "0"}, {B, "2"}}, true, "2:0", "Blade Bay 2 Embedded (Slot 0)",
         "Ctl in Blade Bay 2 : Embedded (Slot 0)"},
        {{{N, "Ctl"}, {S, "5"}, {B, "2"}}, false, "2:5", "Blade Bay 2 : Slot 5", "Ctl in Blade Bay 2 : Slot 5"},
        // A blade slot of 0 is no blade.
        {{{N, "Ctl"}, {S, "5"}, {B, "0"}}, false, "5", "Slot 5", "Ctl in Slot 5"},
        {{{N, "Ctl"}, {S, "ATTR_VALUE_SLOT_UNKNOWN"}, {B, "2"}}, false, "", "Unknown", "Ctl in Unknown Slot"},
        {{{N, "Ctl"}}, false, "", "Unknown", ""},
        {{{S, "4"}}, false, "", "Unknown", ""},
        // An empty marketing name is a name.
        {{{N, ""}, {S, "4"}}, false, "4", "Slot 4", " in Slot 4"},
    };
    for (const SlotCase& c : cases) {
        // Each output starts with a value that differs from the expected one, so an output the
        // function fails to write shows up as a mismatch.
        bool embedded = !c.embedded;
        std::string slot = "old", location = "old", label = "old";
        KVXSDL_PRIVATE::_GetControllerSlotLocationAndLabel(deviceWith(c.attributes), embedded, slot, location, label);
        EXPECT_EQ(c.embedded, embedded) << c.label;
        EXPECT_EQ(c.slot, slot) << c.label;
        EXPECT_EQ(c.location, location) << c.label;
        EXPECT_EQ(c.label, label) << c.label;
    }
}

TEST(ControllerSlotLabel, NoDeviceLeavesTheFirstValues)
{
    // The flag, slot and label start with values that must be cleared, and location starts empty
    // and must be filled.
    bool embedded = true;
    std::string slot = "x", location, label = "y";
    KVXSDL_PRIVATE::_GetControllerSlotLocationAndLabel(Common::shared_ptr<Core::Device>(), embedded, slot, location,
                                                       label);
    EXPECT_FALSE(embedded);
    EXPECT_EQ("", slot);
    EXPECT_EQ("Unknown", location);
    EXPECT_EQ("", label);
}

} // namespace
