// The array deletion on the simulated controller: which arrays it offers
// (logical drives in use, write-back caches, SSD-cache pairings that
// cannot be undone in order), and what a deletion does: the caching array
// of the last data array first, the controller's defaults when its last
// data array goes, every logical drive, the array marked, then the
// controller's defaults when its last data array went.
#include "core/capabilities/Capability.h"
#include "operations/config/arrays/creation/WriteDeleteArray.h"
#include "tests/operations/config/DeletionRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using ConfigTest::Attributes;
using ConfigTest::DeletionRig;
using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr const char* NotDeleteable = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_ALL_LOGICAL_DRIVES_DELETEABLE";

// A controller write the default restoration performs, telling the
// journal when it ran.
class JournalledWrite : public Schema::VisitorArrayController, public Core::DeviceOperation {
public:
    JournalledWrite(std::string name, std::function<void(const std::string&)> journal, bool fails)
        : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION), m_name(std::move(name)), m_journal(std::move(journal)), m_fails(fails)
    {
    }
    using Core::DeviceOperation::visit;
    Core::OperationReturn visit(Schema::ArrayController&) override
    {
        m_journal(m_name);
        return Core::OperationReturn(m_fails ? "ATTR_VALUE_STATUS_FAILURE" : "ATTR_VALUE_STATUS_SUCCESS");
    }
    std::string nameImpl() const override { return m_name; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }

private:
    std::string m_name;
    std::function<void(const std::string&)> m_journal;
    bool m_fails;
};

struct Rig : DeletionRig {
    // The controller's four default writes, each journalled with the
    // logical drives deleted before it; `failing` makes the controller
    // refuse them.
    void offerDefaults(bool failing = false)
    {
        for (const char* name : {"OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS",
                                 "OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS", "OPERATION_WRITE_SET_SPARE_MODE",
                                 "OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR"})
            operations.add<Schema::ArrayController>(new JournalledWrite(name, [this](const std::string&) {
                journal.push_back("defaults after " + std::to_string(deleted().size()));
            }, failing));
        controller->RefreshOperations();
    }
    // An array over `drives` of `type` with the logical drives listed
    // (number and data offset).
    Common::shared_ptr<Schema::Array> arrayOf(std::initializer_list<unsigned> drives, const char* type,
                                              std::vector<std::pair<unsigned short, unsigned>> logical)
    {
        for (unsigned n : drives)
            drive(static_cast<unsigned short>(n), {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}});
        auto made = dataArray(drives);
        set(*made, {{"ATTR_NAME_ARRAY_TYPE", type}});
        for (const auto& ld : logical)
            volume(made, ld.first, {{"ATTR_NAME_DATA_OFFSET", std::to_string(ld.second)}}, true);
        return made;
    }
    // The logical-drive numbers whose configuration was cleared, in order.
    std::vector<unsigned> deleted() const
    {
        std::vector<unsigned> numbers;
        for (const auto& request : sent(0x51))
            numbers.push_back(request.driveIndex);
        return numbers;
    }
    std::vector<std::string> defaultsJournal() const
    {
        std::vector<std::string> once;
        for (const std::string& entry : journal)
            if (once.empty() || once.back() != entry)
                once.push_back(entry);
        return once;
    }
    std::string reason(const Common::shared_ptr<Schema::Array>& array) const
    {
        return ConfigTest::reasonOf(Operations::WriteDeleteArray().pFilter()->applyImpl(array->getDevicePtr()));
    }
    std::vector<std::string> journal;
};

TEST(DeleteArray, TheOnlyArrayDeletesItsDrivesLargestOffsetFirstThenRestoresTheDefaults)
{
    Rig rig;
    rig.offerDefaults();
    auto array = rig.arrayOf({0, 1, 2}, "ATTR_VALUE_ARRAY_TYPE_DATA", {{0, 2048}, {1, 900000}});
    const Core::OperationReturn result = ConfigTest::performOn<Operations::WriteDeleteArray>(*array);
    ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_STATUS");
    EXPECT_EQ((std::vector<std::string>{"defaults after 2"}), rig.defaultsJournal());
    EXPECT_EQ(4u, rig.journal.size());
    EXPECT_EQ((std::vector<unsigned>{1, 0}), rig.deleted());
    EXPECT_TRUE(array->isDeleted());
}

