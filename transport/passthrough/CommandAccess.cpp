/*
 * Decides from a request's own fields whether it only reads; each overload applies the test that
 * fits its kind of command.
 */
#include "transport/passthrough/CommandAccess.h"

namespace Interface {
namespace SysMod {
namespace Command {

namespace {

// The low two bits of an NVMe opcode give the data direction: 0x02 & 0x03 is 2, a read, while 0x01
// gives 1, a write.
constexpr unsigned char NvmeDirectionBits = 0x03, NvmeDataFromController = 0x02;
constexpr uint8_t FirstConfiguringSmpFunction = 0x80;

// A read with a null buffer or zero length is not taken for one.
bool dataInOnly(EnTransferType transfer, const unsigned char* data, uint32_t length)
{
    return transfer == TransferIn && data != nullptr && length != 0;
}

} // namespace

bool onlyReads(const SCSIRequest& request) { return dataInOnly(request.transfer, request.data, request.dataLength); }

bool onlyReads(const BMICRequest& request) { return dataInOnly(request.transfer, request.data, request.dataLength); }

bool onlyReads(const ATARequest& request) { return dataInOnly(request.transfer, request.data, request.dataLength); }

// Transfer and opcode must agree, so a mislabelled write does not pass as a read.
bool onlyReads(const NVMERequest& request)
{
    return dataInOnly(request.transfer, request.data, request.dataLength) &&
           (request.command.opcode & NvmeDirectionBits) == NvmeDataFromController;
}

bool onlyReads(const SMPRequest& request) { return request.function < FirstConfiguringSmpFunction; }

bool onlyReads(const LogicalIORequest& request) { return request.transfer == TransferIn; }

bool onlyReads(const CSMIRequest&) { return false; }

} // namespace Command
} // namespace SysMod
} // namespace Interface
