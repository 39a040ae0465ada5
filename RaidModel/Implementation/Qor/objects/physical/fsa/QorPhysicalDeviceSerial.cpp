// How the attachment reads a drive's serial number: from the standard
// inquiry data of one maker's drives, from the firmware-API record when the
// controller carries it there, or from the unit serial number page; a drive
// whose page cannot be read is listed so that it is not asked again.
#include "RaidModel/Implementation/Qor/objects/physical/QorPhysicalDeviceAttach.h"

#include "RaidLib/commands/SCSICommand.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/physical/fsa/QorDeviceInfoFields.h"
#include "RaidModel/Implementation/Qor/objects/controller/fsa/QorGeneralInfoFields.h"
#include "RaidModel/Implementation/Qor/translations/QorTextCopies.h"
#include "RaidModel/Interface/objects/physical/PhysicalDevice.h"
#include "common/bytes/WireText.h"
#include "transport/records/scsi/InquiryLayout.h"

#include <cstring>
#include <string>

namespace {

constexpr const char* InquirySerialVendor = "ZEVON";
constexpr uint8_t SupportedPagesPage = 0x00;
constexpr uint8_t UnitSerialNumberPage = 0x80;
namespace Vpd = StructureLayouts::VpdPageHeaderLayout;
constexpr unsigned long PageHeaderLength = 12;
constexpr unsigned long PageDataStart = Vpd::PageData;
// Drives whose vendor identification is InquirySerialVendor carry their
// serial number in the first 8 vendor-specific bytes of the standard data
// and their FRU number in the vendor-specific parameters after the part
// the standard defines.
constexpr unsigned long InquirySerialNumber = StructureLayouts::StandardInquiryLayout::at("VendorSpecific");
constexpr unsigned long InquirySerialNumberLength = 8;
constexpr unsigned long InquiryFruNumber = 114;
constexpr unsigned long InquiryFruNumberLength = 12;

// `count` bytes of the answer from `offset`, trailing blanks dropped, and
// nothing at all when the field is not whole in the answer or holds a
// character below 0x14 or from 0x80 up (a NUL among them).
std::string inquiryText(const Buffer& data, unsigned long offset, unsigned long count)
{
    std::string text;
    if (!Common::textAt(Common::ByteReader(data.data, data.length), offset, count, text, Common::WholeFieldText) ||
        text.size() != count)
        return std::string();
    for (char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x14 || byte >= 0x80)
            return std::string();
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// The length of the whole page whose header was read: the header and as
// many bytes as the low byte of its page length counts; 0 when the header
// did not arrive whole.
unsigned long wholePageLength(const SCSICommand& command)
{
    const Buffer header = command.receivedData();
    if (header.length < PageDataStart)
        return 0;
    return static_cast<unsigned long>(header.getByte(Vpd::PageLengthLowByte)) + PageDataStart;
}

} // namespace

bool QorPhysicalDeviceAttach::inquire(uint8_t page, unsigned long length, SCSICommand& command)
{
    command.initInquiry(page, length, true);
    Ret ret(0);
    doScsiPassThru(command, ret);
    return ret.ReturnCode == 0;
}

void QorPhysicalDeviceAttach::rejectSerialQuery(const char* reason)
{
    const Addr& address = pDevice->getAddr();
    const int controller = static_cast<int>(address.getAdapterID());
    const int channel = static_cast<int>(address.getChannelID());
    const int device = static_cast<int>(address.getDeviceID());
    QorTracePrintf(reason, controller, channel, device);
    QorTracePrintf("Adding device %d/%d/%d to do not query list.", controller, channel, device);
    QorAdapter::addInquiryFailure(pDevice);
}

void QorPhysicalDeviceAttach::readSerialNumber()
{
    if (std::strncmp(pDevice->getVendor(), InquirySerialVendor, std::strlen(InquirySerialVendor)) == 0) {
        SCSICommand command;
        command.initInquiry(0);
        Ret ret(0);
        doScsiPassThru(command, ret);
        if (ret.ReturnCode == 0) {
            const Buffer answer = command.receivedData();
            pDevice->setFruNumber(inquiryText(answer, InquiryFruNumber, InquiryFruNumberLength).c_str());
            pDevice->setSerialNumber(inquiryText(answer, InquirySerialNumber, InquirySerialNumberLength).c_str());
        }
        return;
    }
    if (pQorAdapter != nullptr &&
        (QorGeneralInfoFields(pQorAdapter->getGeneralInfo()).SupportedOptions4() & (1u << 3))) {
        char text[QorDeviceInfoFields::SerialNumberLength + 1] = {};
        SafeAsciiCopy(text, QorDeviceInfoFields(devInfo).SerialNumber(), QorDeviceInfoFields::SerialNumberLength);
        pDevice->setSerialNumber(text);
        return;
    }
    if (QorAdapter::hadInquiryFailure(pDevice)) {
        const Addr& address = pDevice->getAddr();
        QorTracePrintf("Device %d/%d/%d skipped for serial number query.", static_cast<int>(address.getAdapterID()),
                       static_cast<int>(address.getChannelID()), static_cast<int>(address.getDeviceID()));
        return;
    }
    readUnitSerialNumberPage();
}

void QorPhysicalDeviceAttach::readUnitSerialNumberPage()
{
    SCSICommand command;
    bool read = inquire(SupportedPagesPage, PageHeaderLength, command);
    const unsigned long listLength = read ? wholePageLength(command) : 0;
    read = listLength != 0 && inquire(SupportedPagesPage, listLength, command);
    bool listed = false;
    if (read) {
        const Buffer pages = command.receivedData();
        const unsigned long count = static_cast<unsigned long>(pages.getByte(Vpd::PageLengthLowByte));
        for (unsigned long i = 0; i < count && PageDataStart + i < pages.length; ++i)
            listed = listed || pages.getByte(PageDataStart + i) == UnitSerialNumberPage;
    }
    if (!listed) {
        rejectSerialQuery("Device %d/%d/%d page80 not supported.");
        return;
    }
    if (!inquire(UnitSerialNumberPage, PageHeaderLength, command)) {
        rejectSerialQuery("Device %d/%d/%d page80 read #1 failed.");
        return;
    }
    const unsigned long serialLength = wholePageLength(command);
    if (serialLength == 0 || !inquire(UnitSerialNumberPage, serialLength, command)) {
        rejectSerialQuery("Device %d/%d/%d page80 read #2 failed.");
        return;
    }
    // The serial number is as many characters as the low byte of the page
    // length counts, after the header, and never more than the answer holds
    // or the field takes.
    const Buffer page = command.receivedData();
    unsigned long count = static_cast<unsigned long>(page.getByte(Vpd::PageLengthLowByte));
    if (page.length < PageDataStart)
        count = 0;
    else if (count > page.length - PageDataStart)
        count = static_cast<unsigned long>(page.length - PageDataStart);
    if (count > PhysicalDevice::SerialNumberSize - 1)
        count = PhysicalDevice::SerialNumberSize - 1;
    char text[PhysicalDevice::SerialNumberSize] = {};
    if (count != 0)
        SafeAsciiCopy(text, page.data + PageDataStart, static_cast<int>(count));
    pDevice->setSerialNumber(text);
}
