#include "transport/commands/ATACommand.h"

#include "common/records/AtaCommandCodes.h"
#include "common/text/Conversion.h"
#include "common/bytes/WireBytes.h"
#include "common/records/NormalisedSense.h"

#include <algorithm>
#include <cstring>

using namespace Interface::SysMod::Command;

bool ATACommand::operator()(ATADevice& device)
{
    std::memset(m_result, 0, sizeof m_result);
    m_responseCode = 0;
    m_request.timeout = m_timeout;
    const uint32_t asked = movesData(m_request.transfer) ? m_request.dataLength : 0;
    bool sent = sendCommand(device);
    // The transport leaves the bytes moved in the length; only they are
    // decoded, and a record that needs more than arrived fails.
    m_moved = sent ? std::min(movesData(m_request.transfer) ? m_request.dataLength : 0u, asked) : 0;
    if (movesData(m_request.transfer))
        m_request.dataLength = asked;
    if (sent && readsData(m_request.transfer) && m_moved < requiredBytes())
        sent = false;
    if (sent)
        PostProcessCommand();
    std::memcpy(m_result, m_request.result, sizeof m_result);
    m_responseCode = m_request.result[SenseResponseCode];
    return sent;
}

std::string ATACommand::ResultRegisters() const
{
    std::string text;
    for (unsigned i = 0; i < ResultRegisterCount; ++i) {
        if (i != 0)
            text += ' ';
        text += Conversion::hexToString(m_result[i]);
    }
    return text;
}

void SwapBytes(unsigned char* data, unsigned long length)
{
    if (data == nullptr)
        return;
    for (unsigned long i = 0; i + 1 < length; i += 2)
        std::swap(data[i], data[i + 1]);
}

ATAIdentify::ATAIdentify() : m_data(new unsigned char[Length]())
{
    PassThrough(true);
    setInput(Command, StructureLayouts::AtaCommand::IdentifyDevice);
    Request().transfer = TransferIn;
    Request().data = m_data;
    Request().dataLength = Length;
}

constexpr auto AtaIdentifyTotalLba48Sectors = StructureLayouts::AtaIdentifyLayout::at("TotalLba48Sectors");
constexpr const StructureLayout::Member* SwappedTexts[] = {
    &StructureLayouts::AtaIdentifyLayout::field("SerialNumber"), &StructureLayouts::AtaIdentifyLayout::field("FirmwareRevision"),
    &StructureLayouts::AtaIdentifyLayout::field("ModelNumber"), &StructureLayouts::AtaIdentifyLayout::field("WorldWideName")};

void ATAIdentify::PostProcessCommand()
{
    // Text fields arrive as big-endian words; the sector count as a
    // little-endian 64-bit value.
    for (const StructureLayout::Member* field : SwappedTexts)
        SwapBytes(m_data + field->offset, field->size);
    const std::size_t sectorsAt = AtaIdentifyTotalLba48Sectors;
    const uint64_t sectors = Common::WireBytes(m_data, Length).le64(sectorsAt);
    std::memcpy(m_data + sectorsAt, &sectors, sizeof sectors);
}

ATAReadLogExt::ATAReadLogExt(unsigned char logAddress, unsigned char page, unsigned char pageCount,
                             unsigned char* buffer, const unsigned short& length)
{
    PassThrough(true);
    setInput(Command, StructureLayouts::AtaCommand::ReadLogExt);
    setInput(InCountLow, pageCount);
    setInput(InLbaBits7To0, logAddress);
    setInput(InLbaBits15To8, page);
    Request().transfer = TransferIn;
    Request().data = buffer;
    Request().dataLength = buffer == nullptr ? 0 : length;
}

namespace {

// The sanitize subcommands: feature code, count and LBA signature bytes.
struct SanitizeForm {
    unsigned short features;
    unsigned char count;
    unsigned char lba[6]; // LBA bits 7:0 up to 47:40
};

void setSanitize(ATACommand& command, const SanitizeForm& form)
{
    auto set = [](ATACommand& target, ATACommand::InputRegister which, unsigned char value) {
        target.Request().registers[which] = value;
    };
    command.PassThrough(true);
    command.Request().transfer = TransferNone;
    set(command, ATACommand::Command, StructureLayouts::AtaCommand::SanitizeDevice);
    set(command, ATACommand::FeaturesLow, static_cast<unsigned char>(form.features));
    set(command, ATACommand::FeaturesHigh, static_cast<unsigned char>(form.features >> 8));
    set(command, ATACommand::InCountLow, form.count);
    const ATACommand::InputRegister lba[6] = {ATACommand::InLbaBits7To0,   ATACommand::InLbaBits15To8,
                                              ATACommand::InLbaBits23To16, ATACommand::InLbaBits31To24,
                                              ATACommand::InLbaBits39To32, ATACommand::InLbaBits47To40};
    for (int i = 0; i < 6; ++i)
        set(command, lba[i], form.lba[i]);
}

} // namespace

ATARequestSense::ATARequestSense()
{
    PassThrough(true);
    setInput(Command, StructureLayouts::AtaCommand::RequestSenseDataExt);
    Request().transfer = TransferNone;
}

ATAGetSanitizeStatus::ATAGetSanitizeStatus()
{
    setSanitize(*this, {0x0000, 0x00, {}});
    NoCache(true);
}

bool ATAGetSanitizeStatus::isFixedFormat() const
{
    return StructureLayouts::Sense::formatOf(senseResponseCode()) == StructureLayouts::Sense::Format::Fixed;
}

unsigned ATAGetSanitizeStatus::GetCount() const { return resultRegister(CountHigh) * 256u + resultRegister(CountLow); }

unsigned ATAGetSanitizeStatus::GetLBA() const
{
    return resultRegister(LbaBits15To8) * 256u + resultRegister(LbaBits7To0);
}

ATAClearFailedSanitize::ATAClearFailedSanitize()
{
    setSanitize(*this, {0x0000, 0x01, {}});
    NoCache(true);
}

ATASanitizeOverwrite::ATASanitizeOverwrite(bool failureFlag)
{
    setSanitize(*this, {0x0014, static_cast<unsigned char>(failureFlag ? 0x11 : 0x01), {0, 0, 0, 0, 0x57, 0x4F}});
}

// The count of an unrestricted scramble or block erase carries the FAILURE
// MODE bit (bit 4), as the overwrite's does.
ATASanitizeCryptoScramble::ATASanitizeCryptoScramble(bool failureFlag)
{
    setSanitize(*this, {0x0011, static_cast<unsigned char>(failureFlag ? 0x10 : 0x00), {0x70, 0x79, 0x72, 0x43, 0, 0}});
}

ATASanitizeBlockErase::ATASanitizeBlockErase(bool failureFlag)
{
    setSanitize(*this, {0x0012, static_cast<unsigned char>(failureFlag ? 0x10 : 0x00), {0x72, 0x45, 0x6B, 0x42, 0, 0}});
}
