#include "transport/passthrough/SCSICommandHandler.h"

#include "common/text/Conversion.h"
#include "platform/Kernel.h"
#include "transport/passthrough/AacPassthrough.h"
#include "transport/passthrough/CSMICommandHandler.h"
#include "transport/handles/DeviceAddress.h"
#include "transport/passthrough/SgIo.h"
#include "transport/passthrough/SrbOutcome.h"
#include "transport/handles/StorageAdapterType.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/cciss_ioctl.h>

namespace Core {
namespace SysMod {

using namespace Interface::SysMod::Command;
using namespace Interface::SysMod::Discovery;

bool SCSICommandHandler::SendSCSICommand(OpenDeviceNode& node, uint16_t kind, const std::string& address,
                                         const std::string& parentAddress, const std::string& deviceType,
                                         EnTransferType transfer, const unsigned char* cdb, uint8_t cdbLength,
                                         unsigned char* data, uint32_t& dataLength, uint32_t timeoutSeconds,
                                         unsigned char* sense, uint32_t& senseLength, uint8_t& scsiStatus)
{
    (void)deviceType;
    commandStatus = 0;
    senseReturned = 0;
    const uint32_t asked = movesData(transfer) ? dataLength : 0;
    outcome = ExchangeOutcome{};
    outcome.asked = asked;
    if (!node.isOpen()) {
        error = node.error;
        return false;
    }
    bool sent = false;
    if (kind == StorageAdapterBmic) {
        if (!addressHasForm(address, "CISS"))
            return false;
        unsigned char lun[8];
        lunFromCissAddress(address, lun);
        uint32_t moved = 0;
        sent = sendCissPassthruCommand(node, lun, transfer, cdb, cdbLength, timeoutSeconds, data, dataLength, sense,
                                       senseLength, scsiStatus, commandStatus, error, &moved, &senseReturned);
        if (sent)
            dataLength = moved;
    } else if (kind == StorageAdapterAac) {
        if (addressHasForm(address, "SCSI")) {
            uint8_t bus = 0, target = 0, lun = 0;
            DecodeBTLFromAddress(address, bus, target, lun);
            uint32_t transferred = 0;
            uint8_t srbStatus = 0;
            sent = SendQORSCSIPassthrough(node, bus, target, lun, cdbLength, cdb, transferred, data, dataLength,
                                          transfer, senseReturned, sense, senseLength, scsiStatus, srbStatus, &error);
            if (sent) {
                commandStatus = commandStatusOfSrb(srbStatus, transferred, asked, scsiStatus);
                dataLength = transferred;
            }
            // A command the device never answered failed as one that timed
            // out, so that the pass remembers the device.
            if (sent && srbDeviceDidNotAnswer(srbStatus)) {
                error = ETIMEDOUT;
                dataLength = 0;
                return false;
            }
        } else if (addressHasForm(address, "CISS")) {
            sent = sendWrappedSsp(node, address, parentAddress, transfer, cdb, cdbLength, data, dataLength, sense,
                                  senseLength, scsiStatus);
        } else {
            return false;
        }
    } else {
        sent = sendSgIo(node, transfer, cdb, cdbLength, data, dataLength, timeoutSeconds, sense, senseLength,
                        scsiStatus);
    }
    if (sent)
        outcome = exchangeOutcome(true, commandStatus, scsiStatus, asked, movesData(transfer) ? dataLength : 0);
    return sent;
}

bool SCSICommandHandler::sendSgIo(OpenDeviceNode& node, EnTransferType transfer, const unsigned char* cdb,
                                  uint8_t cdbLength, unsigned char* data, uint32_t& dataLength,
                                  uint32_t timeoutSeconds, unsigned char* sense, uint32_t senseLength,
                                  uint8_t& scsiStatus)
{
    const bool moves = movesData(transfer);
    if (cdb == nullptr || cdbLength == 0 || cdbLength > 16 || (moves && dataLength != 0 && data == nullptr)) {
        error = EINVAL;
        return false;
    }
    SgIoExchange exchange;
    exchange.transfer = transfer;
    exchange.cdb = cdb;
    exchange.cdbLength = cdbLength;
    exchange.data = data;
    exchange.dataLength = moves ? dataLength : 0;
    exchange.sense = sense;
    exchange.senseLength = sense == nullptr ? 0 : senseLength;
    exchange.timeoutMilliseconds =
        sgTimeoutMilliseconds(timeoutSeconds == 0 ? DefaultScsiTimeoutSeconds : timeoutSeconds);
    SgIoOutcome outcome;
    if (!Core::SysMod::sendSgIo(node, exchange, outcome, error))
        return false;
    unsigned int failure = sgKernelFailure(outcome);
    if (failure == 0 && outcome.transportStatus != 0)
        failure = EIO;
    if (failure != 0) {
        error = failure;
        logSgIoStatuses(node.bsg, outcome);
        return false;
    }
    scsiStatus = outcome.scsiStatus;
    senseReturned = outcome.senseReturned;
    if (moves)
        dataLength = outcome.transferred;
    return true;
}

bool SCSICommandHandler::SendRegNewDisk(OpenDeviceNode& node, uint16_t kind)
{
    if (!node.isOpen())
        return false;
    if (node.bsg) {
        if (!node.key.empty()) {
            // The key is a canonical sysfs path; one that is not under the
            // kernel's root yet is placed there.
            Platform::Kernel& kernel = Platform::current();
            const std::string& root = kernel.root();
            const bool placed = root.empty() || node.key.compare(0, root.size(), root) == 0;
            const std::string key(node.key);
            const std::string directory = placed ? key : Platform::path(key);
            const int fd = kernel.open(directory + "/rescan", O_WRONLY | O_DSYNC);
            if (fd >= 0) {
                kernel.write(fd, "1", 1);
                kernel.close(fd);
            }
        }
        return false;
    }
    if (kind != StorageAdapterBmic)
        return false;
    return SendIOCTL(node.fd, static_cast<int>(CCISS_REGNEWD), nullptr, error);
}

void SCSICommandHandler::DecodeBTLFromAddress(const std::string& address, uint8_t& bus, uint8_t& target,
                                              uint8_t& lun)
{
    if (address.size() < AddressPrefixLength)
        return;
    const std::string body = address.substr(AddressPrefixLength);
    const std::string::size_type first = body.find(':');
    if (first == std::string::npos)
        return;
    bus = Conversion::toNumber<uint8_t>(body.substr(0, first));
    const std::string::size_type second = body.find(':', first + 1);
    if (second == std::string::npos)
        return;
    target = Conversion::toNumber<uint8_t>(body.substr(first + 1, second - first - 1));
    lun = Conversion::toNumber<uint8_t>(body.substr(second + 1));
}

} // namespace SysMod
} // namespace Core
