#include "simulator/machines/devices/DriveAnswers.h"

#include "simulator/bmic/BmicControllerProfile.h"
#include "simulator/kernel/SimBytes.h"
#include "simulator/machines/devices/DriveHealth.h"

#include <string>

namespace Sim {
namespace Machines {

namespace {

// `text` blank-padded into `width` bytes at `offset`.
void putText(std::vector<uint8_t>& bytes, std::size_t offset, std::size_t width, const std::string& text)
{
    for (std::size_t i = 0; i < width; ++i)
        bytes[offset + i] = static_cast<uint8_t>(i < text.size() ? text[i] : ' ');
}

// An ATA string: two characters per word, the first in the high byte.
void putAtaText(std::vector<uint8_t>& bytes, unsigned firstWord, unsigned words, const std::string& text)
{
    for (unsigned i = 0; i < words * 2; ++i) {
        const char c = i < text.size() ? text[i] : ' ';
        bytes[firstWord * 2 + (i ^ 1)] = static_cast<uint8_t>(c);
    }
}

void putWord(std::vector<uint8_t>& bytes, unsigned word, uint16_t value)
{
    putLe16(bytes.data(), word * 2, value);
}

// The product an ATA drive names: behind the "ATA" vendor of its SCSI
// translation, its model is the product text.
std::string ataModel(const DriveSpec& drive) { return drive.product; }

} // namespace

std::vector<uint8_t> standardInquiry(const DriveSpec& drive)
{
    std::vector<uint8_t> data(36, 0);
    data[0] = 0x00;  // direct-access block device
    data[2] = 0x06;  // SPC-4
    data[3] = 0x02;
    data[4] = 31;    // additional length
    putText(data, 8, 8, drive.vendor);
    putText(data, 16, 16, drive.product);
    putText(data, 32, 4, drive.firmware);
    return data;
}

std::vector<uint8_t> serialNumberPage(const DriveSpec& drive)
{
    std::vector<uint8_t> page(4 + drive.serial.size(), 0);
    page[1] = 0x80;
    page[3] = static_cast<uint8_t>(drive.serial.size());
    putText(page, 4, drive.serial.size(), drive.serial);
    return page;
}

std::vector<uint8_t> deviceIdentificationPage(const DriveSpec& drive)
{
    std::vector<uint8_t> page(4 + 12, 0);
    page[1] = 0x83;
    page[3] = 12;
    page[4] = 0x01;  // binary code set
    page[5] = 0x03;  // NAA, associated with the logical unit
    page[7] = 8;
    putBe64(page.data(), 8, drive.worldWideName);
    return page;
}

std::vector<uint8_t> ataIdentify(const DriveSpec& drive)
{
    std::vector<uint8_t> data(512, 0);
    putWord(data, 0, 0x0040);
    putAtaText(data, 10, 10, drive.serial);
    putAtaText(data, 23, 4, drive.firmware);
    putAtaText(data, 27, 20, ataModel(drive));
    putWord(data, 49, 0x0300);  // LBA and DMA
    putWord(data, 82, 0x0002);  // the security feature set is supported
    putWord(data, 83, 0x4400);  // 48-bit addressing
    putWord(data, 84, 0x4100);  // the world-wide name is present
    putWord(data, 87, 0x4100);
    for (unsigned i = 0; i < 4; ++i)
        putWord(data, 100 + i, static_cast<uint16_t>(drive.blocks >> (16 * i)));
    for (unsigned i = 0; i < 4; ++i)
        putWord(data, 108 + i, static_cast<uint16_t>(drive.worldWideName >> (48 - 16 * i)));
    // Security status: supported, not enabled (no password), not locked or
    // frozen. Word 85 bit 1 and this word's bit 1 follow the password.
    putWord(data, 128, 0x0001);
    return data;
}

std::string ataString(const std::vector<uint8_t>& identify, unsigned first, unsigned words)
{
    std::string text;
    for (unsigned i = 0; i < words * 2 && first * 2 + (i ^ 1) < identify.size(); ++i)
        text.push_back(static_cast<char>(identify[first * 2 + (i ^ 1)]));
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::vector<uint8_t> nvmeIdentifyController(const DriveSpec& drive)
{
    std::vector<uint8_t> data(4096, 0);
    data[0] = 0xDE;  // PCI vendor
    data[1] = 0xC0;
    putText(data, 4, 20, drive.serial);
    putText(data, 24, 40, drive.vendor + " " + drive.product);
    putText(data, 64, 8, drive.firmware);
    return data;
}

std::vector<uint8_t> bmicPhysicalDevice(const DriveSpec& drive, const DrivePlace& place)
{
    namespace F = BmicField::PhysicalDevice;
    // Fields of the record beyond those the controller profile names.
    constexpr std::size_t LogicalBlockSize = 2, TotalBlocks = 4, SerialNumber = 52, Box = 114, Bay = 115,
                          Rpm = 116, DeviceType = 120, BigTotalBlocks = 122, PhyCount = 194, CurrentTemperature = 1792,
                          TemperatureThreshold = 1793, MaximumTemperature = 1794, BoxIndex = 1220;
    std::vector<uint8_t> data(F::Size, 0);
    putLe16(data.data(), LogicalBlockSize, 512);
    const uint32_t small = drive.blocks > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(drive.blocks);
    putLe32(data.data(), TotalBlocks, small);
    putLe64(data.data(), BigTotalBlocks, drive.blocks);
    putText(data, F::Model, 8, drive.vendor);
    putText(data, F::Model + 8, 16, drive.product);
    putText(data, F::Model + 24, 16, "");
    putText(data, SerialNumber, 40, drive.serial);
    putText(data, F::FirmwareRevision, 8, drive.firmware);
    putText(data, F::PhysicalPort, 2, place.port);
    data[Box] = place.box;
    data[Bay] = place.bay;
    data[BoxIndex] = place.boxIndex;
    // A rotation rate of 1: a solid-state drive.
    const uint32_t rpm = drive.solidState ? 1 : drive.interface == DriveInterface::Sas ? 10000 : 7200;
    putLe32(data.data(), Rpm, rpm);
    // The drive's interface as the controller reports it: 2 SAS, 1 SATA.
    data[DeviceType] = drive.interface == DriveInterface::Sata ? 1 : 2;
    data[PhyCount] = 1;
    data[CurrentTemperature] = 31;
    data[TemperatureThreshold] = 60;
    data[MaximumTemperature] = 38;
    // The world-wide id: the NAA name, most significant byte first.
    putBe64(data.data(), F::Wwid, drive.worldWideName);
    // A solid-state drive that reports its wear: extended information
    // supported (bit 10 of the extra device flags at 1222), its power-on
    // hours and the endurance it has used, in hundredths of a percent.
    constexpr std::size_t ExtraDeviceFlags = 1222, PowerOnHours = 1858, PercentEnduranceUsed = 1860;
    static_assert(DrivePowerOnHours <= 0xFFFF, "the record holds 16 bits of power-on hours");
    if (reportsWear(drive)) {
        data[ExtraDeviceFlags + 1] |= 0x04;
        putLe16(data.data(), PowerOnHours, DrivePowerOnHours);
        putLe16(data.data(), PercentEnduranceUsed, drive.enduranceUsed & 0x7FFF);
    }
    // A drive that works is present and working (bits 0 and 1); a failed
    // one is neither, with the controller's reason: it stopped answering.
    constexpr std::size_t LastFailureReason = 102, DeviceFlags = 103;
    constexpr uint8_t PresentAndWorking = 0x03, NoResponse = 0x01;
    if (drive.state == DriveState::Failed)
        data[LastFailureReason] = NoResponse;
    else
        data[DeviceFlags] = PresentAndWorking;
    return data;
}

std::shared_ptr<SimDisk> simulatedDisk(const DriveSpec& drive)
{
    auto disk = std::make_shared<HealthReportingDisk>();
    disk->inquiry = standardInquiry(drive);
    disk->vpdPages[0x80] = serialNumberPage(drive);
    disk->vpdPages[0x83] = deviceIdentificationPage(drive);
    // The supported pages: these two and this one.
    disk->vpdPages[0x00] = {0x00, 0x00, 0x00, 0x03, 0x00, 0x80, 0x83};
    // A solid-state drive also lists its block device characteristics,
    // a rotation rate of 1: not rotating.
    if (drive.solidState) {
        disk->vpdPages[0x00] = {0x00, 0x00, 0x00, 0x04, 0x00, 0x80, 0x83, 0xB1};
        std::vector<uint8_t> characteristics(64, 0);
        characteristics[1] = 0xB1;
        characteristics[3] = 0x3C;
        characteristics[5] = 0x01;
        disk->vpdPages[0xB1] = characteristics;
    }
    disk->blockCount = drive.blocks;
    disk->blockSize = 512;
    disk->refusedPieceOffset = drive.refusedFirmwarePieceOffset;
    disk->refusedPieceCommandStatus = drive.refusedFirmwarePieceCommandStatus;
    disk->refusesEveryPiece = drive.refusesEveryFirmwarePiece;
    // A SAS drive has no ATA side, and its microcode takes only an image
    // made for its product.
    if (drive.interface == DriveInterface::Sas) {
        disk->sas = true;
        disk->firmware = std::make_shared<SimDriveFirmware>(drive.product);
    }
    if (drive.interface == DriveInterface::Sata)
        disk->ataIdentify = ataIdentify(drive);
    if (drive.interface == DriveInterface::Sata && !drive.ataPassword.empty())
        disk->lockAtaSecurity(drive.ataPassword, drive.ataPasswordBlockOffset);
    addHealthAnswers(drive, *disk);
    return disk;
}

} // namespace Machines
} // namespace Sim
