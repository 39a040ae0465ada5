/*
 * Exercises the project's own list, map, set, vector, stack, bitset and free algorithms through
 * their visible results. Small helpers copy a container's contents into a std::vector, so that
 * size and order are checked in one comparison. Two instrumented types count comparisons and
 * copies, which lets the map tests bound the cost of an operation as well as its result; their
 * counters outlive a single call, so a test zeroes them before a measured one. The longer map
 * tests keep a std::map beside the map and expect both to agree after the same changes.
 */
#include "common/containers/Algorithms.h"
#include "common/containers/Bitset.h"
#include "common/containers/List.h"
#include "common/containers/Map.h"
#include "common/containers/Set.h"
#include "common/containers/Stack.h"
#include "common/containers/Vector.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Copies in iteration order through the container's own begin and end, so a broken iterator shows
// up as a wrong list.
template <class Container>
std::vector<typename Container::value_type> items(const Container& c)
{
    return std::vector<typename Container::value_type>(c.begin(), c.end());
}

// Collects only the keys, in the order the map walks them; comparing the result checks order,
// uniqueness and size together.
template <class K, class V>
std::vector<K> keys(const Common::map<K, V>& m)
{
    std::vector<K> result;
    for (const auto& entry : m)
        result.push_back(entry.first);
    return result;
}

// A key that counts its equality tests and its order comparisons, which
// shows how much of the map a lookup touches.
struct CountedKey {
    int value;
    // Both counters are static because the map copies its keys: the counts must not depend on
    // which copy is compared. Every CountedKey map shares them, so zero them right before the call
    // to be measured.
    static int comparisons;
    static int orderings;
};
int CountedKey::comparisons = 0;
int CountedKey::orderings = 0;
bool operator==(const CountedKey& a, const CountedKey& b)
{
    ++CountedKey::comparisons;
    return a.value == b.value;
}
bool operator<(const CountedKey& a, const CountedKey& b)
{
    ++CountedKey::orderings;
    return a.value < b.value;
}

