// The microcode of a simulated drive that looks at the images it is sent
// by WRITE BUFFER: modes 04h and 05h take a whole image in one command,
// modes 06h, 07h, 0Dh and 0Eh take it in pieces at running buffer offsets,
// mode 0Fh activates an image taken with 0Dh or 0Eh. An image opens with a
// header of its own (DriveImageHeader): the drive takes one made for its
// product, once every byte the header counts has arrived, and then runs
// the header's revision (at once for modes 04h to 07h, at the next 0Fh for
// 0Dh and 0Eh). The drive refuses, with CHECK CONDITION and ILLEGAL
// REQUEST, an image without the header or made for another product, a
// piece beyond the counted length (invalid field in parameter list, 26h),
// any other mode byte (a mode it does not offer, or mode-specific bits), a
// piece that does not follow the one before or an activation that carries
// data (invalid field in CDB, 24h), and an activation with no image
// waiting for it (command sequence error, 2Ch); a refused download starts
// again from offset 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Sim {

// The header every image for a simulated drive starts with: "SIMDRVFW",
// the product it is made for (16 characters, blank-padded, as the drive's
// INQUIRY names it), the revision it brings (4 characters) and the length
// of the whole image with this header (32 bits, most significant byte
// first).
struct DriveImageHeader {
    static constexpr const char* Magic = "SIMDRVFW";
    static constexpr std::size_t MagicAt = 0, ProductAt = 8, RevisionAt = 24, LengthAt = 28, Size = 32;
    static constexpr std::size_t ProductLength = 16, RevisionLength = 4;
};

// An image of `length` bytes (the header's 32 at least) for drives of
// `product` that brings `revision`; the bytes after the header are a
// pattern.
std::vector<uint8_t> driveFirmwareImage(const std::string& product, const std::string& revision, std::size_t length);

class SimDriveFirmware {
public:
    // The firmware of a drive whose INQUIRY names `product` (cut or
    // blank-padded to 16 characters).
    explicit SimDriveFirmware(const std::string& product);

    struct Answer {
        bool taken = true;
        uint8_t asc = 0;          // the additional sense code of a refusal
        std::string activated;    // the revision run from now on, when one was activated
    };
    // One WRITE BUFFER of `mode` with its buffer offset and data.
    Answer take(uint8_t mode, uint32_t offset, const std::vector<uint8_t>& data);

private:
    // The WRITE BUFFER mode bytes this firmware takes (take() refuses any
    // other).
    static bool answers(uint8_t mode);
    Answer refuse(uint8_t asc);
    // True when `bytes` open with the header of an image made for this
    // drive; `length` is then the length the header counts.
    bool madeForThisDrive(const std::vector<uint8_t>& bytes, uint32_t& length) const;

    std::string product_;
    uint8_t receivingMode_ = 0;
    uint32_t expected_ = 0;
    std::vector<uint8_t> received_;
    std::string deferred_;
};

} // namespace Sim
