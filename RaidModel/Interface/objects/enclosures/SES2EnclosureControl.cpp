// The Enclosure Control pages of an SES-2 enclosure device: the audible
// alarm, the identify request of a slot or of the enclosure, and the raw
// control bytes of one element. The page holds one overall control element
// per type descriptor header and one control element per possible element,
// in the order of the Configuration page; the generation code is the
// Configuration page's.
#include "RaidModel/Interface/objects/enclosures/SES2EnclosureDevice.h"

#include "RaidModel/Interface/objects/enclosures/SESElement.h"
#include "RaidModel/Interface/records/enclosures/SESPageBytes.h"
#include "common/records/SesDiagnosticPageLayouts.h"

#include <memory>
#include <new>

namespace {

using SESPage::Bytes;
namespace Header = StructureLayouts::SesPageHeaderLayout;
namespace Element = StructureLayouts::SesStatusElementLayout;

// A control element has the status element's shape: the common byte, then
// three bytes of the element type's own controls.
constexpr size_t ControlByte1 = Element::at("Status1");
constexpr size_t ControlByte2 = Element::at("Status2");
constexpr size_t ControlByte3 = Element::at("Status3");

constexpr size_t FirstControlElement = Header::FirstDescriptor;
constexpr size_t ControlElementSize = Element::RecordSize;
constexpr size_t LargestPageLength = 0xffff;

constexpr uint8_t Select = 0x80;
// Audible alarm: byte 0 DISABLE, byte 3 SET MUTE and the critical
// tone-urgency request.
constexpr uint8_t AlarmDisable = 0x20;
constexpr uint8_t AlarmSetMute = 0x40;
constexpr uint8_t AlarmCritical = 0x02;
// Device slot and array device slot: byte 2 RQST IDENT; enclosure: byte 1.
constexpr uint8_t SlotRequestIdentify = 0x02;
constexpr uint8_t EnclosureRequestIdentify = 0x80;

void setBits(Bytes& page, size_t offset, uint8_t bits, bool on)
{
    const uint8_t value = page.u8(offset);
    page.set8(offset, on ? static_cast<uint8_t>(value | bits)
                         : static_cast<uint8_t>(value & ~bits));
}

}  // namespace

bool SES2EnclosureDevice::controlElementOffset(int32_t type, unsigned long ordinal,
                                               size_t& offset) const
{
    size_t at = FirstControlElement;
    unsigned long before = 0;
    for (const SesTypeDescriptorHeader& header : typeDescriptorHeaders) {
        const unsigned long count = header.numberOfPossibleElements;
        if (header.elementType == type) {
            if (ordinal < before + count) {
                offset = at + ControlElementSize * (1 + (ordinal - before));
                return true;
            }
            before += count;
        }
        at += ControlElementSize * (1 + count);
    }
    return false;
}

bool SES2EnclosureDevice::alarmControlOffset(size_t& offset) const
{
    size_t at = FirstControlElement;
    bool found = false;
    for (const SesTypeDescriptorHeader& header : typeDescriptorHeaders) {
        if (header.elementType == SES_ELEMENT_AUDIBLE_ALARM && header.numberOfPossibleElements != 0) {
            offset = at + ControlElementSize;
            found = true;
        }
        at += ControlElementSize * (1 + header.numberOfPossibleElements);
    }
    return found;
}

bool SES2EnclosureDevice::ordinalAmongChildren(const SESElement& element, bool byIdentity,
                                               unsigned long& ordinal) const
{
    ordinal = 0;
    for (const RaidObject* child : children) {
        if (!child->isInstanceOf("SESElement"))
            continue;
        const auto* sibling = static_cast<const SESElement*>(child);
        if (byIdentity ? sibling == &element : *sibling == element)
            return true;
        if (sibling->getType() == element.getType())
            ++ordinal;
    }
    return false;
}

bool SES2EnclosureDevice::controlElementOf(const SESElement& element, bool byIdentity,
                                           size_t& offset) const
{
    unsigned long ordinal = 0;
    return ordinalAmongChildren(element, byIdentity, ordinal) &&
           controlElementOffset(element.getType(), ordinal, offset);
}

