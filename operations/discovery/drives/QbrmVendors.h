// The vendor identifiers of the tape drives that offer quick bootable
// recovery (QBRM) mode: 8 characters each, space-padded, as the standard
// inquiry reports them.
#pragma once

#include <cstddef>

namespace Operations {

extern const char* const QbrmVendorIds[];
extern const std::size_t QbrmVendorIdCount;

} // namespace Operations
