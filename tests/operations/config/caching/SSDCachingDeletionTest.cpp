// Deleting a logical drive's SSD caching on the simulated controller: the
// destroy request for each destroy type, the refusals that send nothing,
// a failed request, the filter and the capability.
#include "operations/config/caching/WriteDeleteSSDCaching.h"
#include "tests/operations/config/CapabilityText.h"
#include "tests/support/rigs/ConfigRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ConfigTest::Attributes;

constexpr const char* DestroyType = "ATTR_NAME_CACHE_DESTROY_TYPE";

// Data logical drive 3 cached by logical drive 7, write-through.
struct CachedRig : ConfigTest::ControllerRig {
    // Drive 7 exists here only as the number in ATTR_NAME_CACHE_LUN; no logical drive object is
    // made for it. The tests therefore show that the operation takes the caching drive's number
    // from drive 3's own attributes.
    CachedRig()
    {
        auto data = array(0, PhysicalDriveMap(16));
        drive3 = logicalDrive(data, 3,
                              {{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN"},
                               {"ATTR_NAME_CACHE_LUN", "7"},
                               {"ATTR_NAME_CACHE_WRITE_POLICY", "ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH"},
                               {"ATTR_NAME_LU_CACHE_STATE", "ATTR_VALUE_LU_CACHE_STATE_GOOD"}});
    }
    Core::OperationReturn perform(const Attributes& arguments)
    {
        // Through the device, as a framework client performs it.
        return ConfigTest::performOn<Operations::WriteDeleteSSDCaching>(*drive3, arguments);
    }
    Common::shared_ptr<Schema::LogicalDrive> drive3;
};

TEST(SSDCachingDeletion, DestroysTheCachingLogicalDriveWithTheRequestedType)
{
    // Leaving the type out must give the same code as asking for forced, 2, so only an explicit
    // safe request changes the byte to 3.
    const struct {
        const char* name;
        Attributes arguments;
        uint8_t code;
    } cases[] = {
        {"no type", {}, 2},
        {"forced", {{DestroyType, "ATTR_VALUE_CACHE_DESTROY_TYPE_FORCED"}}, 2},
        {"safe", {{DestroyType, "ATTR_VALUE_CACHE_DESTROY_TYPE_SAFE"}}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig for each case keeps its request log separate, which the count of one below
        // depends on.
        CachedRig rig;
        const Core::OperationReturn result = rig.perform(c.arguments);
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
        const auto requests = rig.bmic->requests();
        // This has to be an assertion that stops the test, because front() on an empty list is
        // undefined.
        ASSERT_EQ(1u, requests.size());
        const auto& request = requests.front();
        // Byte 3 carries the destroy type and byte 5 the caching drive, 7, although the operation
        // was performed on drive 3. Bytes 7 and 8, 0x02 0x00, read high byte first give 512, the
        // length of the data checked next.
        EXPECT_EQ((std::vector<uint8_t>{0x27, 0x01, 0x00, c.code, 0x00, 0x07, 0xC0, 0x02, 0x00, 0x00}), request.cdb);
        EXPECT_EQ(std::vector<uint8_t>(512, 0), request.dataOut);
    }
}

TEST(SSDCachingDeletion, RefusedRequestsSendNothing)
{
    // Each case starts from the working rig and spoils one thing: an attribute set through
    // `drive`, an attribute removed through `cleared`, or an argument. Status, argument and reason
    // are all compared, so an invalid argument must not also report a reason, and a refused drive
    // must not name an argument.
    struct Case {
        const char* name;
        Attributes drive;
        const char* cleared;
        Attributes arguments;
        std::string status;
        std::string argument;
        std::string reason;
    };
    const Case cases[] = {
        {"unknown destroy type", {}, "", {{DestroyType, "ATTR_VALUE_CACHE_DESTROY_TYPE_SOON"}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID", DestroyType, ""},
        // Without it the destroy would address the caching of logical drive 0.
        {"no caching logical drive", {}, "ATTR_NAME_CACHE_LUN", {}, "ATTR_VALUE_STATUS_FAILURE", "",
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_CACHED_PRIMARY_VOLUME"},
        {"write-back", {{"ATTR_NAME_CACHE_WRITE_POLICY", "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK"}}, "", {},
         "ATTR_VALUE_STATUS_FAILURE", "", "ATTR_VALUE_UNAVAILABLE_REASON_CACHE_IS_WRITEBACK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CachedRig rig;
        rig.set(*rig.drive3, c.drive);
        // Clearing comes after setting, so the named attribute is absent whatever the case has
        // set.
        rig.drive3->Clear(c.cleared);
        const Core::OperationReturn result = rig.perform(c.arguments);
        EXPECT_EQ(c.status, result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ(c.argument, result.getValueFor("ATTR_NAME_ARGUMENT_NAME"));
        EXPECT_EQ(c.reason, result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
        // The whole log must be empty, not just free of destroy requests: the refusal has to come
        // before any command, reads included.
        EXPECT_TRUE(rig.bmic->requests().empty());
    }
}

TEST(SSDCachingDeletion, AFailedDestroyReportsTheController)
{
    CachedRig rig;
    // The fault is tied to 0xC0, the value in byte 6 of the destroy's command block. Its first
    // argument, 5, is what must come back as the text "5" in the sense key, so the controller's
    // own answer reaches the caller along with the failure status.
    rig.bmic->injectFaultFor(0xC0, Sim::checkCondition(5, 0x24, 0));
    const Core::OperationReturn result = rig.perform({});
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ("5", result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"));
}

TEST(SSDCachingDeletion, FilterCases)
{
    // An empty reason means the filter lets the operation through. Write-back blocks it, except
    // when the cache state says the pair failed at power-up; the last two cases differ only in
    // that state, so they pin the exception.
    struct Case {
        const char* name;
        Attributes drive;
        std::string reason;
    };
    const Case cases[] = {
        {"write-through", {}, ""},
        {"read-only", {{"ATTR_NAME_CACHE_WRITE_POLICY", "ATTR_VALUE_CACHE_WRITE_POLICY_READONLY"}}, ""},
        {"write-back", {{"ATTR_NAME_CACHE_WRITE_POLICY", "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_CACHE_IS_WRITEBACK"},
        {"write-back, pair failed at power-up",
         {{"ATTR_NAME_CACHE_WRITE_POLICY", "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK"},
          {"ATTR_NAME_LU_CACHE_STATE", "ATTR_VALUE_LU_CACHE_STATE_PAIR_FAIL_AT_POWERUP"}},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CachedRig rig;
        rig.set(*rig.drive3, c.drive);
        // The filter is applied directly to the device, with nothing performed, so the reason
        // compared is the filter's own answer.
        EXPECT_EQ(c.reason, ConfigTest::reasonOf(
                                Operations::WriteDeleteSSDCaching().pFilterImpl()->applyImpl(rig.drive3->getDevicePtr())));
    }
    // Kept out of the table because its cases can only set attributes, while this one needs the
    // number to be absent.
    CachedRig uncached;
    uncached.drive3->Clear("ATTR_NAME_CACHE_LUN");
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_CACHED_PRIMARY_VOLUME",
              ConfigTest::reasonOf(
                  Operations::WriteDeleteSSDCaching().pFilterImpl()->applyImpl(uncached.drive3->getDevicePtr())));
}

TEST(SSDCachingDeletion, CapabilityOffersBothDestroyTypes)
{
    CachedRig rig;
    // Exactly one line is expected, and neither value carries a default or current mark, unlike
    // the marked lines expected of the write policy capability.
    EXPECT_EQ(std::vector<std::string>{"ATTR_NAME_CACHE_DESTROY_TYPE: ATTR_VALUE_CACHE_DESTROY_TYPE_FORCED "
                                       "ATTR_VALUE_CACHE_DESTROY_TYPE_SAFE"},
              ConfigTest::capabilityLines(
                  *Operations::WriteDeleteSSDCaching().getCapabilityPtr(rig.drive3->getDevicePtr())));
}

} // namespace
