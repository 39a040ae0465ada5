/*
 * Builds firmware images for a simulated drive and checks those sent to it, one WRITE BUFFER at a
 * time. take() gathers bytes in received_ until it holds as many as the header counts, then reads
 * the revision out of them and either reports it as activated or parks it in deferred_ for a later
 * activation command. A download begins at offset 0, because that piece carries the header, and
 * keeps one mode to its end.
 */
#include "simulator/drives/SimDriveFirmware.h"

#include "simulator/kernel/SimBytes.h"
#include "simulator/scsi/SimScsiOperations.h"

#include <algorithm>
#include <cstring>

namespace Sim {

namespace {

// The download modes (the whole image in one command, or in pieces at
// running offsets, activated at once or at the next activation) and the
// activation; the drive offers no other WRITE BUFFER mode, and takes no
// mode-specific bits with these.
constexpr uint8_t WholeImageNotSaved = WriteBufferMode::DownloadAndActivate;
constexpr uint8_t WholeImage = WriteBufferMode::DownloadSaveAndActivate;
constexpr uint8_t InPiecesNotSaved = WriteBufferMode::DownloadWithOffsetsAndActivate;
constexpr uint8_t InPieces = WriteBufferMode::DownloadWithOffsetsSaveAndActivate;
constexpr uint8_t InPiecesEventsDeferred = WriteBufferMode::DownloadWithOffsetsSelectActivationSaveDefer;
constexpr uint8_t InPiecesDeferred = WriteBufferMode::DownloadWithOffsetsSaveDeferActivate;
constexpr uint8_t ActivateDeferred = WriteBufferMode::ActivateDeferred;
constexpr uint8_t InvalidFieldInCdb = 0x24, InvalidFieldInParameters = 0x26, CommandSequenceError = 0x2C;

// Does no bounds check: the caller makes sure that offset + width lies within the bytes.
std::string textAt(const std::vector<uint8_t>& bytes, std::size_t offset, std::size_t width)
{
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                       bytes.begin() + static_cast<std::ptrdiff_t>(offset + width));
}

} // namespace

std::vector<uint8_t> driveFirmwareImage(const std::string& product, const std::string& revision, std::size_t length)
{
    using H = DriveImageHeader;
    std::vector<uint8_t> image(std::max(length, H::Size), 0);
    // The i / 251 term keeps the pattern from repeating every 256 bytes: byte 32 is A0h and byte
    // 288 is A1h, so a piece stored at the wrong offset shows up.
    for (std::size_t i = H::Size; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(i * 13 + i / 251);
    const std::string texts = std::string(H::Magic) + blankPadded(product, H::ProductLength) +
                              blankPadded(revision, H::RevisionLength);
    std::copy(texts.begin(), texts.end(), image.begin());
    putBe32(image.data(), H::LengthAt, static_cast<uint32_t>(image.size()));
    return image;
}

SimDriveFirmware::SimDriveFirmware(const std::string& product) : product_(blankPadded(product, DriveImageHeader::ProductLength))
{
}

namespace {

bool wholeImage(uint8_t mode) { return mode == WholeImage || mode == WholeImageNotSaved; }
bool deferred(uint8_t mode) { return mode == InPiecesDeferred || mode == InPiecesEventsDeferred; }
bool downloads(uint8_t mode) { return wholeImage(mode) || deferred(mode) || mode == InPieces || mode == InPiecesNotSaved; }

} // namespace

bool SimDriveFirmware::answers(uint8_t mode)
{
    return downloads(mode) || mode == ActivateDeferred;
}

SimDriveFirmware::Answer SimDriveFirmware::refuse(uint8_t asc)
{
    // Drops the partial download, so the next piece has to be at offset 0. An image already
    // waiting in deferred_ stays there.
    received_.clear();
    expected_ = 0;
    receivingMode_ = 0;
    Answer answer;
    answer.taken = false;
    answer.asc = asc;
    return answer;
}

bool SimDriveFirmware::madeForThisDrive(const std::vector<uint8_t>& bytes, uint32_t& length) const
{
    using H = DriveImageHeader;
    // The size test comes first because memcmp and textAt read inside the 32 header bytes; a first
    // piece shorter than that is refused.
    if (bytes.size() < H::Size || std::memcmp(bytes.data(), H::Magic, std::strlen(H::Magic)) != 0 ||
        textAt(bytes, H::ProductAt, H::ProductLength) != product_)
        return false;
    length = be32At(bytes.data(), H::LengthAt);
    return length >= H::Size;
}

SimDriveFirmware::Answer SimDriveFirmware::take(uint8_t mode, uint32_t offset, const std::vector<uint8_t>& data)
{
    using H = DriveImageHeader;
    Answer answer;
    if (!answers(mode))
        return refuse(InvalidFieldInCdb);
    if (mode == ActivateDeferred) {
        if (!data.empty())
            return refuse(InvalidFieldInCdb);
        if (deferred_.empty())
            return refuse(CommandSequenceError);
        answer.activated = deferred_;
        deferred_.clear();
        return answer;
    }
    // Offset 0 starts afresh even in the middle of another download, and nothing of the old one is
    // dropped until the new header has been read.
    if (offset == 0) {
        uint32_t length = 0;
        if (!madeForThisDrive(data, length))
            return refuse(InvalidFieldInParameters);
        received_.clear();
        expected_ = length;
        // receivingMode_ is 0 while no download runs, so a later piece arriving on its own fails
        // the mode test below.
        receivingMode_ = mode;
    } else if (wholeImage(mode) || mode != receivingMode_ || offset != received_.size()) {
        return refuse(InvalidFieldInCdb);
    }
    if (received_.size() + data.size() > expected_ || (wholeImage(mode) && data.size() != expected_))
        return refuse(InvalidFieldInParameters);
    received_.insert(received_.end(), data.begin(), data.end());
    // Still incomplete: the piece is taken but nothing is activated. With a 10000-byte image in
    // pieces of 4096, the offsets are 0, 4096 and 8192, and the last 1808 bytes complete it.
    if (received_.size() < expected_)
        return answer;
    const std::string revision = textAt(received_, H::RevisionAt, H::RevisionLength);
    // Only the revision text is kept for later, and a newer deferred image replaces one still
    // waiting.
    if (deferred(mode))
        deferred_ = revision;
    else
        answer.activated = revision;
    received_.clear();
    expected_ = 0;
    receivingMode_ = 0;
    return answer;
}

} // namespace Sim
