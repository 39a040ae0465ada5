// What SCSI sense data says, in either format, read from the bytes the
// transport delivered: the response code, sense key, additional sense code
// and qualifier, the information, field-replaceable-unit and sense-key-
// specific fields, the descriptors found (descriptor format), and the ATA
// registers an ATA PASS-THROUGH command hands back (the ATA Status Return
// descriptor, or the information and command-specific bytes of fixed
// sense). Each field says whether it arrived: a field the delivered bytes
// stop short of reads 0 and is not there. Descriptors are walked within
// the header's additional sense length and the bytes delivered, whichever
// ends first; a descriptor cut by either is found but has not arrived, and
// the walk ends there. Sense of any other response code (a firmware that
// leaves byte 0 clear) is read in the fixed layout, as sense always was
// before there were two formats, with its format None and no ATA
// registers taken from it.
#pragma once

#include "common/bytes/ByteReader.h"
#include "common/records/AtaStatusReturnLayout.h"
#include "common/records/DescriptorSenseLayout.h"
#include "common/records/FixedSenseLayout.h"
#include "common/records/ScsiStatusAndSenseKeys.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace StructureLayouts {

namespace Sense {

enum class Format { None, Fixed, Descriptor };

// The response code is the low seven bits of byte 0 (bit 7 of fixed sense
// says the information field is valid).
inline constexpr uint8_t ResponseCodeMask = 0x7F;
inline constexpr uint8_t FixedCurrent = 0x70;
inline constexpr uint8_t FixedDeferred = 0x71;
inline constexpr uint8_t DescriptorCurrent = 0x72;
inline constexpr uint8_t DescriptorDeferred = 0x73;

// The format of sense data whose byte 0 is `byte0`.
constexpr Format formatOf(uint8_t byte0)
{
    const uint8_t code = byte0 & ResponseCodeMask;
    if (code == FixedCurrent || code == FixedDeferred)
        return Format::Fixed;
    if (code == DescriptorCurrent || code == DescriptorDeferred)
        return Format::Descriptor;
    return Format::None;
}

// The additional sense code and qualifier the kernel's ATA layer (and SAT)
// answers a pass-through that asked for its registers with: 00h/1Dh, ATA
// pass-through information available.
inline constexpr uint8_t AtaInformationAvailableAsc = 0x00;
inline constexpr uint8_t AtaInformationAvailableAscq = 0x1D;

// Fixed format carries the registers in its information bytes (error,
// status, device, count) and the last three command-specific bytes (LBA
// 7:0, 15:8, 23:16), the first command-specific byte holding the extend
// and upper-bits-non-zero flags.
namespace FixedAta {
inline constexpr std::size_t Error = FixedSenseLayout::Information;
inline constexpr std::size_t Status = FixedSenseLayout::Information + 1;
inline constexpr std::size_t Device = FixedSenseLayout::Information + 2;
inline constexpr std::size_t Count = FixedSenseLayout::Information + 3;
inline constexpr std::size_t Flags = FixedSenseLayout::CommandSpecificInformation;
inline constexpr std::size_t LbaLow = FixedSenseLayout::CommandSpecificInformation + 1;
inline constexpr std::size_t LbaMid = FixedSenseLayout::CommandSpecificInformation + 2;
inline constexpr std::size_t LbaHigh = FixedSenseLayout::CommandSpecificInformation + 3;
} // namespace FixedAta

// One descriptor of descriptor-format sense: its type, where it starts in
// the sense data, its whole size (head included) and whether all of it
// lies inside the counted and delivered bytes.
struct Descriptor {
    uint8_t type = 0;
    std::size_t offset = 0;
    std::size_t size = 0;
    bool arrived = false;
};

// The ATA registers returned. `arrived`: error, status, device and count
// came (descriptor format: the whole descriptor); `lbaArrived`: the LBA
// bytes came too (fixed format: the additional sense length counts the
// command-specific bytes and they were delivered). Registers that did not
// arrive read 0. The upper halves are the descriptor's; fixed sense leaves
// them 0 and has `fixedFlags`.
struct AtaRegisters {
    bool arrived = false;
    bool lbaArrived = false;
    bool fromDescriptor = false;
    uint8_t error = 0;
    uint8_t countHigh = 0;
    uint8_t count = 0;
    uint8_t lbaLowHigh = 0;
    uint8_t lbaLow = 0;
    uint8_t lbaMidHigh = 0;
    uint8_t lbaMid = 0;
    uint8_t lbaHighHigh = 0;
    uint8_t lbaHigh = 0;
    uint8_t device = 0;
    uint8_t status = 0;
    uint8_t fixedFlags = 0;
};

struct NormalisedSense {
    Format format = Format::None;
    uint8_t responseCode = 0;
    bool hasResponseCode = false;
    bool deferred = false;
    uint8_t key = 0;
    uint8_t asc = 0;
    uint8_t ascq = 0;
    uint8_t fru = 0;
    uint8_t specific[3] = {};
    uint64_t information = 0;
    bool hasKey = false;
    bool hasAsc = false;
    bool hasAscq = false;
    bool hasFru = false;
    // Fixed format keeps each sense-key-specific byte it holds even when
    // cut inside them; this says all three came.
    bool hasSpecific = false;
    bool hasInformation = false;
    // The additional sense length (byte 7), when it arrived.
    uint8_t additionalLength = 0;
    bool hasAdditionalLength = false;
    std::vector<Descriptor> descriptors;
    AtaRegisters ata;

