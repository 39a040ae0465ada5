// The reserved information sector of a configured drive: the record an
// array controller keeps in a reserved area of the drive's blocks, naming
// the controller that configured the drive and where the drive sat in its
// drive table. The record is read and checked when the object is built.
#pragma once

#include "common/containers/CopyPtr.h"
#include "common/containers/SharedPtr.h"
#include "core/devicemodel/Device.h"
#include "schema/controllers/ControllerRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Schema {
class PhysicalDrive;
}

class RIS {
public:
    explicit RIS(Schema::PhysicalDrive* drive);
    // A device that is no physical drive gives an invalid record and sends
    // nothing.
    explicit RIS(Common::shared_ptr<Core::Device> device);
    ~RIS();
    RIS(const RIS&) = delete;
    RIS& operator=(const RIS&) = delete;

    void Initialize();
    // Reads the area: true when every read succeeded (also for an empty
    // area).
    bool ReadRIS();
    bool IsValidRIS() const;

    int GetDriveIndex() const;
    int GetBoxIndex() const;
    int GetBayInBox() const;
    // The 20 bytes of the drive's table entry, NUL bytes included.
    std::string GetDeviceID() const;
    std::string GetCtrlSerialNumber() const;

    static uint64_t getDataLocation(const Common::copy_ptr<_PHYSICAL_DRIVE_STATUS>& identify);
    static uint32_t getDataSize(const Common::copy_ptr<_PHYSICAL_DRIVE_STATUS>& identify);

    // The bytes read from the area.
    const std::vector<unsigned char>& data() const { return m_data; }

    // Record layout (big-endian fields).
    static constexpr std::size_t ChecksumOffset = 8;
    static constexpr std::size_t SignatureOffset = 16;
    static constexpr std::size_t RangeWordOffset = 24;
    static constexpr std::size_t RecordLengthOffset = 40;
    static constexpr std::size_t HeaderBytes = 44;
    static constexpr std::size_t ControllerSerialNumberOffset = 4232;
    static constexpr std::size_t ControllerSerialNumberLength = 16;
    static constexpr std::size_t DriveTableOffset = 21296;
    static constexpr std::size_t DriveTableEntryBytes = 32;
    static constexpr std::size_t DriveTableEntries = 256;
    // The end of the drive table's last entry.
    static constexpr std::size_t DriveTableEnd = DriveTableOffset + DriveTableEntryBytes * DriveTableEntries;
    // The longest record read: far beyond what the layout needs, so a
    // drive's length word cannot make one read claim gigabytes. A record
    // that says it is longer is invalid, and nothing past its first chunk
    // is read.
    static constexpr std::size_t MaxRecordBytes = 1024 * 1024;

private:
    bool m_valid = false;
    unsigned char m_driveIndex = 0;
    Common::shared_ptr<Core::Device> m_device;
    Schema::PhysicalDrive* m_drive = nullptr;
    Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> m_identify;
    std::vector<unsigned char> m_data;
    bool m_identified = false;

    std::size_t entryOffset() const;
};