TEST(ListTest, KeepsInsertionOrderAndStablePositions)
{
    Common::list<int> never;
    EXPECT_EQ(never.size(), 0u);
    EXPECT_TRUE(never.begin() == never.end());

    Common::list<int> l;
    l.push_back(1);
    l.push_back(3);
    Common::list<int>::iterator three = l.begin();
    ++three;
    // The new element goes in front of the given position, and the returned position is that of
    // the new element.
    Common::list<int>::iterator two = l.insert(three, 2);
    l.push_back(4);
    EXPECT_EQ(*two, 2);
    // The position taken before the insertion and the append still names the same element; it must
    // also survive the removal of its neighbours below.
    EXPECT_EQ(*three, 3);
    EXPECT_EQ(items(l), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(l.size(), 4u);

    Common::list<int> copy(l);
    // This ends the life of the position two, which must not be used afterwards. The position
    // three stays valid.
    l.erase(two);
    l.remove(4);
    EXPECT_EQ(*three, 3);
    EXPECT_EQ(items(l), (std::vector<int>{1, 3}));
    EXPECT_EQ(items(copy), (std::vector<int>{1, 2, 3, 4}));
    copy = l;
    EXPECT_TRUE(copy == l);
    // The end position must allow a step back; in the list 1, 3 that step reaches 3.
    Common::list<int>::const_iterator last = --copy.end();
    EXPECT_EQ(*last, 3);
}

TEST(MapTest, KeepsKeysInAscendingOrderAndReplacesOnInsert)
{
    Common::map<int, std::string> m;
    EXPECT_TRUE(m.insert(Common::pair<int, std::string>(5, "five")).second);
    EXPECT_TRUE(m.insert(Common::pair<int, std::string>(1, "one")).second);
    EXPECT_TRUE(m.insert(Common::pair<int, std::string>(3, "three")).second);
    EXPECT_EQ(keys(m), (std::vector<int>{1, 3, 5}));

    // Unlike std::map, inserting a present key replaces its value. The flag still says false,
    // because no entry was added, and the returned position leads to the replaced entry.
    Common::pair<Common::map<int, std::string>::iterator, bool> again =
        m.insert(Common::pair<int, std::string>(3, "drei"));
    EXPECT_FALSE(again.second);
    EXPECT_EQ(again.first->second, "drei");
    EXPECT_EQ(m.size(), 3u);

    // Reading through the subscript adds a missing key with a default value, which is why 4
    // appears among the keys below.
    EXPECT_EQ(m[4], "");
    m[0] = "zero";
    EXPECT_EQ(keys(m), (std::vector<int>{0, 1, 3, 4, 5}));
    EXPECT_EQ(m.find(0)->second, "zero");

    // Taken before the removal, so the copy has to keep key 3 with its replaced value while the
    // original loses it.
    Common::map<int, std::string> copy(m);
    EXPECT_EQ(m.erase(3), 1u);
    EXPECT_EQ(m.erase(3), 0u);
    EXPECT_TRUE(m.find(3) == m.end());
    EXPECT_EQ(copy.find(3)->second, "drei");
    EXPECT_TRUE(copy != m);
    m.clear();
    EXPECT_TRUE(m.empty());
}

// A value that counts the copies made of it.
struct CopyCounted {
    CopyCounted() = default;
    CopyCounted(int* counter, std::string t) : copies(counter), text(std::move(t)) {}
    // Counts through the source's pointer, so copying a default-made value would dereference null.
    // Copy only values that were given a counter.
    CopyCounted(const CopyCounted& other) : copies(other.copies), text(other.text) { ++*copies; }
    // Moves are left uncounted, and that is what separates a moved entry from a copied one in the
    // total.
    CopyCounted(CopyCounted&&) = default;
    CopyCounted& operator=(const CopyCounted& other)
    {
        copies = other.copies;
        text = other.text;
        ++*copies;
        return *this;
    }
    CopyCounted& operator=(CopyCounted&&) = default;
    int* copies = nullptr;
    std::string text;
};

// A pair handed over is moved in, a new key's entry and a present key's
// value alike, in the short sorted list and in the hashed long one.
TEST(MapTest, AHandedOverPairIsMovedIn)
{
    int copies = 0;
    using Entry = Common::pair<std::string, CopyCounted>;
    Common::map<std::string, CopyCounted> m;
    std::map<std::string, std::string> expected;
    // Builds the pair by moves alone, so a copy counted later can only come from the map. The
    // reference map gets the same text, which makes a replacement visible there too.
    auto handOver = [&](const std::string& key, const std::string& text) {
        Entry entry;
        entry.first = key;
        entry.second = CopyCounted(&copies, text);
        expected[key] = text;
        return m.insert(std::move(entry));
    };
    for (int i = 0; i < 40; ++i) {
        // 17 and 40 share no factor, so the 40 rounds give 40 different keys in scattered order:
        // 0, 17, 34, 11 and so on.
        const std::string key = "ATTR_NAME_KEY_LONG_ENOUGH_" + std::to_string((i * 17) % 40);
        EXPECT_TRUE(handOver(key, "value " + key).second) << key;
        // The second hand-over of the same key takes the replacement path, at each size the map
        // passes through.
        EXPECT_FALSE(handOver(key, "again " + key).second) << key;
        EXPECT_EQ(m.size(), expected.size());
        // Checking all keys after each round catches an entry lost or mixed up when later ones are
        // placed, not just a wrong newest one.
        for (const auto& want : expected) {
            auto found = m.findText(want.first);
            ASSERT_TRUE(found != m.end()) << want.first;
            EXPECT_EQ(found->second.text, want.second);
        }
    }
    // One total covers 80 hand-overs, 40 of new keys and 40 of present ones.
    EXPECT_EQ(copies, 0);
    std::vector<std::string> order;
    for (const auto& want : expected)
        order.push_back(want.first);
    EXPECT_EQ(keys(m), order);

    const Entry kept("ATTR_NAME_KEY_LONG_ENOUGH_1", CopyCounted(&copies, "copied"));
    // Building the constant pair may itself have copied the value, so the count starts again just
    // before the insertion.
    copies = 0;
    m.insert(kept);
    // A constant pair cannot be moved from, so one copy is needed, and more than one would be
    // waste. The key ending in 1 is already present, so this is a replacement.
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(kept.second.text, "copied");
}

// Bytes compare as unsigned: B is 0x42, a is 0x61, b is 0x62, and 0xE9 comes last. With signed
// characters 0xE9 would be negative and come first. A prefix such as a precedes ab.
TEST(MapTest, TextKeysOrderByteWiseWithPrefixesFirst)
{
    Common::map<std::string, int> m;
    for (const char* key : {"b", "ab", "a", "B", "\xe9"})
        m[key] = 1;
    EXPECT_EQ(keys(m), (std::vector<std::string>{"B", "a", "ab", "b", "\xe9"}));
}

// A lookup by a text answers as a lookup by the key string does, for keys
// that are prefixes of one another and for absent ones, and the cache the
// two share never answers for a removed key.
TEST(MapTest, TextLookupsAgreeWithKeyLookups)
{
    Common::map<std::string, int> m;
    int value = 0;
    for (const char* key : {"ATTR_NAME_STATUS", "ATTR_NAME_STATUS_", "ATTR_NAME_STAT", "B", ""})
        m[key] = ++value;
    // The constant reference selects the constant lookups, while calls on m itself select the
    // others; the two differ in how they treat the cache.
    const Common::map<std::string, int>& bag = m;
    // The first key comes again at the end, after lookups of other keys have had their turn in the
    // cache.
    for (const char* key : {"ATTR_NAME_STATUS", "ATTR_NAME_STATUS_", "ATTR_NAME_STAT", "ATTR_NAME_STATU", "B", "", "C",
                            "ATTR_NAME_STATUS"}) {
        const auto byKey = bag.find(std::string(key));
        const auto byText = bag.findText(key);
        EXPECT_TRUE(byKey == byText) << key;
        EXPECT_TRUE(m.findText(key) == m.find(std::string(key))) << key;
    }
    // Looks the key up just before it is removed, so a cache that outlived the removal would
    // answer with the dead entry. The value is 2 because the key was second in the list.
    EXPECT_EQ(bag.findText("ATTR_NAME_STATUS_")->second, 2);
    m.erase(std::string("ATTR_NAME_STATUS_"));
    EXPECT_TRUE(bag.findText("ATTR_NAME_STATUS_") == bag.end());
    m["ATTR_NAME_STATUS_"] = 7;
    EXPECT_EQ(bag.findText("ATTR_NAME_STATUS_")->second, 7);
}

// Keys of every length from none to a few words, that differ from each
// other in one byte anywhere (an embedded zero byte included) or are
// prefixes of each other: every one is found, and no absent neighbour, in
// a short list and in a long one, whichever way the keys came in and after
// copies, moves and removals.
TEST(MapTest, TextKeysDifferingInAnyOneByteAreToldApart)
{
    // A changed key goes to one list or the other by the parity of the changed position. For
    // length 3, a change at 0 gives a zero byte and a present key, at 1 kjk and an absent one, at
    // 2 kkj and a present one.
    std::vector<std::string> present;
    std::vector<std::string> absent;
    for (std::size_t length = 0; length <= 26; ++length) {
        const std::string base(length, 'k');
        present.push_back(base);
        for (std::size_t at = 0; at < length; ++at) {
            std::string changed = base;
            changed[at] = at % 3 == 0 ? '\0' : 'j';
            (at % 2 == 0 ? present : absent).push_back(changed);
        }
    }
    struct Way {
        const char* what;
        // The keys beyond this count are never put in, so the lookups below must miss them.
        std::size_t count; // of the present keys, a short list or a long one
        // Takes the map by reference and stores one key, so that the same checks run over each way
        // of filling it.
        std::function<void(Common::map<std::string, int>&, const std::string&, int)> put;
    };
    const Way ways[] = {
        {"insert, short", 6, [](auto& m, const std::string& k, int v) { m.insert(Common::pair<std::string, int>(k, v)); }},
        {"subscript, short", 6, [](auto& m, const std::string& k, int v) { m[k] = v; }},
        {"insert, long", present.size(),
         [](auto& m, const std::string& k, int v) { m.insert(Common::pair<std::string, int>(k, v)); }},
        {"subscript, long", present.size(), [](auto& m, const std::string& k, int v) { m[k] = v; }},
    };
    for (const Way& way : ways) {
        Common::map<std::string, int> m;
        // Scattered, so that lookups do not follow the order of insertion.
        for (std::size_t i = 0; i < way.count; ++i) {
            // 37 shares no factor with 6 or with the 209 present keys, so each index comes up
            // exactly once. For 209 the order starts 0, 37, 74, 111, 148, 185, 13.
            const std::size_t at = (i * 37) % way.count;
            way.put(m, present[at], static_cast<int>(at));
        }
        // There are 169 absent keys, so even a map of 6 entries grows to 175 here and shrinks back
        // before it is checked. No key in either list ends in x, so these additions replace
        // nothing.
        for (const std::string& key : absent)
            m[key + "x"] = -1; // longer neighbours, then removed again
        for (const std::string& key : absent)
            EXPECT_EQ(m.erase(key + "x"), 1u) << way.what;
        // The copy has to come before the move, which takes the contents out of m.
        const Common::map<std::string, int> copy(m);
        Common::map<std::string, int> moved(std::move(m));
        // The cast gives both pointers one type, which the braced list needs, and makes the
        // lookups on the moved map constant ones as well.
        for (const Common::map<std::string, int>* bag : {&copy, static_cast<const Common::map<std::string, int>*>(&moved)}) {
            ASSERT_EQ(bag->size(), way.count) << way.what;
            for (std::size_t at = 0; at < present.size(); ++at) {
                const auto found = bag->findText(present[at]);
                // The index serves as the stored value and as the test for presence: only indexes
                // below the count were put in.
                ASSERT_EQ(found != bag->end(), at < way.count) << way.what << " " << at;
                if (found != bag->end()) {
                    EXPECT_EQ(found->second, static_cast<int>(at)) << way.what << " " << at;
                }
                EXPECT_TRUE(bag->find(present[at]) == found) << way.what << " " << at;
            }
            for (const std::string& key : absent)
                EXPECT_TRUE(bag->findText(key) == bag->end()) << way.what << " " << key.size();
        }
    }
}

TEST(MapTest, CustomOrderPlacesBeforeTheFirstKeyNotLess)
{
    // The new key goes before the first key that is not less in this order. Placing 4 into 9, 2: 9
    // counts as less because 9 > 4, 2 does not, so 4 lands between them.
    struct Greater {
        bool operator()(int a, int b) const { return a > b; }
    };
    Common::map<int, int, Greater> m;
    for (int key : {2, 9, 4})
        m[key] = key;
    std::vector<int> order;
    for (const auto& entry : m)
        order.push_back(entry.first);
    EXPECT_EQ(order, (std::vector<int>{9, 4, 2}));
}

TEST(MapTest, TheOneEntryCacheAnswersRepeatedLookupsWithoutASearch)
{
    Common::map<CountedKey, int> m;
    for (int k : {1, 2, 3, 4})
        m.insert(Common::pair<CountedKey, int>(CountedKey{k}, k));
    const Common::map<CountedKey, int>& bag = m;

    // Each row depends on the cache as the row before left it, so the order of the rows is part of
    // the test. The flag constant chooses the overload of find, and comparisons is the exact
    // number of equality tests expected.
    struct Step {
        const char* what;
        bool constant;
        int key;
        bool found;
        int comparisons;
    };
    // After the inserts the cache holds key 4. A search tests for equality
    // only the entry it lands on; the cache is tested first.
    const Step steps[] = {
        {"last inserted key from the cache", false, 4, true, 1},
        {"absent key above every entry", true, 9, false, 1},
        {"the same absent key from the cache", true, 9, false, 1},
        {"non-constant lookup searches", false, 2, true, 1 + 1},
        {"and leaves the cache alone", true, 9, false, 1},
        {"constant lookup searches and remembers", true, 3, true, 1 + 1},
        {"remembered present key", true, 3, true, 1},
    };
    for (const Step& step : steps) {
        CountedKey::comparisons = 0;
        CountedKey::orderings = 0;
        bool found = step.constant ? bag.find(CountedKey{step.key}) != bag.end()
                                   : m.find(CountedKey{step.key}) != m.end();
        EXPECT_EQ(found, step.found) << step.what;
        EXPECT_EQ(CountedKey::comparisons, step.comparisons) << step.what;
    }

    // Removing an entry clears the cache: the removed key is not found.
    m.erase(CountedKey{3});
    EXPECT_TRUE(bag.find(CountedKey{3}) == bag.end());
    // A key that the constant lookups above remembered as absent must be found once it has been
    // added.
    m[CountedKey{9}] = 9;
    EXPECT_EQ(bag.find(CountedKey{9})->second, 9);
}

// Large maps: a lookup or insertion touches a logarithmic share of the
// entries, the order stays ascending whatever the insertion order, and
// removals, copies, moves and swaps keep every remaining key found.
TEST(MapTest, LargeMapsSearchInLogarithmicStepsAndStayConsistent)
{
    const int count = 1000;
    Common::map<CountedKey, int> m;
    for (int i = 0; i < count; ++i) {
        const int key = (i * 389) % count; // every key once, scattered
        CountedKey::orderings = 0;
        m[CountedKey{key}] = key;
        // Ten halvings are enough for fewer than 1024 entries. The bound leaves room for two
        // searches of eleven order tests each, but not for a walk through the entries.
        EXPECT_LE(CountedKey::orderings, 2 * 11) << "inserting " << key;
    }
    int previous = -1;
    for (const auto& entry : m) {
        // Expecting each key to be exactly one above the last proves more than ascending order: no
        // key is missing or doubled.
        EXPECT_EQ(entry.first.value, previous + 1);
        previous = entry.first.value;
    }
    EXPECT_EQ(m.size(), std::size_t(count));

    const Common::map<CountedKey, int>& bag = m;
    // Probes both ends, the middle, and absent keys just outside and far outside the range, where
    // a search is most likely to go one step wrong.
    for (int key : {0, 1, 499, 998, 999, -1, 1000, 5000}) {
        CountedKey::comparisons = 0;
        CountedKey::orderings = 0;
        Common::map<CountedKey, int>::const_iterator found = bag.find(CountedKey{key});
        EXPECT_EQ(found != bag.end(), key >= 0 && key < count) << key;
        // At most one equality test for the cache and one for the entry the search lands on.
        EXPECT_LE(CountedKey::comparisons, 2) << key;
        EXPECT_LE(CountedKey::orderings, 11 + 1) << key;
    }

    for (int key = 0; key < count; key += 2)
        EXPECT_EQ(m.erase(CountedKey{key}), 1u);
    Common::map<CountedKey, int> copy(m);
    // Removes by position, and only from m: the copy made just before keeps key 1. That leaves 499
    // odd keys here and 500 in the copy.
    m.erase(m.find(CountedKey{1}));
    Common::map<CountedKey, int> moved(std::move(copy));
    Common::map<CountedKey, int> other;
    other[CountedKey{7000}] = 7000;
    // The large contents move to other and the single key 7000 to moved, so lookups on both sides
    // must follow the exchange.
    swap(other, moved);
    EXPECT_EQ(m.size(), std::size_t(count / 2 - 1));
    EXPECT_EQ(other.size(), std::size_t(count / 2));
    EXPECT_EQ(moved.size(), 1u);
    EXPECT_TRUE(moved.find(CountedKey{7000}) != moved.end());
    for (int key = 0; key < count; ++key) {
        EXPECT_EQ(m.find(CountedKey{key}) != m.end(), key % 2 == 1 && key != 1) << key;
        Common::map<CountedKey, int>::iterator kept = other.find(CountedKey{key});
        ASSERT_EQ(kept != other.end(), key % 2 == 1) << key;
        if (kept != other.end()) {
            EXPECT_EQ(kept->second, key);
        }
    }
    other.clear();
    // Clearing has to leave nothing behind through which an old key could still be found; the
    // insertion after it starts from an empty map.
    EXPECT_TRUE(other.find(CountedKey{3}) == other.end());
    other[CountedKey{3}] = 3;
    EXPECT_EQ(other.size(), 1u);
}

// The cache remembers a present key by its entry (a text key found absent
// is not remembered): an insertion of a key found absent, through either
// way in, is found at once, and an insertion finds its place with one
// search.
TEST(MapTest, AKeyRememberedAbsentIsFoundOnceInserted)
{
    Common::map<std::string, int> m;
    const Common::map<std::string, int>& bag = m;
    for (const char* key : {"ATTR_NAME_B", "ATTR_NAME_D"})
        m[key] = 1;
    struct Insertion {
        const char* what;
        std::function<void()> insert;
        int value;
    };
    // The two ways store different values, 3 and 4, so an entry left over from the first cannot
    // pass for the second.
    const Insertion insertions[] = {
        {"insert", [&m] { m.insert(Common::pair<std::string, int>("ATTR_NAME_C", 3)); }, 3},
        {"subscript", [&m] { m["ATTR_NAME_C"] = 4; }, 4},
    };
    for (const Insertion& insertion : insertions) {
        // Finds nothing to remove in the first round and removes the first round's entry in the
        // second, so both start with the key absent.
        m.erase(std::string("ATTR_NAME_C"));
        // Asks in both forms before the insertion, which gives the map its chance to remember the
        // key as absent.
        EXPECT_TRUE(bag.findText("ATTR_NAME_C") == bag.end()) << insertion.what;
        EXPECT_TRUE(bag.find("ATTR_NAME_C") == bag.end()) << insertion.what;
        insertion.insert();
        ASSERT_TRUE(bag.findText("ATTR_NAME_C") != bag.end()) << insertion.what;
        EXPECT_EQ(bag.find("ATTR_NAME_C")->second, insertion.value) << insertion.what;
    }
    // A present key answered from the cache, then replaced in place.
    EXPECT_EQ(bag.find("ATTR_NAME_D")->second, 1);
    EXPECT_FALSE(m.insert(Common::pair<std::string, int>("ATTR_NAME_D", 5)).second);
    // The cached lookup must show the new value 5, so what is remembered has to lead to the entry
    // and not hold its old value.
    EXPECT_EQ(bag.findText("ATTR_NAME_D")->second, 5);
    EXPECT_EQ(keys(m), (std::vector<std::string>{"ATTR_NAME_B", "ATTR_NAME_C", "ATTR_NAME_D"}));

    Common::map<CountedKey, int> counted;
    for (int key = 0; key < 1000; key += 2)
        counted[CountedKey{key}] = key;
    // Keys 1 and 999 are new and 500 is present. About 500 entries take some nine halvings, so the
    // bound of 11 allows one search and would fail with a second.
    for (int key : {1, 500, 999}) {
        CountedKey::orderings = 0;
        counted.insert(Common::pair<CountedKey, int>(CountedKey{key}, key));
        EXPECT_LE(CountedKey::orderings, 10 + 1) << "inserting " << key;
    }

    Common::set<std::string> s;
    s.insert("b");
    // The set must pass the same sequence: a key looked up in vain, then inserted, is found.
    EXPECT_TRUE(s.find("a") == s.end());
    EXPECT_TRUE(s.insert("a").second);
    EXPECT_TRUE(s.find("a") != s.end());
    EXPECT_FALSE(s.insert("a").second);
}

// Text-keyed maps long enough to keep a hash table answer every lookup,
// insertion and removal as an ordered map of the same keys does, through
// growth, removals, copies, moves and swaps.
TEST(MapTest, LongTextMapsAgreeWithAnOrderedMap)
{
    Common::map<std::string, int> m;
    std::map<std::string, int> expected;
    const Common::map<std::string, int>& bag = m;
    const auto agree = [&](const Common::map<std::string, int>& actual, const char* when) {
        // The sizes must match first, because the walk below advances the map's position once for
        // each expected entry and would otherwise run past the end. A failed assertion leaves only
        // this lambda, not the test.
        ASSERT_EQ(expected.size(), actual.size()) << when;
        auto it = actual.begin();
        for (const auto& entry : expected) {
            EXPECT_EQ(entry.first, it->first) << when;
            EXPECT_EQ(entry.second, it->second) << when;
            ++it;
        }
        // 97 is prime, so the first 97 probes visit each key number once and the rest repeat some.
        // The changes below draw from the same 97 numbers, so absent keys are probed as well.
        for (int probe = 0; probe < 120; ++probe) {
            const std::string key = "ATTR_NAME_" + std::to_string(probe * 7 % 97);
            const auto found = expected.find(key);
            const auto byText = actual.findText(key);
            const auto byKey = actual.find(key);
            EXPECT_TRUE(byText == byKey) << when << " " << key;
            ASSERT_EQ(found != expected.end(), byText != actual.end()) << when << " " << key;
            if (byText != actual.end()) {
                EXPECT_EQ(found->second, byText->second) << when << " " << key;
            }
        }
    };
    // A fixed start makes every run perform the same changes. The unsigned arithmetic wraps
    // around, which is well defined.
    unsigned step = 12345;
    for (int round = 0; round < 600; ++round) {
        step = step * 1103515245u + 12345u;
        const std::string key = "ATTR_NAME_" + std::to_string((step >> 8) % 97);
        switch ((step >> 4) % 5) {
        case 0:
            // The return values are compared too: 0 for an absent key, 1 for a removed one.
            EXPECT_EQ(expected.erase(key), m.erase(key)) << key;
            break;
        case 1:
            m.insert(Common::pair<std::string, int>(key, round));
            expected[key] = round;
            break;
        default:
            m[key] = round;
            expected[key] = round;
            break;
        }
        // Twelve full comparisons, after rounds 0, 50 and so on up to 550, keep the test quick and
        // still narrow down where a difference began.
        if (round % 50 == 0)
            agree(bag, "while changing");
    }
    agree(bag, "after the changes");
    Common::map<std::string, int> copy(m);
    agree(copy, "copy");
    Common::map<std::string, int> moved(std::move(copy));
    agree(moved, "moved");
    Common::map<std::string, int> other;
    other["ATTR_NAME_X"] = 1;
    swap(other, moved);
    agree(other, "swapped");
    // With the expected map empty as well, the check reduces to no entries and a miss for each
    // probed key.
    other.clear();
    expected.clear();
    agree(other, "cleared");
}

TEST(SetTest, KeepsUniqueKeysInOrder)
{
    Common::set<std::string> s;
    EXPECT_TRUE(s.insert("pear").second);
    EXPECT_TRUE(s.insert("apple").second);
    EXPECT_FALSE(s.insert("pear").second);
    EXPECT_EQ(items(s), (std::vector<std::string>{"apple", "pear"}));
    // Keys are compared with regard to case.
    EXPECT_TRUE(s.find("Pear") == s.end());
    EXPECT_EQ(*s.find("pear"), "pear");
    EXPECT_EQ(s.count("apple"), 1u);
    EXPECT_EQ(s.erase("apple"), 1u);
    EXPECT_TRUE(s.find("apple") == s.end());
    EXPECT_EQ(s.size(), 1u);
}

TEST(VectorTest, ElementsStayUnderTheirPositions)
{
    Common::vector<std::string> v;
    EXPECT_TRUE(v.empty());
    v.push_back("a");
    // The reference is held across 100 appends. In std::vector it would dangle after a
    // reallocation; here growing must not move the elements.
    const std::string& first = v[0];
    for (int i = 0; i < 100; ++i)
        v.push_back("b");
    EXPECT_EQ(first, "a");
    EXPECT_EQ(v.size(), 101u);
    Common::vector<std::string>::iterator it = v.begin();
    EXPECT_EQ(*it, "a");
    EXPECT_EQ(it[1], "b");
    EXPECT_EQ(v.end() - v.begin(), 101);
    // 101 is the size, so this is the first position out of range.
    EXPECT_THROW(v.at(101), std::out_of_range);
    v.clear();
    EXPECT_TRUE(v.begin() == v.end());
}

// From 7, 8, 9 the pop takes 9 and pop_front takes 7 from the other end, which leaves 8 as both
// the oldest and the newest.
TEST(StackTest, TopIsTheNewestAndFrontTheOldest)
{
    Common::stack<unsigned short> s;
    for (unsigned short drive : {7, 8, 9})
        s.push(drive);
    EXPECT_EQ(s.top(), 9);
    s.pop();
    EXPECT_EQ(s.top(), 8);
    EXPECT_EQ(s.front(), 7);
    s.pop_front();
    EXPECT_EQ(s.front(), 8);
    EXPECT_EQ(s.size(), 1u);
}

TEST(BitsetTest, HoldsAFixedNumberOfBits)
{
    Common::bitset<512> pages;
    pages.set(0x2F);
    // 511 is the highest position that 512 bits have.
    pages.set(511);
    EXPECT_TRUE(pages.test(0x2F));
    EXPECT_FALSE(pages.test(0x30));
    EXPECT_EQ(pages.count(), 2u);
}

TEST(SortTest, ExchangeSortOrdersAndExchangesEqualNeighbours)
{
    auto less = [](int a, int b) { return a < b; };
    struct Case {
        std::vector<int> input, sorted;
    };
    // Empty and single-element ranges come first, as there the sort has nothing to compare.
    const Case cases[] = {
        {{}, {}}, {{1}, {1}}, {{2, 1}, {1, 2}}, {{3, 1, 2}, {1, 2, 3}}, {{5, 4, 3, 2, 1}, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        Common::list<int> l;
        for (int v : c.input)
            l.push_back(v);
        Common::sort(l.begin(), l.end(), less);
        EXPECT_EQ(items(l), c.sorted);
    }

    // Equal keys are exchanged on every comparison: three equal values end
    // reversed, two equal values after a smaller one end swapped.
    using Tagged = Common::pair<int, char>;
    auto byKey = [](const Tagged& a, const Tagged& b) { return a.first < b.first; };
    Common::list<Tagged> equal;
    for (char tag : {'a', 'b', 'c'})
        equal.push_back(Tagged(1, tag));
    Common::sort(equal.begin(), equal.end(), byKey);
    std::string order;
    for (const Tagged& t : equal)
        order += t.second;
    // A stable sort would give abc. Code that relies on the order of equal elements would notice
    // if this exchange were lost.
    EXPECT_EQ(order, "cba");

    // Only the range between the positions is sorted.
    Common::list<int> partial;
    for (int v : {9, 3, 2, 1})
        partial.push_back(v);
    Common::sort(++partial.begin(), partial.end(), less);
    // The 9 stays in front although it is the largest, because the range starts at the second
    // element.
    EXPECT_EQ(items(partial), (std::vector<int>{9, 1, 2, 3}));
}

TEST(AlgorithmsTest, MinSwapAndSearches)
{
    int a = 1, b = 1, c = 0;
    // The values are equal, so only the addresses tell which argument came back. It is the second,
    // where std::min returns the first.
    EXPECT_EQ(&Common::min(a, b), &b);
    EXPECT_EQ(&Common::min(c, b), &c);

    std::string x = "x", y = "y";
    Common::swap(x, y);
    EXPECT_EQ(x + y, "yx");

    Common::list<std::string> handles;
    for (const char* h : {"/dev/sg0", "/dev/sg1", "/dev/sg0"})
        handles.push_back(h);
    // Of the two equal handles the first is returned.
    EXPECT_TRUE(Common::find(handles.begin(), handles.end(), std::string("/dev/sg0")) == handles.begin());
    // A mere prefix of an element is no match.
    EXPECT_TRUE(Common::find(handles.begin(), handles.end(), std::string("/dev/sg")) == handles.end());
    auto second = Common::find_if(handles.begin(), handles.end(),
                                  [](const std::string& h) { return h.back() == '1'; });
    EXPECT_EQ(*second, "/dev/sg1");

    std::vector<size_t> lengths;
    // Writes through a standard inserter, so the output need not be one of the project's
    // containers.
    Common::transform(handles.begin(), handles.end(), std::back_inserter(lengths),
                      [](const std::string& h) { return h.size(); });
    EXPECT_EQ(lengths, (std::vector<size_t>{8, 8, 8}));
}

} // namespace
