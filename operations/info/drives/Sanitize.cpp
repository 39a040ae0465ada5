#include "operations/info/drives/Sanitize.h"

#include "common/text/Conversion.h"
#include "operations/discovery/module/AttributeWriting.h"
#include "operations/info/EraseStateWords.h"
#include "operations/info/drives/SanitizeModelList.h"
#include "schema/search/ControllerFinders.h"
#include "schema/controllers/ControllerRecords.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/devices/WholeRecord.h"
#include "schema/drives/PhysicalDrive.h"
#include "transport/records/ata/AtaIdentifyLayout.h"
#include "common/records/NormalisedSense.h"
#include "common/records/ScsiOperationCodes.h"
#include "transport/records/scsi/InquiryLayout.h"
#include "transport/records/bmic/physical/PhysicalDriveStatusLayout.h"
#include "transport/commands/ATACommand.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"
#include "transport/scsi/ScsiCommandRecords.h"
#include "common/bytes/WireBytes.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

namespace {

using Common::WireBytes;

constexpr const char* StatusNotSupported = "ATTR_VALUE_STATUS_NOT_SUPPORTED";
constexpr const char* StatusInProgress = "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS";
constexpr const char* StatusFailed = "ATTR_VALUE_STATUS_ERASE_FAILED";
constexpr const char* EraseErasing = "ATTR_VALUE_ERASE_STATUS_ERASING";
constexpr const char* EraseSanitizeFailed = "ATTR_VALUE_ERASE_STATUS_SANITIZE_FAILED";
constexpr const char* EraseRestrictedFailed = "ATTR_VALUE_ERASE_STATUS_RESTRICTED_SANITIZE_FAILED";
constexpr const char* PatternUnknown = "ATTR_VALUE_ERASE_PATTERN_SANITIZE_UNKNOWN";

constexpr const char* InterfaceSata = "ATTR_VALUE_INTERFACE_SATA";
constexpr const char* InterfaceSataSsd = "ATTR_VALUE_INTERFACE_SATA_SSD";
constexpr const char* InterfaceSas = "ATTR_VALUE_INTERFACE_SAS";
constexpr const char* InterfaceSasSsd = "ATTR_VALUE_INTERFACE_SAS_SSD";

namespace Field = StructureLayouts::PhysicalDriveStatusLayout;
namespace SenseKey = StructureLayouts::SenseKey;

// The sanitize capability page (60 bytes, big-endian times).
namespace Page = StructureLayouts::SanitizeCapabilityPageLayout;

// The report word of the erase state.
struct EraseStateText {
    const char* status;
    const char* eraseStatus;
};
constexpr EraseStateText EraseStates[] = {
    {nullptr, nullptr},
    {"ATTR_VALUE_STATUS_QUEUED_FOR_ERASE", "ATTR_VALUE_ERASE_STATUS_QUEUED_FOR_ERASE"},
    {StatusInProgress, EraseErasing},
    {"ATTR_VALUE_STATUS_ERASE_COMPLETED", "ATTR_VALUE_ERASE_STATUS_COMPLETED"},
    {StatusFailed, "ATTR_VALUE_ERASE_STATUS_FAILED"},
    {"ATTR_VALUE_STATUS_ERASE_ABORTED", "ATTR_VALUE_ERASE_STATUS_ABORTED"},
    {nullptr, nullptr},
    {nullptr, nullptr},
};
// By the pattern field (bits 5-7); null: by the sanitize method.
constexpr const char* PatternTexts[] = {
    "ATTR_VALUE_ERASE_PATTERN_1", "ATTR_VALUE_ERASE_PATTERN_2", "ATTR_VALUE_ERASE_PATTERN_3",
    "ATTR_VALUE_ERASE_PATTERN_4", nullptr, nullptr, "ATTR_VALUE_ERASE_PATTERN_UNMAP", "ATTR_VALUE_ERASE_PATTERN_2",
};
// By the sanitize method (bits 3-4).
constexpr const char* MethodTexts[] = {
    "ATTR_VALUE_ERASE_PATTERN_CRYPTO_SCRAMBLE", "ATTR_VALUE_ERASE_PATTERN_BLOCK_ERASE",
    "ATTR_VALUE_ERASE_PATTERN_OVERWRITE", PatternUnknown,
};

constexpr const char* VendorWord = "Zorvik ";

void markNotSupported(Core::OperationReturn& result)
{
    result = Core::OperationReturn(StatusNotSupported);
}

void inProgress(std::string& status, std::string& eraseStatus, std::string& pattern, unsigned short& progress,
                unsigned indication)
{
    status = StatusInProgress;
    eraseStatus = EraseErasing;
    pattern = PatternUnknown;
    progress = Sanitize::percentOf(indication);
}

} // namespace

