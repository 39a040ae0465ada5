// One logical drive inside an array plan: the layout the controller holds
// now (read from the drive's published attributes) and the planned layout
// the plan's edits change. From the two it tells whether the drive
// changed and whether the change is allowed, and it rewrites the drive's
// configuration record from the planned layout when the plan is saved.
#pragma once

#include "common/containers/CopyPtr.h"
#include "common/containers/SharedPtr.h"
#include "core/devicemodel/Device.h"
#include "schema/drivemaps/DriveMap.h"
#include "schema/logical/LogicalDriveRecords.h"

#include <string>

class BMICDevice;

class VirtualLogicalDrive {
public:
    static constexpr unsigned short MAX_CYLINDERS = 65535;

    // Where a logical drive lies on the array's drives and how it is built.
    struct Layout {
        unsigned char parityGroups = 0;
        unsigned short blockSize = 0;
        unsigned long long blocksPerDrive = 0;
        unsigned long long dataOffset = 0;
        unsigned char faultToleranceDrives = 0;
        unsigned short stripeSize = 0;
        unsigned long long useableBlocks = 0;
        unsigned long long alignment = 0; // bytes
        std::string raidLevel;
        PhysicalDriveMap dataDrives;
        std::string parityShift;
        std::string parityDistribution;
        bool ioBypass = false;

        // The data drives the level's rule gives for the layout's drives.
        unsigned short dataDriveCount() const;
        // The last block of the extent.
        unsigned long long end() const { return dataOffset + blocksPerDrive - 1; }
    };

    // Reads the current layout from the logical-drive device (a drive of a
    // BMIC controller); the planned layout starts equal to it.
    explicit VirtualLogicalDrive(Common::shared_ptr<Core::Device> logicalDrive);

    // Drives are the same drive when their numbers are.
    bool operator==(const VirtualLogicalDrive& other) const { return m_number == other.m_number; }

    bool wasModified() const;
    bool hasOverlapWithOriginalConfiguration() const;
    bool isValidIncreaseInOffsetToData() const;
    // The planned layout can be written: parity groups, a stripe change the
    // transformation memory holds, a valid offset increase; a changed drive
    // with a stripe and data drives, and with a geometry where its size
    // changes. Each refusal is logged.
    bool isValid() const;
    // Raises `offset` (blocks) to the larger of the drive's alignment and
    // `alignment` (bytes), taking the latter as the planned alignment.
    void alignDataOffset(unsigned long long& offset, unsigned long long alignment, unsigned short blockSize);
    // Adds `drives` to both layouts and sets the controller's drive count.
    void UpdateVirtualLogicalDriveInfo(const PhysicalDriveMap& drives, unsigned short physicalDriveCount);
    // Rewrites the sensed configuration record from the planned layout;
    // `rescanNeeded` tells whether a drive of the layout is exposed to the
    // operating system. False, with the record unchanged, when the place of
    // a drive map (read from its locator) lies outside the record.
    bool UpdateConfigBuffer(Common::shared_ptr<Core::Device> controller, BMICDevice& arrayDevice,
                            Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& record, const PhysicalDriveMap& spares,
                            bool& rescanNeeded, unsigned short blockSize);

    Common::shared_ptr<Core::Device> m_logicalDrive;
    unsigned short m_number = 0;
    unsigned short m_physicalDriveCount = 0;
    unsigned char m_heads = 255;
    unsigned char m_sectors = 0;
    bool m_predictiveSpareRebuild = false;
    bool m_relocated = false;
    Layout m_planned;
    Layout m_current;
};
