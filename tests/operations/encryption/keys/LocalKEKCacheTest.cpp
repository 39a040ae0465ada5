// The local master-key cache: the filter's steps, the capability from the
// sensed record (support, limits present or absent, current values kept
// within the limits, also a minimum above the maximum), and the set the
// visit sends with and without arguments, or refuses to send.
#include "operations/encryption/keys/WriteSetEncryptionLocalKEKCache.h"

#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "tests/operations/config/CapabilityText.h"
#include "tests/operations/encryption/EncryptionOperationRig.h"
#include "tests/operations/encryption/LocalKEKCacheRecord.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace EncryptionOperationTest;
using E = Encryption;
using Cache = Operations::WriteSetEncryptionLocalKEKCache;

constexpr const char* Enable = "ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_ENABLE";
constexpr const char* EnableTrue = "ATTR_VALUE_ENCRYPTION_LOCAL_KEK_CACHE_ENABLE_TRUE";
constexpr const char* EnableFalse = "ATTR_VALUE_ENCRYPTION_LOCAL_KEK_CACHE_ENABLE_FALSE";
constexpr const char* Attempts = "ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_ATTEMPTS";
constexpr const char* Interval = "ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_INTERVAL";

// A controller in remote key mode with encryption on and a cache reporting
// both limits (attempts 2 to 10, now 4; interval 5 to 60, now 30) and its
// settings word 0x6, the crypto officer logged in.
struct CacheRig : OperationRig {
    CacheRig()
    {
        says({{"ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED", "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE"},
              {"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"}});
        engine->setSense(CacheSense, cacheRecord(0x7, {2, 10, 4, 5, 60, 30}, 0x6));
        loginAs(E::CRYPTO_OFFICER);
        engine->clearSets();
    }
    // The set's settings word, attempts and interval.
    std::vector<std::array<uint32_t, 3>> sets() const { return cacheSets(*engine); }
    Core::OperationReturn perform(const Attributes& given)
    {
        Cache operation;
        setArguments(operation, given);
        return operation.visit(*controller);
    }
};

