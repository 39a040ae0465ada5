#include "RaidModel/Implementation/Qor/logs/QorSasLogPages.h"

#include "common/bytes/WireBytes.h"

#include <algorithm>

namespace {

using Bytes = Common::WireBytes;

constexpr size_t Header = 4;

// The page's bytes as far as both the stated page length and the answer
// reach.
Bytes pageBytes(const unsigned char* page, size_t length)
{
    const Bytes in(const_cast<unsigned char*>(page), length);
    if (!in.has(0, Header))
        return Bytes(nullptr, 0);
    return Bytes(in.data(), std::min(length, Header + in.be16(2)));
}

// A parameter's value: up to 8 bytes taken whole, a longer one by its last
// 8 bytes; bytes past the page are not there.
unsigned long long tailValue(const Bytes& in, size_t value, size_t width)
{
    const size_t taken = std::min<size_t>(width, 8);
    const size_t from = value + width - taken;
    unsigned long long result = 0;
    for (size_t k = 0; k < taken; ++k)
        result = (result << 8) | in.u8(from + k);
    return result;
}

// Calls `visit(code, offset, width)` for the parameters while the remainder
// of the page is above 3 bytes; stops when `visit` answers false.
template <class Visit> void walkByRemainder(const Bytes& in, Visit visit)
{
    size_t at = Header;
    while (at + Header <= in.size()) {
        const size_t width = in.u8(at + 3);
        if (!visit(in.be16(at), at, width))
            return;
        at += Header + width;
    }
}

bool defectCount(unsigned char format, unsigned long long listLength, unsigned int& count)
{
    switch (format) {
    case 0:
        count = static_cast<unsigned int>(listLength / 4);
        return true;
    case 3:
    case 4:
    case 5:
        count = static_cast<unsigned int>(listLength / 8);
        return true;
    default:
        return false;
    }
}

} // namespace

void getSupportedLogSensePages(const unsigned char* page, size_t length, SasLogPageSupport& support)
{
    const Bytes in = pageBytes(page, length);
    for (size_t at = Header; at < in.size(); ++at) {
        switch (in.u8(at) & 0x3F) {
        case 0x02:
            support.supportWriteErrCountLogPage = true;
            break;
        case 0x03:
            support.supportReadErrCountLogPage = true;
            break;
        case 0x0D:
            support.supportTempLogPage = true;
            break;
        case 0x2F:
            support.supportInfoExceptionLogPage = true;
            break;
        case 0x37:
            support.supportSeagateCacheInfoLogPage = true;
            break;
        default:
            break;
        }
    }
}

void processSCSIInfoExceptionLogPage(const unsigned char* page, size_t length, bool& found, unsigned char& asc,
                                     unsigned char& ascq)
{
    const Bytes in = pageBytes(page, length);
    for (size_t at = Header; at + Header <= in.size(); at += Header + in.u8(at + 3)) {
        if (in.be16(at) != 0x0000)
            continue;
        if (!in.has(at, Header + 2))
            return;
        found = true;
        asc = in.u8(at + 4);
        ascq = in.u8(at + 5);
        return;
    }
}

void processSCSITempLogPage(const unsigned char* page, size_t length, bool& found, unsigned char& current,
                            unsigned char& trip)
{
    const Bytes in = pageBytes(page, length);
    for (size_t at = Header; at + 6 <= in.size(); at += 6) {
        const uint16_t code = in.be16(at);
        if (code == 0x0000) {
            found = true;
            current = in.u8(at + 5);
        } else if (code == 0x0001) {
            found = true;
            trip = in.u8(at + 5);
        }
    }
}

void processSCSIReadWriteErrorCounterLogPage(const unsigned char* page, size_t length, bool& found,
                                             unsigned long long& value)
{
    const Bytes in = pageBytes(page, length);
    for (size_t at = Header; at + Header <= in.size(); at += Header + in.u8(at + 3)) {
        if (in.be16(at) != 0x0006)
            continue;
        const size_t width = in.u8(at + 3);
        if (width > 8 || !in.has(at + Header, width))
            return;
        found = true;
        value = tailValue(in, at + Header, width);
        return;
    }
}

void processSCSISeagateCacheInfoLogPage(const unsigned char* page, size_t length, bool& found,
                                        unsigned long long* values)
{
    const Bytes in = pageBytes(page, length);
    size_t slot = 0;
    walkByRemainder(in, [&](uint16_t, size_t at, size_t width) {
        if (!in.has(at + Header, width))
            return false;
        found = true;
        values[slot++] = tailValue(in, at + Header, width);
        return slot < 5;
    });
}

void processSCSISeagateFactoryInfoLogPage(const unsigned char* page, size_t length, bool& found,
                                          unsigned long long* values)
{
    found = false;
    const Bytes in = pageBytes(page, length);
    size_t slot = 0;
    walkByRemainder(in, [&](uint16_t code, size_t at, size_t width) {
        if (code != 0x0000 && code != 0x0008)
            return true;
        if (!in.has(at + Header, width))
            return false;
        found = true;
        const unsigned long long value = tailValue(in, at + Header, width);
        values[slot++] = code == 0x0000 ? value / 60 : value;
        return slot < 2;
    });
}

bool processReadDefectData12(const unsigned char* data, size_t length, unsigned char& format, unsigned int& count)
{
    const Bytes in(const_cast<unsigned char*>(data), length);
    if (!in.has(0, 8))
        return false;
    format = in.u8(1) & 7;
    return defectCount(format, in.be32(4), count);
}

bool processReadDefectData10(const unsigned char* data, size_t length, unsigned char& format, unsigned int& count)
{
    const Bytes in(const_cast<unsigned char*>(data), length);
    if (!in.has(0, 4))
        return false;
    format = in.u8(1) & 7;
    return defectCount(format, in.be16(2), count);
}
