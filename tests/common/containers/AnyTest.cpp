#include "common/containers/Any.h"
#include "common/containers/Map.h"
#include "common/containers/Pair.h"
#include "tests/support/FreedSecretScan.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <functional>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace {

struct Result : Common::Convertible {
    explicit Result(std::string t = std::string()) : text(std::move(t)) {}
    std::string toString() const override { return text; }
    bool operator==(const Result& other) const { return text == other.text; }
    std::string text;
};

struct ScsiRecord {};

struct NoEquality {
    int x = 0;
};

TEST(AnyTest, TextsOfHeldValues)
{
    char buffer[] = "buffer";
    ScsiRecord* record = reinterpret_cast<ScsiRecord*>(static_cast<std::uintptr_t>(123456));
    Common::list<Result> results;
    for (const char* text : {"ok", "", "failed"})
        results.push_back(Result(text));

    struct Case {
        const char* what;
        Common::Any value;
        std::string text;
    };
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
    char expected[64];
    std::snprintf(expected, sizeof expected, "%llx:%lx",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(tree.get())), 2ul);
    EXPECT_EQ(held.toString(), expected);
    EXPECT_EQ(Common::Any(Common::shared_ptr<Result>()).toString(), "0:2");
}

TEST(AnyTest, ConversionNeedsExactlyTheHeldType)
{
    Common::Any number(70000u);
    EXPECT_EQ(number.get<unsigned int>(), 70000u);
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
    EXPECT_TRUE(Common::Any(std::string("x")).get<Record>().empty());
}

TEST(AnyTest, CopiesCloneTheHeldValue)
{
    Common::Any original(std::string("one"));
    Common::Any copy(original);
    *copy.ptr<std::string>() = "two";
    EXPECT_EQ(original.toString(), "one");
    EXPECT_EQ(copy.toString(), "two");
    original = copy;
    EXPECT_EQ(original.toString(), "two");
    Common::Any moved(std::move(copy));
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(moved.toString(), "two");
}

enum class Level { Low = 1, High = 7 };

// Copies of a text, a number, an enumerator or a plain pointer hold one
// value until one of them is changed; the others keep theirs.
TEST(AnyTest, CopiesOfInterchangeableValuesShareOneUntilOneChanges)
{
    ScsiRecord* record = reinterpret_cast<ScsiRecord*>(static_cast<std::uintptr_t>(4096));
    struct Case {
        const char* what;
        Common::Any value;
        std::function<void(Common::Any&)> change;
        std::string changedText;
    };
    const Case cases[] = {
        {"long text", std::string("ATTR_VALUE_STATUS_OK_AND_LONGER_THAN_A_SHORT_TEXT"),
         [](Common::Any& a) { *a.ptr<std::string>() += "!"; }, "ATTR_VALUE_STATUS_OK_AND_LONGER_THAN_A_SHORT_TEXT!"},
        {"number", 70000u, [](Common::Any& a) { *a.ptr<unsigned int>() = 5; }, "5"},
        {"enumerator", Level::High, [](Common::Any& a) { *a.ptr<Level>() = Level::Low; }, "1"},
        {"pointer", record, [](Common::Any& a) { *a.ptr<ScsiRecord*>() = nullptr; }, "0"},
    };
    for (const Case& c : cases) {
        const std::string text = c.value.toString();
        Common::Any copy(c.value);
        Common::Any assigned;
        assigned = copy;
        EXPECT_EQ(copy.content(), c.value.content()) << c.what;
        EXPECT_EQ(assigned.content(), c.value.content()) << c.what;
        EXPECT_FALSE(c.value.soleHolder()) << c.what;

        c.change(copy);
        EXPECT_NE(copy.content(), c.value.content()) << c.what;
        EXPECT_TRUE(copy.soleHolder()) << c.what;
        EXPECT_EQ(copy.toString(), c.changedText) << c.what;
        EXPECT_EQ(c.value.toString(), text) << c.what;
        EXPECT_EQ(assigned.toString(), text) << c.what;
        EXPECT_TRUE(assigned == c.value) << c.what;

        // The last holder changes its value where it lies.
        assigned = Common::Any();
        EXPECT_TRUE(copy.soleHolder()) << c.what;
        const Common::Any::ValueInterface* own = copy.content();
        c.change(copy);
        EXPECT_EQ(copy.content(), own) << c.what;
    }
}