Sanitize::Sanitize(Schema::PhysicalDrive& drive) : m_pPhysicalDrive(&drive), m_pDevice(drive.getDevicePtr())
{
    Initialize();
}

Sanitize::Sanitize(Common::shared_ptr<Core::Device> device)
    : m_pPhysicalDrive(dynamic_cast<Schema::PhysicalDrive*>(device.get())), m_pDevice(device)
{
    Initialize();
}

Sanitize::Sanitize(Schema::PhysicalDrive& drive, Common::shared_ptr<Core::Device> controller,
                   const Common::WireBytes* identify)
    : m_pPhysicalDrive(&drive), m_pDevice(drive.getDevicePtr()), m_pController(std::move(controller)),
      m_bControllerGiven(true), m_pIdentify(identify)
{
    Initialize();
    m_pIdentify = nullptr;
}

// The controller goes before the drive, as the members are declared.
Sanitize::~Sanitize() = default;

void Sanitize::Initialize()
{
    m_bSanitizeEraseSupported = m_bCryptoScrambleSupported = m_bBlockEraseSupported = false;
    m_bOverwriteSupported = m_bWhitelistedDrive = m_bUnrestrictedSupported = false;
    m_wSanitizeEstimatedTime = m_wCryptoScrambleEstimatedTime = 0;
    m_bControllerSupported = m_bDirectAccess = false;
    if (m_pPhysicalDrive == nullptr)
        return;
    m_wDriveNumber = m_pPhysicalDrive->physicalDriveNumber();
    if (m_pDevice && !m_bControllerGiven)
        m_pController = arrayControllerFinder(m_pDevice);
    m_bControllerSupported =
        m_pController && Operations::AttributeWriting::holdsTrue(*m_pController, "ATTR_NAME_CONTROLLER_SKORREL_SUPPORTED");
    m_bDirectAccess = Interface::StorageMod::GlobalCapabilityMaskClass::m_SanitizeSupport &&
                      ControllerSupportedThruDirectAccess();
    if (m_bControllerSupported)
        InitializeWithSupportedController();
    else
        InitializeWithUnsupportedController();
}

bool Sanitize::ControllerSupportedThruDirectAccess()
{
    if (!m_pController)
        return false;
    return m_pController->hasAttributeAndIs("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY",
                                            "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX") ||
           m_pController->hasAttributeAndIs("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY",
                                            "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VOXTRAL");
}

void Sanitize::InitializeWithSupportedController()
{
    if (m_pPhysicalDrive == nullptr)
        return;
    if (m_pIdentify != nullptr) {
        decodeIdentify(*m_pIdentify);
        return;
    }
    SensePhysicalDriveCommand<IdentifyPhysicalDriveTrait, true> identify(m_wDriveNumber);
    Core::OperationReturn ignored;
    const bool identified = DeviceCommandReturn::executeCommand(identify, *m_pPhysicalDrive, ignored);
    if (identified)
        decodeIdentify(Common::WireBytes(identify.payload.bytes(), identify.payload.size()));
}

void Sanitize::decodeIdentify(const Common::WireBytes& reply)
{
    const unsigned char support = reply.u8(Field::SanitizeEraseSupport);
    m_bSanitizeEraseSupported = support != 0 && (support & 0x80) == 0;
    m_bCryptoScrambleSupported = (support & 0x04) != 0;
    m_bBlockEraseSupported = (support & 0x02) != 0;
    m_bOverwriteSupported = (support & 0x01) != 0;
    m_bUnrestrictedSupported = (support & 0x10) != 0;
    m_bWhitelistedDrive = (support & 0x20) != 0;
    const unsigned short overwrite = reply.le16(Field::MaxOverwriteTime);
    const unsigned short blockErase = reply.le16(Field::MaxBlockEraseTime);
    m_wSanitizeEstimatedTime = overwrite != 0 ? overwrite : blockErase;
    m_wCryptoScrambleEstimatedTime = reply.le16(Field::MaxCryptoEraseTime);
}

