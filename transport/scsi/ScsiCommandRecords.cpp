#include "transport/scsi/ScsiCommandRecords.h"

#include "common/records/InquiryCdbLayout.h"
#include "transport/records/scsi/InquiryLayout.h"
#include "transport/records/scsi/ReadCapacity10Layout.h"
#include "transport/scsi/FixedScsiCommand.h"
#include "common/records/LogPageLayouts.h"
#include "common/records/LogSenseCdbLayout.h"
#include "common/records/ScsiOperationCodes.h"
#include "common/bytes/WireBytes.h"

#include <algorithm>
#include <cstring>

using namespace Interface::SysMod::Command;

namespace {

namespace Op = StructureLayouts::ScsiOperation;
namespace ServiceAction = StructureLayouts::ScsiServiceAction;

// A CDB's bytes, for its big-endian fields.
template <std::size_t N>
Common::WireBytes cdbBytes(unsigned char (&cdb)[N])
{
    return Common::WireBytes(cdb, N);
}

// Sets one bit per page code of a supported-pages list, from the entries
// within its page length and the `delivered` bytes that arrived; false
// when not even the list's header arrived.
template <std::size_t N>
bool markListedPages(const unsigned char* answer, std::size_t delivered, Common::bitset<N>& pages)
{
    namespace LogPage = StructureLayouts::LogPageLayout;
    const LogPage::SupportedPages listed = LogPage::supportedPages(answer, delivered);
    for (uint8_t code = 0; code <= LogPage::PageCodeMask; ++code)
        if (listed.lists(code))
            pages.set(code);
    return listed.arrived;
}

} // namespace

bool SCSIIdentify::sendInquiry(SCSIDevice& device, bool vpd, unsigned char page)
{
    namespace Inquiry = StructureLayouts::InquiryCdbLayout;
    if (m_length > Inquiry::LongestAllocation)
        return false;
    Inquiry::Cdb cdb = Inquiry::build(vpd, page, static_cast<uint16_t>(m_length));
    return sendCdb(device, cdb.data(), cdb.size(), TransferIn, m_buffer, m_length);
}

bool SCSIIdentify::sendCommand(SCSIDevice& device) { return sendInquiry(device, false, 0); }

bool SCSIReadVPDPage::sendCommand(SCSIDevice& device) { return sendInquiry(device, true, m_page); }

bool SCSIRequestSense::sendCommand(SCSIDevice& device)
{
    PassThrough(true);
    NoCache(true);
    const unsigned length = std::min(m_length, 255u);
    unsigned char cdb[6] = {Op::RequestSense, 0, 0, 0, static_cast<unsigned char>(length), 0};
    return sendCdb(device, cdb, sizeof cdb, TransferIn, m_buffer, length);
}

bool ModeSelect6::sendCommand(SCSIDevice& device)
{
    unsigned char cdb[6] = {Op::ModeSelect6, 0, 0, 0, m_length, 0};
    return sendCdb(device, cdb, sizeof cdb, TransferOut, const_cast<unsigned char*>(m_data), m_length);
}

bool SCSIModeSelect::sendCommand(SCSIDevice& device)
{
    if (m_length > 0xFFFF)
        return false;
    unsigned char cdb[10] = {Op::ModeSelect10, static_cast<unsigned char>(((m_pageFormat & 1) << 4) | (m_savePages & 1))};
    cdbBytes(cdb).setBe16(7, m_length);
    return sendCdb(device, cdb, sizeof cdb, TransferOut, m_buffer, m_length);
}

bool SCSIModeSense::sendCommand(SCSIDevice& device)
{
    if (m_length > 0xFFFF)
        return false;
    unsigned char cdb[10] = {Op::ModeSense10, 0x08, m_pageByte, m_subpage};
    cdbBytes(cdb).setBe16(7, m_length);
    return sendCdb(device, cdb, sizeof cdb, TransferIn, m_buffer, m_length);
}

bool SCSILogSelect::sendCommand(SCSIDevice& device)
{
    if (m_length > 0xFFFF)
        return false;
    unsigned char cdb[10] = {Op::LogSelect, static_cast<unsigned char>(((m_parameterCodeReset & 1) << 1) | (m_saveParameters & 1)),
                             static_cast<unsigned char>((m_pageControl << 6) | (m_page & 0x3F)), m_subpage};
    if (m_page == 0 && m_subpage == 0)
        cdbBytes(cdb).setBe16(7, m_length);
    return sendCdb(device, cdb, sizeof cdb, TransferOut, m_buffer, m_length);
}

bool ReadSupportedLogPages::sendCommand(SCSIDevice& device)
{
    namespace LogSense = StructureLayouts::LogSenseCdbLayout;
    unsigned char buffer[260] = {};
    LogSense::Cdb cdb =
        LogSense::build(LogSense::ThresholdValues, StructureLayouts::LogPageCodes::SupportedPages, 256);
    if (!sendCdb(device, cdb.data(), cdb.size(), TransferIn, buffer, sizeof buffer))
        return false;
    Request().data = nullptr;
    return markListedPages(buffer, std::min<std::size_t>(bytesMoved(), sizeof buffer), m_pages);
}

bool ReadNVMESupportedLogPages::sendCommand(SCSIDevice& device)
{
    namespace LogSense = StructureLayouts::LogSenseCdbLayout;
    unsigned char buffer[512] = {};
    LogSense::Cdb cdb = LogSense::cumulative(StructureLayouts::LogPageCodes::SupportedPages, sizeof buffer);
    if (!sendCdb(device, cdb.data(), cdb.size(), TransferIn, buffer, sizeof buffer))
        return false;
    Request().data = nullptr;
    return markListedPages(buffer, std::min<std::size_t>(bytesMoved(), sizeof buffer), m_pages);
}

