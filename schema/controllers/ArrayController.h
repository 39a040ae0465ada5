// The framework node of a RAID controller of the BMIC family. It is the
// storage system whose key text heads those of the devices below it, the
// one device that sends BMIC commands itself (the devices below forward to
// it, so they share its handle, unit counts and per-opcode read sizes), and
// the holder of the support flags the configuration operations consult.
#pragma once

#include "common/containers/CloneableInherit.h"
#include "common/containers/CopyPtr.h"
#include "common/containers/SharedPtr.h"
#include "core/devicemodel/DeviceComposite.h"
#include "core/devicemodel/OperationRegistry.h"
#include "schema/controllers/ControllerRecords.h"
#include "transport/cache/ConcreteBMICDevice.h"
#include "transport/cache/ConcreteTransports.h"

#include <cstddef>
#include <string>

namespace Schema {

class ArrayController;

class VisitorArrayController {
public:
    virtual ~VisitorArrayController() = default;
    virtual Core::OperationReturn visit(ArrayController& controller) = 0;
};

class ArrayController
    : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, ArrayController>,
      public ConcreteBMICDevice,
      public ConcreteSCSIDevice,
      public DeviceOperationRegistry<ArrayController> {
public:
    // `flag` has no effect. Publishes only the type attribute.
    ArrayController(const std::string& handle, const bool& flag, const unsigned short& maxLogicalUnits,
                    const unsigned short& maxPhysicalUnits, const std::string& key);
    ArrayController(const ArrayController& other) = default;
    ~ArrayController() override = default;

    // The controller's handle (both transports hold the same text).
    using ConcreteBMICDevice::handle;

    // The six support flags from the identify-controller reply; a flag
    // whose byte lies beyond a short reply keeps its value.
    void InitializeSupport(const Common::copy_ptr<_IDENTIFY_CONTROLLER>& identify);

    bool allowRAID56() const { return m_allowRAID56; }
    bool allowNWayMirror() const { return m_allowNWayMirror; }
    bool extendedDrivemapSupport() const { return m_extendedDrivemapSupport; }
    bool over2TBSupport() const { return m_over2TBSupport; }
    bool sasFeatureSupport() const { return m_sasFeatureSupport; }
    bool splitMirrorSupport() const { return m_splitMirrorSupport; }
    bool getPowerlessTransformSupport() const { return m_powerlessTransformSupport; }
    void setPowerlessTransformSupport(bool supported) { m_powerlessTransformSupport = supported; }
    unsigned int getTransformationMemorySize() const { return m_transformationMemorySize; }
    void setTransformationMemorySize(unsigned int size) { m_transformationMemorySize = size; }
    bool hasTransformationMemory() const { return m_transformationMemorySize != 0; }

    // "ATTR_NAME_STATUS" = "ATTR_VALUE_STATUS_NOT_OK", then
    // "ATTR_NAME_CONTROLLER_STATE" = `reason`.
    void SetControllerStatusNotOk(const std::string& reason);
    // The controller's firmware family is the "STELLIX" one.
    bool isTessivController() const;

    // "AC:" and the key.
    std::string toStringImpl() const override;
    // Another array controller with the same key.
    bool operator==(const Core::Device& other) const override;
    Core::OperationReturn performImpl(Core::VisitorDevice& visitor) override;
    // Clears every attribute, then takes over the flags, the transformation
    // memory size and the powerless transform support of a newer array
    // controller. Key, transports and read sizes stay.
    void UpdateWith(Common::shared_ptr<Core::Device> newer) override;
    // Arrays go last; every other child goes before the first array.
    bool addChildImpl(Common::shared_ptr<Core::Device> child) override;

    // The recovery question of a one-button encryption setup: 255
    // printable characters and the terminating zero.
    static constexpr std::size_t QuestionSize = 256;
    static const char WriteSetEncryptionOneButtonSetupQuestion[QuestionSize];

    // Code-to-text maps of controller and drive codes.
    static std::string vornSupport(const unsigned char& code);
    static std::string devicePathSelectionMethod(const unsigned char& code);
    static std::string forcedTransferWidth(const unsigned char& code);
    static std::string forcedTransferMode(const unsigned char& code);
    static std::string redundancyFailReason(const unsigned char& code);
    static std::string cacheDisableCode(const unsigned short& code);
    // A count of 0 gives medium (rapid high for a rapid rebuild) whatever
    // the priority.
    static std::string expandPriority(const unsigned short& count, const unsigned char& priority);
    static std::string rebuildPriority(const bool& rapid, const unsigned short& count, const unsigned char& priority);

private:
    std::string m_key;
    bool m_allowRAID56 = true;
    bool m_allowNWayMirror = false;
    bool m_extendedDrivemapSupport = false;
    bool m_over2TBSupport = false;
    bool m_sasFeatureSupport = false;
    bool m_splitMirrorSupport = false;
    unsigned int m_transformationMemorySize = 0;
    bool m_powerlessTransformSupport = false;
};

// The device is an array ("ATTR_NAME_TYPE" is "ATTR_VALUE_TYPE_ARRAY").
bool isLogical(const Common::shared_ptr<Core::Device>& device);

} // namespace Schema
