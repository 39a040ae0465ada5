#include "operations/flash/drives/Fendrel.h"

#include "core/module/KAVUModule.h"
#include "transport/records/drivefirmware/FendrelLayout.h"
#include "platform/Kernel.h"
#include "common/bytes/WireBytes.h"
#include "common/records/ScsiOperationCodes.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace Operations {

namespace {

namespace Layout = StructureLayouts::FendrelLayout;
namespace Header = StructureLayouts::FendrelLayout::Header;
namespace Status = StructureLayouts::FendrelLayout::Status;
namespace Request = StructureLayouts::FendrelLayout::Request;
namespace Package = StructureLayouts::FendrelLayout::Package;
namespace WriteBufferMode = StructureLayouts::WriteBufferMode;
using Common::WireBytes;

// Where the status and request blocks begin in the package.
constexpr std::size_t StatusAt = Package::at("DDFFStatus");
constexpr std::size_t RequestAt = Package::at("DDFFRequest");

constexpr std::size_t SerialPrefixWidth = 16;

bool singleCommandMode(int mode)
{
    return mode == WriteBufferMode::DownloadSaveAndActivate || mode == WriteBufferMode::EchoBuffer;
}

bool deferredActivationMode(int mode)
{
    return mode == WriteBufferMode::DownloadWithOffsetsSelectActivationSaveDefer ||
           mode == WriteBufferMode::DownloadWithOffsetsSaveDeferActivate;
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

constexpr auto HeaderSignature = Header::at("dwSignature");
constexpr auto HeaderHeaderSize = Header::at("dwHeaderSize");
constexpr auto HeaderStatusOffset = Header::at("dwStatusOffset");
constexpr auto HeaderStatusSize = Header::at("dwStatusSize");
constexpr auto HeaderRequestOffset = Header::at("dwRequestOffset");
constexpr auto HeaderRequestSize = Header::at("dwRequestSize");

void Fendrel::buildDDFFHeader()
{
    Common::WireBytes package(m_buffer.data(), m_buffer.size());
    package.setLe32(HeaderSignature, Layout::Signature);
    package.setLe32(HeaderHeaderSize, Header::RecordSize);
    package.setLe32(HeaderStatusOffset, StatusAt);
    package.setLe32(HeaderStatusSize, Status::RecordSize);
    package.setLe32(HeaderRequestOffset, RequestAt);
    package.setLe32(HeaderRequestSize, Request::RecordSize);
}

constexpr auto StatusFixedSize = Status::at("dwFixedSize");
constexpr auto StatusCode = Status::at("dwStatus");

void Fendrel::buildDDFFStatus()
{
    Common::WireBytes package(m_buffer.data(), m_buffer.size());
    package.setLe32(StatusAt + StatusFixedSize, Status::RecordSize);
    setRequestDateTime();
    package.setLe32(StatusAt + StatusCode, 1);
    // The current version over its own length, at most the field's.
    const std::string version = getDeviceFirmwareVersion();
    constexpr StructureLayout::Member OldRomVersion = Status::field("sOldRomVersion");
    const std::size_t width = std::min(version.size(), OldRomVersion.size);
    copyStr(StatusAt + OldRomVersion.offset, width, version);
}

constexpr auto StatusRequestDate = Status::at("dwRequestDate");
constexpr auto StatusRequestTime = Status::at("dwRequestTime");

void Fendrel::setRequestDateTime()
{
    const std::time_t now = Platform::current().wallClock();
    std::tm local = {};
    localtime_r(&now, &local);
    Common::WireBytes package(m_buffer.data(), m_buffer.size());
    package.setLe32(StatusAt + StatusRequestDate,
                    static_cast<uint32_t>((local.tm_year + 1900) * 65536 + (local.tm_mon + 1) * 256 + local.tm_mday));
    package.setLe32(StatusAt + StatusRequestTime,
                    static_cast<uint32_t>(local.tm_hour * 65536 + local.tm_min * 256 + local.tm_sec));
}

constexpr auto RequestFixedSize = Request::at("dwFixedSize");
static constexpr const auto& RequestComponentName = Request::field("sComponentName");
static constexpr const auto& RequestComponentVersion = Request::field("sComponentVersion");
static constexpr const auto& RequestComponentROMVersion = Request::field("sComponentROMVersion");
static constexpr const auto& RequestMinimumEngineVersion = Request::field("sMinimumEngineVersion");
static constexpr const auto& RequestDeviceVendorId = Request::field("sDeviceVendorId");
static constexpr const auto& RequestDeviceProductId = Request::field("sDeviceProductId");
static constexpr const auto& RequestDeviceFWRevision = Request::field("sDeviceFWRevision");
static constexpr const auto& RequestDeviceSerialNumber = Request::field("sDeviceSerialNumber");
constexpr auto RequestInstructionOff = Request::at("dwInstructionOff");
constexpr auto RequestInstructionSize = Request::at("dwInstructionSize");

void Fendrel::buildDDFFRequest(bool flashOption)
{
    Common::WireBytes package(m_buffer.data(), m_buffer.size());
    package.setLe32(RequestAt + RequestFixedSize, Request::RecordSize);
    setFlashOptions(flashOption);
    // A text member of the request, filled to its width.
    const auto copyText = [this](const StructureLayout::Member& member, const std::string& text,
                                 unsigned char fill = ' ') { copyStr(RequestAt + member.offset, member.size, text, fill); };
    copyText(RequestComponentName, getComponentName());
    copyText(RequestComponentVersion, getTargetFirmwareVersion());
    copyText(RequestComponentROMVersion, getTargetFirmwareVersion());
    copyText(RequestMinimumEngineVersion, getUpdateEngine());
    const std::string model = getDeviceModel();
    constexpr std::size_t VendorWidth = Request::field("sDeviceVendorId").size;
    copyText(RequestDeviceVendorId, model.substr(0, VendorWidth));
    if (model.size() > VendorWidth)
        copyText(RequestDeviceProductId, model.substr(VendorWidth));
    copyText(RequestDeviceFWRevision, getDeviceFirmwareVersion());
    std::string serial = getDeviceSerialNumber();
    if (serial.size() < SerialPrefixWidth)
        serial.insert(0, SerialPrefixWidth - serial.size(), ' ');
    copyText(RequestDeviceSerialNumber, serial, 0);
    package.setLe32(RequestAt + RequestInstructionOff, Request::RecordSize);
    package.setLe32(RequestAt + RequestInstructionSize, Layout::InstructionSize);
}

constexpr auto RequestFlags = Request::at("dwFlags");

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
    package.setLe32(RequestAt + RequestFlags, flags);
}

constexpr auto HeaderDataSize = Header::at("dwDataSize");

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
    package.setLe32(HeaderDataSize, m_dataOffset);
}

