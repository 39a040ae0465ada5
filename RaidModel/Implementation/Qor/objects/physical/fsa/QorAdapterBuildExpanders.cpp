// The expander phase of a firmware-API controller's child building: each
// SES-2 enclosure's expander is asked for its manufacturer information
// over SMP, and an expander record with its SAS address joins the
// enclosure's expander list.
#include "RaidLib/commands/SmpCommand.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/objects/controller/fsa/QorAdapterChildBuilder.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Implementation/Qor/objects/enclosures/QorSES2EnclosureDevice.h"
#include "RaidModel/Interface/records/enclosures/ExpanderInfo.h"
#include "fsaapi/fibrequests/FsaFibRequests.h"
#include "common/records/SmpResponseLayouts.h"

#include <strings.h>

#include <cstring>
#include <memory>
#include <new>

namespace {

// Gives SES-2 enclosures their expander records by combining two queries per enclosure: an SMP
// Report Manufacturer Information request for the vendor, product and revision texts, and a
// firmware call for the SAS address. The ses2 entries supply the target and bus numbers as well as
// the enclosure that receives the record. A record is made only after both queries succeed, and a
// failure skips that one enclosure and goes on with the next. The enclosure pointers in ses2 must
// be set before this phase runs.
constexpr unsigned int NotGiven = 2147483647;
constexpr uint32_t ManufacturerRequestLength = 4;
constexpr uint32_t SasAddressBuffer = 9;
// SMP function results the log names.
constexpr uint8_t InvalidRequestLength = 3;
// The SAS standard writes these codes in hexadecimal: 16 is 0x10 and 22 is 0x16.
constexpr uint8_t PhyDoesNotExist = 16;
constexpr uint8_t PhyVacant = 22;
// The frame's text into `text`, closed with a zero; a text the response
// does not hold whole stays zero.
template <size_t N>
void copyText(const char (&field)[N], char (&text)[N + 1])
{
    // The template ties the destination to N + 1 characters, so the closing zero has its own
    // place: an 8-character field fills indexes 0 to 7 and the zero goes to index 8. Padding
    // spaces in the field are kept.
    std::memcpy(text, field, N);
    text[N] = 0;
}

} // namespace

// Has no result to return: failures are only logged, and an enclosure that fails simply gets no
// record. Without SMP passthrough on the controller, nothing is sent at all.
void QorAdapterChildBuilder::buildExpanderLists()
{
    if (controller.getFeature(featSMPPassthrough) != 1)
        return;
    QorTracePrintf("--- BUILD THE EXPANDER INFO LIST BASED ON ENCLOSURES LIST ---");
    for (const FsaSes2EnumInfo& entry : ses2) {
        QorSES2EnclosureDevice* enclosure = entry.pEnclosure;
        // No enclosure object was tied to this entry, so there is nothing to hold a record and no
        // reason to send a request.
        if (enclosure == nullptr)
            continue;
        const int target = static_cast<int>(entry.target);
        // The enclosure was made in this build: its expander list is empty.
        if (enclosure->getModel() != nullptr && strcasecmp(enclosure->getModel(), "Virtual SGPIO") == 0) {
            QorTracePrintf("Enclosure with id: %d is an SGPIO enclosure, skipping sending SMP command", target);
            continue;
        }
        SmpCommand command;
        command.initSMPCommand(SmpCommand::ReportManufacturerInformation, ManufacturerRequestLength);
        const Ret sent = controller.smpPassThrough(SmpCommand::ReportManufacturerInformation,
                                                   static_cast<unsigned int>(entry.target), command, NotGiven,
                                                   NotGiven);
        // This tells whether the request got through. The expander's own verdict is inside the
        // response and is checked separately below.
        if (sent.ReturnCode != 0) {
            QorErrorPrintf(SourceFile, __LINE__, "Error in sending Report Manufacturer to Expander %d", target);
            continue;
        }
        const Buffer& response = command.getResponseData();
        // Byte 2 of an SMP response is the function result, and 0 means accepted. A response of
        // two bytes or fewer has no such byte and counts as 0xFF, which ends up in the general
        // error text.
        const uint8_t result = response.length > 2 ? response.data[2] : 0xFF;
        if (result != 0) {
            // The chosen text is used as the format string with target as its one argument, so
            // each alternative must hold exactly one %d.
            const char* form = result == InvalidRequestLength
                                   ? "SMP_INVALID_REQUEST_LENGTH in sending Report Manufacturer to Expander %d"
                               : result == PhyDoesNotExist
                                   ? "SMP_PHY_DOES_NOT_EXIST in sending Report Manufacturer to Expander %d"
                               : result == PhyVacant ? "SMP_PHY_VACANT in sending Report Manufacturer to Expander %d"
                                                     : "SMP Error in sending Report Manufacturer to Expander %d";
            QorErrorPrintf(SourceFile, __LINE__, form, target);
            continue;
        }
        // The buffer starts zeroed and is one byte longer than the 8-byte SAS address copied out
        // of it later. The nothrow form gives null instead of an exception, so a shortage costs
        // one enclosure and not the build.
        std::unique_ptr<unsigned char[]> address(new (std::nothrow) unsigned char[SasAddressBuffer]());
        if (!address) {
            QorTracePrintf("new sasAddress Failed - QorAdapter::buildChildren()");
            continue;
        }
        QorTracePrintf("QorAdapter::smpPassThrough() calling FsaGetSASAddress()");
        const uint32_t length = SasAddressBuffer;
        const FSA_STATUS status = FsaGetSASAddress(controller.getAdapterHandle(),
                                                   static_cast<uint32_t>(entry.target), &length, address.get());
        if (status != FSA_STS_SUCCESS) {
            apiError(__LINE__, "FsaGetSASAddress()", status);
            continue;
        }
        std::unique_ptr<_Expander_Info> expander(new (std::nothrow) _Expander_Info);
        if (!expander) {
            QorErrorPrintf(SourceFile, __LINE__, "Error allocating memory to expInfo for Expander %d", target);
            continue;
        }
        // The target number serves as both expander number and device number, while the channel
        // number comes from the entry's bus.
        expander->expanderNumber = static_cast<uint32_t>(entry.target);
        expander->channelNumber = static_cast<uint32_t>(entry.bus);
        expander->deviceNumber = static_cast<uint32_t>(entry.target);
        std::memcpy(expander->sasAddress, address.get(), 8);
        // The response still belongs to command, which lives until the end of this pass, so the
        // texts are copied into the record before then.
        const StructureLayouts::SmpReportManufacturerLayout::ReportManufacturer manufacturer =
            StructureLayouts::SmpReportManufacturerLayout::read(response.data, response.length);
        copyText(manufacturer.vendor, expander->vendorIdentification);
        copyText(manufacturer.product, expander->productIdentification);
        copyText(manufacturer.revision, expander->productRevisionLevel);
        // Ownership passes to the enclosure here. Until this point the unique_ptr frees the
        // record, so release has to stay the last step.
        enclosure->addExpander(expander.release());
        QorTracePrintf("--- BUILD THE EXPANDER INFO LIST BASED ON ENCLOSURES LIST --- SUCCESSFUL for Expander %d",
                       target);
    }
}
