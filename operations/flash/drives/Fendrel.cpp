#include "operations/flash/drives/Fendrel.h"

#include "core/module/KAVUModule.h"
#include "transport/records/FendrelLayout.h"
#include "platform/Kernel.h"
#include "common/bytes/WireBytes.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace Operations {

namespace {

namespace Layout = FendrelLayout;
namespace Header = FendrelLayout::Header;
namespace Status = FendrelLayout::Status;
namespace Request = FendrelLayout::Request;
namespace Package = FendrelLayout::Package;
using Common::WireBytes;

// Where the status and request blocks begin in the package.
constexpr std::size_t StatusAt = Package::at("DDFFStatus");
constexpr std::size_t RequestAt = Package::at("DDFFRequest");

constexpr std::size_t SerialPrefixWidth = 16;

bool singleCommandMode(int mode)
{
    return mode == 5 || mode == 10;
}

bool deferredActivationMode(int mode)
{
    return mode == 13 || mode == 14;
}

// The leading decimal number of a version text, 0 without one.
unsigned long leadingNumber(const std::string& text)
{
    return std::strtoul(text.c_str(), nullptr, 10);
}

// `current` is the later version: by number when both read as positive
// numbers, else byte by byte (unsigned), the longer text greater.
bool laterVersion(const std::string& current, const std::string& target)
{
    const unsigned long a = leadingNumber(current);
    const unsigned long b = leadingNumber(target);
    if (a > 0 && b > 0)
        return a > b;
    const std::size_t common = std::min(current.size(), target.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(current[i]);
        const auto y = static_cast<unsigned char>(target[i]);
        if (x != y)
            return x > y;
    }
    return current.size() > target.size();
}

uint32_t crcOf(const std::vector<unsigned char>& buffer, uint64_t offset, uint64_t length)
{
    if (length == 0 || offset > buffer.size() || length > buffer.size() - offset)
        return 0;
    return static_cast<uint32_t>(crc32(0L, buffer.data() + offset, static_cast<uInt>(length)));
}

} // namespace

Fendrel::Limit Fendrel::undescribable(uint64_t imageSize, int mode, uint64_t chunkSize)
{
    if (imageSize == 0)
        return Limit::None;
    if (singleCommandMode(mode))
        return imageSize > Layout::MaxWriteBufferField ? Limit::ImageSize : Limit::None;
    // Each record carries min(chunk, remaining) bytes at its offset, both
    // in 24-bit fields.
    if (chunkSize == 0 || chunkSize > Layout::MaxWriteBufferField)
        return Limit::ChunkSize;
    const uint64_t lastOffset = (imageSize - 1) / chunkSize * chunkSize;
    return lastOffset > Layout::MaxWriteBufferField ? Limit::ImageSize : Limit::None;
}

void Fendrel::clear()
{
    m_imageStart = 0;
    m_dataOffset = 0;
    m_buffer.clear();
    m_instructions.clear();
}

void Fendrel::reset()
{
    clear();
    m_buffer.assign(Package::RecordSize, 0);
}

void Fendrel::addInstruction(InstructionInterface* instruction)
{
    if (instruction != nullptr)
        m_instructions.emplace_back(instruction);
}

std::string Fendrel::getNonEmptyAttr(const char* name) const
{
    return m_device && m_device->hasAttribute(name) ? m_device->getValueFor(name) : std::string();
}

std::string Fendrel::getComponentName() const
{
    namespace Version = Interface::KAVUMod;
    char text[64];
    std::snprintf(text, sizeof text, "KAVUAPI %u.%u.%u.%u", static_cast<unsigned>(Version::VersionMajor()) & 0xFFu,
                  static_cast<unsigned>(Version::VersionMinor()) & 0xFFu,
                  static_cast<unsigned>(Version::VersionExternal()) & 0xFFu,
                  static_cast<unsigned>(Version::VersionInternal()) & 0xFFu);
    return text;
}

bool Fendrel::build(Common::shared_ptr<Core::Device> device, const unsigned char* image, uint64_t imageSize, int mode,
                    bool flashOption, uint64_t chunkSize)
{
    reset();
    if (undescribable(image != nullptr ? imageSize : 0, mode, chunkSize) != Limit::None) {
        clear();
        return false;
    }
    m_device = device;
    buildDDFFHeader();
    buildDDFFStatus();
    buildDDFFRequest(flashOption);
    buildInstructions(image, image != nullptr ? imageSize : 0, mode, flashOption, chunkSize);
    reallocForDataAndInstructions();
    fillInstructions();
    fillFirmwareImage(image, imageSize);
    setCrcFields();
    return true;
}

