#include "operations/flash/enclosures/ModeEFSEPFlashThreadable.h"

#include "common/text/Conversion.h"
#include "common/streams/DebugLogger.h"
#include "core/search/DeviceFinder.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/discovery/enclosures/EnclosureVocabulary.h"
#include "operations/flash/module/FlashModVocabulary.h"
#include "operations/flash/module/FlashProductInfo.h"
#include "operations/flash/enclosures/SepFlashAvailability.h"
#include "operations/flash/enclosures/SepIdentity.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/search/ControllerFinders.h"
#include "schema/enclosures/SEPVocabulary.h"
#include "transport/devices/DeviceIterators.h"
#include "transport/scsi/FirmwareDownloadCommands.h"

#include <cctype>
#include <string>

namespace Operations {

namespace {

namespace Status = Interface::KAVUMod::OperationReturn;
namespace Names = Interface::FlashMod::SEP;
namespace Enclosure = Interface::StorageMod::EnclosureDiscovery;
using Interface::FlashMod::FlashLogMask;
using Interface::FlashMod::OperationReturn::ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR;

constexpr uint32_t PieceSize = 4096;
constexpr unsigned char EnclosureProcessors = 6;
constexpr uint32_t NotFoundBit = 0x80000000u;
// Firmware of the shifted-address product up to this version moves its id
// up by 8 across the reset; later firmware moves it down.
constexpr float ShiftUpToVersion = 1.42f;

void log(const std::string& text) { Common::DebugLogger::Log(FlashLogMask, "%s", text.c_str()); }

Common::shared_ptr<Core::Device> storageSystemOf(const Common::shared_ptr<Core::Device>& device)
{
    if (!device || !device->hasParent())
        return Common::shared_ptr<Core::Device>();
    return storageSystemFinder(device->pParent());
}

// A world-wide id of 16 hexadecimal digits with 8 added to its last byte,
// without a carry; empty for any other text.
std::string shifted(const std::string& wwid)
{
    if (wwid.size() != 16)
        return std::string();
    for (char c : wwid)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::string();
    unsigned char bytes[8];
    for (std::size_t i = 0; i < 8; ++i)
        bytes[i] = static_cast<unsigned char>(std::stoul(wwid.substr(2 * i, 2), nullptr, 16));
    bytes[7] = static_cast<unsigned char>(bytes[7] + 8);
    return Conversion::arrayToString(bytes, 8, "");
}

} // namespace

ModeEFSEPFlashThreadable::ModeEFSEPFlashThreadable(Common::shared_ptr<Core::Device> device,
                                                   const std::string& productId, unsigned char* imageBuffer,
                                                   unsigned int imageSize, bool behindController)
    : SEPFlashThreadable(device, productId, imageBuffer, imageSize, behindController), m_pSep(m_sep),
      m_binaryImage(FlashProducts::isBinaryImage(productId)),
      m_productTextMatch(FlashProducts::isProductTextMatch(productId)),
      m_shiftedAddress(FlashProducts::isShiftedAddress(productId))
{
    const Common::shared_ptr<Core::Device> storageSystem = storageSystemOf(m_device);
    if (!storageSystem || m_pSep == nullptr)
        return;
    if (SepFlashAvailability::isHba(storageSystem)) {
        m_wwid = m_device->getValueFor(Enclosure::ATTR_NAME_WWID);
        m_port = m_device->getValueFor(Enclosure::ATTR_NAME_PORT);
        m_box = Conversion::toNumber<unsigned char>(m_device->getValueFor(Enclosure::ATTR_NAME_BOX));
        m_alternatePort = m_port;
        m_alternateBox = m_box;
        m_firmwareVersion =
            Conversion::toNumber<float>(m_device->getValueFor(Interface::StorageMod::SEP::ATTR_NAME_FIRMWARE_REVISION));
        return;
    }
    auto* bmic = dynamic_cast<BMICDevice*>(storageSystem.get());
    SepIdentity identity;
    if (bmic != nullptr)
        SepIdentity::read(storageSystem, *bmic, m_pSep->bmicIndex(), identity);
    m_wwid = identity.wwid;
    if (portCounts(identity.port))
        m_port = identity.port;
    if (boxCounts(identity.box))
        m_box = identity.box;
    if (!m_port.empty() && m_box != 0) {
        Core::DeviceFinder finder(storageSystem);
        finder.AddAttribute(Core::Attribute(Interface::KAVUMod::Device::ATTR_NAME_TYPE,
                                            Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
        const Common::shared_ptr<Core::Device> controller = finder.find(Core::DeviceFinder::DOWN);
        if (controller &&
            controller->hasAttributeAndIs(Interface::StorageMod::ArrayController::ATTR_NAME_MULTI_PATH_SUPPORTED,
                                          "ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE") &&
            identity.activePathPresent()) {
            if (portCounts(identity.pathPort[identity.activePath]))
                m_alternatePort = identity.pathPort[identity.activePath];
            if (boxCounts(identity.pathBox[identity.activePath]))
                m_alternateBox = identity.pathBox[identity.activePath];
        }
    }
    if (m_shiftedAddress)
        m_firmwareVersion = Conversion::toNumber<float>(identity.firmware);
}

std::string ModeEFSEPFlashThreadable::location() const
{
    return (m_port.empty() ? m_alternatePort : m_port) + ":" +
           std::to_string(static_cast<unsigned>(m_box == 0 ? m_alternateBox : m_box));
}

void ModeEFSEPFlashThreadable::operator()()
{
    PauseDeviceActivity();
    Flash();
}

void ModeEFSEPFlashThreadable::Flash()
{
    const unsigned type = m_binaryImage ? FlashSESFirmware::DownloadWithOffsetsSaveDeferActivate
                                        : FlashSESFirmware::TextImageSaveDeferActivate;
    if (refused(m_binaryImage, PieceSize) || stoppedByRefusedPause())
        return;
    FlashSESFirmware download(static_cast<FlashSESFirmware::EnFlashType>(type), m_imageBuffer, m_imageSize,
                              PieceSize, 0);
    log("Flash started (Mode E) : SEP at " + location());
    send(download, m_result);
    log("Flash finished (Mode E) : SEP at " + location());
    if (isFlashError(m_result)) {
        m_result.Receive(Core::Attribute(Names::ATTR_NAME_ADDITIONAL_STATUS, std::to_string(download.addtionalStatus())));
        log(ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR);
    }
    if (m_result) {
        log("Flash succeeded (Mode E) : SEP at " + location());
    } else {
        publishUniqueId();
        log("Flash failed (Mode E) : SEP at " + location());
    }
}

void ModeEFSEPFlashThreadable::Reset()
{
    if (!m_result && !isFlashError(m_result))
        return;
    FlashSESFirmware activate(FlashSESFirmware::ActivateDeferred, nullptr, 0, PieceSize, 0);
    Core::OperationReturn reset(Status::ATTR_VALUE_STATUS_SUCCESS);
    log("Resetting SEP (Mode F) : SEP at " + location());
    send(activate, reset);
    if (m_result) {
        m_result = reset;
        publishUniqueId();
    }
    log((reset ? "Reset succeeded (Mode F) : SEP at " : "Reset failed (Mode F) : SEP at ") + location());
}

bool ModeEFSEPFlashThreadable::isThisProcessor(const SepIdentity& found) const
{
    bool same = found.wwid == m_wwid;
    if (!same && m_productTextMatch)
        same = found.product == m_productId;
    if (!same && m_shiftedAddress) {
        const float v = m_firmwareVersion;
        if (v > 0 && v <= ShiftUpToVersion)
            same = !m_wwid.empty() && found.wwid == shifted(m_wwid);
        else if (v > ShiftUpToVersion)
            same = !found.wwid.empty() && m_wwid == shifted(found.wwid);
    }
    if (same)
        return true;
    // A processor whose id changed is still this one at the same place.
    if (found.product != m_productId || m_port.empty() || m_box == 0 || !boxCounts(found.box) ||
        !portCounts(found.port))
        return false;
    if (!m_alternatePort.empty() && m_alternateBox != 0)
        return found.activePathPresent() && found.pathPort[found.activePath] == m_alternatePort &&
               found.pathBox[found.activePath] == m_alternateBox;
    return found.port == m_port && found.box == m_box;
}

void ModeEFSEPFlashThreadable::Ping()
{
    if (!m_result && !isFlashError(m_result))
        return;
    const Common::shared_ptr<Core::Device> storageSystem = storageSystemOf(m_device);
    log("Discovering SEP after reset");
    auto* bmic = dynamic_cast<BMICDevice*>(storageSystem.get());
    auto* scsi = dynamic_cast<ConcreteSCSIDevice*>(storageSystem.get());
    if (bmic != nullptr && scsi != nullptr) {
        PhysicalDeviceIterator devices(*scsi);
        for (auto entry = devices.begin(EnclosureProcessors); entry != devices.end(EnclosureProcessors); ++entry) {
            const Schema::SEP probe(*entry);
            SepIdentity found;
            // A processor that does not answer is not taken for this one,
            // and ends the search.
            if (!SepIdentity::read(storageSystem, *bmic, probe.bmicIndex(), found))
                break;
            if (isThisProcessor(found)) {
                log("Discovery succeeded");
                return;
            }
        }
    }
    if (m_result) {
        m_result.Receive(Core::Attribute(Names::ATTR_NAME_ADDITIONAL_STATUS, std::to_string(NotFoundBit)));
        m_result.Receive(Core::Attribute(Status::ATTR_NAME_STATUS, ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR));
    } else {
        const unsigned present =
            Conversion::toNumber<unsigned int>(m_result.getValueFor(Names::ATTR_NAME_ADDITIONAL_STATUS));
        m_result.Receive(Core::Attribute(Names::ATTR_NAME_ADDITIONAL_STATUS, std::to_string(present | NotFoundBit)));
    }
    log("Discovery failed");
}

} // namespace Operations