bool Sanitize::interfaceIs(const char* value) const
{
    return m_pPhysicalDrive != nullptr && m_pPhysicalDrive->hasAttributeAndIs("ATTR_NAME_INTERFACE", value);
}

bool Sanitize::isSata() const
{
    return interfaceIs(InterfaceSata) || interfaceIs(InterfaceSataSsd);
}

bool Sanitize::isSas() const
{
    return interfaceIs(InterfaceSas) || interfaceIs(InterfaceSasSsd);
}

void Sanitize::InitializeWithUnsupportedController()
{
    if (!m_bDirectAccess)
        return;
    if (isSata())
        ReadDirectSATA();
    else if (isSas())
        ReadDirectSAS();
}

constexpr auto AtaIdentifySanitizeSupport = StructureLayouts::AtaIdentifyLayout::at("SanitizeSupport");

void Sanitize::ReadDirectSATA()
{
    if (m_pPhysicalDrive == nullptr)
        return;
    ATADevice& ata = *m_pPhysicalDrive;
    std::array<unsigned char, 512> directory{};
    ATAReadLogExt readDirectory(0x00, 0, 1, directory.data(), 512);
    if (readDirectory(ata) && Common::WireBytes(directory.data(), directory.size()).le16(2 * 0xD0) != 0) {
        std::array<unsigned char, Page::RecordSize> page{};
        ATAReadLogExt readPage(0xD0, 0, 1, page.data(), Page::RecordSize);
        if (readPage(ata) && page[StructureLayouts::VpdPageHeaderLayout::PageLengthLowByte] == Page::WholePageLength) {
            decodeCapabilityPage(page.data(), InterfaceSata, InterfaceSataSsd);
            return;
        }
    }
    ATAIdentify identify;
    if (identify(ata)) {
        const unsigned short support = WireBytes(const_cast<unsigned char*>(identify.data()), ATAIdentify::Length)
                                           .le16(AtaIdentifySanitizeSupport);
        m_bCryptoScrambleSupported = (support & 0x2000) != 0;
        m_bOverwriteSupported = (support & 0x4000) != 0;
        m_bBlockEraseSupported = (support & 0x8000) != 0;
        m_bSanitizeEraseSupported = m_bCryptoScrambleSupported || m_bOverwriteSupported || m_bBlockEraseSupported;
    }
    m_bUnrestrictedSupported = m_bSanitizeEraseSupported;
}

constexpr auto VpdPageHeaderPageLength = StructureLayouts::VpdPageHeaderLayout::at("PageLength");

void Sanitize::ReadDirectSAS()
{
    if (m_pPhysicalDrive == nullptr)
        return;
    SCSIDevice& scsi = *m_pPhysicalDrive;
    std::array<unsigned char, 96> pages{};
    SCSIReadVPDPage supported(pages.data(), 96, 0x00);
    supported.SetTimeout(15);
    bool listed = false;
    if (supported(scsi)) {
        const Common::WireBytes list(pages.data(), pages.size());
        const unsigned length = list.be16(VpdPageHeaderPageLength);
        for (unsigned i = 0; i <= 91 && i < length && !listed; ++i)
            listed = list.u8(StructureLayouts::VpdPageHeaderLayout::PageData + i) == 0xD0;
    }
    if (listed) {
        std::array<unsigned char, Page::RecordSize> page{};
        SCSIReadVPDPage capability(page.data(), Page::RecordSize, 0xD0);
        if (capability(scsi) && page[StructureLayouts::VpdPageHeaderLayout::PageLengthLowByte] == Page::WholePageLength) {
            decodeCapabilityPage(page.data(), InterfaceSas, InterfaceSasSsd);
            return;
        }
    }
    struct Query {
        unsigned char serviceAction;
        bool Sanitize::*method;
    };
    static constexpr Query Queries[] = {{3, &Sanitize::m_bCryptoScrambleSupported},
                                        {2, &Sanitize::m_bBlockEraseSupported},
                                        {1, &Sanitize::m_bOverwriteSupported}};
    std::array<unsigned char, 512> answer{};
    for (const Query& query : Queries) {
        SCSIReportSupportedOpCodes report(answer.data(), 512, StructureLayouts::ScsiOperation::Sanitize,
                                          query.serviceAction, 2);
        if (!report(scsi) || (answer[1] & 0x07) != 3)
            continue;
        m_bSanitizeEraseSupported = true;
        this->*query.method = true;
        if ((answer[5] & 0x20) != 0)
            m_bUnrestrictedSupported = true;
    }
}

