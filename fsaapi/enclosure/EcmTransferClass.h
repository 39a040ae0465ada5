// What an enclosure subcommand moves, decided by its class (the
// subcommand ANDed with 0xC0C0).
#pragma once

#include <cstdint>

enum class EcmTransferTarget {
    None,          // nothing moves
    DataArea,      // received into the record's data area
    CallerReceive, // received into the caller's buffer
    CallerSend,    // sent from the caller's buffer
};

struct EcmTransfer {
    bool setsDirection = false; // false: the record's direction stays as it is
    uint32_t direction = 0;
    EcmTransferTarget target = EcmTransferTarget::None;
    uint32_t length = 0; // bytes moved
};

// The transfer of `subcommand` for a record whose data length is `dataLength`.
EcmTransfer EcmClassifySubcommand(uint32_t subcommand, uint32_t dataLength);

// True when `command` with `subcommand` changes the enclosure.
bool EcmChangesEnclosure(uint32_t command, uint32_t subcommand);
