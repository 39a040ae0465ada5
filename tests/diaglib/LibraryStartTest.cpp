// The library's start: its arguments, once per process, and the framework
// operations it enables.
#include "common/streams/DebugLogger.h"
#include "core/devicemodel/DeviceFactory.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/devicemodel/ModRoot.h"
#include "diaglib/FrameworkBootstrap.h"
#include "diaglib/SDLCalls.h"
#include "diaglib/SupportedControllers.h"
#include "schema/logical/Array.h"
#include "schema/controllers/ArrayController.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/drives/PhysicalDrive.h"
#include "tests/diaglib/LibraryMachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Interface::SysMod::Discovery::AllowedControllerPolicy;
using KVXSDL_PRIVATE::SDLGlobals;

class LibraryStart : public DiagLibTest::LibraryMachine {
protected:
    void TearDown() override
    {
        Common::DebugLogger::UnRegisterAllDebugOutputStreams();
        LibraryMachine::TearDown();
    }

    // Whether a command-trace line reaches standard output.
    static bool traceReachesConsole()
    {
        testing::internal::CaptureStdout();
        Common::DebugLogger::LogCommand("%s", "diaglib console probe");
        return testing::internal::GetCapturedStdout().find("diaglib console probe") != std::string::npos;
    }
};

struct StartCase {
    bool debugToConsole;
    bool allControllers;
    bool applyDiscoverySettings;
    const char* version;
    bool supportedOnly;
    bool cacheOn;
};

TEST_F(LibraryStart, ArgumentsDecideTheSettingsApplied)
{
    const StartCase cases[] = {
        {false, false, true, "2.20.3.5", true, true},
        {false, true, true, "2.20.3.5", false, true},
        {false, false, false, nullptr, false, false},
        {false, true, false, "", false, false},
        {true, false, true, nullptr, true, true},
        {true, true, false, "any text", false, false},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(std::string(c.debugToConsole ? "console " : "") + (c.allControllers ? "all " : "") +
                     (c.applyDiscoverySettings ? "apply" : ""));
        DiagLibTest::resetProcessState();
        Common::DebugLogger::UnRegisterAllDebugOutputStreams();
        EXPECT_TRUE(KVXSDL::SDLInitialize(c.debugToConsole, c.allControllers, c.applyDiscoverySettings, c.version));
        EXPECT_TRUE(SDLGlobals.m_initialized);
        ASSERT_TRUE(SDLGlobals.m_pRoot);
        EXPECT_EQ("ATTR_VALUE_TYPE_MOD_ROOT", SDLGlobals.m_pRoot->getValueFor("ATTR_NAME_TYPE"));
        // The library's own copy, refreshed: it offers the root's settings.
        EXPECT_NE(SDLGlobals.m_pRoot.get(), Core::DeviceFactory().pRoot().get());
        EXPECT_TRUE(SDLGlobals.m_pRoot->hasOperation("OPERATION_WRITE_CACHE_SETTINGS"));

        EXPECT_EQ(c.supportedOnly ? "ATTR_VALUE_MASK_TYPE_ENABLED" : "ATTR_VALUE_MASK_TYPE_DISABLED",
                  AllowedControllerPolicy::maskType());
        EXPECT_EQ(c.supportedOnly ? KVXCOMMON::supportedControllerCount() : 0u,
                  AllowedControllerPolicy::controllerMaskList().size());
        EXPECT_EQ(c.cacheOn, GetCommandCacheState());
        EXPECT_EQ(c.cacheOn, GetDefaultCacheFlag());
        EXPECT_EQ(c.debugToConsole, traceReachesConsole());
    }
}

TEST_F(LibraryStart, ALaterStartChangesNothing)
{
    ASSERT_TRUE(KVXSDL::SDLInitialize(false, true, false, nullptr));
    const Core::Device* root = SDLGlobals.m_pRoot.get();
    EXPECT_TRUE(KVXSDL::SDLInitialize(true, false, true, "2.20.3.5"));
    EXPECT_EQ(root, SDLGlobals.m_pRoot.get());
    EXPECT_EQ("ATTR_VALUE_MASK_TYPE_DISABLED", AllowedControllerPolicy::maskType());
    EXPECT_FALSE(GetCommandCacheState());
    EXPECT_FALSE(traceReachesConsole());
}

