// The entries of an attribute bag against an ordered map of the same
// attributes: the same names in the same order, every name found or not
// found alike, through short bags, long ones (hashed) and removals.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <random>
#include <string>
#include <utility>

#include "core/attributes/AttributeEntries.h"

namespace {

using Core::Attribute;
using Core::AttributeEntries;
using Core::AttributeValue;

using Model = std::map<std::string, std::string>;

// Puts the same changes through the entries and through a std::map, and lets the map say what the
// content should be. The helper walks both in step and looks every name up again; one test feeds
// it random sets, replacements and removals, the other copies and moves. Its assertions return
// from the helper alone, so the calling test carries on after a mismatch, and the text passed in
// tells which step failed.
void expectSame(const AttributeEntries& entries, const Model& model, const std::string& when)
{
    ASSERT_EQ(model.size(), entries.size()) << when;
    // The loop below advances the entry iterator without testing for its end, so the range must be
    // known to be as long as the map.
    ASSERT_EQ(static_cast<std::ptrdiff_t>(model.size()), std::distance(entries.begin(), entries.end())) << when;
    auto it = entries.begin();
    for (const auto& expected : model) {
        ASSERT_EQ(expected.first, it->first) << when;
        ASSERT_EQ(expected.second, it->second.text()) << when;
        const Attribute* found = entries.find(expected.first);
        ASSERT_NE(nullptr, found) << when << " " << expected.first;
        ASSERT_EQ(expected.second, found->second.text()) << when;
        ++it;
    }
}

std::string nameOf(unsigned n)
{
    // Names of several lengths, some sharing long prefixes.
    static const char* const stems[] = {"ATTR_NAME_", "ATTR_NAME_PHYSICAL_DRIVE_", "A", ""};
    // The remainder picks the stem: 5 gives ATTR_NAME_PHYSICAL_DRIVE_5, 6 gives A6 and 7 gives
    // plain 7. No stem ends in a digit, so different numbers cannot yield the same name.
    return stems[n % 4] + std::to_string(n);
}

TEST(AttributeEntries, FollowAnOrderedMapThroughSetsReplacesAndRemovals)
{
    // A fixed seed makes each run take the same steps, so a reported limit and step can be reached
    // again.
    std::mt19937 random(81);
    // The limit is the number of different names, and so the greatest size the entries can reach.
    for (unsigned limit : {5u, 23u, 24u, 25u, 60u, 300u}) {
        AttributeEntries entries;
        Model model;
        for (int step = 0; step < 2000; ++step) {
            const std::string name = nameOf(random() % limit);
            // Out of ten actions, 0 to 5 set, 6 to 8 erase and 9 looks up, so the entries tend to
            // fill up while still losing names.
            const unsigned action = random() % 10;
            const std::string when = std::to_string(limit) + "/" + std::to_string(step);
            if (action < 6) {
                const std::string value = "V" + std::to_string(step);
                // Even actions pass a temporary and odd ones a const attribute; both ways of
                // setting must end alike.
                if (action % 2 == 0) {
                    entries.set(Attribute(name, AttributeValue(value)));
                } else {
                    const Attribute given(name, AttributeValue(value));
                    entries.set(given);
                }
                model[name] = value;
            } else if (action < 9) {
                // Erasing reports whether the name was there, just as the map's count of 1 or 0
                // does.
                ASSERT_EQ(model.erase(name) == 1, entries.erase(name)) << when;
            } else {
                const Attribute* found = entries.find(name);
                ASSERT_EQ(model.count(name) == 1, found != nullptr) << when;
            }
            // The full comparison runs at steps 0, 97, 194 and so on up to 1940, 21 times for each
            // limit.
            if (step % 97 == 0)
                expectSame(entries, model, when);
        }
        expectSame(entries, model, std::to_string(limit));
        EXPECT_EQ(nullptr, entries.find("ATTR_NAME_ABSENT"));
        EXPECT_EQ(nullptr, entries.find(""));
    }
}

TEST(AttributeEntries, CopiesAreApartAndMovesLeaveNothing)
{
    AttributeEntries entries;
    Model model;
    for (unsigned n = 0; n < 40; ++n) {
        entries.set(Attribute(nameOf(n), AttributeValue(std::to_string(n))));
        model[nameOf(n)] = std::to_string(n);
    }
    AttributeEntries copy(entries);
    // The copy gets one replaced value and one removal; the source must then still match the
    // untouched model.
    copy.set(Attribute(nameOf(3), AttributeValue("changed")));
    EXPECT_TRUE(copy.erase(nameOf(7)));
    expectSame(entries, model, "original");

    AttributeEntries assigned;
    // This entry has to vanish in the assignment, or the size would be 41 instead of 40.
    assigned.set(Attribute("ATTR_NAME_OLD", AttributeValue("old")));
    assigned = entries;
    expectSame(assigned, model, "assigned");

    AttributeEntries moved(std::move(entries));
    expectSame(moved, model, "moved");
    // The standard library leaves most moved-from objects in an unspecified state; these entries
    // promise more, namely that size, lookup and iteration all show nothing.
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(nullptr, entries.find(nameOf(1)));
    EXPECT_TRUE(entries.begin() == entries.end());

    AttributeEntries target;
    target = std::move(moved);
    expectSame(target, model, "move-assigned");
    EXPECT_TRUE(moved.empty());

    // An attribute of the entries set again in place is its own value.
    target.set(*target.find(nameOf(5)));
    // The attribute passed to set lay inside the entry being replaced, so its text had to survive
    // the replacement.
    expectSame(target, model, "self");
}

} // namespace
