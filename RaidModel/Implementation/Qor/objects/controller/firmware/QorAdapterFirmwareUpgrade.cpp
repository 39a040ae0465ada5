// Flashing new controller firmware from an image file. A framework-family
// controller performs the framework's flash operation on its device; a
// firmware-API controller turns the file into a flash image, writes it on
// a read-write handle and re-reads its general information so that the
// new versions and feature flags show at once.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"

#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorFrameworkWrite.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorImageFile.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorReturnCodes.h"
#include "common/streams/RegularFileReading.h"
#include "core/devicemodel/Device.h"
#include "core/operations/OperationReturn.h"
#include "fsaapi/adapter/FsaGeneralInformation.h"
#include "fsaapi/flash/FsaFlash.h"
#include "platform/Kernel.h"

#include <cerrno>

#include <memory>
#include <new>
#include <string>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorAdapter";
constexpr const char* FlashOperation = "OPERATION_WRITE_FLASH_ARRAY_CONTROLLER_FIRMWARE";
constexpr const char* FileArgument = "ATTR_NAME_FIRMWARE_FILE_NAME";
constexpr const char* FileErrno = "ATTR_NAME_OPERATION_FAILURE_REASON_ERRNO";
constexpr size_t ImageBufferSize = ((10 * 1024 * 1024) + (1024 * 256)) * 2;
static_assert(ImageBufferSize == 21495808, "the flash image buffer");

bool readable(const char* path)
{
    if (path == nullptr)
        return false;
    // Only a regular file is an image; anything else is refused unopened.
    int error = 0;
    const int fd = Common::openRegularFile(path, error);
    if (fd < 0)
        return false;
    Platform::current().close(fd);
    return true;
}

void flashOnFramework(const QorFrameworkWrite::DevicePtr& device, const char* path, Ret& ret)
{
    QorFrameworkWrite::OperationPtr operation = QorFrameworkWrite::take(device, FlashOperation, ret);
    if (!operation)
        return;
    if (!readable(path)) {
        fsaApiError(SourceFile, __LINE__, ret, "File doesnt exists \n", FSA_STS_NOT_SUPPORTED);
        return;
    }
    QorFrameworkWrite::set(*operation, FileArgument, path != nullptr ? path : "");
    const Core::OperationReturn result = QorFrameworkWrite::perform(device, operation, ret);
    // The operation refuses unread a file larger than any image the
    // controller can collect (errno EFBIG on its file read failure).
    if (ret.ReturnCode != 0 && result.hasAttribute(FileErrno) &&
        result.getValueFor(FileErrno) == std::to_string(EFBIG))
        ret = QorImageFile::tooLarge(SourceFile, __LINE__, "The image file is larger than any controller firmware image");
}

} // namespace

Ret QorAdapter::upgradeControllerFirmware(const char* path, bool, bool activate)
{
    return runFsaCallOrFramework(
        "QorAdapter::upgradeControllerFirmware()", SourceFile, __LINE__, this,
        [&](FsaCallScope& call) {
            std::unique_ptr<uint8_t[]> image(new (std::nothrow) uint8_t[ImageBufferSize]);
            if (!image) {
                call.result().ReturnCode = -3;
                QorErrorPrintf(SourceFile, __LINE__, "*** Resource Error: %s ***",
                               "pFWImageBuffer = new FA_UINT8[((10 * 1024 * 1024) + (1024 * 256)) * 2]");
                return;
            }
            FSA_HANDLE handle = call.openWriteHandle(__LINE__);
            if (handle == nullptr)
                return;
            if (!call.check(__LINE__, "FsaCreateUFIfromFile()", FsaCreateUFIfromFile(handle, path, image.get())))
                return;
            if (!call.check(__LINE__, "FsaUpdateFlashImages()",
                            FsaUpdateFlashImages(image.get(), 1, handle, activate ? 1 : 0)))
                return;
            std::unique_ptr<FSA_GENERAL_INFO2> info(new FSA_GENERAL_INFO2());
            if (call.check(__LINE__, "FsaGetGeneralInformation2Ex()",
                           FsaGetGeneralInformation2Ex(handle, 0, info.get(), 0)))
                setFsaGeneralInfo(info.get());
        },
        [&](Ret& ret) { flashOnFramework(getFrameworkDevice(), path, ret); });
}
