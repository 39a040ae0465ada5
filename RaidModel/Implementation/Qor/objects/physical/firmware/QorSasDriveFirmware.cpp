// Downloading a firmware image into a SAS hard drive or a tape drive of a
// framework-family controller: the framework's flash operation of the
// drive on its device, the buffer mode (and a tape drive's buffer ID) given
// or chosen from the operation's capability, the transfer size chosen for
// the modes that send the image in pieces, and the image handed over as
// bytes the argument owns. The file is read before any argument is set, so
// a refusal leaves nothing on the shared operation object.
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorTapeDrive.h"

#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorCapabilityChooser.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorFrameworkWrite.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorImageFile.h"
#include "common/text/Conversion.h"
#include "common/records/ScsiOperationCodes.h"
#include "core/devicemodel/Device.h"

#include <string>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorHardDrive";
constexpr const char* FlashOperation = "OPERATION_WRITE_FLASH_PHYSICAL_DRIVE";
constexpr const char* TapeFlashOperation = "OPERATION_WRITE_FLASH_TAPE_DRIVE";
constexpr const char* BufferIdArgument = "ATTR_NAME_SCSI_WRITE_BUFFER_ID";
constexpr const char* BufferModeArgument = "ATTR_NAME_SCSI_WRITE_BUFFER_MODE";
constexpr const char* TransferSizeArgument = "ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE";
// A mode or buffer ID of 255 is chosen from the capability.
constexpr unsigned char FromCapability = 255;

bool isSasInterface(const std::string& interface)
{
    return interface == "ATTR_VALUE_INTERFACE_SAS" || interface == "ATTR_VALUE_INTERFACE_SAS_SSD";
}

// The WRITE BUFFER modes that download in pieces of a transfer size.
bool takesTransferSize(unsigned char mode)
{
    namespace Mode = StructureLayouts::WriteBufferMode;
    return mode == Mode::VendorSpecific || mode == Mode::DownloadWithOffsetsSaveAndActivate ||
           mode == Mode::DownloadWithOffsetsSaveDeferActivate || mode == Mode::DeferredThenActivate;
}

Ret badParameter(int line, int code, const char* text)
{
    Ret ret(code);
    ret.SignedReturnValue = 0;
    QorErrorPrintf(SourceFile, line, "*** Bad Parameter: %s, paramValue=%d ***", text, 0);
    return ret;
}

// The download through `name` on `device`; a tape drive's buffer ID is
// given in `bufferId` (null for a hard drive).
Ret flashThroughOperation(const Common::shared_ptr<Core::Device>& device, const char* name, const char* path,
                          unsigned char mode, const unsigned char* bufferId)
{
    Ret ret(0);
    QorFrameworkWrite::OperationPtr operation = QorFrameworkWrite::take(device, name, ret);
    if (!operation)
        return ret;
    const QorImageFile::Image image = QorImageFile::read(path, LargestWriteBufferImage);
    switch (image.outcome) {
    case QorImageFile::Outcome::Read:
        break;
    case QorImageFile::Outcome::TooLarge:
        return QorImageFile::tooLarge(SourceFile, __LINE__, "The image file is larger than any drive firmware image");
    case QorImageFile::Outcome::NotOpened:
        return badParameter(__LINE__, -2, "File doesnt exist drive");
    case QorImageFile::Outcome::NotSized:
        return badParameter(__LINE__, -2, "The image file has no size");
    case QorImageFile::Outcome::ShortRead:
        return badParameter(__LINE__, -2, "The image file could not be read whole");
    case QorImageFile::Outcome::NoMemory:
        ret.ReturnCode = -3;
        QorErrorPrintf(SourceFile, __LINE__, "*** Resource Error: %s ***", "new file memory in upgradeSASDriveFirmware");
        return ret;
    }
    if (image.size == 0)
        return badParameter(__LINE__, -2, "The image file is empty");

    const Common::shared_ptr<Core::Capability> capability = operation->getCapabilityPtr(device);
    const Common::shared_ptr<Common::OutputStream> noStream;
    auto given = [&](unsigned char value, const char* prompt, const char* argument) {
        return value == FromCapability ? SelectFromCapability(noStream, prompt, capability, argument, "")
                                       : std::to_string(static_cast<unsigned>(value));
    };
    const std::string bufferMode = given(mode, "\nFlash Buffer Mode", BufferModeArgument);
    QorFrameworkWrite::set(*operation, BufferModeArgument, bufferMode);
    if (bufferId != nullptr)
        QorFrameworkWrite::set(*operation, BufferIdArgument, given(*bufferId, "\nFlash Buffer ID", BufferIdArgument));
    if (takesTransferSize(Conversion::toNumber<unsigned char>(bufferMode)))
        QorFrameworkWrite::set(*operation, TransferSizeArgument,
                               SelectFromCapability(noStream, "\nFlash Transfer Size", capability,
                                                    TransferSizeArgument, ""));
    QorImageFile::setArguments(*operation, image);
    QorFrameworkWrite::perform(device, operation, ret);
    return ret;
}

} // namespace

Ret QorHardDrive::flashThroughFramework(const char* path, unsigned char mode, unsigned char bufferId)
{
    // The buffer ID is a tape drive's; a hard drive's comes with the mode.
    (void)bufferId;
    const std::string interface = m_pDevice ? m_pDevice->getValueFor("ATTR_NAME_INTERFACE") : std::string();
    if (!isSasInterface(interface))
        return QorOperationChecks::notSupported(SourceFile, __LINE__, "Hard drive is not SAS", getInterfaceType());
    return flashThroughOperation(m_pDevice, FlashOperation, path, mode, nullptr);
}

Ret QorTapeDrive::flashThroughFramework(const char* path, unsigned char mode, unsigned char bufferId)
{
    return flashThroughOperation(m_pDevice, TapeFlashOperation, path, mode, &bufferId);
}
