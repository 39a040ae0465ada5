// The buses and physical devices of a simulated firmware-API adapter that
// is asked about its devices with device control requests: the bus
// information, the device handle walk, each device's probe record and
// its fingerprint. Capacities and slices come from AacDriveSlices.
#pragma once

#include "simulator/aac/AacAdapter.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace Sim {

struct AacBusEntry {
    uint8_t id = 7;     // the adapter's own identifier on the bus
    uint8_t kind = 1;
    uint32_t type = 0;  // firmware bus type
    uint8_t ports = 0;
    uint16_t speed = 0; // 0: unknown
};

// A device as its probe record describes it.
struct AacProbedDevice {
    uint32_t bus = 0, target = 0, lun = 0;
    uint8_t peripheral = 0; // qualifier and device type
    bool ready = true;
    bool removable = false;
    std::string inquiry = "SIMVEND SIMDISK 1000    "; // 24 bytes
    std::string revision = "0001";
    std::string vendorSpecific;                      // 16 bytes
    uint32_t identWord = 0;
    uint8_t slot = 0;
    uint8_t transferFlags = 0x20; // synchronous
    uint8_t wide = 1;
    uint8_t rateFactor = 40;
    uint8_t transferOffset = 8;
    uint32_t speed = 0;           // carried from probe version 2 on
    uint32_t busType = 0;
    uint32_t deviceType = 1;
    uint64_t worldWideName = 0;   // written most significant byte first
    uint32_t queue = 0;
    uint32_t enclosure = 0;
    uint32_t fingerprint = 0;     // the answer to the fingerprint request
    bool answersProbe = true;
    bool smartCapable = false;    // probe flag byte 80, bit 0
};

class AacBusModel {
public:
    // Installs the answers on `adapter`, which keeps them. Device handles
    // are packed as the API packs them for the adapter's handle width.
    AacBusModel(AacAdapter& adapter, bool wideHandles = false);

    void setBuses(std::vector<AacBusEntry> buses, uint32_t devicesPerBus, uint32_t version);
    // The probe record's version; with `enhanced` clear only the older,
    // shorter probe is answered.
    void setProbeVersion(uint32_t version, bool enhanced = true);
    void add(const AacProbedDevice& device);
    // The peripheral byte (qualifier and device type) the probe record of
    // the device at `handle` answers from now on; false for no such device.
    bool setPeripheral(uint32_t handle, uint8_t peripheral);
    // The revision the probe record of the device at `handle` answers from
    // now on (a drive that took new firmware); false for no such device.
    bool setRevision(uint32_t handle, const std::string& revision);
    uint32_t handleOf(uint32_t bus, uint32_t target, uint32_t lun) const;

    static constexpr uint32_t GetDeviceHandle = 1;
    static constexpr uint32_t GetDeviceProbeInfo = 5;
    static constexpr uint32_t GetBusInfo = 9;
    static constexpr uint32_t EnhancedGetDeviceProbeInfo = 11;
    static constexpr uint32_t EnhancedGetBusInfo = 12;
    static constexpr uint32_t GetDeviceFingerPrint = 88;

private:
    // `edit` applied to the device at `handle`; false for no such device.
    bool change(uint32_t handle, const std::function<void(AacProbedDevice&)>& edit);

    struct State {
        mutable std::mutex mutex;
        bool wide = false;
        std::vector<AacBusEntry> buses;
        uint32_t devicesPerBus = 16;
        uint32_t busVersion = 4;
        uint32_t probeVersion = 5;
        bool enhancedProbe = true;
        std::vector<AacProbedDevice> devices; // in bus, target, LUN order
        // The first device of each handle, made again after a device joins.
        mutable std::unordered_map<uint32_t, size_t> firstByHandle;
        mutable bool handlesKnown = false;
        uint32_t handleOf(uint32_t bus, uint32_t target, uint32_t lun) const;
        std::array<uint32_t, 3> decode(uint32_t handle) const;
        const AacProbedDevice* byHandle(uint32_t handle) const;
        const AacProbedDevice* after(uint32_t handle, bool first) const;
        void writeBusInfo(Aac::Bytes data, bool enhanced) const;
        void writeProbe(const AacProbedDevice& device, Aac::Bytes data, bool enhanced) const;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace Sim
