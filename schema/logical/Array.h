// The framework node of one array of a controller: a group of physical
// drives carrying zero or more logical drives, held as drive maps. Its
// identity is its set of data drives, not its number, so re-enumeration
// keeps the node when discovery renumbers the arrays. A deleted flag marks
// an array that the configuration operations removed, so discovery stops
// carrying it over while it has no logical drives.
#pragma once

#include "common/containers/CloneableInherit.h"
#include "common/containers/List.h"
#include "common/containers/SharedPtr.h"
#include "core/devicemodel/DeviceComposite.h"
#include "core/devicemodel/OperationRegistry.h"
#include "schema/drivemaps/DriveMap.h"
#include "transport/bmic/BMICForwardDevice.h"

#include <string>

namespace Schema {

class Array;

class VisitorArray {
public:
    virtual ~VisitorArray() = default;
    virtual Core::OperationReturn visit(Array& array) = 0;
};

class Array : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, Array>,
              public BMICForwardDevice,
              public DeviceOperationRegistry<Array> {
public:
    // One logical drive of the array: its device handle and number.
    struct LogicalDriveDetails {
        std::string handle;
        unsigned short number = 0;
    };
    enum ArraySpareType : unsigned int {
        DEDICATED_SPARES = 0,
        ROAMING_SPARES = 1,
    };

    // Copies every map and the details; publishes the type, the array
    // number and, for spare type 0 or 1, the spare rebuild mode.
    Array(unsigned short number, const LogicalDriveMap& logicalDrives, const PhysicalDriveMap& dataDrives,
          const PhysicalDriveMap& transientDataDrives, const PhysicalDriveMap& spareDrives,
          const PhysicalDriveMap& activeSpares, const PhysicalDriveMap& failedDrives,
          const Common::list<LogicalDriveDetails>& details, ArraySpareType spareType, bool acceleratedIOMode);
    Array(const Array& other) = default;
    ~Array() override = default;

    unsigned short arrayNumber() const { return m_number; }
    const LogicalDriveMap& logicalDriveMap() const { return m_logicalDrives; }
    const PhysicalDriveMap& dataDriveList() const { return m_dataDrives; }
    const PhysicalDriveMap& transientDataDriveList() const { return m_transientDataDrives; }
    const PhysicalDriveMap& spareDriveList() const { return m_spareDrives; }
    const PhysicalDriveMap& activeSpareList() const { return m_activeSpares; }
    const PhysicalDriveMap& failedDriveList() const { return m_failedDrives; }
    // Read-only, for the discovery of the array's logical drives.
    const Common::list<LogicalDriveDetails>& logicalDriveDetails() const { return m_details; }

    // Set or clear one logical drive; numbers beyond the map are ignored.
    void AddLogicalDriveNumber(unsigned short number);
    void RemoveLogicalDriveNumber(unsigned short number);
    // The setters change the members only; no attribute is republished.
    void SpareDriveListIs(const PhysicalDriveMap& spares) { m_spareDrives = spares; }
    ArraySpareType spareType() const { return m_spareType; }
    void SpareTypeIs(ArraySpareType type) { m_spareType = type; }
    bool isAcceleratedIOMode() const { return m_acceleratedIOMode; }
    void isAcceleratedIOMode(bool mode) { m_acceleratedIOMode = mode; }
    bool isDeleted() const { return m_deleted; }
    void isDeleted(bool deleted) { m_deleted = deleted; }

    static std::string driveTypeMixing(const unsigned char& code);

    // The storage system's key text, ",A:" and the array number.
    std::string toStringImpl() const override;
    // Another array with byte-equal data maps, or with byte-equal
    // logical-drive maps and at least one data drive in common.
    bool operator==(const Core::Device& other) const override;
    Core::OperationReturn performImpl(Core::VisitorDevice& visitor) override;
    // Takes over a newer array's number, maps, spare type, details and
    // accelerated I/O mode, and clears the deleted flag.
    void UpdateWith(Common::shared_ptr<Core::Device> newer) override;

private:
    Common::list<LogicalDriveDetails> m_details;
    unsigned short m_number;
    LogicalDriveMap m_logicalDrives;
    PhysicalDriveMap m_dataDrives;
    PhysicalDriveMap m_transientDataDrives;
    PhysicalDriveMap m_spareDrives;
    PhysicalDriveMap m_activeSpares;
    PhysicalDriveMap m_failedDrives;
    ArraySpareType m_spareType;
    bool m_acceleratedIOMode;
    bool m_deleted = false;
};

} // namespace Schema
