// What the subsystem information says of the controller's identity and
// hardware: port name, serial numbers, port counts, temperatures and the
// cache module's memory.
#include "common/bytes/WireText.h"
#include "common/text/Conversion.h"
#include "operations/info/controller/ControllerAttributes.h"
#include "operations/info/controller/ReadArrayControllerInfo.h"
#include "transport/records/bmic/subsystem/SubsystemParametersLayout.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "common/bytes/WireBytes.h"

namespace Operations {

using namespace Interface::StorageMod::ArrayController;
using namespace ControllerAttributes;

namespace {

namespace Subsystem {
using StructureLayouts::SubsystemParametersLayout::field;
constexpr std::size_t sChassisSerialNumber = field("sChassisSerialNumber").offset;
constexpr std::size_t bPortName = field("bPortName").offset;
constexpr std::size_t sControllerSerialNumber = field("sControllerSerialNumber").offset;
constexpr std::size_t sCacheSerialNumber = field("sCacheSerialNumber").offset;
// The chassis field's width also serves the controller and cache serial numbers, so the three
// members have to stay equally wide in the layout.
constexpr std::size_t SerialNumberWidth = field("sChassisSerialNumber").size;
constexpr std::size_t PortNameWidth = field("bPortName").size;
constexpr std::size_t bInternalPortCount = field("bInternalPortCount").offset;
constexpr std::size_t bExternalPortCount = field("bExternalPortCount").offset;
constexpr std::size_t dwTotalStructureLength = field("dwTotalStructureLength").offset;
constexpr std::size_t bControllerTemperature = field("bControllerTemperature").offset;
constexpr std::size_t bCacheModuleTemperature = field("bCacheModuleTemperature").offset;
constexpr std::size_t bSupercapTemperature = field("bSupercapTemperature").offset;
constexpr std::size_t sHBAFirmwareRev = field("sHBAFirmwareRev").offset;
constexpr std::size_t sHBAModeOptionROMRev = field("sHBAModeOptionROMRev").offset;
// Serves both the firmware and the option ROM revision, which must therefore keep the same width.
constexpr std::size_t RevisionWidth = field("sHBAFirmwareRev").size;
constexpr std::size_t wCacheModuleDataWidth = field("wCacheModuleDataWidth").offset;
constexpr std::size_t wCacheModuleXferRate = field("wCacheModuleXferRate").offset;
} // namespace Subsystem

// The families that report temperatures, and which of them.
struct TemperatureRow {
    const char* family;
    // The controller's own temperature has no flag, because having a row in the table is enough
    // for it.
    bool cacheModule;
    bool supercap;
};

// A family without a row gets no temperatures and, because of the early return below, no cache
// module memory attributes either. A new family therefore needs a row for both.
constexpr TemperatureRow TemperatureFamilies[] = {
    {ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MERCAN, false, false},
    {ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX, true, true},
    {ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STRENK, false, false},
    {ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VOXTRAL, true, true},
    {ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TROLLAN, true, false},
};

// False for an empty text as well. Only the space character counts as blank.
bool holdsMoreThanBlanks(const std::string& text) { return text.find_first_not_of(' ') != std::string::npos; }

} // namespace

// Works from general to specific: port name and serial numbers first, then port counts, which need
// SAS support, then temperatures and cache memory, which also need a row in the family table. Each
// early return cuts off everything after it, so a new attribute belongs above the first return
// that should not affect it. The firmware family must already be on the controller; the visit
// publishes it before this step.
void ReadArrayControllerInfo::publishSubsystemSystemInfo(Schema::ArrayController& controller,
                                                         const Common::copy_ptr<_SUBSYSTEM_PARAMETERS>& subsystemInfo)
{
    using namespace Subsystem;
    const Common::WireBytes record(subsystemInfo.bytes(), subsystemInfo.size());
    const bool sas = controller.sasFeatureSupport();
    // The conversion below gets a raw pointer and a width, so the record has to be known to hold
    // the whole field before it is read.
    if (sas && record.has(bPortName, PortNameWidth)) {
        const std::string portName = Conversion::arrayToString<unsigned char>(record.data() + bPortName,
                                                                              PortNameWidth, "");
        // The text has two characters for each byte, so an 8-byte name would be compared with 16
        // zeros. An all-zero name is treated as not set and left out.
        if (portName != std::string(2 * PortNameWidth, '0'))
            publish(controller, ATTR_NAME_WWN_PORT, portName);
    }
    // The host's serial number ends at its first NUL byte, like the other
    // serial numbers, so that no NUL byte reaches a listing.
    const std::string hostSerial = Common::textAt(record, sChassisSerialNumber, SerialNumberWidth);
    if (holdsMoreThanBlanks(hostSerial))
        publish(controller, ATTR_NAME_HOST_SERIAL_NUMBER, hostSerial);

    const std::string family = controller.getValueFor(ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY);
    publishIfNotEmpty(controller, ATTR_NAME_CONTROLLER_SERIAL_NUMBER,
                      Common::textAt(record, sControllerSerialNumber, SerialNumberWidth));
    publishIfNotEmpty(controller, ATTR_NAME_CONTROLLER_CACHE_SERIAL_NUMBER,
                      Common::textAt(record, sCacheSerialNumber, SerialNumberWidth));
    // These two revisions are read for a single family and are passed on without a test for empty
    // text. They stand before the SAS check, so they do not depend on it.
    if (family == ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MERCAN) {
        publish(controller, ATTR_NAME_MERCAN_HBA_FIRMWARE_REV, Common::textAt(record, sHBAFirmwareRev, RevisionWidth));
        publish(controller, ATTR_NAME_MERCAN_HBA_MODE_OPTION_ROM_REV,
                Common::textAt(record, sHBAModeOptionROMRev, RevisionWidth));
    }
    if (!sas)
        return;

    const uint8_t internal = record.u8(bInternalPortCount);
    const uint8_t external = record.u8(bExternalPortCount);
    publish(controller, ATTR_NAME_PORTS_INTERNAL, std::to_string(internal));
    publish(controller, ATTR_NAME_PORTS_EXTERNAL, std::to_string(external));
    // The sum is brought back to one byte, as the two counts are: 4 internal and 8 external ports
    // give "12". It is therefore taken modulo 256.
    publish(controller, ATTR_NAME_PORTS, std::to_string(static_cast<uint8_t>(internal + external)));

    // Points into the constant table, so it stays valid after the loop. The loop variable must
    // remain a reference, as a pointer to a copy would dangle.
    const TemperatureRow* temperatures = nullptr;
    for (const TemperatureRow& row : TemperatureFamilies)
        if (family == row.family)
            temperatures = &row;
    if (temperatures == nullptr)
        return;
    // A reading of 0 stands for no reading and is not published; the same holds for the two
    // temperatures below.
    if (record.u8(bControllerTemperature) != 0)
        publishU8(controller, ATTR_NAME_CONTROLLER_TEMPERATURE, record.u8(bControllerTemperature));
    if (temperatures->cacheModule && record.u8(bCacheModuleTemperature) != 0)
        publishU8(controller, ATTR_NAME_CACHE_MODULE_TEMPERATURE, record.u8(bCacheModuleTemperature));
    if (temperatures->supercap && record.u8(bSupercapTemperature) != 0)
        publishU8(controller, ATTR_NAME_SUPERCAP_TEMPERATURE, record.u8(bSupercapTemperature));
    // Asks the device, not this record, whether a cache board is present, so that attribute must
    // be set before this step runs.
    if (controller.hasAttributeAndIs(ATTR_NAME_CACHE_BOARD_PRESENT, ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE)) {
        const uint32_t length = record.le32(dwTotalStructureLength);
        // The record states its own length, and a member counts as filled when its first byte lies
        // inside it. For a member at offset 200, a length of 200 leaves it out and 201 takes it
        // in. Each member is tested by itself, since a record may end between the two.
        if (length > wCacheModuleDataWidth)
            publishU16(controller, ATTR_NAME_CACHE_MODULE_MEMORY_DATA_WIDTH, record.le16(wCacheModuleDataWidth));
        if (length > wCacheModuleXferRate)
            publishU16(controller, ATTR_NAME_CACHE_MODULE_MEMORY_TRANSFER_RATE, record.le16(wCacheModuleXferRate));
    }
}

} // namespace Operations
