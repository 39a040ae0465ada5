#include "RaidModel/Implementation/Qor/objects/enclosures/QorSES2EnclosureDevice.h"

#include "RaidLib/commands/SCSICommand.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorAttachmentCalls.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "RaidModel/Interface/records/enclosures/ExpanderInfo.h"
#include "RaidModel/Interface/objects/enclosures/SESElement.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "fsaapi/enclosure/FsaEnclosureMgt.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <string>

namespace {

char emptyText[] = "";
constexpr uint32_t SesRequestKind = 100;
constexpr uint32_t ReceiveDiagnosticPage = 0x2002;
constexpr unsigned long PageBufferLength = SES2EnclosureDevice::PageBufferSize;
// A diagnostic page's header: page code, a byte, and the length of the rest.
constexpr size_t SesPageHeader = 4;

// A device-slot element copied with its protocol identifier.
class CopiedSESDevice : public SESDevice {
public:
    CopiedSESDevice(uint64_t status, const char* descriptor, uint32_t protocol)
        : SESDevice(status, descriptor, protocol)
    {
    }
};

bool equalWithoutCase(const std::string& a, const char* b)
{
    const size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The product identification of the primary subenclosure of a
// Configuration page (bytes 28 to 43), trailing blanks dropped.
std::string productIdentification(const Buffer& page)
{
    if (page.length < 44 || page.getByte(0) != 1)
        return std::string();
    std::string text;
    for (unsigned long i = 28; i < 44; ++i)
        text.push_back(static_cast<char>(page.getByte(i)));
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

} // namespace

QorSES2EnclosureDevice::QorSES2EnclosureDevice(QorAdapter* controller, Channel* channel, unsigned long deviceID,
                                               unsigned long processorIndex)
    : SES2EnclosureDevice(controller, channel, deviceID, emptyText, emptyText, emptyText, emptyText, PD_STATE_READY,
                          emptyText),
      m_fsaEnclosureId(processorIndex), m_pQorAdapter(controller)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime,
                          "QorSES2EnclosureDevice::QorSES2EnclosureDevice(QorAdapter *, ...)");
    build();
}

QorSES2EnclosureDevice::QorSES2EnclosureDevice(QorAdapter* controller, Channel* channel,
                                               const QorSES2EnclosureDevice& source)
    : SES2EnclosureDevice(source), m_fsaEnclosureId(source.m_fsaEnclosureId), m_pQorAdapter(controller)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime,
                          "QorSES2EnclosureDevice::QorSES2EnclosureDevice(QorAdapter *, ...)");
    setAdapter(controller);
    setChannel(channel);
    copyElements(source);
}

QorSES2EnclosureDevice::~QorSES2EnclosureDevice()
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime,
                          "QorSES2EnclosureDevice::~QorSES2EnclosureDevice");
    releaseMembers();
}

void QorSES2EnclosureDevice::releaseMembers()
{
    // The base keeps the records' pointers but never reads them again.
    for (_Expander_Info* expander : getExpanderListInfo())
        delete expander;
    m_sepDevices.clear();
    m_pDevice = Common::shared_ptr<Core::Device>();
}

bool QorSES2EnclosureDevice::isInstanceOf(const char* name) const
{
    if (isClassName(name, "QorSES2EnclosureDevice"))
        return true;
    return SES2EnclosureDevice::isInstanceOf(name);
}

const char* QorSES2EnclosureDevice::typeName() const { return "QorSES2EnclosureDevice"; }

Ret QorSES2EnclosureDevice::setDeviceConnectorIdVector(uint32_t id)
{
    deviceConnectorIdVector.push_back(id);
    return Ret(0);
}

Ret QorSES2EnclosureDevice::setDeviceControllerPhyIdVector(uint32_t id)
{
    deviceControllerPhyIdVector.push_back(id);
    return Ret(0);
}

void QorSES2EnclosureDevice::build()
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorSES2EnclosureDevice::build()");
    std::unique_ptr<FSA_ENCLOSURE_MGT> request(new (std::nothrow) FSA_ENCLOSURE_MGT);
    Buffer page;
    try {
        if (!request || page.Alloc(PageBufferLength, false) == nullptr || page.length != PageBufferLength)
            return;
        if (GetSesPage(request.get(), 0x00, page.length, page.data))
            setSupportedDiagnosticPages(page);
        std::string product;
        struct PageStep {
            uint8_t code;
            void (SES2EnclosureDevice::*setter)(const Buffer&);
        };
        const PageStep steps[] = {
            {0x01, &SES2EnclosureDevice::setConfigurationPage},
            {0x02, &SES2EnclosureDevice::setStatusPage},
            {0x04, &SES2EnclosureDevice::setStatusPage2},
            {0x07, &SES2EnclosureDevice::setElementDescriptorPage},
            {0x0A, &SES2EnclosureDevice::setDeviceElementStatusPage},
            {0x0E, &SES2EnclosureDevice::setDeviceDownloadMicrocodeStatus},
        };
        for (const PageStep& step : steps) {
            if (!supportsDiagnosticPage(step.code))
                continue;
            if (step.code == 0x0E && equalWithoutCase(product, "Virtual SGPIO"))
                continue;
            if (!GetSesPage(request.get(), step.code, page.length, page.data))
                continue;
            (this->*step.setter)(page);
            if (step.code == 0x01)
                product = productIdentification(page);
        }
        initSESData();
    } catch (...) {
        // What was stored so far stays.
    }
}