TEST(DeleteArray, TheLastDataArrayTakesItsCachingArrayFirst)
{
    Rig rig;
    rig.offerDefaults();
    auto data = rig.arrayOf({0, 1}, "ATTR_VALUE_ARRAY_TYPE_DATA", {{0, 2048}});
    auto cache = rig.arrayOf({2}, "ATTR_VALUE_ARRAY_TYPE_CACHE", {{5, 2048}});
    ASSERT_TRUE(ConfigTest::performOn<Operations::WriteDeleteArray>(*data));
    EXPECT_EQ((std::vector<unsigned>{5, 0}), rig.deleted());
    EXPECT_EQ((std::vector<std::string>{"defaults after 2"}), rig.defaultsJournal());
    EXPECT_TRUE(cache->isDeleted());
    EXPECT_TRUE(data->isDeleted());
}

TEST(DeleteArray, OtherArraysLeftMeansNoDefaultRestore)
{
    struct Case {
        const char* name;
        std::vector<const char*> types; // the array deleted first
    };
    const std::vector<Case> cases = {
        {"the caching array beside a data array", {"ATTR_VALUE_ARRAY_TYPE_CACHE", "ATTR_VALUE_ARRAY_TYPE_DATA"}},
        {"one of two data arrays", {"ATTR_VALUE_ARRAY_TYPE_DATA", "ATTR_VALUE_ARRAY_TYPE_DATA"}},
        {"one of three arrays", {"ATTR_VALUE_ARRAY_TYPE_DATA", "ATTR_VALUE_ARRAY_TYPE_CACHE", "ATTR_VALUE_ARRAY_TYPE_DATA"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.offerDefaults();
        std::vector<Common::shared_ptr<Schema::Array>> arrays;
        for (std::size_t a = 0; a < c.types.size(); ++a)
            arrays.push_back(rig.arrayOf({static_cast<unsigned>(a)}, c.types[a], {{static_cast<unsigned short>(a), 2048}}));
        ASSERT_TRUE(ConfigTest::performOn<Operations::WriteDeleteArray>(*arrays[0]));
        EXPECT_EQ((std::vector<unsigned>{0}), rig.deleted());
        EXPECT_TRUE(rig.journal.empty());
        EXPECT_TRUE(arrays[0]->isDeleted());
        EXPECT_FALSE(arrays[1]->isDeleted());
    }
}

// A deletion the controller refuses leaves the array unmarked and the
// controller's defaults as they were.
TEST(DeleteArray, AFailedDeletionLeavesTheArrayUnmarkedAndTheDefaultsAlone)
{
    Rig rig;
    rig.offerDefaults();
    auto array = rig.arrayOf({0, 1}, "ATTR_VALUE_ARRAY_TYPE_DATA", {{0, 2048}});
    rig.bmic->injectFaultFor(0x51, Sim::checkCondition(5, 0x24, 0));
    EXPECT_FALSE(ConfigTest::performOn<Operations::WriteDeleteArray>(*array));
    EXPECT_FALSE(array->isDeleted());
    EXPECT_TRUE(rig.journal.empty());
}

// Once the logical drives are gone the array is deleted, whatever the
// restore of the defaults gives; a failed restore is reported.
TEST(DeleteArray, AFailedRestoreAfterTheDeletionLeavesTheArrayDeletedAndFails)
{
    Rig rig;
    rig.offerDefaults(true);
    auto array = rig.arrayOf({0, 1}, "ATTR_VALUE_ARRAY_TYPE_DATA", {{0, 2048}});
    const Core::OperationReturn result = ConfigTest::performOn<Operations::WriteDeleteArray>(*array);
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ((std::vector<unsigned>{0}), rig.deleted());
    EXPECT_FALSE(rig.journal.empty());
    EXPECT_TRUE(array->isDeleted());
}

// Performed where the filter refuses it, the deletion is refused by its
// guard with the filter's reason, and nothing is sent.
TEST(DeleteArray, AnArrayTheFilterRefusesIsRefusedWithNothingSent)
{
    struct Case {
        const char* name;
        const char* inUse; // the volume's in-use value; none for no volume
        const char* reason;
    };
    // A volume whose use cannot be known (no mount table to read) is not
    // taken as unused: the refusal says its mounts cannot be known.
    for (const Case& c : {Case{"a logical drive in use", "ATTR_VALUE_VOLUME_IN_USE_TRUE", NotDeleteable},
                          Case{"a logical drive of unknown use", "ATTR_VALUE_VOLUME_IN_USE_UNKNOWN",
                               "ATTR_VALUE_UNAVAILABLE_REASON_MOUNTS_UNKNOWN"},
                          Case{"a write-back caching array", nullptr, "ATTR_VALUE_UNAVAILABLE_REASON_CACHE_IS_WRITEBACK"}}) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.offerDefaults();
        Common::shared_ptr<Schema::Array> array;
        if (c.inUse != nullptr) {
            array = rig.arrayOf({0}, "ATTR_VALUE_ARRAY_TYPE_DATA", {});
            auto drive = rig.volume(array, 0, {}, true);
            auto volume = rig.volume(rig.arrayOf({1}, "ATTR_VALUE_ARRAY_TYPE_DATA", {}), 9,
                                     {{"ATTR_NAME_VOLUME_IN_USE", c.inUse}}, true);
            DeletionRig::associate(drive->getDevicePtr(), "ASSOCIATION_STORAGE_VOLUME_DEVICE", {volume->getDevicePtr()});
        } else {
            array = rig.arrayOf({0}, "ATTR_VALUE_ARRAY_TYPE_CACHE", {});
            rig.volume(array, 0, {{"ATTR_NAME_CACHE_WRITE_POLICY", "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK"}}, true);
        }
        const Core::OperationReturn result = ConfigTest::performOn<Operations::WriteDeleteArray>(*array);
        EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ(c.reason, result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
        EXPECT_TRUE(rig.deleted().empty());
        EXPECT_TRUE(rig.journal.empty());
        EXPECT_FALSE(array->isDeleted());
    }
}

TEST(DeleteArrayFilter, LogicalDrivesInUseAndWriteBackCaches)
{
    struct Case {
        const char* name;
        const char* arrayType;
        Attributes drive;
        const char* inUse; // the drive's volume's in-use value; none for no volume
        const char* reason;
    };
    const char* Cache = "ATTR_VALUE_ARRAY_TYPE_CACHE";
    const char* Data = "ATTR_VALUE_ARRAY_TYPE_DATA";
    const Attributes writeBack = {{"ATTR_NAME_CACHE_WRITE_POLICY", "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK"}};
    Attributes failedPairing = writeBack;
    failedPairing.emplace_back("ATTR_NAME_LU_CACHE_STATE", "ATTR_VALUE_LU_CACHE_STATE_PAIR_FAIL_AT_POWERUP");
    const std::vector<Case> cases = {
        {"a data array at rest", Data, {}, nullptr, ""},
        {"a logical drive in use", Data, {}, "ATTR_VALUE_VOLUME_IN_USE_TRUE", NotDeleteable},
        {"a logical drive whose volume is unused", Data, {}, "ATTR_VALUE_VOLUME_IN_USE_FALSE", ""},
        // No mount table to read: the refusal says the mounts cannot be known.
        {"a logical drive of unknown use", Data, {}, "ATTR_VALUE_VOLUME_IN_USE_UNKNOWN",
         "ATTR_VALUE_UNAVAILABLE_REASON_MOUNTS_UNKNOWN"},
        {"a write-back caching array", Cache, writeBack, nullptr, "ATTR_VALUE_UNAVAILABLE_REASON_CACHE_IS_WRITEBACK"},
        {"a write-back caching array whose pairing failed", Cache, failedPairing, nullptr, ""},
        {"a write-back drive of a data array", Data, writeBack, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        auto array = rig.arrayOf({0}, c.arrayType, {});
        auto drive = rig.volume(array, 0, c.drive, true);
        if (c.inUse != nullptr) {
            auto volume = rig.volume(rig.arrayOf({1}, Data, {}), 9, {{"ATTR_NAME_VOLUME_IN_USE", c.inUse}}, true);
            DeletionRig::associate(drive->getDevicePtr(), "ASSOCIATION_STORAGE_VOLUME_DEVICE", {volume->getDevicePtr()});
        }
        const Core::FilterReturn result = Operations::WriteDeleteArray().pFilter()->applyImpl(array->getDevicePtr());
        EXPECT_EQ(c.reason, ConfigTest::reasonOf(result));
        EXPECT_FALSE(result.hasAttribute("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
    }
}

TEST(DeleteArrayFilter, AWriteBackPrimaryNeedsSsdCachingToBreakItsPairing)
{
    for (const char* enabled : {"", "ATTR_VALUE_SSD_CACHING_ENABLED_FALSE", "ATTR_VALUE_SSD_CACHING_ENABLED_TRUE"}) {
        SCOPED_TRACE(enabled);
        Rig rig;
        if (*enabled != '\0')
            rig.says({{"ATTR_NAME_SSD_CACHING_ENABLED", enabled}});
        auto array = rig.arrayOf({0}, "ATTR_VALUE_ARRAY_TYPE_DATA", {});
        rig.volume(array, 0, {{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN"}}, true);
        rig.volume(array, 1,
                   {{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN"},
                    {"ATTR_NAME_CACHE_WRITE_POLICY", "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK"}},
                   true);
        const Core::FilterReturn result = Operations::WriteDeleteArray().pFilter()->applyImpl(array->getDevicePtr());
        const bool refused = std::string(enabled) != "ATTR_VALUE_SSD_CACHING_ENABLED_TRUE";
        EXPECT_EQ(refused ? NotDeleteable : "", ConfigTest::reasonOf(result));
        EXPECT_EQ(refused ? "The array has a cached primary volume with write policy Writeback, but the controller "
                            "reportsthat SSD Caching is not enabled, so there is no way to break the pairing thus "
                            "delete will fail"
                          : "",
                  result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
        EXPECT_EQ(refused ? "Use Clear Configuration" : "", result.getValueFor("ATTR_NAME_FIX_ADVICE"));
    }
}

// Arrays A (cached primaries 0 and 1) and B (primary 2) and the caching
// array C: the caching drives serving an array's primaries must be the
// last ones of C. With only A and C the order does not matter.
TEST(DeleteArrayFilter, TheCachingDrivesOfTheArrayMustBeTheLastOnes)
{
    struct Case {
        std::vector<const char*> served; // by C's drives, from the largest data offset down
        bool withB;
        bool aDeleteable;
        bool bDeleteable;
    };
    const std::vector<Case> cases = {
        {{"1", "0", "2"}, true, true, false},
        {{"1", "2", "0"}, true, false, false},
        {{"2", "1", "0"}, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.served[0]) + c.served[1] + c.served[2]);
        Rig rig;
        rig.says({{"ATTR_NAME_SSD_CACHING_ENABLED", "ATTR_VALUE_SSD_CACHING_ENABLED_TRUE"}});
        const Attributes primary = {{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN"}};
        auto a = rig.arrayOf({0}, "ATTR_VALUE_ARRAY_TYPE_DATA", {});
        rig.volume(a, 0, primary, true);
        rig.volume(a, 1, primary, true);
        Common::shared_ptr<Schema::Array> b;
        if (c.withB) {
            b = rig.arrayOf({1}, "ATTR_VALUE_ARRAY_TYPE_DATA", {});
            rig.volume(b, 2, primary, true);
        }
        auto cache = rig.arrayOf({2}, "ATTR_VALUE_ARRAY_TYPE_CACHE", {});
        for (unsigned short k = 0; k < 3; ++k)
            rig.volume(cache, static_cast<unsigned short>(10 + k),
                       {{"ATTR_NAME_PRIMARY_LUN", c.served[k]}, {"ATTR_NAME_DATA_OFFSET", std::to_string(900000 - 1000 * k)}},
                       true);
        EXPECT_EQ(c.aDeleteable ? "" : NotDeleteable, rig.reason(a));
        if (b) {
            EXPECT_EQ(c.bDeleteable ? "" : NotDeleteable, rig.reason(b));
        }
    }
}

} // namespace
