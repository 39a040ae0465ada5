// The back end's System: the root of the tree of every controller the back
// end reaches, of both families. A new, empty one is made for each
// configuration read and then discovers once: first the framework-family
// controllers through the device framework, then the firmware-API
// controllers through the firmware API's adapter enumeration, numbered on
// from the framework's. A firmware-API controller that the library's
// previous tree holds open takes over that open handle.
#pragma once

#include "RaidLib/types/LogicalDriveSpec.h"
#include "RaidLib/types/Ret.h"
#include "RaidModel/Interface/system/System.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "common/containers/List.h"
#include "common/containers/SharedPtr.h"
#include "common/streams/AppendedLog.h"
#include "fsaapi/entry/FsaAdapterEnum.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class Adapter;
class HardDrive;
class LogicalDrive;
class Nexlor;
class QorAdapter;

namespace Core {
class Device;
}

class QorSystem : public System {
public:
    QorSystem();
    ~QorSystem() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;

    // Keeps the System's own controller list, then files a "QorAdapter".
    void descendantAdded(RaidObject* object) override;
    // A controller object deleted from the tree leaves the list too, so
    // that the list never points at a deleted object.
    void descendantRemoved(RaidObject* object) override;

    using System::buildChildren;
    // Discovers every controller; `ret` is not reset (the caller hands in
    // a Ret of 0).
    void buildChildren(Nexlor* library, Ret& ret) override;
    // The framework-family controllers and the one firmware-API controller
    // at controller index `index`; -2 when that one is not added.
    void buildChildrenForSingleAdapter(Nexlor* library, unsigned long index, Ret& ret) override;
    // The number of controllers, without building anything.
    unsigned long getControllerCount(Nexlor* library, Ret& ret) override;
    // Switches the firmware API's trace logs off.
    void disableDebugLogging(Ret& ret) override;

    // Replaces the tree with copies of the firmware-API controllers below
    // `source`: each with its SAS, SATA and SCSI channels (and their
    // devices) and its logical drives; nothing else is copied.
    void replicateSystem(System* source) override;

    // The controller object at `position` in the order added; null past
    // the end.
    QorAdapter* getQorAdapter(unsigned long position) const;
    unsigned long getNumQorAdapters() const { return static_cast<unsigned long>(m_qorAdapters.size()); }

    // The framework-family controller devices the last discovery found.
    const Common::list<Common::shared_ptr<Core::Device>>& getFrameworkControllers() const
    {
        return m_frameworkControllers;
    }
    Common::shared_ptr<Core::Device> getRootDevice() const { return m_pRoot; }

    // The library object's note of the system it created last: this system
    // empties it when it is destroyed while still named there, so the note
    // never names a deleted system.
    void rememberIn(const std::shared_ptr<QorSystem*>& lastCreated) { m_lastCreated = lastCreated; }

    // Both return 1: the enumeration goes on.
    static FSA_STATUS fsaEnumAdapterCallback(FSA_STATUS status, _tagFSA_ADAPTER_ENUM_INFO* record, void* context);
    static FSA_STATUS fsaCountAdapterCallback(FSA_STATUS status, _tagFSA_ADAPTER_ENUM_INFO* record, void* context);

    // Framework-family discovery: starts the framework modules, limits the
    // framework's controller discovery to the allowed controllers,
    // re-enumerates and files the controllers found, numbered from
    // `firstIndex`. Every discovery starts from an empty list.
    void brisnelBuild(unsigned long firstIndex);
    // Starts the framework modules the back end relies on and enables the
    // framework operations it uses.
    static void RegisterOperations();

    // --- configuration playback (the live System applies a saved one) ---
    // Compares the saved tree `parsed` with `live` (this system) controller
    // by controller and applies the saved settings, arrays, logical drives
    // and drive settings, appending its lines to the file `logFile`.
    // 0 applied; -200 applied, a reboot is needed; -9 a failure passed over
    // by the force option; -1 a check failed; -2 an input refused; -3 no
    // log; otherwise the Ret of the operation that stopped it.
    Ret compareConfig(Nexlor* library, SystemInterface& parsed, SystemInterface& live, char* logFile,
                      EnumForceOption force, bool slotIDFlag) override;
    // Rewrites the channel and device numbers of the saved drives and
    // members from the live drives at the same enclosure and slot; false
    // stops the playback.
    bool assignDeviceIDfromSlotID(System& saved, System& live);
    // The log's time stamp: 26 characters (asctime's text, its newline
    // blanked, blank-padded) into `text` (27 bytes at least); an earlier
    // stamp stays when the local time cannot be had.
    char* getTime(char* text);
    void closeFileHandle(Common::AppendedLog& file);