void Fendrel::buildDDFFHeader()
{
    Common::WireBytes package(m_buffer.data(), m_buffer.size());
    package.setLe32(Header::at("dwSignature"), Layout::Signature);
    package.setLe32(Header::at("dwHeaderSize"), Header::RecordSize);
    package.setLe32(Header::at("dwStatusOffset"), StatusAt);
    package.setLe32(Header::at("dwStatusSize"), Status::RecordSize);
    package.setLe32(Header::at("dwRequestOffset"), RequestAt);
    package.setLe32(Header::at("dwRequestSize"), Request::RecordSize);
}

void Fendrel::buildDDFFStatus()
{
    Common::WireBytes package(m_buffer.data(), m_buffer.size());
    package.setLe32(StatusAt + Status::at("dwFixedSize"), Status::RecordSize);
    setRequestDateTime();
    package.setLe32(StatusAt + Status::at("dwStatus"), 1);
    // The current version over its own length, at most the field's.
    const std::string version = getDeviceFirmwareVersion();
    constexpr StructureLayout::Member OldRomVersion = Status::field("sOldRomVersion");
    const std::size_t width = std::min(version.size(), OldRomVersion.size);
    copyStr(StatusAt + OldRomVersion.offset, width, version);
}

void Fendrel::setRequestDateTime()
{
    const std::time_t now = Platform::current().wallClock();
    std::tm local = {};
    localtime_r(&now, &local);
    Common::WireBytes package(m_buffer.data(), m_buffer.size());
    package.setLe32(StatusAt + Status::at("dwRequestDate"),
                    static_cast<uint32_t>((local.tm_year + 1900) * 65536 + (local.tm_mon + 1) * 256 + local.tm_mday));
    package.setLe32(StatusAt + Status::at("dwRequestTime"),
                    static_cast<uint32_t>(local.tm_hour * 65536 + local.tm_min * 256 + local.tm_sec));
}

void Fendrel::buildDDFFRequest(bool flashOption)
{
    Common::WireBytes package(m_buffer.data(), m_buffer.size());
    package.setLe32(RequestAt + Request::at("dwFixedSize"), Request::RecordSize);
    setFlashOptions(flashOption);
    // A text member of the request, filled to its width.
    const auto copyText = [this](const StructureLayout::Member& member, const std::string& text,
                                 unsigned char fill = ' ') { copyStr(RequestAt + member.offset, member.size, text, fill); };
    copyText(Request::field("sComponentName"), getComponentName());
    copyText(Request::field("sComponentVersion"), getTargetFirmwareVersion());
    copyText(Request::field("sComponentROMVersion"), getTargetFirmwareVersion());
    copyText(Request::field("sMinimumEngineVersion"), getUpdateEngine());
    const std::string model = getDeviceModel();
    constexpr std::size_t VendorWidth = Request::field("sDeviceVendorId").size;
    copyText(Request::field("sDeviceVendorId"), model.substr(0, VendorWidth));
    if (model.size() > VendorWidth)
        copyText(Request::field("sDeviceProductId"), model.substr(VendorWidth));
    copyText(Request::field("sDeviceFWRevision"), getDeviceFirmwareVersion());
    std::string serial = getDeviceSerialNumber();
    if (serial.size() < SerialPrefixWidth)
        serial.insert(0, SerialPrefixWidth - serial.size(), ' ');
    copyText(Request::field("sDeviceSerialNumber"), serial, 0);
    package.setLe32(RequestAt + Request::at("dwInstructionOff"), Request::RecordSize);
    package.setLe32(RequestAt + Request::at("dwInstructionSize"), Layout::InstructionSize);
}

void Fendrel::setFlashOptions(bool flashOption)
{
    const std::string current = getDeviceFirmwareVersion();
    const std::string target = getTargetFirmwareVersion();
    uint32_t flags = 0;
    if (current == target)
        flags |= Layout::SameVersion;
    else if (laterVersion(current, target))
        flags |= Layout::OlderTarget;
    if (flashOption)
        flags |= Layout::FlashOption;
    Common::WireBytes package(m_buffer.data(), m_buffer.size());
    package.setLe32(RequestAt + Request::at("dwFlags"), flags);
}

