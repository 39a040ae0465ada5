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

    // The storage system's key text, ",SV:" and the kept identifier.
    std::string toStringImpl() const override;
    // Another volume with the same kept identifier.
    bool operator==(const Core::Device& other) const override;
    Core::OperationReturn performImpl(Core::VisitorDevice& visitor) override;

private:
    std::string m_uniqueIdentifier;
    std::string m_model;
    std::string m_serialNumber;
};

} // namespace Schema
