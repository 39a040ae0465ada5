// Byte-order templates (free functions) for 8-, 16-, 32- and 64-bit
// integers. Controller payloads are little-endian, SCSI fields big-endian;
// the host order comes from glibc's <endian.h>, so on the little-endian
// targets the big-endian pair reverses the bytes and the little-endian pair
// is the identity (and the other way round on a big-endian host).
#pragma once

#include <byteswap.h>
#include <endian.h>

#include <cstring>
#include <type_traits>

namespace ByteOrderDetail {

constexpr bool hostIsLittleEndian = __BYTE_ORDER == __LITTLE_ENDIAN;

} // namespace ByteOrderDetail

// The value with its bytes reversed; identity for one byte.
template <typename T>
inline T ChangeOrder(T value)
{
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>, "byte order of integers only");
    static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8,
                  "byte order of 8-, 16-, 32- and 64-bit integers only");
    using U = std::make_unsigned_t<T>;
    const U u = static_cast<U>(value);
    if constexpr (sizeof(T) == 1)
        return value;
    else if constexpr (sizeof(T) == 2)
        return static_cast<T>(static_cast<U>(bswap_16(u)));
    else if constexpr (sizeof(T) == 4)
        return static_cast<T>(static_cast<U>(bswap_32(u)));
    else
        return static_cast<T>(static_cast<U>(bswap_64(u)));
}

template <typename T>
inline T ConvertValueToBigEndian(T value)
{
    if constexpr (ByteOrderDetail::hostIsLittleEndian)
        return ChangeOrder(value);
    else
        return value;
}

template <typename T>
inline T ConvertBigEndianToValue(T value)
{
    return ConvertValueToBigEndian(value);
}

template <typename T>
inline T ConvertValueToLittleEndian(T value)
{
    if constexpr (ByteOrderDetail::hostIsLittleEndian)
        return value;
    else
        return ChangeOrder(value);
}

template <typename T>
inline T ConvertLittleEndianToValue(T value)
{
    return ConvertValueToLittleEndian(value);
}