bool SCSIReadCapacity10::sendCommand(SCSIDevice& device)
{
    namespace Capacity = StructureLayouts::ReadCapacity10Layout;
    unsigned char answer[Capacity::RecordSize] = {};
    unsigned char cdb[10] = {Op::ReadCapacity10};
    cdbBytes(cdb).setBe32(2, m_lba);
    if (!sendCdb(device, cdb, sizeof cdb, TransferIn, answer, sizeof answer))
        return false;
    const Capacity::ReadCapacity10 capacity =
        Capacity::read(answer, std::min<std::size_t>(bytesMoved(), sizeof answer));
    if (!capacity.hasCapacity) {
        markShortResponse();
        return false;
    }
    m_data.lastLba = capacity.lastLba;
    m_data.blockLength = capacity.blockLength;
    return true;
}

bool SCSIReadCapacity16::sendCommand(SCSIDevice& device)
{
    m_answer = StructureLayouts::ReadCapacity16Layout::ReadCapacity16();
    if (m_allocation > LongestAllocation)
        return false;
    unsigned char answer[LongestAllocation] = {};
    unsigned char cdb[16] = {Op::ServiceActionIn16, ServiceAction::ReadCapacity16};
    cdbBytes(cdb).setBe64(2, m_lba);
    cdbBytes(cdb).setBe32(10, m_allocation);
    if (!sendCdb(device, cdb, sizeof cdb, TransferIn, answer, m_allocation))
        return false;
    const std::size_t delivered = std::min<std::size_t>(bytesMoved(), m_allocation);
    const StructureLayouts::ReadCapacity16Layout::ReadCapacity16 capacity = StructureLayouts::ReadCapacity16Layout::read(answer, delivered);
    m_answer = capacity;
    if (!capacity.hasCapacity) {
        markShortResponse();
        return false;
    }
    m_data.lastLba = capacity.lastLba;
    m_data.blockLength = capacity.blockLength;
    // The rest as received, after the address and the block length.
    constexpr std::size_t Rest = StructureLayouts::ReadCapacity16Layout::CapacityBytes;
    std::memset(m_data.rest, 0, sizeof m_data.rest);
    std::memcpy(m_data.rest, answer + Rest, std::min<std::size_t>(delivered - Rest, sizeof m_data.rest));
    return true;
}

bool BlockTransferCommand::sendCommand(SCSIDevice& device)
{
    if (m_blockSize == 0 || m_length % m_blockSize != 0)
        return false;
    const unsigned long long blocks = m_length / m_blockSize;
    const bool sixteen = m_opcode == Op::Read16 || m_opcode == Op::Write16;
    const bool write = m_opcode == Op::Write10 || m_opcode == Op::Write16;
    unsigned char cdb[16] = {m_opcode};
    if (sixteen) {
        cdbBytes(cdb).setBe64(2, m_lba);
        cdbBytes(cdb).setBe32(10, static_cast<unsigned>(blocks));
    } else {
        if (blocks > 0xFFFF || m_lba > 0xFFFFFFFFull)
            return false;
        cdbBytes(cdb).setBe32(2, static_cast<unsigned>(m_lba));
        cdbBytes(cdb).setBe16(7, static_cast<unsigned>(blocks));
    }
    return sendCdb(device, cdb, sixteen ? 16 : 10, write ? TransferOut : TransferIn, m_buffer, m_length);
}

bool SCSISanitize::sendCommand(SCSIDevice& device)
{
    const unsigned char action = m_serviceAction & 0x1F;
    const bool noData = action == 0x02 || action == 0x03 || action == 0x1F;
    unsigned char overwrite[8] = {0x01, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00};
    unsigned char cdb[10] = {Op::Sanitize, static_cast<unsigned char>(0x80 | ((m_allowUnrestrictedExit & 1) << 5) | action)};
    if (noData)
        return sendCdb(device, cdb, sizeof cdb, TransferNone, nullptr, 0);
    cdbBytes(cdb).setBe16(7, sizeof overwrite);
    return sendCdb(device, cdb, sizeof cdb, TransferOut, overwrite, sizeof overwrite);
}

bool SCSIReportSupportedOpCodes::sendCommand(SCSIDevice& device)
{
    PassThrough(true);
    NoCache(true);
    unsigned char cdb[12] = {Op::MaintenanceIn, ServiceAction::ReportSupportedOperationCodes, static_cast<unsigned char>(m_reportingOptions & 7), m_opcode, 0,
                             m_serviceAction};
    cdbBytes(cdb).setBe32(6, m_length);
    return sendCdb(device, cdb, sizeof cdb, TransferIn, m_buffer, m_length);
}

bool SCSIATAPassThrough::sendCommand(SCSIDevice& device)
{
    unsigned char cdb[16] = {Op::AtaPassThrough16};
    SCSIRequest& request = Request();
    request.transfer = TransferNone;
    fillCommand(cdb, request);
    cdb[0] = Op::AtaPassThrough16;
    if (m_sense != nullptr && m_senseLength != 0) {
        request.sense = m_sense;
        request.senseLength = m_senseLength;
    }
    return sendCdb(device, cdb, sizeof cdb, request.transfer, m_buffer, m_length);
}

bool ReadSEPSubComponentNVRAM::sendCommand(SCSIDevice& device)
{
    if (m_length > 0xFFFFFF)
        return false;
    unsigned char cdb[10] = {Op::ReadBuffer, 0x01, m_bufferId};
    cdbBytes(cdb).setBe(6, 3, m_length);
    return sendCdb(device, cdb, sizeof cdb, TransferIn, m_buffer, m_length);
}
