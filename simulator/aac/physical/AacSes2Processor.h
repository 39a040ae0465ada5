// An SES-2 enclosure processor joined to a simulated firmware-API adapter
// that is already built (such as one of a simulated machine): the adapter
// lists it among its devices as a device of type 13 at its bus and target,
// its enclosure management enumerates it as an SES-2 processor, and the
// processor answers the SES diagnostic pages of a small enclosure — the
// enclosure itself, two cooling elements and one audible alarm — and keeps
// every Enclosure Control page it is sent.
//
// The adapter's own devices, container commands and everything else stay
// as they were; only the device requests that name the processor, the end
// of the device walk and the enclosure-management requests are answered
// here. The object must outlive every request made to the adapter.
#pragma once

#include "simulator/aac/AacAdapter.h"
#include "simulator/aac/physical/AacBusModel.h"
#include "simulator/aac/AacContainerRouter.h"
#include "simulator/aac/physical/AacEnclosure.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Sim {

// What the processor calls itself: in the adapter's device list, in its
// Configuration page, and (the world-wide name) as the enclosure's logical
// identifier there.
struct AacSes2Identity {
    std::string vendor = "SIMVEND ";         // 8 characters
    std::string product = "SIMSES ENCLOSURE"; // 16 characters
    std::string revision = "0001";           // 4 characters
    uint64_t worldWideName = 0x5000C0DE0E500001ull;
};

class AacSes2Processor {
public:
    // The generation code the Configuration and Enclosure Status pages
    // carry (bytes 4 to 7, big-endian).
    static constexpr uint32_t GenerationCode = 7;
    // The element types of the enclosure's type descriptor headers, in
    // page order, with their numbers of possible elements.
    static constexpr uint8_t EnclosureElement = 14;
    static constexpr uint8_t CoolingElement = 3;
    static constexpr uint8_t AudibleAlarmElement = 6;
    static constexpr uint8_t CoolingElements = 2;
    // Where the audible alarm's status element lies in the Enclosure
    // Status page (its control element lies at the same place in an
    // Enclosure Control page), and the size of both pages.
    static constexpr size_t AlarmElementAt = 32;
    static constexpr size_t StatusPageSize = 36;

    // Joins the processor, at `bus` and `target` (LUN 0), to `adapter`;
    // its audible alarm reports `alarmStatus` (status bytes 0 to 3).
    AacSes2Processor(AacAdapter& adapter, uint32_t bus, uint32_t target,
                     std::array<uint8_t, 4> alarmStatus = {0x01, 0, 0, 0}, const AacSes2Identity& identity = {});
    AacSes2Processor(const AacSes2Processor&) = delete;
    AacSes2Processor& operator=(const AacSes2Processor&) = delete;

    // Replaces the audible alarm's status bytes in the Enclosure Status page.
    void setAlarmStatus(std::array<uint8_t, 4> status);

    // The Enclosure Control pages the processor was sent, in order, each as
    // long as its send named.
    std::vector<std::vector<unsigned char>> controlPages() const;
    // Every enclosure-management request the adapter received.
    const std::vector<AacEnclosureRequest>& enclosureRequests() const { return service_->model().requests; }

    AacEnclosureProcessor& processor() { return service_->model().processors.front(); }
    uint32_t handle() const { return handle_; }

private:
    void answerDeviceRequest(Aac::Fib& fib);
    void announceLongReads(Aac::Fib& fib);

    AacAdapter& adapter_;
    // The router is made before the services it routes to.
    AacContainerRouter router_;
    // Answers the device requests of the processor's handle.
    AacAdapter lister_;
    AacBusModel listing_;
    std::unique_ptr<AacEnclosureService> service_;
    uint32_t handle_ = 0;
};

} // namespace Sim
