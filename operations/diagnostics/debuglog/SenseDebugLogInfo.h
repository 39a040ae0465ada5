// The controller's debug log read (BMIC 77h): with mode 0 the answer is the
// log's size, a little-endian 32-bit count of bytes; with mode 1 it is
// `length` bytes of the log from byte `offset`. The answer lands in the
// caller's memory, never more than `length` bytes of it; received() tells
// how many of them arrived.
#pragma once

#include "transport/bmic/BmicCommandTemplates.h"

#include <cstdint>

class SenseDebugLogInfo : public SenseControllerCommand<DebugLogParametersTrait> {
public:
    static constexpr uint32_t SizeMode = 0;
    static constexpr uint32_t DataMode = 1;

    SenseDebugLogInfo(uint32_t selector, uint32_t mode, uint32_t offset, unsigned char* destination, uint32_t length)
        : m_selector(selector), m_mode(mode), m_offset(offset), m_destination(destination), m_length(length)
    {
    }

    // The bytes of the answer the controller moved, as the path counts them.
    uint32_t received() const { return Request().received; }

protected:
    // The request is built from the fields alone: the selector in CDB byte
    // 1, the mode in byte 9, the offset in bytes 2 to 5 and the length as
    // the transfer length. No learned read size applies.
    bool sendCommand(BMICDevice& device) override;

private:
    uint32_t m_selector;
    uint32_t m_mode;
    uint32_t m_offset;
    unsigned char* m_destination;
    uint32_t m_length;
};
