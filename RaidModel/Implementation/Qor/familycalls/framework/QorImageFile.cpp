#include "RaidModel/Implementation/Qor/familycalls/framework/QorImageFile.h"

#include "RaidLib/types/Ret.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "core/attributes/Attribute.h"
#include "core/devicemodel/DeviceOperation.h"

#include <memory>
#include <new>
#include <string>

namespace QorImageFile {

Image read(const char* path, uint64_t largest)
{
    Image image;
    FirmwareImageFile file(path, largest < UINT32_MAX - 1 ? largest : UINT32_MAX - 1);
    if (file.outcome() == FirmwareImageFile::Outcome::NotOpened)
        return image;
    if (file.outcome() == FirmwareImageFile::Outcome::TooLarge) {
        image.outcome = Outcome::TooLarge;
        return image;
    }
    image.outcome = Outcome::NotSized;
    if (file.outcome() != FirmwareImageFile::Outcome::Opened)
        return image;
    image.outcome = Outcome::NoMemory;
    std::vector<unsigned char>* bytes = new (std::nothrow) std::vector<unsigned char>();
    if (bytes == nullptr)
        return image;
    image.bytes = Bytes(bytes);
    try {
        bytes->assign(static_cast<size_t>(file.size()) + 1, 0);
    } catch (const std::bad_alloc&) {
        image.bytes = Bytes();
        return image;
    }
    // A file that ended before its size is no image: nothing of it is
    // handed on.
    if (!file.readAll(bytes->data())) {
        image.bytes = Bytes();
        image.outcome = Outcome::ShortRead;
        return image;
    }
    image.size = static_cast<uint32_t>(file.size());
    image.outcome = Outcome::Read;
    return image;
}

Ret tooLarge(const char* sourceFile, int line, const char* what)
{
    return QorOperationChecks::badParameter(sourceFile, line, what, ImageFileTooLarge);
}

void setArguments(Core::DeviceOperation& operation, const Image& image)
{
    operation.SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_ABSOLUTE, Core::Attribute("ATTR_NAME_BUFFER_ADDRESS", Core::AttributeValue(image.bytes))));
    operation.SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_ABSOLUTE,
        Core::Attribute("ATTR_NAME_BUFFER_SIZE", Core::AttributeValue(std::to_string(image.size)))));
}

} // namespace QorImageFile
