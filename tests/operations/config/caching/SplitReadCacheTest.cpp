// Setting the split read cache in the platform variable: the filter's
// reasons on UEFI and legacy platforms, the byte each size writes with the
// rest of the variable kept, the arguments and the capability.
#include "operations/config/caching/WriteSetSplitReadCache.h"
#include "tests/operations/config/CapabilityText.h"
#include "tests/support/rigs/ConfigRig.h"
#include "simulator/kernel/PlatformHealthLibrary.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"
#include "transport/boot/PlatformVariables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Masks = Interface::StorageMod::GlobalCapabilityMaskClass;

const std::string RaidConfigFile = "/sys/firmware/efi/efivars/RaidConfig-e85b6529-7f4b-4691-985b-980e87cd48d8";
constexpr const char* Size = "ATTR_NAME_ZVHRAC";

// The offline mask for one test, put back afterwards.
struct OfflineScope {
    explicit OfflineScope(bool on) { Masks::m_EnableOfflineSupport = on; }
    ~OfflineScope() { Masks::m_EnableOfflineSupport = false; }
};

// A controller with a split cache on a UEFI platform whose "RaidConfig"
// holds `first` and then the bytes 1 to 39 of a pattern.
struct SplitCacheRig : ConfigTest::ControllerRig {
    explicit SplitCacheRig(int first = 1, bool uefi = true)
    {
        // No platform library an earlier test loaded answers here.
        Interface::SysMod::System::_LegacyEVInterface.close();
        says({{"ATTR_NAME_HAS_SPLITCACHE", "ATTR_VALUE_HAS_SPLITCACHE_TRUE"}});
        if (uefi)
            sim->addFile("/sys/firmware/efi/systab", "ACPI20=0x7f7fe014\n");
        if (first >= 0) {
            std::string contents{7, 0, 0, 0};
            contents.push_back(static_cast<char>(first));
            for (int i = 1; i < 40; ++i)
                contents.push_back(static_cast<char>(0x40 + i));
            sim->addFile(RaidConfigFile, contents);
        }
    }
    // The variable's 40 bytes as the platform now holds them.
    std::vector<uint8_t> variable() const
    {
        std::vector<uint8_t> area(40, 0xEE);
        int length = 40;
        EXPECT_TRUE(Interface::SysMod::System::ReadLegacyEV("ZVHRRAC", area.data(), length));
        return area;
    }
    Core::OperationReturn perform(const ConfigTest::Attributes& arguments)
    {
        // Through the device, as a framework client performs it.
        return ConfigTest::performOn<Operations::WriteSetSplitReadCache>(*controller, arguments);
    }
    std::string reason() const
    {
        return ConfigTest::reasonOf(
            Operations::WriteSetSplitReadCache().pFilterImpl()->applyImpl(controller->getDevicePtr()));
    }
};

TEST(SplitReadCache, FilterReasonsFirstFailingTestFirst)
{
    OfflineScope offline(true);
    {
        SplitCacheRig rig;
        EXPECT_EQ("", rig.reason());
        rig.says({{"ATTR_NAME_HAS_SPLITCACHE", "ATTR_VALUE_HAS_SPLITCACHE_FALSE"}});
        EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", rig.reason());
    }
    {
        SplitCacheRig noVariable(-1);
        EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_EV_NOT_FOUND", noVariable.reason());
    }
    {
        // Neither UEFI nor the legacy variables.
        SplitCacheRig bare(-1, false);
        EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED", bare.reason());
        // The legacy variables do not hold the split cache.
        Sim::PlatformHealthLibrary library;
        library.install(bare.sim.kernel());
        library.variables["ZVHRRAC"] = {1};
        EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_EV_NOT_FOUND", bare.reason());
        Interface::SysMod::System::_LegacyEVInterface.close();
    }
    Masks::m_EnableOfflineSupport = false;
    SplitCacheRig rig;
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_OFFLINE", rig.reason());
}