    // The progress of an operation (a not-ready key's sense-key-specific
    // bytes): a big-endian fraction of 65536.
    uint16_t progress() const { return Common::ByteReader(specific, sizeof specific).be16(1); }

    // Whether the additional sense length counts the bytes up to `end`.
    bool counts(std::size_t end) const
    {
        return hasAdditionalLength && end <= FixedSenseLayout::AdditionalSenseLength + 1 + additionalLength;
    }

    // The first descriptor of that type, or null.
    const Descriptor* find(uint8_t type) const
    {
        for (const Descriptor& d : descriptors)
            if (d.type == type)
                return &d;
        return nullptr;
    }

    // RECOVERED ERROR with 00h/1Dh: a pass-through that asked for the ATA
    // registers got them and the command ended well. The CHECK CONDITION
    // that carries this sense is the answer asked for, not a fault.
    bool ataInformationAvailable() const
    {
        return hasKey && key == SenseKey::RecoveredError && hasAscq && asc == AtaInformationAvailableAsc &&
               ascq == AtaInformationAvailableAscq;
    }

    // The sense says the registers are what it carries, all of them: the
    // ATA Status Return descriptor, or fixed sense with 00h/1Dh whose
    // additional length reaches the LBA bytes.
    bool ataRegistersReturned() const
    {
        if (ata.fromDescriptor)
            return ata.lbaArrived;
        return format == Format::Fixed && ata.lbaArrived && hasAscq && asc == AtaInformationAvailableAsc && ascq == AtaInformationAvailableAscq;
    }
};

namespace Detail {

inline void readFixed(const Common::ByteReader& bytes, NormalisedSense& sense, bool withAta)
{
    namespace F = FixedSenseLayout;
    sense.key = bytes.u8(F::SenseKey) & F::SenseKeyMask;
    sense.asc = bytes.u8(F::AdditionalSenseCode);
    sense.ascq = bytes.u8(F::AdditionalSenseCodeQualifier);
    sense.fru = bytes.u8(F::FieldReplaceableUnitCode);
    sense.information = bytes.be32(F::Information);
    for (std::size_t i = 0; i < F::SenseKeySpecificLength; ++i)
        sense.specific[i] = bytes.u8(F::SenseKeySpecific + i);
    sense.hasKey = bytes.has(F::SenseKey, 1);
    sense.hasAsc = bytes.has(F::AdditionalSenseCode, 1);
    sense.hasAscq = bytes.has(F::AdditionalSenseCodeQualifier, 1);
    sense.hasFru = bytes.has(F::FieldReplaceableUnitCode, 1);
    sense.hasInformation = bytes.has(F::Information, 4);
    sense.hasSpecific = bytes.has(F::SenseKeySpecific, F::SenseKeySpecificLength);

    if (!withAta)
        return;
    // Each group of registers reads whole or not at all.
    AtaRegisters& ata = sense.ata;
    ata.arrived = bytes.has(FixedAta::Error, 4);
    if (!ata.arrived)
        return;
    ata.error = bytes.u8(FixedAta::Error);
    ata.status = bytes.u8(FixedAta::Status);
    ata.device = bytes.u8(FixedAta::Device);
    ata.count = bytes.u8(FixedAta::Count);
    ata.lbaArrived = sense.counts(FixedAta::LbaHigh + 1) && bytes.has(FixedAta::Flags, 4);
    if (!ata.lbaArrived)
        return;
    ata.fixedFlags = bytes.u8(FixedAta::Flags);
    ata.lbaLow = bytes.u8(FixedAta::LbaLow);
    ata.lbaMid = bytes.u8(FixedAta::LbaMid);
    ata.lbaHigh = bytes.u8(FixedAta::LbaHigh);
}

inline void readAtaDescriptor(const Common::ByteReader& bytes, const Descriptor& d, AtaRegisters& ata)
{
    namespace A = AtaStatusReturnLayout;
    if (!d.arrived || d.size < A::RecordSize)
        return;
    ata.fromDescriptor = true;
    ata.arrived = true;
    ata.lbaArrived = true;
    ata.error = bytes.u8(d.offset + A::Error);
    ata.countHigh = bytes.u8(d.offset + A::CountHigh);
    ata.count = bytes.u8(d.offset + A::Count);
    ata.lbaLowHigh = bytes.u8(d.offset + A::LbaLowHigh);
    ata.lbaLow = bytes.u8(d.offset + A::LbaLow);
    ata.lbaMidHigh = bytes.u8(d.offset + A::LbaMidHigh);
    ata.lbaMid = bytes.u8(d.offset + A::LbaMid);
    ata.lbaHighHigh = bytes.u8(d.offset + A::LbaHighHigh);
    ata.lbaHigh = bytes.u8(d.offset + A::LbaHigh);
    ata.device = bytes.u8(d.offset + A::Device);
    ata.status = bytes.u8(d.offset + A::Status);
}

inline void readDescriptors(const Common::ByteReader& bytes, NormalisedSense& sense)
{
    namespace D = DescriptorSenseLayout;
    namespace Head = D::DescriptorHead;
    sense.key = bytes.u8(D::SenseKey) & FixedSenseLayout::SenseKeyMask;
    sense.asc = bytes.u8(D::AdditionalSenseCode);
    sense.ascq = bytes.u8(D::AdditionalSenseCodeQualifier);
    sense.hasKey = bytes.has(D::SenseKey, 1);
    sense.hasAsc = bytes.has(D::AdditionalSenseCode, 1);
    sense.hasAscq = bytes.has(D::AdditionalSenseCodeQualifier, 1);
    if (!sense.hasAdditionalLength)
        return;
    std::size_t end = D::FirstDescriptor + sense.additionalLength;
    if (end > bytes.size())
        end = bytes.size();
    // Each step moves on by at least the 2-byte head, inside at most 263
    // bytes.
    for (std::size_t at = D::FirstDescriptor; at + Head::RecordSize <= end;) {
        Descriptor d;
        d.type = bytes.u8(at + Head::DescriptorType);
        d.offset = at;
        d.size = Head::RecordSize + bytes.u8(at + Head::AdditionalLength);
        d.arrived = d.size <= end - at;
        sense.descriptors.push_back(d);
        if (!d.arrived)
            break;
        at += d.size;
    }
    for (const Descriptor& d : sense.descriptors) {
        if (!d.arrived)
            continue;
        if (d.type == D::InformationDescriptor::Type && !sense.hasInformation &&
            d.size >= D::InformationDescriptor::RecordSize) {
            sense.information = bytes.be64(d.offset + D::InformationDescriptor::Information);
            sense.hasInformation = true;
        } else if (d.type == D::SenseKeySpecificDescriptor::Type && !sense.hasSpecific &&
                   d.size >= D::SenseKeySpecificDescriptor::RecordSize) {
            for (std::size_t i = 0; i < sizeof sense.specific; ++i)
                sense.specific[i] = bytes.u8(d.offset + D::SenseKeySpecificDescriptor::SenseKeySpecific + i);
            sense.hasSpecific = true;
        } else if (d.type == D::FieldReplaceableUnitDescriptor::Type && !sense.hasFru &&
                   d.size >= D::FieldReplaceableUnitDescriptor::RecordSize) {
            sense.fru = bytes.u8(d.offset + D::FieldReplaceableUnitDescriptor::FieldReplaceableUnitCode);
            sense.hasFru = true;
        } else if (d.type == AtaStatusReturnLayout::Code && !sense.ata.fromDescriptor) {
            readAtaDescriptor(bytes, d, sense.ata);
        }
    }
}

} // namespace Detail

// The sense data of `delivered` bytes at `sense` (null reads as none).
inline NormalisedSense normalise(const void* sense, std::size_t delivered)
{
    static_assert(FixedSenseLayout::SenseKeySpecificLength == sizeof(NormalisedSense::specific),
                  "the sense-key-specific field is 3 bytes");
    static_assert(FixedSenseLayout::AdditionalSenseLength == DescriptorSenseLayout::AdditionalSenseLength,
                  "both formats count their additional bytes in byte 7");
    const Common::ByteReader bytes(sense, delivered);
    NormalisedSense normalised;
    if (!bytes.has(FixedSenseLayout::ResponseCode, 1))
        return normalised;
    normalised.hasResponseCode = true;
    normalised.responseCode = bytes.u8(FixedSenseLayout::ResponseCode) & ResponseCodeMask;
    normalised.format = formatOf(normalised.responseCode);
    normalised.deferred = normalised.responseCode == FixedDeferred || normalised.responseCode == DescriptorDeferred;
    normalised.hasAdditionalLength = bytes.has(FixedSenseLayout::AdditionalSenseLength, 1);
    normalised.additionalLength = bytes.u8(FixedSenseLayout::AdditionalSenseLength);
    if (normalised.format == Format::Descriptor)
        Detail::readDescriptors(bytes, normalised);
    else
        Detail::readFixed(bytes, normalised, normalised.format == Format::Fixed);
    return normalised;
}

// True for SCSI status CHECK CONDITION with sense key UNIT ATTENTION: an
// event of the unit (a capacity that changed, a new access state of the
// path, a reset, a nexus loss) reported to the first command after it, and
// no answer to that command, which may be sent once more.
inline constexpr bool isUnitAttention(uint8_t scsiStatus, uint8_t senseKey)
{
    return scsiStatus == ScsiStatus::CheckCondition && senseKey == SenseKey::UnitAttention;
}

} // namespace Sense

} // namespace StructureLayouts
