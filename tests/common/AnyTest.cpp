/*
 * Checks what Common::Any does with a held value: the text it gives, conversion back to the held
 * type, copying, moving and equality. Texts and equality run as tables of Any objects built from
 * ordinary values, so construction from each of those types is exercised on the way. A mismatch
 * shows as a plain result rather than an error: another type converts to a default value, and
 * values of different types compare unequal.
 */
#include "common/Any.h"
#include "common/Map.h"
#include "common/Pair.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <type_traits>

namespace {

// Has its own text and compares by it, so the tests can hold it in a list, behind a shared pointer
// and inside a pair.
struct Result : Common::Convertible {
    explicit Result(std::string t = std::string()) : text(std::move(t)) {}
    std::string toString() const override { return text; }
    bool operator==(const Result& other) const { return text == other.text; }
    std::string text;
};

// Only pointers to this type are used, and they are never followed.
struct ScsiRecord {};

// Has no operator==, but an Any must still be able to hold it; comparing two of them then gives
// false.
struct NoEquality {
    int x = 0;
};

TEST(AnyTest, TextsOfHeldValues)
{
    char buffer[] = "buffer";
    // The address is made up. The pointer is only turned into text, which is expected in decimal.
    ScsiRecord* record = reinterpret_cast<ScsiRecord*>(static_cast<std::uintptr_t>(123456));
    // The texts are joined by single spaces and the empty one keeps its place, so "ok", "" and
    // "failed" give two spaces in a row.
    Common::list<Result> results;
    for (const char* text : {"ok", "", "failed"})
        results.push_back(Result(text));

    struct Case {
        const char* what;
        Common::Any value;
        std::string text;
    };
    // The largest unsigned values must come out whole and without a sign, and the 8-bit 200 as a
    // number, not a character. A pair or a map has no text of its own and gives an empty one.
    const Case cases[] = {
        {"text", std::string("Array A"), "Array A"},
        {"C text", "Array B", "Array B"},
        {"modifiable C text", static_cast<char*>(buffer), "buffer"},
        {"null C text", static_cast<const char*>(nullptr), ""},
        {"8-bit", static_cast<unsigned char>(200), "200"},
        {"16-bit", static_cast<unsigned short>(65535), "65535"},
        {"32-bit", 4294967295u, "4294967295"},
        {"unsigned long", 18446744073709551615ul, "18446744073709551615"},
        {"64-bit zero", 0ull, "0"},
        {"int", -42, "-42"},
        {"double", 2.5, "2.500000"},
        {"record pointer", record, "123456"},
        {"list of results, an empty one in the middle", results, "ok  failed"},
        {"empty list", Common::list<Result>(), ""},
        {"pair", Common::pair<std::string, int>("a", 1), ""},
        {"map", Common::map<std::string, int>(), ""},
        {"nothing held", Common::Any(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value.toString(), c.text) << c.what;
}

TEST(AnyTest, SharedPointerTextIsAddressAndUseCount)
{
    Common::shared_ptr<Result> tree(new Result("tree"));
    Common::Any held(tree);
    // Both parts are in hexadecimal. The count is 2 because the local pointer and the copy inside
    // the Any share the object.
    char expected[64];
    std::snprintf(expected, sizeof expected, "%llx:%lx",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(tree.get())), 2ul);
    EXPECT_EQ(held.toString(), expected);
    // A null pointer is counted as well: the temporary and the held copy, both alive until the
    // statement ends, make 2.
    EXPECT_EQ(Common::Any(Common::shared_ptr<Result>()).toString(), "0:2");
}

TEST(AnyTest, ConversionNeedsExactlyTheHeldType)
{
    Common::Any number(70000u);
    EXPECT_EQ(number.get<unsigned int>(), 70000u);
    // Nothing is narrowed: cutting 70000 to 16 bits would give 70000 - 65536 = 4464, but the
    // expected answer is the default 0. An int of the same width as the held unsigned int does not
    // match either.
    EXPECT_EQ(number.get<unsigned short>(), 0);
    EXPECT_EQ(static_cast<unsigned short>(number), 0);
    EXPECT_EQ(number.get<int>(), 0);
    EXPECT_EQ(Common::Any().get<std::string>(), "");
    EXPECT_TRUE(number.type() == typeid(unsigned int));
    EXPECT_TRUE(Common::Any().type() == typeid(void));
    static_assert(!std::is_constructible<bool, Common::Any>::value, "an Any is not tested as a bool");
    EXPECT_TRUE(Common::Any(true).get<bool>());

    Common::map<std::string, int> record;
    record["a"] = 1;
    Common::Any held(record);
    Common::map<std::string, int> back = held.get<Common::map<std::string, int>>();
    EXPECT_EQ(back["a"], 1);
    using Record = Common::map<std::string, int>;
    // The alias is needed because the macro would take the comma between the map's template
    // arguments as one between its own.
    EXPECT_TRUE(Common::Any(std::string("x")).get<Record>().empty());
}

TEST(AnyTest, CopiesCloneTheHeldValue)
{
    Common::Any original(std::string("one"));
    Common::Any copy(original);
    *copy.ptr<std::string>() = "two";
    // The write through ptr went into the copy's own value, so the original must still read "one".
    EXPECT_EQ(original.toString(), "one");
    EXPECT_EQ(copy.toString(), "two");
    original = copy;
    EXPECT_EQ(original.toString(), "two");
    Common::Any moved(std::move(copy));
    // Moving takes the value out of the source and leaves it holding nothing.
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(moved.toString(), "two");
}

TEST(AnyTest, EqualityNeedsTheSameTypeAndAnEqualValue)
{
    using Entry = Common::pair<std::string, Result>;
    Common::shared_ptr<Result> object(new Result);
    struct Case {
        const char* what;
        Common::Any a, b;
        bool equal;
    };
    // The number 5 held in 16 bits does not equal 5 held as unsigned int. Shared pointers compare
    // by object: the two Results are equal by their empty text, yet pointers to them are not.
    const Case cases[] = {
        {"same 16-bit number", static_cast<unsigned short>(5), static_cast<unsigned short>(5), true},
        {"other 16-bit number", static_cast<unsigned short>(5), static_cast<unsigned short>(6), false},
        {"same number, other width", static_cast<unsigned short>(5), 5u, false},
        {"texts", std::string("a"), std::string("a"), true},
        {"pairs", Entry("n", Result("v")), Entry("n", Result("v")), true},
        {"pairs with other values", Entry("n", Result("v")), Entry("n", Result("w")), false},
        {"pointers to one object", object, Common::shared_ptr<Result>(object), true},
        {"pointers to other objects", object, Common::shared_ptr<Result>(new Result), false},
        {"a type without equality", NoEquality(), NoEquality(), false},
        {"nothing and nothing", Common::Any(), Common::Any(), true},
        {"nothing and something", Common::Any(), 1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.what;
        // Compared in both orders, because the two sides may hold different types or nothing at
        // all.
        EXPECT_EQ(c.b == c.a, c.equal) << c.what;
    }
}

} // namespace
