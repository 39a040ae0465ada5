// The in-memory plan of one array: its data and spare drives, the space
// each drive offers, the controller's RAID 5 and RAID 6 defaults, and its
// logical drives in the order they lie on the drives. Transformations get
// the plan from VirtualArrayFactory, edit it, and commit it with save;
// nothing reaches the controller before save.
#pragma once

#include "common/containers/List.h"
#include "common/containers/Map.h"
#include "common/containers/SharedPtr.h"
#include "core/devicemodel/Device.h"
#include "core/operations/OperationReturn.h"
#include "operations/config/plans/VirtualLogicalDrive.h"
#include "schema/drivemaps/DriveMap.h"

#include <cstddef>
#include <string>

class VirtualArray {
public:
    using LogicalDriveList = Common::list<VirtualLogicalDrive>;

    // The plan of an array device of an array controller.
    explicit VirtualArray(Common::shared_ptr<Core::Device> array);

    // The decimal value of the array device's address; "0" without one.
    std::string signature() const;
    bool hasValidDevicePtr() const { return static_cast<bool>(m_array); }
    LogicalDriveList::iterator beginLogicalDrive() { return m_logicalDrives.begin(); }
    LogicalDriveList::iterator endLogicaldrive() { return m_logicalDrives.end(); }
    // Blocks per drive the drives need when each starts on `alignment`
    // (bytes).
    unsigned long long GetAlignedLogicalDriveBlocksUsed(unsigned long long alignment) const;

    // --- edits: the plan only.
    void Expand(const PhysicalDriveMap& drives, const bool& asParityGroups, unsigned int alignment);
    void Shrink(const PhysicalDriveMap& drives, const bool& asParityGroups, unsigned int alignment);
    void Extend(const unsigned short& number, const unsigned long long& size);
    void Migrate(const unsigned short& number, const std::string& raid, const unsigned char& groups,
                 const unsigned short& stripe, const std::string& parityShift, const std::string& parityDistribution);
    void MoveLogicalDrive(VirtualLogicalDrive& drive, bool align);
    void Replace(const PhysicalDriveMap& data, const PhysicalDriveMap& spares, unsigned long long size);
    // Takes the first drive of that number out, then closes the gaps.
    void Delete(const unsigned short& number);
    void RemoveGaps();
    void AlignLogicalDrives();

    // --- committing.
    bool isValid(bool ignoreFit);
    // The changed drives in an order in which none runs into a neighbour
    // still live on the controller; the plan records each scheduled
    // extent. Drives that can never be scheduled are left out.
    LogicalDriveList scheduledLogicalDrives();
    // Validates, then senses, rewrites and sends each changed drive's
    // configuration in the scheduled order.
    Core::OperationReturn save(bool drivesReplaced);
    // How many logical drives' configurations the controller took in the
    // last save: 0 when a failed save changed nothing there.
    std::size_t committedDrives() const { return m_committedDrives; }

private:
    // The alignment unit of a drive, in blocks (at least 1).
    unsigned long long unitOf(const VirtualLogicalDrive& drive) const;
    static void raise(unsigned long long& offset, unsigned long long unit);
    // Blocks per drive of U useable blocks in stripes of S over D drives.
    static unsigned long long stripeFilled(unsigned long long useable, unsigned long long stripe,
                                           unsigned long long dataDrives);
    unsigned long long space() const { return m_plannedTotalBlocksPerDrive - m_reservedBlocksPerDrive; }
    // Lays the drives from `first` on out from `offset`, each aligned to
    // the plan's alignment (or, with `ownAlignment`, to its current one).
    void layOut(LogicalDriveList::iterator first, unsigned long long offset, bool ownAlignment);
    // Planned blocks per drive from the planned size, level and drives.
    void refill(VirtualLogicalDrive& drive);
    // Extend and Migrate: the named drive changed by `change`, every drive
    // laid out again from 0.
    template <class Change>
    void relayAfterChange(const unsigned short& number, Change change);

    Common::shared_ptr<Core::Device> m_array;
    PhysicalDriveMap m_dataDrives;
    PhysicalDriveMap m_discoveredDataDrives;
    PhysicalDriveMap m_spareDrives;
    unsigned short m_plannedBlockSize = 0;
    unsigned long long m_plannedTotalBlocksPerDrive = 0;
    unsigned int m_reservedBlocksPerDrive = 0;
    unsigned short m_discoveredBlockSize = 0;
    unsigned long long m_discoveredTotalBlocksPerDrive = 0;
    bool m_plannedIoBypass = false;
    bool m_acceleratedIoPath = false;
    LogicalDriveList m_logicalDrives;
    bool m_raid5Supported = false;
    bool m_raid6Supported = false;
    unsigned short m_raid5DefaultStripeSize = 0;
    unsigned short m_raid6DefaultStripeSize = 0;
    unsigned int m_alignment = 0;
    unsigned short m_physicalDriveBlockSize = 512;
    std::size_t m_committedDrives = 0;
};

// The process-wide cache of plans, by signature.
class VirtualArrayFactory {
public:
    // The cached plan of the array device, or a new one (then cached).
    Common::shared_ptr<VirtualArray> getVirtualArray(Common::shared_ptr<Core::Device> array);
    // Drops the cache's entry when it is this plan; the caller's pointer
    // stays.
    void dispose(Common::shared_ptr<VirtualArray>& plan);

    static Common::map<std::string, Common::shared_ptr<VirtualArray>> sm_VirtualArrayPtrMap;
};