bool QorSES2EnclosureDevice::GetSesPage(FSA_ENCLOSURE_MGT* request, unsigned char pageCode, unsigned long length,
                                        unsigned char* destination)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorSES2EnclosureDevice::GetSesPage()");
    try {
        Adapter* controller = getAdapter();
        if (isBrisnelController(controller))
            return frameworkSesPage(pageCode, length, destination);
        return fsaSesPage(request, pageCode, length, destination);
    } catch (...) {
        return false;
    }
}

bool QorSES2EnclosureDevice::fsaSesPage(FSA_ENCLOSURE_MGT* request, unsigned char pageCode, unsigned long length,
                                        unsigned char* destination)
{
    if (request == nullptr || destination == nullptr || length == 0 || m_pQorAdapter == nullptr)
        return false;
    // The page is read into a cleared buffer, so no setter sees what a
    // longer earlier page left behind.
    std::memset(destination, 0, length);
    for (int attempt = 0; attempt < BusyAttempts; ++attempt) {
        std::memset(request, 0, sizeof(FSA_ENCLOSURE_MGT));
        request->command = SesRequestKind;
        request->subcommand = ReceiveDiagnosticPage;
        request->parameter[0] = static_cast<uint32_t>(m_fsaEnclosureId);
        request->parameter[1] = pageCode;
        request->dataLength = static_cast<uint32_t>(length);
        FsaEnclosureSetBuffer(request, destination);
        if (FsaEnclosureMgt(m_pQorAdapter->getAdapterHandle(), request) != FSA_STS_SUCCESS)
            return false;
        if (destination[0] != EnclosureBusyPage)
            return destination[0] == pageCode;
    }
    return false;
}

bool QorSES2EnclosureDevice::frameworkSesPage(unsigned char pageCode, unsigned long length,
                                              unsigned char* destination)
{
    QorPhysicalDeviceAttach* attachment = qorAttachmentOf(*this);
    if (attachment == nullptr || destination == nullptr)
        return false;
    SCSICommand command;
    command.initReadSES(pageCode, length);
    Ret ret(0);
    attachment->doScsiPassThru(command, ret);
    if (ret.ReturnCode != 0)
        return false;
    // Only the bytes that arrived are taken, and only a page that arrived
    // as far as its header states it (or as far as the room goes) is one.
    // The whole buffer is written: the answer and the cleared bytes behind
    // it, so no setter sees what a longer earlier page left behind.
    const Buffer data = command.receivedData();
    const size_t copied = static_cast<size_t>(data.length < length ? data.length : length);
    const size_t stated = data.length < SesPageHeader
                              ? SesPageHeader
                              : SesPageHeader + (static_cast<size_t>(data.getByte(2)) << 8 | data.getByte(3));
    if (copied < std::min<size_t>(stated, length))
        return false;
    std::memcpy(destination, data.data, copied);
    if (copied < length)
        std::memset(destination + copied, 0, length - copied);
    return true;
}

void QorSES2EnclosureDevice::copyElements(const QorSES2EnclosureDevice& source)
{
    // The source's elements in breadth-first order of its subtree.
    std::deque<const RaidObject*> queue;
    for (RaidObject* child : source.getChildren())
        queue.push_back(child);
    while (!queue.empty()) {
        const RaidObject* node = queue.front();
        queue.pop_front();
        for (RaidObject* child : node->getChildren())
            queue.push_back(child);
        if (!node->isInstanceOf("SESElement"))
            continue;
        const SESElement& element = *static_cast<const SESElement*>(node);
        SESElement* copy = nullptr;
        if (node->isInstanceOf("SESArrayDeviceSAS")) {
            const auto& slot = dynamic_cast<const SESArrayDeviceSAS&>(element);
            SESSlotSASFields fields = slot.getSASFields();
            fields.sasAddress0 = 0;
            fields.sasAddress1 = 0;
            copy = new SESArrayDeviceSAS(element.getStatus(), element.getDescriptor(), fields);
        } else if (node->isInstanceOf("SESDevice")) {
            const auto& slot = static_cast<const SESDevice&>(element);
            copy = new CopiedSESDevice(element.getStatus(), element.getDescriptor(), slot.getProtocolIdentifier());
        } else {
            copy = new SESElement(element.getStatus(), element.getDescriptor(), element.getType());
        }
        addChild(copy);
    }
}