constexpr auto PageMethods = Page::at("Methods");
constexpr auto PageCryptoScrambleTime = Page::at("CryptoScrambleTime");
constexpr auto PageCryptoScrambleUnrestricted = Page::at("CryptoScrambleUnrestricted");
constexpr auto PageOverwriteTime = Page::at("OverwriteTime");
constexpr auto PageOverwriteUnrestricted = Page::at("OverwriteUnrestricted");
constexpr auto PageBlockEraseTime = Page::at("BlockEraseTime");
constexpr auto PageBlockEraseUnrestricted = Page::at("BlockEraseUnrestricted");

void Sanitize::decodeCapabilityPage(const unsigned char* page, const char* rotatingValue,
                                    const char* solidStateValue)
{
    const Common::WireBytes bytes(const_cast<unsigned char*>(page), Page::RecordSize);
    const unsigned char methods = bytes.u8(PageMethods);
    m_bWhitelistedDrive = true;
    if ((methods & 0x08) != 0) {
        m_bCryptoScrambleSupported = true;
        m_wCryptoScrambleEstimatedTime = bytes.be16(PageCryptoScrambleTime);
        if ((bytes.u8(PageCryptoScrambleUnrestricted) & 0x01) != 0)
            m_bUnrestrictedSupported = true;
    }
    if (interfaceIs(rotatingValue) && (methods & 0x02) != 0) {
        m_bOverwriteSupported = true;
        m_wSanitizeEstimatedTime = bytes.be16(PageOverwriteTime);
        if ((bytes.u8(PageOverwriteUnrestricted) & 0x01) != 0)
            m_bUnrestrictedSupported = true;
    } else if (interfaceIs(solidStateValue) && (methods & 0x04) != 0) {
        m_bBlockEraseSupported = true;
        m_wSanitizeEstimatedTime = bytes.be16(PageBlockEraseTime);
        if ((bytes.u8(PageBlockEraseUnrestricted) & 0x01) != 0)
            m_bUnrestrictedSupported = true;
    }
    m_bSanitizeEraseSupported = m_bCryptoScrambleSupported || m_bBlockEraseSupported || m_bOverwriteSupported;
}

bool Sanitize::DriveIsInWhitelist(std::string model)
{
    if (m_bWhitelistedDrive)
        return true;
    const std::size_t vendorLength = std::strlen(VendorWord);
    if (model.compare(0, vendorLength, VendorWord) == 0)
        model = Common::Trim(model.substr(vendorLength));
    return Operations::SanitizeModelList::contains(model);
}

unsigned short Sanitize::percentOf(unsigned progress)
{
    return static_cast<unsigned short>(static_cast<double>(progress & 0xFFFF) / 65536.0 * 100.0 + 0.5);
}

void Sanitize::ReadEraseStatus(std::string& status, std::string& eraseStatus, std::string& pattern,
                               unsigned short& progress)
{
    if (m_bControllerSupported)
        ReadEraseStatusSupportedController(status, eraseStatus, pattern, progress);
    else
        ReadEraseStatusUnsupportedController(status, eraseStatus, pattern, progress);
}

void Sanitize::ReadEraseStatusSupportedController(std::string& status, std::string& eraseStatus,
                                                  std::string& pattern, unsigned short& progress)
{
    if (m_pPhysicalDrive == nullptr)
        return;
    // Without a sense or a word nothing is written: an erase that cannot be
    // read is not reported as running.
    SenseControllerCommand<SenseDriveEraseProgressTrait> sense;
    if (!sense(*m_pPhysicalDrive))
        return;
    const Common::WireBytes answer(sense.payload.bytes(), sense.payload.size());
    std::size_t wordOffset = 0;
    if (!Operations::EraseState::physicalDriveWord(answer, m_pPhysicalDrive->maxPhysicalUnits(), m_wDriveNumber,
                                                   wordOffset))
        return;
    const unsigned short word = answer.le16(wordOffset);
    status = StatusInProgress;
    eraseStatus = EraseErasing;
    progress = static_cast<unsigned short>((word >> 8) & 0x7F);
    const unsigned state = word & 0x07;
    if (EraseStates[state].status != nullptr) {
        status = EraseStates[state].status;
        eraseStatus = EraseStates[state].eraseStatus;
    }
    if (state != 1 && state != 2)
        return;
    const unsigned patternField = (word >> 5) & 0x07;
    const char* text = PatternTexts[patternField];
    pattern = text != nullptr ? text : MethodTexts[(word >> 3) & 0x03];
}

