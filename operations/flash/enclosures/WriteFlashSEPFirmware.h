// Enclosure-processor (SEP) firmware: "OPERATION_WRITE_FLASH_SEP_FIRMWARE".
// Performed on a processor it flashes that one, from an image file or from
// bytes the caller holds; performed on a controller or a host bus adapter
// it flashes the processors below it chosen by product or by unique id,
// one after another or in parallel threads started in batches, resets
// those whose mode activates the firmware by a reset, waits, has the
// controller rescan and finds each again (WriteFlashSEPFirmwareRun.cpp).
//
// Behind a controller its background activity is paused for the flash and
// always resumed afterwards, whatever became of the flash.
//
// The product and revision tests are its static members; they keep no
// state of the operation.
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceOperation.h"
#include "operations/flash/module/FlashProductInfo.h"
#include "schema/controllers/ArrayController.h"
#include "schema/controllers/HostBusAdapter.h"
#include "schema/enclosures/SEP.h"

#include <string>

class BMICDevice;
class SCSIDevice;

namespace Operations {

class WriteFlashSEPFirmware : public Schema::VisitorArrayController,
                              public Schema::VisitorSEP,
                              public Schema::VisitorHostBusAdapter,
                              public Core::DeviceOperation,
                              public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    // No creator will wait for the reset of these products longer than this
    // many seconds: the wait is kept in milliseconds in 32 bits.
    static constexpr unsigned MaxRescanDelaySeconds = 4294967;

    WriteFlashSEPFirmware() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // The run over the processors below the controller or adapter.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Core::OperationReturn visit(Schema::HostBusAdapter& adapter) override;
    // One processor, from "ATTR_NAME_FIRMWARE_FILE_NAME", or from the bytes
    // held when both buffer arguments are given.
    Core::OperationReturn visit(Schema::SEP& sep) override;
    // One processor from the bytes held.
    Core::OperationReturn visitOld(Schema::SEP& sep);
    // The run: `bmic` (null on an adapter) carries the pause and resume of
    // the controller's background activity, `scsi` the rescan.
    Core::OperationReturn visit(Core::Device& device, BMICDevice* bmic, SCSIDevice& scsi);

    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    // The reset choice for the reset-option products, and behind a
    // controller the hot-plug choice, below `node`.
    void setFlashOption(Common::shared_ptr<Core::Capability> node, std::string productId, bool behindController);
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // The processor's product id as its family folds it; the generic
    // processor's id for one without a row while any processor may be
    // flashed.
    static std::string getFlashProductID(Common::shared_ptr<Core::Device> device);
    // Copies the processor's row into `info`; without a row `info` keeps
    // what it holds.
    void lookupFlashInfo(Common::shared_ptr<Core::Device> device, FlashProductInfo& info) const;
    static bool checkIsSEPModelRegisteredForFlashing(Common::shared_ptr<Core::Device> device);
    // The firmware revision is not below the product's minimum; true
    // without a row or a minimum, and for a revision that is no number.
    static bool checkSEPFWVersion(Common::shared_ptr<Core::Device> device);
    // Registered, at its minimum revision and flashed with an activating
    // reset (mode EFh).
    static bool checkIsSEPModelResetable(Common::shared_ptr<Core::Device> device);

private:
    // The single-processor flash with the image from the file or held.
    Core::OperationReturn flashOne(Schema::SEP& sep, bool fromFile);
};

} // namespace Operations