TEST(SplitReadCache, EachSizeWritesItsByteAndKeepsTheRest)
{
    OfflineScope offline(true);
    const struct {
        const char* value;
        uint8_t stored;
    } cases[] = {{"ATTR_VALUE_ZVHRAC_DISABLED", 0}, {"ATTR_VALUE_ZVHRAC_64MB", 1}, {"ATTR_VALUE_ZVHRAC_128MB", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        SplitCacheRig rig(7);
        std::vector<uint8_t> expected = rig.variable();
        expected[0] = c.stored;
        const Core::OperationReturn result = rig.perform({{Size, c.value}});
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ(expected, rig.variable());
        // The new size is the current one.
        const auto lines =
            ConfigTest::capabilityLines(*Operations::WriteSetSplitReadCache().getCapabilityPtr(rig.controller->getDevicePtr()));
        ASSERT_EQ(1u, lines.size());
        EXPECT_NE(std::string::npos, lines[0].find(std::string(c.value) + (c.stored == 1 ? "(d)(c)" : "(c)")));
        EXPECT_TRUE(rig.bmic->requests().empty());
    }
}

TEST(SplitReadCache, ArgumentProblemsAndRefusalsWriteNothing)
{
    OfflineScope offline(true);
    const struct {
        ConfigTest::Attributes arguments;
        const char* status;
    } cases[] = {
        {{}, "ATTR_VALUE_STATUS_ARGUMENT_MISSING"},
        {{{Size, "ATTR_VALUE_ZVHRAC_128mb"}}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
        {{{Size, "ATTR_VALUE_ZVHRAC_256MB"}}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
    };
    for (const auto& c : cases) {
        SplitCacheRig rig(7);
        const std::vector<uint8_t> before = rig.variable();
        EXPECT_EQ(c.status, rig.perform(c.arguments).getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ(before, rig.variable());
    }
    // A controller without a split cache is not written for.
    SplitCacheRig rig(7);
    rig.says({{"ATTR_NAME_HAS_SPLITCACHE", "ATTR_VALUE_HAS_SPLITCACHE_FALSE"}});
    const std::vector<uint8_t> before = rig.variable();
    const Core::OperationReturn refused = rig.perform({{Size, "ATTR_VALUE_ZVHRAC_128MB"}});
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", refused.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ(before, rig.variable());
    // Without any platform variables the setting is not offered: nothing is
    // done, and the refusal is the answer.
    SplitCacheRig bare(-1, false);
    const Core::OperationReturn unoffered = bare.perform({{Size, "ATTR_VALUE_ZVHRAC_128MB"}});
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", unoffered.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ(ConfigTest::reasonOf(Operations::WriteSetSplitReadCache().pFilter()->applyImpl(bare.controller->getDevicePtr())),
              unoffered.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
    EXPECT_FALSE(unoffered.getValueFor("ATTR_NAME_UNAVAILABLE_REASON").empty());
}

TEST(SplitReadCache, CapabilityMarksTheStoredSize)
{
    const struct {
        int stored; // -1: no variable
        const char* line;
    } cases[] = {
        {0, "ATTR_NAME_ZVHRAC: ATTR_VALUE_ZVHRAC_DISABLED(c) ATTR_VALUE_ZVHRAC_64MB(d) ATTR_VALUE_ZVHRAC_128MB"},
        {2, "ATTR_NAME_ZVHRAC: ATTR_VALUE_ZVHRAC_DISABLED ATTR_VALUE_ZVHRAC_64MB(d) ATTR_VALUE_ZVHRAC_128MB(c)"},
        {3, "ATTR_NAME_ZVHRAC: ATTR_VALUE_ZVHRAC_DISABLED ATTR_VALUE_ZVHRAC_64MB(d) ATTR_VALUE_ZVHRAC_128MB"},
        {-1, "ATTR_NAME_ZVHRAC: ATTR_VALUE_ZVHRAC_DISABLED(c) ATTR_VALUE_ZVHRAC_64MB(d) ATTR_VALUE_ZVHRAC_128MB"},
    };
    for (const auto& c : cases) {
        SplitCacheRig rig(c.stored);
        EXPECT_EQ(std::vector<std::string>{c.line},
                  ConfigTest::capabilityLines(
                      *Operations::WriteSetSplitReadCache().getCapabilityPtr(rig.controller->getDevicePtr())));
    }
}

} // namespace
