#include "RaidModel/Implementation/Qor/familycalls/framework/QorImageFile.h"

#include "RaidModel/Interface/firmware/FirmwareImageFile.h"
#include "core/attributes/Attribute.h"
#include "core/devicemodel/DeviceOperation.h"

#include <memory>
#include <new>
#include <string>

namespace QorImageFile {

Image read(const char* path)
{
    Image image;
    FirmwareImageFile file(path);
    if (file.outcome() == FirmwareImageFile::Outcome::NotOpened)
        return image;
    image.outcome = Outcome::NotSized;
    if (file.outcome() != FirmwareImageFile::Outcome::Opened || file.size() > UINT32_MAX - 1)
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

void setArguments(Core::DeviceOperation& operation, const Image& image)
{
    operation.SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_ABSOLUTE, Core::Attribute("ATTR_NAME_BUFFER_ADDRESS", Core::AttributeValue(image.bytes))));
    operation.SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_ABSOLUTE,
        Core::Attribute("ATTR_NAME_BUFFER_SIZE", Core::AttributeValue(std::to_string(image.size)))));
}

} // namespace QorImageFile
