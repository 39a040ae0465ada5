// Downloading a firmware image into a SAS drive of a framework-family
// controller: the framework's drive flash operation on the drive's device,
// the buffer mode given or chosen from the operation's capability, the
// transfer size chosen for the modes that send the image in pieces, and
// the image handed over as bytes the argument owns. The file is read before
// any argument is set, so a refusal leaves nothing on the shared operation
// object.
#include "RaidModel/Implementation/Qor/QorHardDrive.h"

#include "RaidLib/StorDebug.h"
#include "RaidLib/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/QorCapabilityChooser.h"
#include "RaidModel/Implementation/Qor/QorFrameworkWrite.h"
#include "RaidModel/Implementation/Qor/QorImageFile.h"
#include "common/Conversion.h"
#include "core/Device.h"

#include <string>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorHardDrive";
constexpr const char* FlashOperation = "OPERATION_WRITE_FLASH_PHYSICAL_DRIVE";
constexpr const char* BufferModeArgument = "ATTR_NAME_SCSI_WRITE_BUFFER_MODE";
constexpr const char* TransferSizeArgument = "ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE";
constexpr unsigned char ModeFromCapability = 255;

bool isSasInterface(const std::string& interface)
{
    return interface == "ATTR_VALUE_INTERFACE_SAS" || interface == "ATTR_VALUE_INTERFACE_SAS_SSD";
}

// The WRITE BUFFER modes that download in pieces of a transfer size.
bool takesTransferSize(unsigned char mode)
{
    return mode == 1 || mode == 7 || mode == 14 || mode == 239;
}

Ret badParameter(int line, int code, const char* text)
{
    Ret ret(code);
    ret.SignedReturnValue = 0;
    QorErrorPrintf(SourceFile, line, "*** Bad Parameter: %s, paramValue=%d ***", text, 0);
    return ret;
}

} // namespace

Ret QorHardDrive::flashThroughFramework(const char* path, unsigned char mode, unsigned char bufferId)
{
    // The buffer ID is a tape drive's; a hard drive's comes with the mode.
    (void)bufferId;
    Ret ret(0);
    const std::string interface = m_pDevice ? m_pDevice->getValueFor("ATTR_NAME_INTERFACE") : std::string();
    if (!isSasInterface(interface)) {
        ret.ReturnCode = -1;
        ret.SignedReturnValue = getInterfaceType();
        QorErrorPrintf(SourceFile, __LINE__, "*** Not Supported: %s, value=%d ***", "Hard drive is not SAS",
                       ret.SignedReturnValue);
        return ret;
    }
    QorFrameworkWrite::OperationPtr operation = QorFrameworkWrite::take(m_pDevice, FlashOperation, ret);
    if (!operation)
        return ret;
    const QorImageFile::Image image = QorImageFile::read(path);
    switch (image.outcome) {
    case QorImageFile::Outcome::Read:
        break;
    case QorImageFile::Outcome::NotOpened:
        return badParameter(__LINE__, -2, "File doesnt exist drive");
    case QorImageFile::Outcome::NotSized:
        return badParameter(__LINE__, -2, "The image file has no size");
    case QorImageFile::Outcome::NoMemory:
        ret.ReturnCode = -3;
        QorErrorPrintf(SourceFile, __LINE__, "*** Resource Error: %s ***", "new file memory in upgradeSASDriveFirmware");
        return ret;
    }
    if (image.size == 0)
        return badParameter(__LINE__, -2, "The image file is empty");

    const Common::shared_ptr<Core::Capability> capability = operation->getCapabilityPtr(m_pDevice);
    const Common::shared_ptr<Common::OutputStream> noStream;
    const std::string bufferMode =
        mode == ModeFromCapability
            ? SelectFromCapability(noStream, "\nFlash Buffer Mode", capability, BufferModeArgument, "")
            : std::to_string(static_cast<unsigned>(mode));
    QorFrameworkWrite::set(*operation, BufferModeArgument, bufferMode);
    if (takesTransferSize(Conversion::toNumber<unsigned char>(bufferMode)))
        QorFrameworkWrite::set(*operation, TransferSizeArgument,
                               SelectFromCapability(noStream, "\nFlash Transfer Size", capability,
                                                    TransferSizeArgument, ""));
    QorImageFile::setArguments(*operation, image);
    QorFrameworkWrite::perform(m_pDevice, operation, ret);
    return ret;
}