void Sanitize::ReadEraseStatusUnsupportedController(std::string& status, std::string& eraseStatus,
                                                    std::string& pattern, unsigned short& progress)
{
    if (!m_bDirectAccess)
        return;
    if (isSata())
        ReadEraseStatusSATA(status, eraseStatus, pattern, progress);
    else if (isSas())
        ReadEraseStatusSAS(status, eraseStatus, pattern, progress);
}

void Sanitize::ReadEraseStatusSATA(std::string& status, std::string& eraseStatus, std::string& pattern,
                                   unsigned short& progress)
{
    if (m_pPhysicalDrive == nullptr)
        return;
    ATADevice& ata = *m_pPhysicalDrive;
    ATAGetSanitizeStatus query;
    query(ata);
    const unsigned indication = query.GetLBA();
    if (query.isCommandAborted()) {
        status = StatusFailed;
        eraseStatus = EraseSanitizeFailed;
        if ((indication & 0x11) == 0x01) {
            ATAClearFailedSanitize clear;
            clear(ata);
            if (clear.isCommandAborted())
                eraseStatus = EraseRestrictedFailed;
        }
        return;
    }
    if (query.isFixedFormat()) {
        if (query.GetUpperCount() && indication != 0xFFFF)
            inProgress(status, eraseStatus, pattern, progress, indication);
        return;
    }
    const unsigned count = query.GetCount();
    if ((count & 0x8000) != 0) {
        status = "ATTR_VALUE_STATUS_OK";
        eraseStatus = "ATTR_VALUE_ERASE_STATUS_COMPLETED";
    } else if ((count & 0x4000) == 0) {
        eraseStatus = "ATTR_VALUE_ERASE_STATUS_UNKNOWN";
    } else {
        inProgress(status, eraseStatus, pattern, progress, indication);
    }
}

void Sanitize::ReadEraseStatusSAS(std::string& status, std::string& eraseStatus, std::string& pattern,
                                  unsigned short& progress)
{
    if (m_pPhysicalDrive == nullptr)
        return;
    SCSIDevice& scsi = *m_pPhysicalDrive;
    std::array<unsigned char, 32> sense{};
    SCSIRequestSense request(sense.data(), 32);
    if (!request(scsi))
        return;
    // Only the bytes the drive sent are sense: a key, code or qualifier it
    // stopped short of says nothing, and a progress it did not send is not
    // a progress of 0.
    const std::size_t delivered = std::min<std::size_t>(request.Request().dataLength, sense.size());
    const StructureLayouts::Sense::NormalisedSense decoded =
        StructureLayouts::Sense::normalise(sense.data(), delivered);
    if (!decoded.hasKey || !decoded.hasAsc || !decoded.hasAscq)
        return;
    const unsigned key = decoded.key;
    const unsigned asc = decoded.asc;
    const unsigned ascq = decoded.ascq;
    if (key == SenseKey::NotReady && asc == 0x04 && ascq == 0x1B) {
        const unsigned short known = progress;
        inProgress(status, eraseStatus, pattern, progress, decoded.progress());
        if (!decoded.hasSpecific)
            progress = known;
    } else if (key == SenseKey::MediumError && asc == 0x31 && ascq == 0x03) {
        status = StatusFailed;
        eraseStatus = EraseSanitizeFailed;
        SCSISanitize exitFailureMode(nullptr, 0, 0x1F, 0);
        Core::OperationReturn ignored;
        DeviceCommandReturn::executeCommand(exitFailureMode, scsi, ignored);
        if (exitFailureMode.bSenseKey() == SenseKey::IllegalRequest && exitFailureMode.bASC() == 0x24 &&
            exitFailureMode.bASCQ() == 0x00)
            eraseStatus = EraseRestrictedFailed;
    }
}

