// The read that fills a controller device with its attributes. In the
// top-down pass of a re-enumeration it sends the identify command and the
// sense commands, decides the controller's status and state, and calls the
// publishing steps in a fixed order (later steps read what earlier ones
// published); in the bottom-up pass it only recounts what was found below
// the controller. Its capability is the controller's RAID menu.
#pragma once

#include "common/containers/CopyPtr.h"
#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "operations/discovery/senses/EnumerationSenses.h"
#include "operations/info/controller/ControllerInfoRecords.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

class EnumerationSenses;

class ReadArrayControllerInfo : public Schema::VisitorArrayController,
                                public Core::CapabilityPublisher,
                                public Core::DeviceOperation {
public:
    using Core::DeviceOperation::visit;
    using Identify = Common::copy_ptr<_IDENTIFY_CONTROLLER>;

    static constexpr unsigned short MNP_DEFAULT = 60;
    static constexpr unsigned char POST_PROMPT_TIMEOUT_DEFAULT = 15;
    static constexpr unsigned char POST_PROMPT_TIMEOUT_MIN = 0;
    static constexpr unsigned char POST_PROMPT_TIMEOUT_MAX = 255;

    // Runs in the top-down and the bottom-up pass.
    ReadArrayControllerInfo() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_EVERY_PASS) {}

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The RAID levels and stripe sizes of the controller `device` belongs
    // to; an empty root below a host bus adapter or a failed controller.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_READ; }

    // The publishing steps, in the order the read calls them.
    void publishDriveTypeCounts(Schema::ArrayController& controller);
    // The controller-parameter sense is taken from `senses` when the run
    // had it.
    void publishControllerAndHBAModeInfo(Schema::ArrayController& controller, const Identify& identify,
                                         const EnumerationSenses& senses = EnumerationSenses());
    void publishDisabledConfigInfo(Schema::ArrayController& controller, const Identify& identify);
    void publishIdentifyInfo(Schema::ArrayController& controller, const Identify& identify);
    void publishSubsystemSystemInfo(Schema::ArrayController& controller,
                                    const Common::copy_ptr<_SUBSYSTEM_PARAMETERS>& subsystem);
    void publishAcceleratorInfo(Schema::ArrayController& controller, const Common::copy_ptr<_CACHE_CONFIG_STATUS>& cache,
                                const Identify& identify);
    void publishCacheSizeInfo(Schema::ArrayController& controller, const Common::copy_ptr<_CACHE_CONFIG_STATUS>& cache,
                              const Identify& identify);
    static void publishCacheRatioInfo(Core::Device& controller, const Identify& identify,
                               const Common::copy_ptr<_CACHE_CONFIG_STATUS>& cache);
    static void publishParameterInfo(Core::Device& controller, const Identify& identify,
                                     const Common::copy_ptr<_CONTROLLER_PARAMETERS>& parameters,
                                     const Common::copy_ptr<_SUBSYSTEM_PARAMETERS>& subsystem,
                                     const std::string& text);
    void publishPowerMode(Schema::ArrayController& controller, const Identify& identify);
    static void publishSurfaceStatusInfo(Core::Device& controller, const Identify& identify,
                                         const Common::copy_ptr<_SURFACE_STATUS>& surface);
    static void publishMNPStatusInfo(Core::Device& controller, const Identify& identify,
                                     const Common::copy_ptr<_MNP_STATUS>& mnp);

    static Common::shared_ptr<Core::Capability> getRaidCapabilityPtr(Common::shared_ptr<Core::Device> device);

    // Whether the firmware filled a later member of the identify reply: it
    // reports its fixed structure length (dwYetMoreControllerFlags bit 20)
    // and the member's first byte lies inside it.
    static bool isControllerModeFieldValid(const Identify& identify);
    static bool isExtraControllerFlagsValid(const Identify& identify);
    static bool isEvenMoreControllerFlagsValid(const Identify& identify);
    // The controller runs in a mode whose RAID-side information is read:
    // no valid current mode, or mode 0 or 2.
    static bool isBrisnelMode(const Identify& identify);
    // The controller transforms arrays without loss on power failure.
    static bool isATransformer(Schema::ArrayController& controller);

private:
    // Steps of a top-down run on a controller of a known family, from the
    // expansion ability to the power mode; the guarded senses leave their
    // failure in `result`.
    void readKnownController(Schema::ArrayController& controller, const Identify& identify, const std::string& name,
                             const std::string& family, const EnumerationSenses& senses,
                             Core::OperationReturn& result);
    // False when a configured logical drive comes from a newer
    // configuration version than this system reads.
    bool scanLogicalDriveConfigurations(Schema::ArrayController& controller, const Identify& identify,
                                        const EnumerationSenses& senses);
    // The guarded senses of a normal run, each only while `result` holds
    // no failure.
    void readGuardedSenses(Schema::ArrayController& controller, const Identify& identify, const std::string& family,
                           const EnumerationSenses& senses, Core::OperationReturn& result);

    // The stretches of publishIdentifyInfo, in their order.
    void publishIdentifyFeatures(Schema::ArrayController& controller, const Identify& identify,
                                 const std::string& family);
    void publishIdentifyEncryption(Schema::ArrayController& controller, const Identify& identify);
    void publishIdentifyPcieAndSsdCaching(Schema::ArrayController& controller, const Identify& identify,
                                          const std::string& family);
    void publishIdentifyRaidFeatures(Schema::ArrayController& controller, const Identify& identify,
                                     const std::string& family);
};

} // namespace Operations

// The controller's display name: its model name from the controller name,
// else its vendor and product identification, else "Brisnel".
std::string ArrayControllerMarketingNameFor(Core::Device* device);