TEST_F(LibraryStart, ShutdownDoesNothing)
{
    KVXSDL::SDLShutdown();
    EXPECT_FALSE(SDLGlobals.m_initialized);
    ASSERT_TRUE(KVXSDL::SDLInitialize(false, false, true, nullptr));
    KVXSDL::SDLShutdown();
    EXPECT_TRUE(SDLGlobals.m_initialized);
    EXPECT_TRUE(SDLGlobals.m_pRoot);
    EXPECT_TRUE(GetCommandCacheState());
}

std::vector<std::string> namesOf(const Core::OperationList& operations)
{
    std::vector<std::string> names;
    for (auto it = operations.begin(); it != operations.end(); ++it)
        names.push_back((*it)->name());
    return names;
}

// The operations the library's lists name for `type`, in list order.
std::vector<std::string> libraryOperationsOf(const std::string& type)
{
    std::vector<std::string> names;
    auto add = [&](const KVXCOMMON::OperationPair* pairs, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            if (type == pairs[i].typeName)
                names.push_back(pairs[i].operationName);
    };
    add(KVXCOMMON::storageOperationPairs(), KVXCOMMON::storageOperationPairCount());
    add(KVXCOMMON::diagnosticsOperationPairs(), KVXCOMMON::diagnosticsOperationPairCount());
    add(KVXCOMMON::offlineStorageOperationPairs(), KVXCOMMON::offlineStorageOperationPairCount());
    return names;
}

struct TypeList {
    const char* type;
    const Core::OperationList* operations;
};

TEST_F(LibraryStart, PairsAreEnabledInTableOrderAfterThoseEnabledBefore)
{
    const TypeList types[] = {
        {"ATTR_VALUE_TYPE_MOD_ROOT", &Schema::ModRoot::sm_operations},
        {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", &Schema::ArrayController::sm_operations},
        {"ATTR_VALUE_TYPE_ARRAY", &Schema::Array::sm_operations},
        {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", &Schema::LogicalDrive::sm_operations},
        {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", &Schema::PhysicalDrive::sm_operations},
    };
    // Another front end started the modules and enabled two array pairs
    // against the library's order.
    KVXCOMMON::InitStorageModules();
    KVXCOMMON::InitDiagnosticsModules();
    Core::Device::RegisterOperation("ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_DEVICE_BLINK");
    Core::Device::RegisterOperation("ATTR_VALUE_TYPE_ARRAY", "OPERATION_READ_ARRAY_INFO");
    std::vector<std::vector<std::string>> before;
    for (const TypeList& list : types)
        before.push_back(namesOf(*list.operations));

    ASSERT_TRUE(KVXSDL::SDLInitialize(false, false, true, nullptr));
    KVXCOMMON::RegisterOfflineStorageOperations();

    for (std::size_t t = 0; t < sizeof types / sizeof types[0]; ++t) {
        SCOPED_TRACE(types[t].type);
        const std::vector<std::string> after = namesOf(*types[t].operations);
        const std::vector<std::string> wanted = libraryOperationsOf(types[t].type);
        ASSERT_GE(after.size(), before[t].size());
        // What was there stays first, unchanged.
        EXPECT_TRUE(std::equal(before[t].begin(), before[t].end(), after.begin()));
        // No pair twice (one that no module declared is not enabled).
        for (const std::string& name : wanted)
            EXPECT_LE(std::count(after.begin(), after.end(), name), 1) << name;
        // The ones it added follow in its tables' order.
        std::vector<std::string> expected;
        for (const std::string& name : wanted)
            if (std::find(before[t].begin(), before[t].end(), name) == before[t].end() &&
                std::find(after.begin(), after.end(), name) != after.end())
                expected.push_back(name);
        EXPECT_EQ(expected, std::vector<std::string>(after.begin() + before[t].size(), after.end()));
        // The diagnostic read is the library's own on every one of these
        // types but the root.
        const bool diagnosed = std::string(types[t].type) != "ATTR_VALUE_TYPE_MOD_ROOT";
        EXPECT_EQ(diagnosed ? 1 : 0, std::count(after.begin(), after.end(), "OPERATION_READ_DEVICE_DIAGNOSTIC_INFO"));
    }

    // The offline pairs have no once-flag; a second call adds nothing.
    const std::vector<std::string> controllers = namesOf(Schema::ArrayController::sm_operations);
    EXPECT_EQ(1, std::count(controllers.begin(), controllers.end(), "OPERATION_READ_ARRAY_CONTROLLER_BOOTABLE_STATUS"));
    KVXCOMMON::RegisterOfflineStorageOperations();
    EXPECT_EQ(controllers, namesOf(Schema::ArrayController::sm_operations));
}

} // namespace
