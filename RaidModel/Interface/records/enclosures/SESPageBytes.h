// Reading SES diagnostic pages: every byte of a page is read through the
// bounds-checked reader, over the part of the buffer that the page's PAGE
// LENGTH (bytes 2-3) covers, so a count or length in a page can never
// reach past the page or the buffer.
#pragma once

#include "RaidLib/types/Buffer.h"
#include "common/bytes/WireBytes.h"

#include <cstddef>
#include <string>

namespace SESPage {

using Bytes = Common::WireBytes;

// The page's bytes up to the end its PAGE LENGTH gives, or up to the end
// of the buffer when that comes first.
Bytes window(const Buffer& page);

// `count` bytes at `offset` as upper-case hexadecimal digits, two per
// byte in page order; the bytes outside the page are left out.
std::string hexText(const Bytes& bytes, std::size_t offset, std::size_t count);

}  // namespace SESPage