    // --- the RAID and space arithmetic of the logical drives playback
    // creates on firmware-API controllers; sizes are 512-byte sectors.
    // The small result codes: ---
    enum SpecCode {
        SpecOk = 0,
        SpecNotAllowed = 1,      // drive count or RAID level
        SpecNoHole = 2,          // a member lacks a large enough hole
        SpecTooSmall = 3,        // the working size
        SpecBadMember = 4,       // missing or unusable
        SpecStripeLimit = 5,     // RAID-6 stripe limit
        SpecMixedInterfaces = 6,
        SpecNeeds64Bit = 7,
        SpecTooManyChunks = 8,
        SpecNoController = 9,
        SpecShortChunkList = -30,
    };
    // The saved size in MB (0), GB (1) or TB (2) plus 10 MB into m_userSize;
    // false for another unit.
    bool sizeInSectors(unsigned long long size, int unit);
    static unsigned int getMinimumDriveCount(EnumRaidLevel level);
    static void get_raid6_params(unsigned long params[3], unsigned int driveCount, EnumRaidLevel level);
    static int set_raid6_chunksize(unsigned long long targetSize, unsigned long long& chunkSize,
                                   unsigned int driveCount, EnumRaidLevel level);
    static int check_raid6_limits(unsigned int driveCount, EnumStripeSize stripeSize, EnumRaidLevel level);
    // The sectors in whole multiples of which the adapter's RAID-6
    // geometry takes each of `driveCount` members: as many megabytes as a
    // cycle has stripes for each member (at least one).
    static unsigned long long raid6MemberUnit(unsigned int driveCount, EnumRaidLevel level);
    // m_chunkSize for `level` from m_userSize and m_driveCount.
    int chunkSizeForLevel(EnumRaidLevel level);
    // Rounds `chunk` up to the working stripe.
    unsigned long long alignToStripe(unsigned long long chunk) const;
    int setSpannedArrays();
    void configEnclRedundancy(Adapter* adapter);
    // `members`: channel and device ids in pairs; false at a repeated
    // member.
    bool buildChunkSpec(LogicalDrive* saved, std::vector<unsigned long> members, int unused,
                        unsigned int& driveCount);
    int initHDFreeSpace(Adapter* adapter);
    unsigned long long findChunk(HardDrive* drive, ChunkSpec& chunk, unsigned long long chunkSize);
    unsigned long long findMaxChunk(HardDrive* drive, ChunkSpec& chunk);
    int findChunkSpace(Adapter* adapter, unsigned long long& chunkSize, EnumRaidLevel raidLevel,
                       int numberDrives);
    int findVolumeChunkSpace(Adapter* adapter, unsigned long long totalSize);
    int findJBODPromoteChunkSpace(Adapter* adapter, unsigned long long unused);

    // --- creation specifications of saved logical drives ---
    Ret createLogical(Adapter* adapter, LogicalDrive* saved);
    Ret createUserSizeLogical(Adapter* adapter, LogicalDrive* saved);
    int buildLogicalDriveSpec(Adapter* adapter, LogicalDrive* saved, unsigned int& driveCount);
    int buildRaidVolumeSpec(Adapter* adapter, Nexlor* library);
    std::string buildLogicalDriveName(Adapter* adapter);

    // The working state of one playback, read and set by its steps.
    unsigned long long m_userSize = 0;
    int m_stripeSize = 0;
    EnumRaidLevel m_raidLevel = RAID_0;
    unsigned int m_driveCount = 0;
    int m_numSpans = 0;
    // The logical drive being built gives its legs: the enclosures do not
    // change them.
    bool m_legsSaved = false;
    bool m_spanned = false;
    bool m_promoteJBOD = false;
    unsigned long long m_chunkSize = 0;
    std::unique_ptr<LogicalDriveSpec> m_spec;
    bool m_hasLdName = false;
    std::string m_ldName;
    Nexlor* m_library = nullptr;
    // The playback log: each line whole or not at all, a failed one named
    // once on standard error.
    Common::AppendedLog m_playbackLog;
    // The force option (0 none, 1 FORCE ALL, 2 FORCE LOGICALSIZE), the
    // failure-passed-over and NCQ-changed flags, the saved second-level
    // drives of the RAID volume being created and the stamp buffer.
    int m_force = 0;
    bool m_retFlag = false;
    bool m_ncqFlag = false;
    std::vector<LogicalDrive*> m_logicalNumVector;
    char m_timeEntry[27] = {};

private:
    // Firmware-API discovery of the records, numbered from the framework's
    // count; with `only` set just the record at `*only`. True when a
    // controller was added.
    bool buildFirmwareControllers(Nexlor* library, Ret& ret, const unsigned long* only);
    // Creates, checks and adds one firmware-API controller; true when it
    // was added. `recordsIncludeFramework`: the enumeration answered that
    // its records include controllers the framework side serves.
    bool addFirmwareController(Nexlor* library, _tagFSA_ADAPTER_ENUM_INFO& record, unsigned long index,
                               bool recordsIncludeFramework, Ret& ret);

    std::vector<QorAdapter*> m_qorAdapters;
    Common::shared_ptr<Core::Device> m_pRoot;
    Common::list<Common::shared_ptr<Core::Device>> m_frameworkControllers;
    std::shared_ptr<QorSystem*> m_lastCreated;
};
