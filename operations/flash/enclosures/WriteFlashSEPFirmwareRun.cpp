// The flash of several enclosure processors below a controller or a host
// bus adapter with one image the caller holds: the choice of processors,
// the pause of the controller, one worker a processor, run one after
// another or in threads started in batches and all joined before anything
// else happens, the resets, the wait, the rescan, the search for each
// processor, the resume of the controller, and the processors that failed
// as one list of their returns.
#include "operations/flash/enclosures/WriteFlashSEPFirmware.h"

#include "common/containers/Algorithms.h"
#include "common/text/Conversion.h"
#include "common/streams/DebugLogger.h"
#include "common/containers/List.h"
#include "common/synchronization/Sleep.h"
#include "common/synchronization/Thread.h"
#include "common/synchronization/ThreadGroup.h"
#include "core/search/DeviceFinder.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/discovery/enclosures/EnclosureVocabulary.h"
#include "operations/flash/controller/ControllerActivity.h"
#include "operations/flash/module/FlashImageArgument.h"
#include "operations/flash/module/FlashModVocabulary.h"
#include "operations/flash/enclosures/ModeEFSEPFlashThreadable.h"
#include "operations/flash/enclosures/SepFlashAvailability.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/enclosures/SEPVocabulary.h"
#include "schema/search/SortPredicate.h"
#include "transport/scsi/EnclosureCommands.h"

#include <memory>
#include <vector>

namespace Operations {

namespace {

namespace Names = Interface::FlashMod::SEP;
namespace Status = Interface::KAVUMod::OperationReturn;
namespace Ctl = Interface::StorageMod::ArrayController;
using Interface::FlashMod::FlashLogMask;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;
using Interface::KAVUMod::Device::ATTR_NAME_UNIQUE_ID;
using Interface::StorageMod::SEP::ATTR_NAME_PRODUCT_ID;

const char* const UnknownProduct = "UNKNOWN";
// Reset-option processors are flashed this many at a time by default, and
// rest this long before their resets.
constexpr uint16_t ResetOptionBatch = 8;
constexpr unsigned ResetOptionPauseMs = 2000;
// Families whose controllers find the processors again without a rescan.
const char* const NoRescanFamilies[] = {
    "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX",
    "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VOXTRAL",
    "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TROLLAN",
};

using Workers = std::vector<std::unique_ptr<SEPFlashThreadable>>;

void log(const char* text) { Common::DebugLogger::Log(FlashLogMask, "%s", text); }

void argumentProblem(const char* status, const char* argument, Core::OperationReturn& result)
{
    DeviceCommandReturn::ArgumentProblem(status, argument, result);
}

// The failed workers' returns as one list; `result` is left alone when
// none failed.
void gatherFailures(const Workers& workers, Core::OperationReturn& result)
{
    Common::list<Core::OperationReturn> failed;
    for (const auto& worker : workers)
        if (!worker->result())
            failed.push_back(worker->result());
    if (failed.empty())
        return;
    result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_OPERATION_RETURN_LIST);
    result.Receive(Core::Attribute(Status::ATTR_NAME_OPERATION_RETURN_LIST, Core::AttributeValue(failed)));
}

Core::DeviceList sepsBelow(const Common::shared_ptr<Core::Device>& device,
                           const std::pair<const char*, std::string>* uniqueId = nullptr)
{
    Core::DeviceFinder finder(device);
    finder.AddAttribute(Core::Attribute(ATTR_NAME_TYPE, Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP));
    if (uniqueId != nullptr)
        finder.AddAttribute(Core::Attribute(uniqueId->first, uniqueId->second));
    Core::DeviceList found;
    finder.find(found, Core::DeviceFinder::DOWN);
    return found;
}

void rescan(SCSIDevice& scsi)
{
    log("Scanning for the devices");
    CISSScan scan;
    scan(scsi);
    log("Scan completed");
}

} // namespace

Core::OperationReturn WriteFlashSEPFirmware::visit(Schema::ArrayController& controller)
{
    return visit(controller, &controller, controller);
}

Core::OperationReturn WriteFlashSEPFirmware::visit(Schema::HostBusAdapter& adapter)
{
    return visit(adapter, nullptr, adapter);
}

