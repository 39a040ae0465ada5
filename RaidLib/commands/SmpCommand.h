// One Serial Management Protocol exchange with a SAS expander: the request
// frame (frame type, function, then what the caller sets) and a response
// buffer sized for the function.
#pragma once

#include "RaidLib/types/Buffer.h"
#include "common/records/SmpRequestLayouts.h"

#include <cstdint>

class SmpCommand {
public:
    // SMP functions with a known response size.
    static constexpr uint8_t ReportGeneral = StructureLayouts::SmpRequestLayout::ReportGeneral;
    static constexpr uint8_t ReportManufacturerInformation = StructureLayouts::SmpRequestLayout::ReportManufacturerInformation;
    static constexpr uint8_t Discover = StructureLayouts::SmpRequestLayout::Discover;
    static constexpr uint8_t ReportPhyErrorLog = StructureLayouts::SmpRequestLayout::ReportPhyErrorLog;
    // The request byte that names the phy of the phy-addressed functions.
    // The request lengths (without the CRC) of a request that names no phy
    // and of one that names a phy.
    static constexpr uint32_t PlainRequestLength = StructureLayouts::SmpRequestLayout::Plain::RequestLength;
    static constexpr uint32_t PhyRequestLength = StructureLayouts::SmpRequestLayout::PhyAddressed::RequestLength;
    static constexpr unsigned long PhyIdentifierByte = StructureLayouts::SmpRequestLayout::PhyAddressed::PhyIdentifier;
    static constexpr unsigned long MaxFrameLength = 1024;

    SmpCommand() = default;

    // A zeroed request of `requestLength` bytes of frame type 40h and the
    // function, and a zeroed response of the function's size (a function
    // of unknown size keeps the response). False, changing nothing, for a
    // request too short to hold the frame type and function.
    bool initSMPCommand(uint8_t function, uint32_t requestLength);
    // The phy of a phy-addressed request; false, changing nothing, when the
    // request is too short to hold it.
    bool setphyID(uint8_t phy);
    // A request of min(requestLength, 1024) bytes copied from `data` (zeros
    // without data) and a zeroed response of min(responseLength, 1024)
    // bytes; a length of 0 keeps that buffer.
    void createSMPCommand(uint32_t requestLength, uint32_t responseLength,
                          const unsigned char* data);

    // The bytes of a function's response up to the end of its fixed
    // fields (the CRC behind them aside); 0 when it is not known here.
    static unsigned long fixedResponseLength(uint8_t function);
    // Cuts the response to the `received` bytes that arrived (a longer
    // count keeps it whole).
    void keepResponse(unsigned long received);

    Buffer& getResponseData() { return response; }
    const Buffer& getResponseData() const { return response; }
    Buffer& getRequestData() { return request; }
    const Buffer& getRequestData() const { return request; }
    SmpCommand& getSMPCommand() { return *this; }
    void setSMPCommandBuffer(Buffer& buffer) { request = buffer; }
    void setSMPResponseBuffer(Buffer& buffer) { response = buffer; }

private:
    Buffer request;
    Buffer response;
};
