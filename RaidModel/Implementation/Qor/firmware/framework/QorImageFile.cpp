#include "RaidModel/Implementation/Qor/firmware/framework/QorImageFile.h"

#include "core/attributes/Attribute.h"
#include "core/operations/DeviceOperation.h"

#include <cstdio>
#include <memory>
#include <new>
#include <string>

namespace QorImageFile {

Image read(const char* path)
{
    Image image;
    std::unique_ptr<FILE, int (*)(FILE*)> file(path != nullptr ? std::fopen(path, "rb") : nullptr, &std::fclose);
    if (!file)
        return image;
    image.outcome = Outcome::NotSized;
    if (std::fseek(file.get(), 0, SEEK_END) != 0)
        return image;
    const long size = std::ftell(file.get());
    if (size < 0 || static_cast<unsigned long>(size) > UINT32_MAX - 1 || std::fseek(file.get(), 0, SEEK_SET) != 0)
        return image;
    image.outcome = Outcome::NoMemory;
    std::vector<unsigned char>* bytes = new (std::nothrow) std::vector<unsigned char>();
    if (bytes == nullptr)
        return image;
    image.bytes = Bytes(bytes);
    try {
        bytes->assign(static_cast<size_t>(size) + 1, 0);
    } catch (const std::bad_alloc&) {
        image.bytes = Bytes();
        return image;
    }
    image.size = static_cast<uint32_t>(std::fread(bytes->data(), 1, static_cast<size_t>(size), file.get()));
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