// A shared pointer's text counts its users, and a list or an object may be
// told apart from its copy: each copy of the Any has its own.
TEST(AnyTest, CopiesOfOtherValuesAreClones)
{
    Common::shared_ptr<Result> tree(new Result("tree"));
    Common::Any held(tree);
    Common::Any copy(held);
    EXPECT_NE(copy.content(), held.content());
    EXPECT_EQ(tree.use_count(), 3);
    EXPECT_EQ(copy.toString().substr(copy.toString().find(':')), ":3");

    Common::list<Result> results;
    results.push_back(Result("ok"));
    Common::Any list(results);
    Common::Any listCopy(list);
    EXPECT_NE(listCopy.content(), list.content());
    listCopy.ptr<Common::list<Result>>()->push_back(Result("failed"));
    EXPECT_EQ(list.toString(), "ok");
    EXPECT_EQ(listCopy.toString(), "ok failed");
}

// Character arrays are held as pointers to constant characters; a
// temporary text is held as it came.
TEST(AnyTest, HeldTypesOfArraysAndTemporaries)
{
    char buffer[] = "buffer";
    const std::string text("a text long enough to live on the heap");
    EXPECT_TRUE(Common::Any("abc").holds<const char*>());
    EXPECT_TRUE(Common::Any(buffer).holds<const char*>());
    EXPECT_TRUE(Common::Any(static_cast<char*>(buffer)).holds<char*>());
    EXPECT_TRUE(Common::Any(text).holds<std::string>());
    EXPECT_EQ(Common::Any(std::string(text)).toString(), text);
    Common::Any number(static_cast<unsigned short>(3));
    EXPECT_TRUE(number.holds<unsigned short>());
    const Level level = Level::Low;
    EXPECT_TRUE(Common::Any(level).holds<Level>());
}

// Threads that copy one value, change their copies and drop them leave the
// value and each other's copies as they were.
TEST(AnyTest, SharedValuesAcrossThreads)
{
    const std::string text(100, 'x');
    const Common::Any original(text);
    std::vector<std::string> failures(8);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < failures.size(); ++t) {
        threads.emplace_back([&original, &text, &failures, t]() {
            std::vector<Common::Any> copies;
            for (int i = 0; i < 2000; ++i) {
                copies.push_back(original);
                if (i % 3 == 0)
                    *copies.back().ptr<std::string>() = std::to_string(t);
                if (i % 7 == 0)
                    copies.erase(copies.begin());
            }
            for (size_t i = 0; i < copies.size(); ++i) {
                const std::string held = copies[i].toString();
                if (held != text && held != std::to_string(t))
                    failures[t] = held;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (const std::string& failure : failures)
        EXPECT_EQ(failure, "");
    EXPECT_EQ(original.toString(), text);
    EXPECT_TRUE(original.soleHolder());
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
        EXPECT_EQ(c.b == c.a, c.equal) << c.what;
    }
}

// A wiped text that other Anys share stays theirs to read; the last of them
// overwrites it as it lets it go, and so does a copy one of them detached
// to change. A text nobody wiped is freed as it is.
TEST(AnyTest, AWipedSharedTextIsOverwrittenByItsLastHolder)
{
    if (!TestSupport::FreedSecretScan::available())
        GTEST_SKIP() << "needs a sanitizer's allocator hooks";
    const std::string secret = "a secret long enough to live on the heap " + std::to_string(std::rand());
    {
        auto first = std::make_unique<Common::Any>(secret);
        auto second = std::make_unique<Common::Any>(*first);
        Common::Any detached(*second);
        TestSupport::FreedSecretScan scan({secret});
        first->wipe();
        EXPECT_TRUE(first->empty());
        // Read where they lie: a copy of the text would be freed unwiped.
        const Common::Any& shared = *second;
        EXPECT_EQ(*shared.ptr<std::string>(), secret);
        // A copy taken to change is the detaching holder's own, and marked.
        ASSERT_NE(detached.ptr<std::string>(), nullptr);
        EXPECT_NE(detached.content(), second->content());
        EXPECT_EQ(*static_cast<const Common::Any&>(detached).ptr<std::string>(), secret);
        second.reset();
        detached = Common::Any();
        EXPECT_EQ(scan.found(), 0u);
    }
    auto unwiped = std::make_unique<Common::Any>(secret);
    TestSupport::FreedSecretScan scan({secret});
    unwiped.reset();
    EXPECT_EQ(scan.found(), 1u);
}

} // namespace
