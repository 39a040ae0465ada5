/*
 * Builds SMP response frames from the public fields of the expander, which a test sets beforehand.
 * answer() has wholeAnswer() record the request and make the complete frame, then shortens it if
 * asked to. Each frame starts as a four-byte header, and a function that succeeds grows it to its
 * fixed size and fills in the length byte. A refusal returns the bare header with its result code.
 */
#include "simulator/enclosures/SimSmpExpander.h"

#include "simulator/kernel/SimBytes.h"

#include <algorithm>
#include <cstring>

namespace Sim {

namespace {

constexpr uint8_t ResponseFrame = 0x41;
constexpr uint8_t ReportGeneral = 0x00;
constexpr uint8_t ReportManufacturerInformation = 0x01;
constexpr uint8_t Discover = 0x10;
constexpr uint8_t ReportPhyErrorLog = 0x11;
constexpr uint8_t UnknownFunction = 0x01;
constexpr uint8_t PhyDoesNotExist = 0x10;
constexpr uint8_t PhyVacant = 0x16;
// Frame sizes, the four CRC bytes at the end included.
constexpr std::size_t ReportGeneralSize = 32;
constexpr std::size_t ManufacturerSize = 64;
constexpr std::size_t DiscoverSize = 56;
constexpr std::size_t PhyErrorLogSize = 32;
// The response length byte counts the dwords after the header, CRC left out.
constexpr std::size_t Dwords(std::size_t size) { return (size - 8) / 4; }
constexpr std::size_t PhyIdentifierByte = 9;

// The frame must already reach `at + width`. The field is filled with blanks first, so a short
// text ends in blanks and not in zeros, and a long one is cut at `width`.
void putText(std::vector<uint8_t>& frame, std::size_t at, const std::string& text, std::size_t width)
{
    std::fill(frame.begin() + static_cast<std::ptrdiff_t>(at), frame.begin() + static_cast<std::ptrdiff_t>(at + width),
              ' ');
    std::memcpy(frame.data() + at, text.data(), std::min(text.size(), width));
}

} // namespace

std::vector<uint8_t> SimSmpExpander::answer(const std::vector<uint8_t>& request)
{
    std::vector<uint8_t> frame = wholeAnswer(request);
    // The cut comes after the length byte is set, so a shortened frame still announces its full
    // length.
    if (cutAnswersTo != 0 && frame.size() > cutAnswersTo)
        frame.resize(cutAnswersTo);
    return frame;
}

std::vector<uint8_t> SimSmpExpander::wholeAnswer(const std::vector<uint8_t>& request)
{
    requests_.push_back(request);
    // A request too short to name a function becomes FFh, which ends in the default case as an
    // unknown function.
    const uint8_t function = request.size() > 1 ? request[1] : 0xFF;
    std::vector<uint8_t> frame(4, 0);
    frame[0] = ResponseFrame;
    frame[1] = function;
    // Must be used before the frame is resized: the refusal is then just four bytes, with a length
    // byte of 0.
    const auto refused = [&](uint8_t result) {
        frame[2] = result;
        return frame;
    };
    switch (function) {
    case ReportGeneral:
        frame.resize(ReportGeneralSize, 0);
        frame[3] = static_cast<uint8_t>(Dwords(ReportGeneralSize));
        frame[4] = static_cast<uint8_t>(changeCount >> 8);
        frame[5] = static_cast<uint8_t>(changeCount);
        frame[PhyIdentifierByte] = static_cast<uint8_t>(phys.size());
        std::memcpy(frame.data() + 12, sasAddress.data(), 8); // enclosure logical identifier
        return frame;
    case ReportManufacturerInformation:
        frame.resize(ManufacturerSize, 0);
        frame[3] = static_cast<uint8_t>(Dwords(ManufacturerSize));
        frame[8] = 0x01; // SAS-1.1 format
        putText(frame, 12, vendor, 8);
        putText(frame, 20, product, 16);
        putText(frame, 36, revision, 4);
        return frame;
    case Discover:
    case ReportPhyErrorLog: {
        // A request that ends before the phy byte is taken to ask for phy 0.
        const std::size_t phy = request.size() > PhyIdentifierByte ? request[PhyIdentifierByte] : 0;
        if (phy >= phys.size())
            return refused(PhyDoesNotExist);
        const Phy& one = phys[phy];
        if (one.vacant)
            return refused(PhyVacant);
        if (function == ReportPhyErrorLog) {
            frame.resize(PhyErrorLogSize, 0);
            frame[3] = static_cast<uint8_t>(Dwords(PhyErrorLogSize));
            frame[PhyIdentifierByte] = static_cast<uint8_t>(phy);
            putBe32(frame.data(), 12, one.counters.invalidDwords);
            putBe32(frame.data(), 16, one.counters.runningDisparity);
            putBe32(frame.data(), 20, one.counters.lossOfSync);
            putBe32(frame.data(), 24, one.counters.resetProblems);
            return frame;
        }
        frame.resize(DiscoverSize, 0);
        frame[3] = static_cast<uint8_t>(Dwords(DiscoverSize));
        frame[PhyIdentifierByte] = static_cast<uint8_t>(phy);
        // The device type sits in bits 4 to 6: an end device (1) gives 10h, an expander (2) 20h.
        frame[12] = static_cast<uint8_t>((one.link.deviceType & 0x07) << 4);
        // With nothing attached the rate is reported as 0, whatever `linkRate` holds.
        frame[13] = one.link.deviceType == 0 ? 0 : one.linkRate;
        frame[14] = one.initiatorFlags;
        frame[15] = one.link.targetProtocol;
        std::memcpy(frame.data() + 16, sasAddress.data(), 8);
        std::memcpy(frame.data() + 24, one.link.sasAddress.data(), 8);
        frame[32] = one.attachedPhy;
        frame[43] = one.link.virtualPhy ? 0x80 : 0x00;
        return frame;
    }
    default:
        return refused(UnknownFunction);
    }
}

} // namespace Sim