void Fendrel::buildInstructions(const unsigned char*, uint64_t imageSize, int mode, bool flashOption,
                                uint64_t chunkSize)
{
    auto* sense = new RequestSenseInstruction(0, false);
    m_imageStart = sense->dwDataLength;
    m_dataOffset = m_imageStart;
    addInstruction(sense);

    uint64_t remaining = imageSize;
    uint64_t offset = 0;
    while (remaining > 0) {
        uint64_t chunk = singleCommandMode(mode) ? imageSize : chunkSize;
        auto* write = new WriteBufferInstruction(static_cast<uint8_t>(mode), chunk, offset, remaining);
        write->dwDataOffset = m_dataOffset;
        m_dataOffset += static_cast<uint32_t>(chunk);
        addInstruction(write);
    }
    if (deferredActivationMode(mode)) {
        uint64_t none = 0, at = 0, left = 0;
        auto* activate = new WriteBufferInstruction(0x0F, none, at, left);
        activate->dwSCSIParameterFlags = flashOption ? 0x64 : 0x04;
        addInstruction(activate);
    }
    Common::WireBytes package(m_buffer.data(), m_buffer.size());
    package.setLe32(Header::at("dwDataSize"), m_dataOffset);
}

void Fendrel::reallocForDataAndInstructions()
{
    const Common::WireBytes package(m_buffer.data(), m_buffer.size());
    const std::size_t total = Package::RecordSize +
                              m_instructions.size() * package.le32(RequestAt + Request::at("dwInstructionSize")) +
                              package.le32(Header::at("dwDataSize"));
    m_buffer.resize(total, 0);
}

void Fendrel::fillInstructions()
{
    Common::WireBytes package(m_buffer.data(), m_buffer.size());
    constexpr std::size_t CountAt = RequestAt + Request::at("dwInstructionCount");
    constexpr std::size_t RequestSizeAt = Header::at("dwRequestSize");
    package.setLe32(CountAt, 0);
    const uint32_t size = package.le32(RequestAt + Request::at("dwInstructionSize"));
    const uint32_t first =
        package.le32(Header::at("dwRequestOffset")) + package.le32(RequestAt + Request::at("dwInstructionOff"));
    for (std::size_t i = 0; i < m_instructions.size(); ++i) {
        const uint32_t length = m_instructions[i]->getInstructionSize();
        const unsigned char* record = m_instructions[i]->getInstruction();
        if (record != nullptr)
            package.copyIn(first + i * size, record, std::min(length, size));
        package.setLe32(RequestSizeAt, package.le32(RequestSizeAt) + size);
        package.setLe32(CountAt, package.le32(CountAt) + 1);
    }
}

void Fendrel::fillFirmwareImage(const unsigned char* image, uint64_t imageSize)
{
    if (image == nullptr || imageSize == 0)
        return;
    Common::WireBytes package(m_buffer.data(), m_buffer.size());
    const uint32_t dataOffset = package.le32(Header::at("dwRequestOffset")) + package.le32(Header::at("dwRequestSize"));
    package.setLe32(Header::at("dwDataOffset"), dataOffset);
    package.copyIn(static_cast<std::size_t>(dataOffset) + m_imageStart, image, imageSize);
}

void Fendrel::setCrcFields()
{
    Common::WireBytes package(m_buffer.data(), m_buffer.size());
    package.setLe32(Header::at("dwStatusCRC"), crcOf(m_buffer, package.le32(Header::at("dwStatusOffset")),
                                                     package.le32(Header::at("dwStatusSize"))));
    package.setLe32(Header::at("dwRequestCRC"), crcOf(m_buffer, package.le32(Header::at("dwRequestOffset")),
                                                      package.le32(Header::at("dwRequestSize"))));
    package.setLe32(Header::at("dwDataCRC"),
                    crcOf(m_buffer, package.le32(Header::at("dwDataOffset")), package.le32(Header::at("dwDataSize"))));
    // The header's own CRC covers the bytes after it, to the header's end.
    constexpr std::size_t CrcFrom = Header::field("dwCRC").end();
    package.setLe32(Header::at("dwCRC"), crcOf(m_buffer, CrcFrom, Header::RecordSize - CrcFrom));
}

void Fendrel::copyStr(std::size_t offset, std::size_t width, const std::string& text, unsigned char fill)
{
    Common::WireBytes package(m_buffer.data(), m_buffer.size());
    if (!package.has(offset, width))
        return;
    std::fill_n(m_buffer.begin() + static_cast<std::ptrdiff_t>(offset), width, fill);
    package.copyIn(offset, text.data(), std::min(width, text.size()));
}

std::string Fendrel::dump() const
{
    return dump(get(), m_buffer.size());
}

} // namespace Operations
