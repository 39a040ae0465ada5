// The device identification VPD page (83h) decoded: the list of its
// identification descriptors, and a volume's NAA and vendor-specific
// identifiers picked out of it.
#pragma once

#include "common/containers/List.h"
#include "transport/scsi/ScsiCommand.h"
#include "transport/records/scsi/ScsiResponses.h"

#include <string>

struct IdentificationDescriptor {
    unsigned char codeSet = 0;
    unsigned char designatorType = 0;
    unsigned char association = 0;
    unsigned char designatorLength = 0;
    std::string designator; // as received
};

class VPDPage83 : public ScsiCommand {
public:
    static constexpr unsigned Length = 157;
    using const_iterator = Common::list<IdentificationDescriptor>::const_iterator;

    VPDPage83() = default;
    bool sendCommand(SCSIDevice& device) override;
    const_iterator begin() const { return m_descriptors.begin(); }
    const_iterator end() const { return m_descriptors.end(); }
    const Common::list<IdentificationDescriptor>& descriptors() const { return m_descriptors; }

private:
    Common::list<IdentificationDescriptor> m_descriptors;
};

// The identification descriptors of a page 83h, from the bytes that
// arrived (`size` of them): none for another page or one too short to hold
// one, and never a descriptor that runs past the page or the bytes.
Common::list<IdentificationDescriptor> identificationDescriptorsOf(const unsigned char* page, std::size_t size);

// The identifier the logical unit's own descriptors (association 0) give:
// the last of at most two NAA designators; without one, the first SCSI
// name string or EUI-64. A target port's or target device's designator
// never names the unit (logical units behind one port share it), nor does
// a vendor-specific or T10 designator: a unit with none of its own has no
// identifier here ("").
std::string unitIdentifierAmong(const Common::list<IdentificationDescriptor>& descriptors);

// A 16-byte NAA 6 designator is the identifier; a device without one
// gives its 8-byte NAA 5 designator instead (most SAS and SATA disks carry
// only that).
class VolumeIdentification : public ScsiCommand {
public:
    explicit VolumeIdentification(_VolumeIdentifier& identifier) : m_identifier(&identifier) {}
    // True when the page was read and the NAA identifier is not all zero.
    bool sendCommand(SCSIDevice& device) override;

private:
    _VolumeIdentifier* m_identifier;
};

// The NAA identifier as upper-case hexadecimal text: 32 digits for an
// extended identifier, 16 for an 8-byte one.
std::string worldWideNameText(const _VolumeIdentifier& identifier);
