#include "simulator/aac/physical/AacSes2Processor.h"

#include "simulator/kernel/SimBytes.h"

#include <algorithm>
#include <map>

namespace Sim {

namespace {

// The SES-2 kind the firmware reports in a processor's information.
constexpr uint32_t KindSes2 = 80;
constexpr uint32_t SendDiagnostic = (100u << 16) | 0x2000;
constexpr uint32_t ReceiveDiagnostic = (100u << 16) | 0x2002;
constexpr size_t PageCodeWord = 12;
constexpr size_t EnclosureDataLengthWord = 28;
// The FIB header and the answer words: what a FIB's data cannot use.
constexpr uint32_t FibOverhead = 64;
// Device requests: the handle walk and the bus information, which name
// no device.
constexpr uint32_t GetDeviceHandle = 1;
constexpr uint32_t GetBusInfo = 9;
constexpr uint32_t EnhancedGetBusInfo = 12;
constexpr size_t HandleWord = 12;
constexpr size_t RequestWord = 16;
constexpr size_t StatusWord = 0;
constexpr uint8_t PeripheralEnclosureServices = 13;

void putText(std::vector<unsigned char>& page, size_t offset, const std::string& text)
{
    std::copy(text.begin(), text.end(), page.begin() + static_cast<std::ptrdiff_t>(offset));
}

// Page 00h: the pages the processor answers.
std::vector<unsigned char> supportedPages()
{
    return {0x00, 0, 0, 3, 0x00, 0x01, 0x02};
}

// Page 01h: one enclosure descriptor (no secondary subenclosures) and the
// type descriptor headers: the enclosure, the cooling elements, the alarm.
std::vector<unsigned char> configurationPage(const AacSes2Identity& identity)
{
    constexpr size_t DescriptorAt = 8, DescriptorLength = 36, HeadersAt = DescriptorAt + 4 + DescriptorLength;
    std::vector<unsigned char> page(HeadersAt + 12, 0);
    page[0] = 0x01;
    putBe16(page.data(), 2, static_cast<uint16_t>(page.size() - 4));
    putBe32(page.data(), 4, AacSes2Processor::GenerationCode);
    page[DescriptorAt] = 0x11; // processor 1 of 1
    page[DescriptorAt + 2] = 3;
    page[DescriptorAt + 3] = DescriptorLength;
    putBe64(page.data(), DescriptorAt + 4, identity.worldWideName);
    putText(page, DescriptorAt + 12, identity.vendor.substr(0, 8));
    putText(page, DescriptorAt + 20, identity.product.substr(0, 16));
    putText(page, DescriptorAt + 36, identity.revision.substr(0, 4));
    const uint8_t headers[3][2] = {{AacSes2Processor::EnclosureElement, 1},
                                   {AacSes2Processor::CoolingElement, AacSes2Processor::CoolingElements},
                                   {AacSes2Processor::AudibleAlarmElement, 1}};
    for (size_t h = 0; h < 3; ++h) {
        page[HeadersAt + 4 * h] = headers[h][0];
        page[HeadersAt + 4 * h + 1] = headers[h][1];
    }
    return page;
}

// Page 02h: the overall status element and the elements of every type, the
// enclosure and the fans OK, the alarm as given.
std::vector<unsigned char> statusPage(const std::array<uint8_t, 4>& alarm)
{
    std::vector<unsigned char> page(AacSes2Processor::StatusPageSize, 0);
    page[0] = 0x02;
    putBe16(page.data(), 2, static_cast<uint16_t>(page.size() - 4));
    putBe32(page.data(), 4, AacSes2Processor::GenerationCode);
    constexpr size_t EnclosureAt = 12, FirstFanAt = 20;
    page[EnclosureAt] = 0x01;
    for (size_t fan = 0; fan < AacSes2Processor::CoolingElements; ++fan)
        page[FirstFanAt + 4 * fan] = 0x01;
    std::copy(alarm.begin(), alarm.end(), page.begin() + AacSes2Processor::AlarmElementAt);
    return page;
}

} // namespace

AacSes2Processor::AacSes2Processor(AacAdapter& adapter, uint32_t bus, uint32_t target,
                                   std::array<uint8_t, 4> alarmStatus, const AacSes2Identity& identity)
    : adapter_(adapter), router_(adapter), listing_(lister_, (adapter.model().options2 & (1u << 21)) != 0)
{
    AacProbedDevice device;
    device.bus = bus;
    device.target = target;
    device.peripheral = PeripheralEnclosureServices;
    device.inquiry = identity.vendor + identity.product;
    device.revision = identity.revision;
    device.worldWideName = identity.worldWideName;
    listing_.add(device);
    handle_ = listing_.handleOf(bus, target, 0);

    adapter_.setFibHandler(Aac::ContainerCommand, [this](Aac::Fib& fib) { answerDeviceRequest(fib); });
    router_.adopt({AacVmIoctl});
    service_.reset(new AacEnclosureService(adapter_));
    const AacAdapter::FibHandler service = adapter_.fibHandler(Aac::ContainerCommand);
    adapter_.setFibHandler(Aac::ContainerCommand, [this, service](Aac::Fib& fib) {
        announceLongReads(fib);
        service(fib);
    });
    router_.adopt({AacContainerRouter::EnclosureManagement});

    AacEnclosureProcessor processor;
    processor.info = {bus, target, 0, KindSes2, 0};
    processor.diagnosticPages[0x00] = supportedPages();
    processor.diagnosticPages[0x01] = configurationPage(identity);
    processor.diagnosticPages[0x02] = statusPage(alarmStatus);
    service_->model().processors.push_back(processor);
}

void AacSes2Processor::setAlarmStatus(std::array<uint8_t, 4> status)
{
    processor().diagnosticPages[0x02] = statusPage(status);
}

std::vector<std::vector<unsigned char>> AacSes2Processor::controlPages() const
{
    std::vector<std::vector<unsigned char>> pages;
    for (const AacEnclosureRequest& request : service_->model().requests)
        if (request.commandWord == SendDiagnostic && request.parameters[1] == 0x02)
            pages.emplace_back(request.data.begin(),
                               request.data.begin() +
                                   static_cast<std::ptrdiff_t>(std::min<size_t>(request.dataLength, request.data.size())));
    return pages;
}

void AacSes2Processor::announceLongReads(Aac::Fib& fib)
{
    // A page read into a buffer longer than one FIB carries is answered in
    // pages, the page's own length announced; everything else directly.
    const Aac::Bytes payload = fib.payload();
    if (payload.u32(0) != AacVmEnclosureMgt)
        return;
    uint32_t announced = 0;
    const bool longRead = payload.u32(4) == ReceiveDiagnostic &&
                          payload.u32(EnclosureDataLengthWord) > fib.senderSize() - FibOverhead;
    const std::map<uint32_t, std::vector<unsigned char>>& pages = processor().diagnosticPages;
    const auto page = pages.find(payload.u32(PageCodeWord));
    if (longRead && page != pages.end())
        announced = static_cast<uint32_t>(page->second.size());
    service_->model().announcedTotal = announced;
}

void AacSes2Processor::answerDeviceRequest(Aac::Fib& fib)
{
    const Aac::Bytes payload = fib.payload();
    const uint32_t request = payload.u32(RequestWord);
    if (request == GetDeviceHandle) {
        // The adapter's own devices first; where its walk ends, the
        // processor's listing goes on from the same place.
        const std::vector<unsigned char> asked(payload.data(), payload.data() + payload.size());
        adapter_.answerContainerFib(fib);
        if (payload.u32(StatusWord) == 0)
            return;
        payload.copy(0, asked.data(), asked.size());
        lister_.answerContainerFib(fib);
        return;
    }
    if (payload.u32(HandleWord) == handle_ && request != GetBusInfo && request != EnhancedGetBusInfo) {
        lister_.answerContainerFib(fib);
        return;
    }
    adapter_.answerContainerFib(fib);
}

} // namespace Sim
