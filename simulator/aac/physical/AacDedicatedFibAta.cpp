/*
 * Answers an ATA pass-through transfer by recording the decoded request, then building a 68-byte
 * reply header from the public status and register fields, with the data behind it for a read.
 */
#include "simulator/aac/physical/AacDedicatedFibAta.h"

#include "simulator/kernel/SimBytes.h"
#include "simulator/scsi/SimScsiOperations.h"

#include <algorithm>

namespace Sim {

AacAtaDrive::AacAtaDrive(AacAdapter& adapter)
{
    // The handler holds a plain pointer to this object, so the drive must stay alive and in place
    // while the adapter can call it.
    adapter.setLargeTransferHandler([this](uint32_t code, const std::vector<unsigned char>& data) {
        return code == RequestCode ? answer(data) : std::vector<unsigned char>{};
    });
}

std::vector<unsigned char> AacAtaDrive::answer(const std::vector<unsigned char>& bytes)
{
    if (bytes.size() < 52)
        return {};
    Request request;
    request.bus = le32At(bytes.data(), 4);
    request.target = le32At(bytes.data(), 8);
    request.lun = le32At(bytes.data(), 12);
    request.direction = le32At(bytes.data(), 20);
    request.dataLength = le32At(bytes.data(), 24);
    request.cdbLength = le32At(bytes.data(), 32);
    std::copy(bytes.begin() + 36, bytes.begin() + 52, request.cdb.begin());
    request.data.assign(bytes.begin() + 52, bytes.end());
    requests.push_back(request);

    const bool read = request.direction == 0x40;
    // A read asking for 512 bytes with 100 in readData reports 100 and yields a 168-byte answer;
    // other directions report the full length asked.
    const uint32_t transferred = read ? static_cast<uint32_t>(std::min<size_t>(request.dataLength, readData.size()))
                                      : request.dataLength;
    std::vector<unsigned char> out(68 + (read ? transferred : 0), 0);
    out[0] = statusByte;
    putLe32(out.data(), 12, transferred);
    out[22] = request.cdb[0] == ScsiOperation::AtaPassThrough16 ? 1 : 0;
    std::copy(registers.begin(), registers.end(), out.begin() + 23);
    if (read)
        std::copy(readData.begin(), readData.begin() + transferred, out.begin() + 68);
    return out;
}

} // namespace Sim