TEST(LocalKEKCacheFilter, Steps)
{
    struct Case {
        const char* what;
        std::function<void(CacheRig&)> prepare;
        const char* reason;
        const char* comment;
    };
    const Case cases[] = {
        {"remote keys, encryption on", [](CacheRig&) {}, "available", ""},
        {"1 one-button mode",
         [](CacheRig& r) { r.says({{"ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_ONE_BUTTON_MODE",
         "The controller has been set up in One Button encryption mode"},
        {"2 login expired", [](CacheRig& r) { r.idle(1200); }, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_TIMEOUT",
         "There is an encryption user logged in on this controller but the login has timed out"},
        {"3 no cache support", [](CacheRig& r) { r.engine->setSense(CacheSense, cacheRecord(0, {}, 0)); },
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED", "Controller reports no support"},
        {"4 local keys", [](CacheRig& r) {
             r.says({{"ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED", "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", "Encryption not in remote mode"},
        {"4 key mode not reported", [](CacheRig& r) { r.drops("ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED"); },
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", "Encryption not in remote mode"},
        {"5 encryption off", [](CacheRig& r) { r.says({{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_FALSE"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", "Encryption not enabled"},
        // The user's default role lacks the cache right.
        {"6 user", [](CacheRig& r) { ASSERT_TRUE(r.loginAs(E::USER)); }, PrivilegeReason,
         "The logged in user does not have the ability to run the requested operation - ENCRYPTION_ROLE_ATTRIBUTES"},
        {"7 locked",
         [](CacheRig& r) { r.says({{"ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_LOCKED", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CacheRig rig;
        c.prepare(rig);
        const Core::FilterReturn result = Cache().pFilterImpl()->applyImpl(rig.controller->getDevicePtr());
        EXPECT_EQ(c.reason, reasonOf(result));
        if (c.comment != nullptr) {
            EXPECT_EQ(c.comment, result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
        }
    }
}

// The enable class, then the retry classes below its TRUE instance, each
// with its instance's default value.
std::vector<std::string> cacheLines(const Core::Capability& root)
{
    std::vector<std::string> lines = ConfigTest::capabilityLines(root);
    for (auto c = root.beginChild(); c != root.endChild(); ++c)
        for (auto i = (*c)->beginChild(); i != (*c)->endChild(); ++i) {
            const std::vector<std::string> retries = ConfigTest::capabilityLines(**i);
            std::size_t k = 0;
            for (auto r = (*i)->beginChild(); r != (*i)->endChild(); ++r, ++k) {
                std::string line = "  " + retries.at(k);
                for (auto v = (*r)->beginChild(); v != (*r)->endChild(); ++v)
                    line += " default " + (*v)->getValueFor("ATTR_NAME_DEFAULT_VALUE");
                lines.push_back(line);
            }
        }
    return lines;
}

TEST(LocalKEKCache, CapabilityFromTheSensedRecord)
{
    const std::string enable = std::string(Enable) + ": ";
    const struct {
        const char* what;
        std::vector<uint8_t> record;
        bool enabled;
        std::vector<std::string> lines;
    } cases[] = {
        {"both limits", cacheRecord(0x7, {2, 10, 4, 5, 60, 30}, 0), false,
         {enable + EnableTrue + "(d) " + EnableFalse + "(c)", std::string("  ") + Attempts + " [2..10]: 4(d)(c) default 4",
          std::string("  ") + Interval + " [5..60]: 30(d)(c) default 30"}},
        {"current above the maximum, below the minimum", cacheRecord(0x7, {2, 10, 15, 5, 60, 0}, 1), true,
         {enable + EnableTrue + "(d)(c) " + EnableFalse, std::string("  ") + Attempts + " [2..10]: 10(d)(c) default 10",
          std::string("  ") + Interval + " [5..60]: 5(d)(c) default 5"}},
        {"a minimum above the maximum", cacheRecord(0x3, {9, 4, 6, 0, 0, 0}, 0), false,
         {enable + EnableTrue + "(d) " + EnableFalse + "(c)", std::string("  ") + Attempts + " [9..4]: 9(d)(c) default 9"}},
        {"no limits", cacheRecord(0x1, {2, 10, 4, 5, 60, 30}, 0), false, {enable + EnableTrue + "(d) " + EnableFalse + "(c)"}},
        {"not supported", cacheRecord(0x6, {2, 10, 4, 5, 60, 30}, 0), false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CacheRig rig;
        rig.engine->setSense(CacheSense, c.record);
        if (c.enabled)
            rig.says({{"ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_ENABLED", "ATTR_VALUE_ENCRYPTION_LOCAL_KEY_CACHE_ENABLED_TRUE"}});
        EXPECT_EQ(c.lines, cacheLines(*Cache().getCapabilityPtr(rig.controller->getDevicePtr())));
    }
    // A sense the controller refuses counts as no support.
    CacheRig rig;
    rig.rig.controller->injectFaultFor(0x1E, Sim::checkCondition(5, 0x24, 0), 1, Sim::BmicController::Any, CacheSense);
    EXPECT_EQ(std::vector<std::string>{}, cacheLines(*Cache().getCapabilityPtr(rig.controller->getDevicePtr())));
}

TEST(LocalKEKCache, TheSetStartsFromTheSensedSettings)
{
    const struct {
        const char* what;
        std::vector<uint8_t> record;
        Attributes given;
        std::array<uint32_t, 3> sent;
    } cases[] = {
        {"no argument: written back as sensed", cacheRecord(0x7, {2, 10, 4, 5, 60, 30}, 0x6), {}, {0x6, 4, 30}},
        {"enable keeps the other bits", cacheRecord(0x7, {2, 10, 4, 5, 60, 30}, 0x6), {{Enable, EnableTrue}}, {0x7, 4, 30}},
        {"disable clears the word", cacheRecord(0x7, {2, 10, 4, 5, 60, 30}, 0x7), {{Enable, EnableFalse}}, {0, 4, 30}},
        {"attempts alone", cacheRecord(0x7, {2, 10, 4, 5, 60, 30}, 0x6), {{Attempts, "7"}}, {0x6, 7, 30}},
        // Not held to the limits; a number past 16 bits wraps.
        {"values outside the limits", cacheRecord(0x7, {2, 10, 4, 5, 60, 30}, 0x1),
         {{Attempts, "99"}, {Interval, "65537"}}, {0x1, 99, 1}},
        {"no interval limits: interval 0 unless given", cacheRecord(0x3, {2, 10, 4, 5, 60, 30}, 0x1), {{Enable, EnableTrue}},
         {0x1, 4, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CacheRig rig;
        rig.engine->setSense(CacheSense, c.record);
        const Core::OperationReturn result = rig.perform(c.given);
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor(Status));
        EXPECT_EQ((std::vector<std::array<uint32_t, 3>>{c.sent}), rig.sets());
    }
}

TEST(LocalKEKCache, RefusalsSendNoSet)
{
    const struct {
        const char* what;
        std::function<void(CacheRig&)> prepare;
        Attributes given;
        const char* status;
        const char* argument;
        const char* reason;
    } cases[] = {
        {"another enable text", [](CacheRig&) {}, {{Enable, "ATTR_VALUE_ENCRYPTION_LOCAL_KEK_CACHE_ENABLE_MAYBE"}, {Attempts, "3"}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID", Enable, ""},
        {"not supported", [](CacheRig& r) { r.engine->setSense(CacheSense, cacheRecord(0, {}, 0)); }, {{Enable, EnableTrue}},
         "ATTR_VALUE_STATUS_NOT_SUPPORTED", "", ""},
        {"the sense refused", [](CacheRig& r) { r.rig.controller->injectFaultFor(0x1E, Sim::checkCondition(5, 0x24, 0), 1, Sim::BmicController::Any, CacheSense); },
         {{Enable, EnableTrue}}, "ATTR_VALUE_STATUS_NOT_SUPPORTED", "", ""},
        {"login expired", [](CacheRig& r) { r.idle(1200); }, {{Enable, EnableTrue}}, "ATTR_VALUE_STATUS_FAILURE", "",
         TimeoutFailure},
        {"nobody logged in", [](CacheRig& r) { Encryption(*r.controller).Logout(); }, {{Enable, EnableTrue}},
         "ATTR_VALUE_STATUS_FAILURE", "", TimeoutFailure},
        {"a role without the right", [](CacheRig& r) { ASSERT_TRUE(r.loginAs(E::USER)); }, {{Enable, EnableTrue}},
         "ATTR_VALUE_STATUS_FAILURE", "", PrivilegeReason},
        {"local keys", [](CacheRig& r) {
             r.says({{"ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED", "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE"}});
         },
         {{Enable, EnableTrue}}, "ATTR_VALUE_STATUS_FAILURE", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CacheRig rig;
        c.prepare(rig);
        rig.engine->clearSets();
        const Core::OperationReturn result = rig.perform(c.given);
        EXPECT_EQ(c.status, result.getValueFor(Status));
        EXPECT_EQ(c.argument, result.getValueFor(ArgumentName));
        EXPECT_EQ(c.reason, result.getValueFor(FailureReason));
        EXPECT_TRUE(rig.sets().empty());
    }
}

TEST(LocalKEKCache, BoundedAndName)
{
    EXPECT_EQ(10, Cache::bounded(15, 2, 10));
    EXPECT_EQ(2, Cache::bounded(0, 2, 10));
    EXPECT_EQ(9, Cache::bounded(6, 9, 4));
    EXPECT_EQ("OPERATION_WRITE_SET_ENCRYPTION_LOCAL_KEK_CACHE", Cache().nameImpl());
    EXPECT_EQ(Core::DeviceOperation::OPERATION_TYPE_WRITE, Cache().eTypeImpl());
}

} // namespace
