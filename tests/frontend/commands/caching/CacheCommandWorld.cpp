/*
 * Records cache, SSD-cache and JBOD operations as plain text instead of carrying them out, and
 * answers each from a script that the test fills in. Each override turns its arguments into one
 * line and hands it to record, which appends it to the current CacheScript and returns the
 * scripted result. The script sits in one static slot that CacheWorld fills on construction and
 * before each run, and empties on destruction. The free functions build the controllers, drives
 * and preserved caches that the commands act on, and expectCases runs tables of refused commands
 * against them.
 */
#include "tests/frontend/commands/caching/CacheCommandWorld.h"

#include "RaidLib/types/AddrCollection.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "frontend/prompts/Prompts.h"
#include "tests/frontend/ListingWorlds.h"

#include <gtest/gtest.h>

namespace FrontendTest {

namespace {

// Enums, bools and unsigned ints all convert to the one parameter type, so a call text holds
// numbers and never enumerator names: true is written as 1.
std::string n(long long value)
{
    return std::to_string(value);
}

// The call is stored before it is answered, so a call scripted to fail still appears in the list.
Ret record(const std::string& name, const std::string& arguments)
{
    const std::string call = name + " " + arguments;
    const std::shared_ptr<CacheScript>& script = CacheScript::current();
    // The slot is empty before a world exists and after one is destroyed; a call made then is
    // answered with Ret(0) and leaves no trace.
    if (script == nullptr)
        return Ret(0);
    script->calls.push_back(call);
    return script->answer(call);
}

// Channel and device IDs are joined by a comma and drives by a space, in collection order: devices
// 1 and 2 on channel 0 give "0,1 0,2". An empty collection gives an empty text, so the recorded
// call then ends in the space after its name.
std::string drivesText(const AddrCollection& drives)
{
    std::string text;
    for (size_t i = 0; i < drives.getAddrCount(); ++i)
        text += (i == 0 ? "" : " ") + n(static_cast<long long>(drives.getAddr(i).getChannelID())) + "," +
                n(static_cast<long long>(drives.getAddr(i).getDeviceID()));
    return text;
}

// The drive's own write-cache facts, reached through a member pointer
// named in a class of its own.
struct DriveCacheFields : HardDrive {
    // The pointer is held as a member of HardDrive itself, so it applies to any HardDrive and no
    // DriveCacheFields object is needed.
    static constexpr EnumHardDriveCacheMode HardDrive::*Mode = &DriveCacheFields::writeCacheEnable;
    static constexpr bool HardDrive::*Supported = &DriveCacheFields::writeCacheEnableSupported;
};

} // namespace

Ret CacheScript::answer(const std::string& call) const
{
    auto whole = results.find(call);
    if (whole != results.end())
        return whole->second;
    // Cuts at the first space, so "clearTembraPool 0" falls back to the key "clearTembraPool".
    return resultOf(call.substr(0, call.find(' ')));
}

// Returns the slot by reference so that a world can assign or reset it, not just read it.
std::shared_ptr<CacheScript>& CacheScript::current()
{
    static std::shared_ptr<CacheScript> script;
    return script;
}

Ret CacheLibrary::setLogicalDriveCache(const Addr& a, EnumLogicalDriveCacheMode read, EnumLogicalDriveCacheMode write)
{
    return record("setLogicalDriveCache", addressText(a) + " " + n(read) + " " + n(write));
}

Ret CacheLibrary::setTembraPreferredCache(const Addr& a, EnumTembraPreferredSetting setting)
{
    return record("setTembraPreferredCache", addressText(a) + " " + n(setting));
}

Ret CacheLibrary::setPhysicalDriveCache(const Addr& a, EnumHardDriveCacheMode mode)
{
    return record("setPhysicalDriveCache", addressText(a) + " " + n(mode));
}

Ret CacheLibrary::setControllerPhysicalDriveCache(const Addr& a, EnumHardDriveCacheMode first,
                                                  EnumHardDriveCacheMode second)
{
    return record("setControllerPhysicalDriveCache", addressText(a) + " " + n(first) + " " + n(second));
}

Ret CacheLibrary::setGlobalPhysicalDevicesWriteCachePolicy(const Addr& a, EnumGlobalPhysicalDevicesWriteCachePolicy policy)
{
    return record("setGlobalPhysicalDevicesWriteCachePolicy", addressText(a) + " " + n(policy));
}

Ret CacheLibrary::setCacheRatio(const Addr& a, unsigned int readPercent, unsigned int writePercent)
{
    return record("setCacheRatio", addressText(a) + " " + n(readPercent) + " " + n(writePercent));
}

Ret CacheLibrary::setWaitForCacheRoom(const Addr& a, bool enable)
{
    return record("setWaitForCacheRoom", addressText(a) + " " + n(enable));
}

Ret CacheLibrary::setNoBatteryWriteCache(const Addr& a, bool enable)
{
    return record("setNoBatteryWriteCache", addressText(a) + " " + n(enable));
}

Ret CacheLibrary::setTembraWrite(const Addr& a, bool enable)
{
    return record("setTembraWrite", addressText(a) + " " + n(enable));
}

Ret CacheLibrary::setDDRCachePreservation(const Addr& a, bool enable)
{
    return record("setDDRCachePreservation", addressText(a) + " " + n(enable));
}

Ret CacheLibrary::setDirtyPageThresholdValue(const Addr& a, unsigned long threshold)
{
    return record("setDirtyPageThresholdValue", addressText(a) + " " + n(static_cast<long long>(threshold)));
}

Ret CacheLibrary::setTembraFlushAndFetchRate(const Addr& a, unsigned long rate)
{
    return record("setTembraFlushAndFetchRate", addressText(a) + " " + n(static_cast<long long>(rate)));
}

Ret CacheLibrary::setTembraRWFactor(const Addr& a, unsigned long readFactor, unsigned long writeFactor)
{
    return record("setTembraRWFactor", addressText(a) + " " + n(static_cast<long long>(readFactor)) + " " +
                                           n(static_cast<long long>(writeFactor)));
}

Ret CacheLibrary::setPreferredTembraWriteCache(const Addr& a, EnumTembraWriteCachePreferredSetting setting,
                                               EnumTembraWriteCachePolicySetting policy)
{
    return record("setPreferredTembraWriteCache", addressText(a) + " " + n(setting) + " " + n(policy));
}

Ret CacheLibrary::createJBOD(const Addr& a)
{
    return record("createJBOD", addressText(a));
}

Ret CacheAdapter::addDriveToTembraPool(AddrCollection& drives)
{
    return record("addDriveToTembraPool", drivesText(drives));
}

Ret CacheAdapter::removeDriveFromTembraPool(AddrCollection& drives)
{
    return record("removeDriveFromTembraPool", drivesText(drives));
}

Ret CacheAdapter::clearTembraPool()
{
    // The operation takes no argument, so the adapter's own ID tells controllers apart in the
    // record.
    return record("clearTembraPool", n(static_cast<long long>(getAddr().getAdapterID())));
}

Ret RecordingPreservedDrive::clearPreservedLogicalDriveCache()
{
    // Only the logical drive number is written; equal numbers below two controllers give the same
    // text.
    return record("clearPreservedLogicalDriveCache", n(getLogicalDriveNumber()));
}

CacheAdapter* addCacheController(System& system, bool second, unsigned drives, const std::vector<int>& features,
                                 unsigned long id)
{
    auto* controller = new CacheAdapter(id, second);
    // These features are set on every controller, and the features argument can only add to them.
    // A test that needs one of them off must change it on the returned controller.
    for (int f : {0, 1, 3, 4, 5, 7, 8, 12, 27, 44, 45, 48})
        controller->setFeature(static_cast<FeatureEnum>(f), 1);
    for (int f : features)
        controller->setFeature(static_cast<FeatureEnum>(f), 1);
    controller->setMinStripeSize(16);
    controller->setMaxStripeSize(1024);
    controller->setReservedInBeginning(2048);
    controller->setMaxSimpleVolumes(64);
    controller->setTopLevelLimit(64);
    system.addChild(controller);
    auto* sas = new SASChannel(controller, 0, static_cast<EnumSpeed>(403));
    controller->addChild(sas);
    // Drives are numbered from 0, so a count of 3 adds 0, 1 and 2, and a count of 0 leaves the
    // channel empty.
    for (unsigned d = 0; d < drives; ++d)
        addDrive(controller, sas, d, 4194304, 0);
    return controller;
}

void setDriveCache(HardDrive* drive, int mode, bool supported)
{
    drive->*DriveCacheFields::Mode = static_cast<EnumHardDriveCacheMode>(mode);
    drive->*DriveCacheFields::Supported = supported;
}

void makeSsd(HardDrive* drive)
{
    drive->nonSpinning = true;
    drive->TembraCapable = true;
}

void addPreservedCache(Adapter* controller, uint32_t number, uint32_t percentage, uint32_t pages)
{
    controller->addChild(new RecordingPreservedDrive(number, percentage, pages, 0));
}

CacheWorld::CacheWorld() : script(std::make_shared<CacheScript>())
{
    CacheScript::current() = script;
}

// Empties the slot even if another world has filled it since; that world's next run puts its own
// script back.
CacheWorld::~CacheWorld()
{
    CacheScript::current().reset();
}

RunResult CacheWorld::run(std::vector<std::string> words, const TreeBuilder& builder)
{
    // Installed again for each run, because another world may have replaced or emptied the slot
    // since construction.
    CacheScript::current() = script;
    // The factory captures its own copy of the builder.
    return runEntry(words, [builder]() { return std::unique_ptr<NexlorPlugin>(new CacheLibrary(builder)); });
}

void expectCases(CacheWorld& world, const char* command, const std::vector<CacheCase>& cases, const CacheTree& tree)
{
    for (const CacheCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Clears only the recorded calls; scripted results stay in force for all cases.
        world.script->calls.clear();
        // The creation record is not cleared between cases, so the count before the run is what
        // the count after it is compared with.
        const size_t created = ChangeRecord::current().created.size();
        // For SETCACHE with the arguments DEVICE, SAS and wb, the line becomes "veldran SETCACHE 1
        // DEVICE SAS wb noprompt".
        std::vector<std::string> words = {"veldran", command, "1"};
        words.insert(words.end(), c.args.begin(), c.args.end());
        words.push_back("noprompt");
        const RunResult result = world.run(words, tree(c.change));
        EXPECT_EQ(result.exitCode, c.exitCode) << result.out << result.err;
        // Output and errors are searched as one string, so a case need not say which stream
        // carries its text.
        EXPECT_NE((result.out + result.err).find(c.text), std::string::npos) << result.out << result.err;
        // The message is evaluated only when the check fails, so front() is not reached on an
        // empty list.
        EXPECT_TRUE(world.script->calls.empty()) << world.script->calls.front();
        EXPECT_EQ(ChangeRecord::current().created.size(), created);
    }
}

} // namespace FrontendTest
