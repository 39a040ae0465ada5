// Manufacturing information of an enclosure processor of a known product:
// the expander ASIC revision of one SAS expander card, or, for the
// enclosures, expander card and backplanes that keep them, the identity
// and log records of two NVRAM segments (the I/O module's and backplane
// 1's). The results are set on the enclosure processor itself.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "schema/enclosures/SEP.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Operations {

class ReadSEPInfo : public Schema::VisitorSEP, public Core::DeviceOperation {
public:
    using Core::DeviceOperation::visit;
    // The attribute names one segment's figures are set under.
    struct SegmentNames {
        const char* boardSerialNumber;
        const char* serialNumber;
        const char* partNumber;
        const char* sparePartNumber;
        const char* systemSku;
        const char* logServiceInformation;
        const char* logPostInformation;
        const char* logRuntimeInformation;
        const char* logDiagnosticFailureCode;
        const char* logDiagnosticFailureDescription;
    };

    ReadSEPInfo() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // A refused or invalid revision read is the operation's failure; a
    // refused NVRAM read sets nothing for its segment and is no failure.
    Core::OperationReturn visit(Schema::SEP& sep) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    // An enclosure processor of the revision product or of an NVRAM product.
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // Reads NVRAM segment `segment` and decodes it, a second time from the
    // offset its offset item gives when that lies inside the segment.
    static void PublishNVRAMData(Schema::SEP& sep, uint8_t segment, const SegmentNames& names);
    // Decodes the tagged items of `buffer` from `start`, setting each
    // figure on `device`; answers the offset an offset item gave, or
    // `length` without one. No byte past `length` is read: an item cut by
    // the end of the buffer sets nothing and ends the decoding.
    static std::size_t ReadNVRAMSegment(const unsigned char* buffer, std::size_t length, std::size_t start,
                                        Core::Device& device, const SegmentNames& names);
};

} // namespace Operations
