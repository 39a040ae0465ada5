// Writing an NVRAM image into a framework-family controller's SEEPROM with
// the framework's NVRAM flash operation (I2C id 8), the image handed over
// as bytes the argument owns. With the force flag the controller's
// manufacturing data (BMIC 0x82) is read before the write and written back
// after it; a flag that no module can serve (no save operation offered, or
// no BMIC transport) is refused before anything is written, a save that
// does not bring the whole record back fails before anything is written
// (the restore would write a cut record back), and a restore
// that fails after the write is reported (-5 with its mapped status), not
// hidden behind the successful flash.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"

#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorFrameworkWrite.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorImageFile.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorReturnCodes.h"
#include "core/devicemodel/Device.h"
#include "core/operations/OperationReturn.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/devices/WholeRecord.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/bmic/BMICDevice.h"

#include <cstdio>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorAdapter";
constexpr const char* FlashNvram = "OPERATION_WRITE_FLASH_NVRAM";
constexpr const char* SaveManufacturingData = "OPERATION_WRITE_FLASH_ARRAY_CONTROLLER_MANUFACTURING_DATA";
constexpr FSA_STATUS FileMissing = FSA_STS_NOT_SUPPORTED;
// The NVRAM pass-through that writes the image carries at most 0xFFFF
// bytes: no larger file is an image of the SEEPROM.
constexpr uint64_t LargestNvramImage = 0xFFFF;

void say(const char* text)
{
    std::fputs(text, stdout);
    std::fflush(stdout);
}

void failWithStatus(const Core::OperationReturn& result, Ret& ret)
{
    ret.ReturnCode = -5;
    ret.APIReturnCode = getFsaReturnCode(result.getValueFor("ATTR_NAME_STATUS"));
}

} // namespace

Ret QorAdapter::seepromUpdate(char* path, bool force)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::seepromUpdate()");
    Ret ret(0);
    const Common::shared_ptr<Core::Device> device = getFrameworkDevice();
    if (!isBrisnelController(this) || !device) {
        ret.ReturnCode = -1;
        return ret;
    }
    if (!device->hasOperation(FlashNvram)) {
        say("Cannot modify NVRAM of selected controller\n");
        ret.ReturnCode = -5;
        ret.APIReturnCode = 1;
        return ret;
    }
    BMICDevice* transport = dynamic_cast<BMICDevice*>(device.get());
    if (force && (!device->hasOperation(SaveManufacturingData) || transport == nullptr)) {
        QorOperationChecks::notSupported(SourceFile, __LINE__, ret,
                                         "Manufacturing data cannot be saved on this controller", 1);
        return ret;
    }
    QorFrameworkWrite::OperationPtr operation = QorFrameworkWrite::take(device, FlashNvram, ret);
    if (!operation)
        return ret;
    const QorImageFile::Image image = QorImageFile::read(path, LargestNvramImage);
    switch (image.outcome) {
    case QorImageFile::Outcome::Read:
        break;
    case QorImageFile::Outcome::TooLarge:
        return QorImageFile::tooLarge(SourceFile, __LINE__, "The image file is larger than any NVRAM image");
    case QorImageFile::Outcome::NotOpened:
        fsaApiError(SourceFile, __LINE__, ret, "File doesnt exists \n", FileMissing);
        return ret;
    case QorImageFile::Outcome::NotSized:
    case QorImageFile::Outcome::ShortRead:
        ret.ReturnCode = -2;
        QorErrorPrintf(SourceFile, __LINE__, "*** Bad Parameter: %s, paramValue=%d ***",
                       image.outcome == QorImageFile::Outcome::NotSized ? "The image file has no size"
                                                                        : "The image file could not be read whole",
                       0);
        return ret;
    case QorImageFile::Outcome::NoMemory:
        ret.ReturnCode = -3;
        QorErrorPrintf(SourceFile, __LINE__, "*** Resource Error: %s ***", "new file memory in seepromUpdate");
        return ret;
    }

    Core::OperationReturn result;
    SenseControllerCommand<ManufacturingDataTrait> save(1);
    if (force) {
        say("Saving Manufacturing Data\n");
        if (!DeviceCommandReturn::executeCommand(save, *transport, result)) {
            say("Failed to save Manufacturing Data\n");
            failWithStatus(result, ret);
            return ret;
        }
        if (!WholeRecord::arrived(save)) {
            say("Failed to save Manufacturing Data\n");
            fsaApiError(SourceFile, __LINE__, ret, "The manufacturing data came back short", FSA_STS_FAILURE);
            return ret;
        }
    }
    QorImageFile::setArguments(*operation, image);
    QorFrameworkWrite::set(*operation, "ATTR_NAME_BMIC_I2C_ID", "8");
    result = device->perform(operation);
    if (!result) {
        failWithStatus(result, ret);
        return ret;
    }
    if (force) {
        SetControllerCommand<ManufacturingDataTrait> restore(save.payload.bytes(), save.payload.size(), 0);
        say("Restoring Manufacturing Data\n");
        if (!DeviceCommandReturn::executeCommand(restore, *transport, result)) {
            say("Failed to restore manufacturing data\n");
            failWithStatus(result, ret);
        }
    }
    return ret;
}