void Sanitize::DoSanitizeErase(Core::OperationReturn& result, unsigned short code)
{
    if (m_pPhysicalDrive == nullptr) {
        markNotSupported(result);
        return;
    }
    if (m_bControllerSupported)
        DoSanitizeSupportedController(result, code);
    else
        DoSanitizeUnsupportedController(result, code);
}

void Sanitize::DoSanitizeSupportedController(Core::OperationReturn& result, unsigned short code)
{
    if (m_pPhysicalDrive == nullptr) {
        markNotSupported(result);
        return;
    }
    SenseControllerCommand<SenseDriveEraseProgressTrait> sense;
    if (!WholeRecord::sense(sense, *m_pPhysicalDrive, result))
        return;
    std::vector<unsigned char> request(sense.payload.bytes(), sense.payload.bytes() + sense.payload.size());
    const Common::WireBytes copy(request.data(), request.size());
    std::size_t arrayOffset = 0;
    std::size_t arrayLength = 0;
    std::size_t wordOffset = 0;
    const unsigned units = m_pPhysicalDrive->maxPhysicalUnits();
    if (!Operations::EraseState::physicalDriveArray(copy, units, arrayOffset, arrayLength) ||
        !Operations::EraseState::physicalDriveWord(copy, units, m_wDriveNumber, wordOffset)) {
        markNotSupported(result);
        return;
    }
    std::fill(request.begin() + arrayOffset, request.begin() + arrayOffset + arrayLength, 0);
    Common::WireBytes(request.data(), request.size()).setLe16(wordOffset, code);
    SetControllerCommand<EraseDriveTrait> erase(request.data(), request.size());
    DeviceCommandReturn::executeCommand(erase, *m_pPhysicalDrive, result);
}

void Sanitize::DoSanitizeUnsupportedController(Core::OperationReturn& result, unsigned short code)
{
    const unsigned patternField = (code >> 5) & 0x07;
    unsigned short method = 3;
    if (patternField == 4 || patternField == 5) {
        const unsigned field = (code >> 3) & 0x03;
        method = field == 0 ? 1 : field == 1 ? 2 : 3;
    }
    const bool unrestricted = patternField == 5;
    if (!m_bDirectAccess)
        markNotSupported(result);
    else if (isSata())
        DoSanitizeDirectSATA(result, method, unrestricted);
    else if (isSas())
        DoSanitizeDirectSAS(result, method, unrestricted);
    else
        markNotSupported(result);
}

void Sanitize::DoSanitizeDirectSATA(Core::OperationReturn& result, unsigned short method, bool unrestricted)
{
    Common::shared_ptr<Core::DeviceOperation> send =
        m_pDevice ? m_pDevice->getOperation("OPERATION_SEND_ATA_COMMAND") : Common::shared_ptr<Core::DeviceOperation>();
    if (!send || m_pPhysicalDrive == nullptr || method < 1 || method > 3) {
        markNotSupported(result);
        return;
    }
    ATASanitizeCryptoScramble cryptoScramble(unrestricted);
    ATASanitizeBlockErase blockErase(unrestricted);
    ATASanitizeOverwrite overwrite(unrestricted);
    ATACommand* command = method == 1 ? static_cast<ATACommand*>(&cryptoScramble)
                          : method == 2 ? static_cast<ATACommand*>(&blockErase)
                                        : static_cast<ATACommand*>(&overwrite);
    send->SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_ABSOLUTE,
        Core::Attribute("ATTR_NAME_ATA_COMMAND", Core::AttributeValue(Common::Any(command)))));
    result = m_pDevice->perform(send);
}

void Sanitize::DoSanitizeDirectSAS(Core::OperationReturn& result, unsigned short method, bool unrestricted)
{
    if (m_pPhysicalDrive == nullptr) {
        markNotSupported(result);
        return;
    }
    result = Core::OperationReturn();
    if (method < 1 || method > 3)
        return;
    const unsigned char serviceAction = method == 1 ? 3 : method == 2 ? 2 : 1;
    SCSISanitize sanitize(nullptr, 0, serviceAction, unrestricted ? 1 : 0);
    SCSIDevice& scsi = *m_pPhysicalDrive;
    DeviceCommandReturn::executeCommand(sanitize, scsi, result);
}