template <class Fill>
Ret SES2EnclosureDevice::sendControlPage(Fill fill)
{
    size_t size = FirstControlElement;
    for (const SesTypeDescriptorHeader& header : typeDescriptorHeaders)
        size += ControlElementSize * (1 + size_t{header.numberOfPossibleElements});
    // A page whose length does not fit its PAGE LENGTH field cannot be sent.
    if (size - Header::LengthCountsFrom > LargestPageLength)
        return Ret(-2);
    std::unique_ptr<unsigned char[]> bytes(new (std::nothrow) unsigned char[size]());
    if (!bytes)
        return Ret(-3);
    Bytes page(bytes.get(), size);
    constexpr size_t pageCode = Header::at("PageCode");
    constexpr size_t pageLength = Header::at("PageLength");
    page.set8(pageCode, SES_PAGE_ENCLOSURE_STATUS_CONTROL);
    page.setBe16(pageLength, static_cast<uint16_t>(size - Header::LengthCountsFrom));
    // The generation code of the Configuration page the elements were counted from.
    const Bytes configuration = SESPage::window(configurationPage);
    constexpr auto generation = Header::field("GenerationCode");
    for (size_t i = generation.offset; i < generation.end(); ++i)
        page.set8(i, configuration.u8(i));
    fill(page);
    return sendDiagnosticPage(SES_PAGE_ENCLOSURE_STATUS_CONTROL, bytes.get(),
                              static_cast<unsigned long>(size));
}

Ret SES2EnclosureDevice::setAlarmState(EnumAlarmState state)
{
    size_t at = 0;
    // Without an audible alarm in the configuration there is nothing to set.
    if (!alarmControlOffset(at))
        return Ret(-2);
    return sendControlPage([&](Bytes& page) {
        setBits(page, at, Select, true);
        switch (static_cast<int32_t>(state)) {
        case 1:
            setBits(page, at, AlarmDisable, false);
            break;
        case 2:
            setBits(page, at, AlarmDisable, true);
            break;
        case 3:
            setBits(page, at + ControlByte3, AlarmSetMute, true);
            break;
        case 4:
            setBits(page, at + ControlByte3, AlarmCritical, true);
            break;
        case 5:
            setBits(page, at + ControlByte3, AlarmCritical, false);
            break;
        default:
            break;
        }
    });
}

Ret SES2EnclosureDevice::blinkElement(bool on, SESElement& element)
{
    const int32_t type = element.getType();
    const bool slot = type == SES_ELEMENT_DEVICE_SLOT || type == SES_ELEMENT_ARRAY_DEVICE_SLOT;
    if (!slot && type != SES_ELEMENT_ENCLOSURE)
        return sendControlPage([](Bytes&) {});
    size_t at = 0;
    if (!controlElementOf(element, false, at))
        return Ret(-2);
    return sendControlPage([&](Bytes& page) {
        setBits(page, at, Select, true);
        if (slot)
            setBits(page, at + ControlByte2, SlotRequestIdentify, on);
        else
            setBits(page, at + ControlByte1, EnclosureRequestIdentify, on);
    });
}

Ret SES2EnclosureDevice::setElementControlBytes(SESElement* element, unsigned char b0,
                                                unsigned char b1, unsigned char b2,
                                                unsigned char b3)
{
    size_t at = 0;
    if (element == nullptr || !controlElementOf(*element, true, at))
        return Ret(-2);
    return sendControlPage([&](Bytes& page) {
        page.set8(at, b0);
        page.set8(at + ControlByte1, b1);
        page.set8(at + ControlByte2, b2);
        page.set8(at + ControlByte3, b3);
    });
}

Ret SES2EnclosureDevice::setControlBytes(unsigned char b0, unsigned char b1, unsigned char b2,
                                         unsigned char b3)
{
    const SESElement* enclosure = childOfType(SES_ELEMENT_ENCLOSURE, 0);
    if (enclosure == nullptr)
        return Ret(-1);
    return setElementControlBytes(const_cast<SESElement*>(enclosure), b0, b1, b2, b3);
}
