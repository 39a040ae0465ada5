/*
 * Builds the SES diagnostic pages a cage's enclosure processor answers with: configuration,
 * enclosure status, element descriptors and the list of supported pages. The configuration page
 * declares two element types, the enclosure and then its drive slots, and the other two pages
 * follow that order, so a change to the types must be made in all three. Each of these builders
 * fills its page first and writes the header last, because the length comes from the finished
 * size.
 */
#include "simulator/machines/devices/CageSesPages.h"

#include "simulator/kernel/SimBytes.h"
#include "simulator/machines/devices/CageIdentities.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace Sim {
namespace Machines {

namespace {

constexpr uint8_t SupportedPages = 0x00, Configuration = 0x01, EnclosureStatus = 0x02, ElementDescriptor = 0x07;
constexpr uint8_t EnclosureElement = 0x0E, ArrayDeviceSlot = 0x17;
constexpr uint8_t StatusOk = 0x01, StatusNotInstalled = 0x05;
constexpr uint32_t GenerationCode = 1;
constexpr std::size_t DescriptorAt = 8, DescriptorLength = 36;
// The descriptor's length does not count its own first 4 bytes, so the type headers start at 8 + 4
// + 36 = 48.
constexpr std::size_t HeadersAt = DescriptorAt + 4 + DescriptorLength;
constexpr std::size_t Headers = 2;

// Fills a fixed-width field, padded with spaces and cut at `width`; the page must already reach
// past the field.
void putText(std::vector<uint8_t>& page, std::size_t offset, std::size_t width, const std::string& text)
{
    std::fill_n(page.begin() + static_cast<std::ptrdiff_t>(offset), width, ' ');
    std::copy_n(text.begin(), std::min(text.size(), width), page.begin() + static_cast<std::ptrdiff_t>(offset));
}

void header(std::vector<uint8_t>& page, uint8_t code)
{
    page[0] = code;
    // The length leaves out the 4 bytes up to and including itself: the 56-byte configuration page
    // says 52.
    putBe16(page.data(), 2, static_cast<uint16_t>(page.size() - 4));
    putBe32(page.data(), 4, GenerationCode);
}

std::vector<uint8_t> configurationPage(const ControllerSpec& controller, std::size_t cage)
{
    const EnclosureSpec& enclosure = controller.enclosures[cage];
    const DriveSpec identity = cageProcessorIdentity(controller, cage);
    std::vector<uint8_t> page(HeadersAt + 4 * Headers, 0);
    page[DescriptorAt] = 0x11; // processor 1 of 1
    page[DescriptorAt + 2] = Headers;
    page[DescriptorAt + 3] = DescriptorLength;
    putBe64(page.data(), DescriptorAt + 4, enclosure.expanderAddress);
    putText(page, DescriptorAt + 12, 8, identity.vendor);
    putText(page, DescriptorAt + 20, 16, identity.product);
    putText(page, DescriptorAt + 36, 4, identity.firmware);
    // Each type header takes 4 bytes, starting with the element type and its count: one enclosure
    // at 48, the bays at 52.
    page[HeadersAt] = EnclosureElement;
    page[HeadersAt + 1] = 1;
    page[HeadersAt + 4] = ArrayDeviceSlot;
    page[HeadersAt + 5] = enclosure.bayCount;
    header(page, Configuration);
    return page;
}

std::vector<uint8_t> statusPage(const EnclosureSpec& enclosure)
{
    // The overall element and the elements of each type, in header order.
    constexpr std::size_t EnclosureAt = 8 + 4, SlotsAt = EnclosureAt + 4 + 4;
    // Each type has an overall element before its own, so the enclosure stands at 12, the slots'
    // overall element at 16 and bay 1 at 20; 24 bays make 20 + 96 = 116 bytes.
    std::vector<uint8_t> page(SlotsAt + 4u * enclosure.bayCount, 0);
    page[EnclosureAt] = StatusOk;
    for (std::size_t bay = 0; bay < enclosure.bayCount; ++bay)
        page[SlotsAt + 4 * bay] = bay < enclosure.drives.size() ? StatusOk : StatusNotInstalled;
    header(page, EnclosureStatus);
    return page;
}

// Each element's descriptor after its type's overall descriptor: the
// enclosure's none, each bay's "Slot N" (bays count from 1, as the
// controller numbers them).
std::vector<uint8_t> elementDescriptorPage(const EnclosureSpec& enclosure)
{
    std::vector<uint8_t> page(8, 0);
    const auto descriptor = [&page](const std::string& text) {
        // The offset is taken before the page grows and used as an index, since resizing may move
        // the bytes.
        const std::size_t at = page.size();
        page.resize(at + 4 + text.size(), 0);
        putBe16(page.data(), at + 2, static_cast<uint16_t>(text.size()));
        std::copy(text.begin(), text.end(), page.begin() + static_cast<std::ptrdiff_t>(at + 4));
    };
    // Three empty descriptors, of 4 bytes each: the enclosure type's overall one, the enclosure's
    // own and the slot type's overall one.
    descriptor("");
    descriptor("");
    descriptor("");
    for (unsigned bay = 1; bay <= enclosure.bayCount; ++bay)
        descriptor("Slot " + std::to_string(bay));
    header(page, ElementDescriptor);
    return page;
}

} // namespace

void addCageSesPages(const ControllerSpec& controller, std::size_t cage, SimDisk& processor)
{
    processor.diagnosticPages[Configuration] = configurationPage(controller, cage);
    processor.diagnosticPages[EnclosureStatus] = statusPage(controller.enclosures[cage]);
    processor.diagnosticPages[ElementDescriptor] = elementDescriptorPage(controller.enclosures[cage]);
    std::vector<uint8_t> supported = {SupportedPages, Configuration, EnclosureStatus, ElementDescriptor};
    auto listed = processor.diagnosticPages.find(SupportedPages);
    // Keeps the codes the processor already listed, from byte 4 after that page's header, and
    // skips those already present. A list of 00h and 0Eh thus adds only 0Eh, giving 00h, 01h, 02h,
    // 07h, 0Eh and a length of 5.
    if (listed != processor.diagnosticPages.end())
        for (std::size_t i = 4; i < listed->second.size(); ++i)
            if (std::find(supported.begin(), supported.end(), listed->second[i]) == supported.end())
                supported.push_back(listed->second[i]);
    std::sort(supported.begin(), supported.end());
    // This page has no generation code, so it is put together here without `header`; its codes
    // start at byte 4.
    std::vector<uint8_t> page = {SupportedPages, 0, 0, static_cast<uint8_t>(supported.size())};
    page.insert(page.end(), supported.begin(), supported.end());
    processor.diagnosticPages[SupportedPages] = page;
}

} // namespace Machines
} // namespace Sim
