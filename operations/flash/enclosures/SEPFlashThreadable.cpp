#include "operations/flash/enclosures/SEPFlashThreadable.h"

#include "common/streams/DebugLogger.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/flash/controller/CsmiActivity.h"
#include "operations/flash/module/FlashModVocabulary.h"
#include "operations/flash/module/WriteBufferLimits.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "transport/scsi/FirmwareDownloadCommands.h"

namespace Operations {

namespace {

namespace Status = Interface::KAVUMod::OperationReturn;
namespace Names = Interface::FlashMod::SEP;
using Interface::FlashMod::FlashLogMask;

constexpr uint32_t Mode7PieceSize = 4096;

} // namespace

bool isFlashError(const Core::OperationReturn& result)
{
    return result.hasAttributeAndIs(Status::ATTR_NAME_STATUS,
                                    Interface::FlashMod::OperationReturn::ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR);
}

SEPFlashThreadable::SEPFlashThreadable(Common::shared_ptr<Core::Device> device, const std::string& productId,
                                       unsigned char* imageBuffer, unsigned int imageSize, bool behindController)
    : m_result(Status::ATTR_VALUE_STATUS_SUCCESS), m_device(device), m_productId(productId),
      m_imageBuffer(imageBuffer), m_imageSize(imageSize), m_behindController(behindController),
      m_sep(dynamic_cast<Schema::SEP*>(device.get()))
{
    if (m_device)
        m_uniqueId = m_device->getValueFor(Status::ATTR_NAME_UNIQUE_ID);
}

void SEPFlashThreadable::PauseDeviceActivity()
{
    if (!m_behindController && m_sep != nullptr && !sendCsmiActivity(*m_sep, true))
        m_pauseRefused = true;
}

bool SEPFlashThreadable::stoppedByRefusedPause()
{
    if (!m_pauseRefused)
        return false;
    m_result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    Common::DebugLogger::Log(FlashLogMask, "Flash failed: the processor's activity could not be paused");
    publishUniqueId();
    return true;
}

void SEPFlashThreadable::ResumeDeviceActivity()
{
    if (!m_behindController && m_sep != nullptr)
        sendCsmiActivity(*m_sep, false);
}

void SEPFlashThreadable::markNotStarted()
{
    m_result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    publishUniqueId();
}

void SEPFlashThreadable::send(FlashSESFirmware& download, Core::OperationReturn& into)
{
    if (m_sep == nullptr) {
        if (into)
            into = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
        return;
    }
    SCSIDevice& transport = *m_sep;
    DeviceCommandReturn::executeCommand(download, transport, into);
}

void SEPFlashThreadable::publishUniqueId()
{
    if (!m_uniqueId.empty())
        m_result.Receive(Core::Attribute(Status::ATTR_NAME_UNIQUE_ID, m_uniqueId));
}

bool SEPFlashThreadable::refused(bool pieces, uint32_t pieceSize)
{
    const char* argument = nullptr;
    if (m_imageBuffer == nullptr || m_imageSize == 0)
        argument = m_imageBuffer == nullptr ? Names::ATTR_NAME_BUFFER_ADDRESS : Names::ATTR_NAME_BUFFER_SIZE;
    else
        argument = WriteBufferLimits::refusal(pieces, m_imageSize, pieceSize);
    if (argument == nullptr)
        return false;
    DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, argument, m_result);
    Common::DebugLogger::Log(FlashLogMask, "Flash failed");
    publishUniqueId();
    return true;
}

void SEPFlashThreadable::flashWithOffsets(unsigned type, uint32_t pieceSize)
{
    if (refused(true, pieceSize))
        return;
    FlashSESFirmware download(static_cast<FlashSESFirmware::EnFlashType>(type), m_imageBuffer, m_imageSize,
                              pieceSize, 0);
    PauseDeviceActivity();
    if (stoppedByRefusedPause())
        return;
    Common::DebugLogger::Log(FlashLogMask, "Flash started");
    send(download, m_result);
    ResumeDeviceActivity();
    Common::DebugLogger::Log(FlashLogMask, m_result ? "Flash succeeded" : "Flash failed");
    publishUniqueId();
}

Mode7SEPFlashThreadable::Mode7SEPFlashThreadable(Common::shared_ptr<Core::Device> device,
                                                 const std::string& productId, unsigned char* imageBuffer,
                                                 unsigned int imageSize, bool behindController)
    : SEPFlashThreadable(device, productId, imageBuffer, imageSize, behindController)
{
}

void Mode7SEPFlashThreadable::Flash()
{
    flashWithOffsets(FlashSESFirmware::DownloadWithOffsetsSaveAndActivate, Mode7PieceSize);
}

ModeESEPFlashThreadable::ModeESEPFlashThreadable(Common::shared_ptr<Core::Device> device,
                                                 const std::string& productId, unsigned char* imageBuffer,
                                                 unsigned int imageSize, bool behindController,
                                                 uint32_t transferSize)
    : SEPFlashThreadable(device, productId, imageBuffer, imageSize, behindController),
      m_transferSize(transferSize)
{
}

void ModeESEPFlashThreadable::Flash()
{
    flashWithOffsets(FlashSESFirmware::DownloadWithOffsetsSaveDeferActivate, m_transferSize);
}

} // namespace Operations
