// The discovery of the drives the operating system reaches without an
// array controller. Behind a CSMI adapter: every drive of its SAS topology
// except those behind an expander that carries an enclosure processor
// (their enclosure lists them). Behind an NVMe controller or another
// adapter: one drive per storage volume whose transport is known. In an
// enclosure behind an adapter: one drive per handle of its drive list. A
// drive is kept only when its identification accepts it.
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/Filter.h"
#include "operations/discovery/module/StorageModuleNames.h"
#include "schema/controllers/HostBusAdapter.h"
#include "schema/enclosures/StorageEnclosure.h"

#include <string>

namespace Operations {

class DiscoverNonBrisnelPhysicalDriveFilter : public Core::Filter {
public:
    ~DiscoverNonBrisnelPhysicalDriveFilter() override = default;
    // Always available.
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

class DiscoverNonBrisnelPhysicalDrive : public Schema::VisitorHostBusAdapter,
                                        public Schema::VisitorStorageEnclosure,
                                        public Core::DeviceOperation {
public:
    using Core::DeviceOperation::visit;
    static constexpr const char* Name =
        Interface::StorageMod::Registration::OPERATION_DISCOVER_NON_BRISNEL_PHYSICAL_DRIVES;

    DiscoverNonBrisnelPhysicalDrive() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    ~DiscoverNonBrisnelPhysicalDrive() override = default;

    // Both always succeed.
    Core::OperationReturn visit(Schema::HostBusAdapter& adapter) override;
    Core::OperationReturn visit(Schema::StorageEnclosure& enclosure) override;
    std::string nameImpl() const override { return Name; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_DISCOVER; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // The drives of the adapter's storage volumes, under `parent`.
    Core::OperationReturn discover(Core::Device& parent, const std::string& adapterHandle, bool nvme);
    // One volume's drive, identified by the volume's transport.
    // `severalNamespaces`: the volume is one of several namespaces of one
    // NVMe controller.
    void doPublish(Core::Device& parent, const std::string& volumeHandle, bool nvme, const std::string& adapterHandle,
                   bool severalNamespaces = false);

    // The identifications of a new drive; each answers whether the drive
    // is kept. A drive left without a unique identifier by them is given
    // "CHK_" and a CRC-32: of its handle behind a SAS adapter; behind a
    // storage volume, whose handle changes with the node's name and mount
    // state, of where its device sits (a SCSI device: its PCI function and
    // its address with the host counted from that function's first host;
    // another: its sysfs folder), its model and serial number.
    //
    // SCSI: INQUIRY and its pages 00h, 80h, 83h and B1h, MODE SENSE page
    // 04h, READ CAPACITY (10) and (16). `combined`: the identifier joins
    // world wide identifier and serial number and the interface is NVMe;
    // `capacityOnly`: only the capacity is read. A disk without a world
    // wide identifier keeps the identity INQUIRY and page 80h gave, takes
    // no identifier and is accepted on its capacity alone.
    static bool ReadSASDeviceInfo(Common::shared_ptr<Core::Device> drive, bool combined, bool capacityOnly);
    // The same, telling in `identityRead` whether every command of the
    // identification was answered by a unit that can be reached (a page the
    // unit does not list is none it failed to read).
    static bool ReadSASDeviceInfo(Common::shared_ptr<Core::Device> drive, bool combined, bool capacityOnly,
                                  bool& identityRead);
    // ATA IDENTIFY DEVICE. A drive without world wide name and serial
    // number takes no identifier here: like a nameless SCSI disk, it is
    // known by where it sits.
    static bool ReadSATADeviceInfo(Common::shared_ptr<Core::Device> drive);
    // NVMe Identify Controller, then the capacity from Identify Namespace
    // or through SCSI; the full SCSI identification when the NVMe command
    // fails. The identifier is the controller's serial number; with
    // `severalNamespaces` (the controller has more than one) it is the
    // serial number, ":" and the namespace identifier the driver gives.
    static bool ReadNVMEDeviceInfo(Common::shared_ptr<Core::Device> drive);
    static bool ReadNVMEDeviceInfo(Common::shared_ptr<Core::Device> drive, bool severalNamespaces);
};

} // namespace Operations