Core::OperationReturn WriteFlashSEPFirmware::visit(Core::Device& device, BMICDevice* bmic, SCSIDevice& scsi)
{
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    const Common::shared_ptr<Core::Device> self = device.getDevicePtr();
    const bool onHba = SepFlashAvailability::isHba(storageSystemFinder(self));

    // The arguments, all checked.
    const bool productGiven = hasArgument(ATTR_NAME_PRODUCT_ID);
    const std::string product = getArgValue(ATTR_NAME_PRODUCT_ID);
    const bool realProduct = productGiven && product != UnknownProduct;
    const bool uniqueIds = hasArgument(ATTR_NAME_UNIQUE_ID);
    if (!hasArgument(Names::ATTR_NAME_BUFFER_ADDRESS))
        argumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Names::ATTR_NAME_BUFFER_ADDRESS, result);
    if (!hasArgument(Names::ATTR_NAME_BUFFER_SIZE))
        argumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Names::ATTR_NAME_BUFFER_SIZE, result);
    if (!uniqueIds && !productGiven)
        argumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, ATTR_NAME_PRODUCT_ID, result);
    if (!realProduct && !uniqueIds)
        argumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, ATTR_NAME_UNIQUE_ID, result);
    if (uniqueIds && realProduct) {
        result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
        result.Receive(Core::Attribute(Status::ATTR_NAME_OPERATION_FAILURE_REASON,
                                       Interface::FlashMod::OperationReturn::
                                           ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_ARGUMENT_COMBINATION));
    }
    // The wait is kept in milliseconds in 32 bits.
    const bool rescanDelayGiven = hasArgument(Names::ATTR_NAME_RESCAN_DELAY);
    const unsigned long long rescanDelay =
        Conversion::toNumber<unsigned long long>(getArgValue(Names::ATTR_NAME_RESCAN_DELAY));
    if (result && rescanDelayGiven && rescanDelay > MaxRescanDelaySeconds)
        argumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Names::ATTR_NAME_RESCAN_DELAY, result);

    const bool resetSep = !hasArgument(Names::ATTR_NAME_RESET_SEP) ||
                          hasArgumentAndIs(Names::ATTR_NAME_RESET_SEP, Names::ATTR_VALUE_RESET_SEP_TRUE);
    const bool disableHotplug = !hasArgument(Names::ATTR_NAME_DISABLE_HOTPLUG_EVENTS) ||
                                hasArgumentAndIs(Names::ATTR_NAME_DISABLE_HOTPLUG_EVENTS,
                                                 Names::ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_TRUE);
    const bool serial = !hasArgumentAndIs(Names::ATTR_NAME_FLASH_TYPE, Names::ATTR_VALUE_FLASH_TYPE_PARALLEL);
    std::string productId = UnknownProduct;
    Common::list<Common::shared_ptr<Core::Device>> seps;

    // The processors.
    if (result && realProduct) {
        for (const Common::shared_ptr<Core::Device>& sep : sepsBelow(self))
            if (sep->hasAttributeAndIs(ATTR_NAME_PRODUCT_ID, product) || getFlashProductID(sep) == product)
                seps.push_back(sep);
        if (!seps.empty())
            productId = getFlashProductID(seps.front());
    } else if (result && uniqueIds) {
        for (auto argument = beginArgument(); argument != endArgument() && result; ++argument) {
            if (argument->second.first != ATTR_NAME_UNIQUE_ID)
                continue;
            const std::pair<const char*, std::string> wanted(ATTR_NAME_UNIQUE_ID, argument->second.second.text());
            const Core::DeviceList found = sepsBelow(self, &wanted);
            if (found.empty()) {
                argumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ATTR_NAME_UNIQUE_ID, result);
            } else {
                seps.push_back(found.front());
                productId = getFlashProductID(found.front());
            }
        }
    }
    uint16_t batch = static_cast<uint16_t>(seps.size());
    if (hasArgument(Names::ATTR_NAME_MAX_SEPS_PARALLEL_FLASHABLE))
        batch = Conversion::toNumber<unsigned short>(getArgValue(Names::ATTR_NAME_MAX_SEPS_PARALLEL_FLASHABLE));
    else if (FlashProducts::isResetOption(productId))
        batch = ResetOptionBatch;

    // The image, checked before anything is sent.
    uint32_t size = 0;
    unsigned char* image = nullptr;
    if (result)
        image = FlashImage::heldImage(*this, size, result);

    const bool paused = result && productId != UnknownProduct && !onHba && bmic != nullptr;
    if (paused)
        ControllerActivity::pause(*bmic, disableHotplug);

    if (result) {
        FlashProductInfo info;
        if (!seps.empty())
            lookupFlashInfo(seps.front(), info);
        if (productId != UnknownProduct) {
            if (rescanDelayGiven)
                info.resetWaitMs = static_cast<uint32_t>(rescanDelay * 1000);
            if (info.instanceLimit > 1) {
                if (FlashProducts::isDeviceNumberOrder(productId))
                    Common::sort(seps.begin(), seps.end(),
                                 Core::SortPredicate<unsigned short>(Interface::StorageMod::SEP::ATTR_NAME_DEVICE_NUMBER,
                                                                     false));
                else
                    Common::sort(seps.begin(), seps.end(),
                                 Core::SortPredicate<unsigned short>(
                                     Interface::StorageMod::EnclosureDiscovery::ATTR_NAME_BOX, true));
            }
        }
        Workers workers;
        for (const Common::shared_ptr<Core::Device>& sep : seps) {
            if (!checkIsSEPModelRegisteredForFlashing(sep) || !checkSEPFWVersion(sep))
                continue;
            if (info.flashMode == FlashMode::DeferredThenReset)
                workers.push_back(std::make_unique<ModeEFSEPFlashThreadable>(sep, productId, image, size, !onHba));
            else if (info.flashMode == FlashMode::WithOffsets)
                workers.push_back(std::make_unique<Mode7SEPFlashThreadable>(sep, productId, image, size, !onHba));
            else if (info.flashMode == FlashMode::Deferred)
                workers.push_back(
                    std::make_unique<ModeESEPFlashThreadable>(sep, productId, image, size, !onHba, info.transferSize));
        }
        const bool mayReset = productId != UnknownProduct && resetSep;
        const bool resetOption = FlashProducts::isResetOption(productId);

        if (serial) {
            Core::OperationReturn lastFailure(Status::ATTR_VALUE_STATUS_SUCCESS);
            log("Serial flash started");
            bool allGood = true;
            for (const auto& worker : workers) {
                worker->PauseDeviceActivity();
                worker->Flash();
                if (!worker->result()) {
                    lastFailure = worker->result();
                    allGood = false;
                }
                if (mayReset && canPerformReset(info, lastFailure)) {
                    if (resetOption)
                        Common::Synchronization::Sleep(ResetOptionPauseMs);
                    worker->Reset();
                    worker->ResumeDeviceActivity();
                    log("Waiting for the SEP to come back online after reset");
                    Common::Synchronization::Sleep(info.resetWaitMs);
                    if (!onHba) {
                        rescan(scsi);
                        worker->Ping();
                    }
                    if (!worker->result())
                        allGood = false;
                } else {
                    worker->ResumeDeviceActivity();
                }
            }
            if (!allGood)
                gatherFailures(workers, result);
        } else {
            log("Parallel flash started");
            std::vector<std::unique_ptr<Common::Synchronization::Thread>> threads;
            Common::Synchronization::ThreadGroup group;
            uint16_t number = 0;
            for (const auto& worker : workers) {
                ++number;
                threads.push_back(std::make_unique<Common::Synchronization::Thread>(*worker));
                // No thread ran it: it did not flash.
                if (!threads.back()->attached())
                    worker->markNotStarted();
                group.Add(threads.back().get());
                if (batch != 0 && number % batch == 0) {
                    group.JoinAll();
                    group.Clear();
                }
            }
            group.JoinAll();
            group.Clear(); // the run owns the thread objects
            gatherFailures(workers, result);
            if (mayReset && canPerformReset(info, result)) {
                if (resetOption)
                    Common::Synchronization::Sleep(ResetOptionPauseMs);
                for (const auto& worker : workers) {
                    worker->Reset();
                    worker->ResumeDeviceActivity();
                }
                log("Waiting for the SEP to come back online after reset");
                Common::Synchronization::Sleep(info.resetWaitMs);
                bool skipRescan = false;
                for (const char* family : NoRescanFamilies)
                    skipRescan = skipRescan || device.hasAttributeAndIs(Ctl::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, family);
                if (!onHba && !skipRescan)
                    rescan(scsi);
                for (const auto& worker : workers)
                    if (!onHba)
                        worker->Ping();
                gatherFailures(workers, result);
            } else {
                for (const auto& worker : workers)
                    worker->ResumeDeviceActivity();
            }
        }
    }
    // The controller is never left paused, whatever became of the flash.
    if (paused)
        ControllerActivity::resume(*bmic);
    return result;
}

} // namespace Operations