void Fendrel::reallocForDataAndInstructions()
{
    const Common::WireBytes package(m_buffer.data(), m_buffer.size());
    const std::size_t total = Package::RecordSize +
                              m_instructions.size() * package.le32(RequestAt + RequestInstructionSize) +
                              package.le32(HeaderDataSize);
    m_buffer.resize(total, 0);
}

void Fendrel::fillInstructions()
{
    Common::WireBytes package(m_buffer.data(), m_buffer.size());
    constexpr std::size_t CountAt = RequestAt + Request::at("dwInstructionCount");
    constexpr std::size_t RequestSizeAt = Header::at("dwRequestSize");
    package.setLe32(CountAt, 0);
    const uint32_t size = package.le32(RequestAt + RequestInstructionSize);
    const uint32_t first =
        package.le32(HeaderRequestOffset) + package.le32(RequestAt + RequestInstructionOff);
    for (std::size_t i = 0; i < m_instructions.size(); ++i) {
        const uint32_t length = m_instructions[i]->getInstructionSize();
        const unsigned char* record = m_instructions[i]->getInstruction();
        if (record != nullptr)
            package.copyIn(first + i * size, record, std::min(length, size));
        package.setLe32(RequestSizeAt, package.le32(RequestSizeAt) + size);
        package.setLe32(CountAt, package.le32(CountAt) + 1);
    }
}

constexpr auto HeaderDataOffset = Header::at("dwDataOffset");

void Fendrel::fillFirmwareImage(const unsigned char* image, uint64_t imageSize)
{
    if (image == nullptr || imageSize == 0)
        return;
    Common::WireBytes package(m_buffer.data(), m_buffer.size());
    const uint32_t dataOffset = package.le32(HeaderRequestOffset) + package.le32(HeaderRequestSize);
    package.setLe32(HeaderDataOffset, dataOffset);
    package.copyIn(static_cast<std::size_t>(dataOffset) + m_imageStart, image, imageSize);
}

constexpr auto HeaderStatusCRC = Header::at("dwStatusCRC");
constexpr auto HeaderRequestCRC = Header::at("dwRequestCRC");
constexpr auto HeaderDataCRC = Header::at("dwDataCRC");
constexpr auto HeaderCRC = Header::at("dwCRC");

void Fendrel::setCrcFields()
{
    Common::WireBytes package(m_buffer.data(), m_buffer.size());
    package.setLe32(HeaderStatusCRC, crcOf(m_buffer, package.le32(HeaderStatusOffset),
                                                     package.le32(HeaderStatusSize)));
    package.setLe32(HeaderRequestCRC, crcOf(m_buffer, package.le32(HeaderRequestOffset),
                                                      package.le32(HeaderRequestSize)));
    package.setLe32(HeaderDataCRC,
                    crcOf(m_buffer, package.le32(HeaderDataOffset), package.le32(HeaderDataSize)));
    // The header's own CRC covers the bytes after it, to the header's end.
    constexpr std::size_t CrcFrom = Header::field("dwCRC").end();
    package.setLe32(HeaderCRC, crcOf(m_buffer, CrcFrom, Header::RecordSize - CrcFrom));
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
