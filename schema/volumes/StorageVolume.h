// The framework node of a block device that the operating system presents
// behind an array controller or host bus adapter. SCSI commands go through
// its handle. Every volume gets an identifier, also when the operating
// system reports none: its serial number, else a checksum of its handle.
#pragma once

#include "common/containers/CloneableInherit.h"
#include "common/containers/SharedPtr.h"
#include "core/devicemodel/DeviceComposite.h"
#include "core/devicemodel/OperationRegistry.h"
#include "transport/cache/ConcreteTransports.h"
#include "transport/devices/KernelUnitIdentity.h"

#include <string>

namespace Schema {

class StorageVolume;

class VisitorStorageVolume {
public:
    virtual ~VisitorStorageVolume() = default;
    virtual Core::OperationReturn visit(StorageVolume& volume) = 0;
};

class StorageVolume
    : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, StorageVolume>,
      public ConcreteSCSIDevice,
      public DeviceOperationRegistry<StorageVolume> {
public:
    // Publishes the type and the identifier, model and serial number as
    // given, then keeps as identifier the one given, else "VSN_" and the
    // trimmed serial number, else "CHK_" and the CRC-32 of the handle.
    StorageVolume(const std::string& handle, const std::string& uniqueIdentifier, const std::string& model,
                  const std::string& serialNumber);
    StorageVolume(const StorageVolume& other) = default;
    ~StorageVolume() override = default;

    // The identifier the key text and identity use.
    const std::string& uniqueIdentifier() const { return m_uniqueIdentifier; }

    // What the kernel held of the volume's unit when the volume was last
    // read from the unit's answers: what tells, once the unit stops
    // answering, whether the kernel still knows it as this volume's.
    const Interface::SysMod::Discovery::KernelUnitIdentity& kernelIdentity() const { return m_kernelIdentity; }
    void noteKernelIdentity(const Interface::SysMod::Discovery::KernelUnitIdentity& identity)
    {
        m_kernelIdentity = identity;
    }
    // A volume read again takes what the kernel held of its unit then.
    void UpdateWith(Common::shared_ptr<Core::Device> newer) override;

    // The storage system's key text, ",SV:" and the kept identifier.
    std::string toStringImpl() const override;
    // Another volume with the same kept identifier.
    bool operator==(const Core::Device& other) const override;
    Core::OperationReturn performImpl(Core::VisitorDevice& visitor) override;

private:
    std::string m_uniqueIdentifier;
    std::string m_model;
    std::string m_serialNumber;
    Interface::SysMod::Discovery::KernelUnitIdentity m_kernelIdentity;
};

} // namespace Schema
