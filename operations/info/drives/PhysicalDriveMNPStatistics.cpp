// The monitoring statistics the controller keeps for a stamped drive
// (BMIC Sense MNP Statistics): hours in service, sectors and seeks, and
// error counters. A counter the controller reports with every bit set is
// not reported and is not published.
#include "operations/discovery/module/AttributeWriting.h"
#include "transport/records/bmic/monitor/MnpStatisticsLayout.h"
#include "operations/info/drives/ReadPhysicalDriveInfo.h"
#include "operations/info/ReplyBytes.h"
#include "transport/records/bmic/physical/PhysicalDriveStatusLayout.h"
#include "transport/bmic/BmicSenseRecords.h"

#include <limits>
#include <string_view>

namespace Operations {

// All ones equals the maximum because the types instantiated below are unsigned; the maximum of a
// signed type has its top bit clear, so the test would miss.
template <class T>
bool isMaxValue(const T& value)
{
    return value == std::numeric_limits<T>::max();
}
// The explicit instantiations emit these versions here, so that other source files can link to
// them from a declaration alone.
template bool isMaxValue<unsigned long long>(const unsigned long long&);
template bool isMaxValue<unsigned int>(const unsigned int&);
template bool isMaxValue<unsigned short>(const unsigned short&);

namespace {

using namespace AttributeWriting;

// A counter of the answer: its attribute, offset and width in bytes.
struct Counter {
    const char* name;
    std::size_t offset;
    // Picks the read in reported(), where 8 and 4 have cases of their own and any other width is
    // read as 2 bytes.
    unsigned width;
};

// Takes offset and width from the layout entry that member names, so the table below cannot
// disagree with the layout about either.
constexpr Counter counter(const char* name, std::string_view member)
{
    const StructureLayout::Member& field = StructureLayouts::MnpStatisticsLayout::field(member);
    return {name, field.offset, static_cast<unsigned>(field.size)};
}

// After the service hours and predictive failures, in publishing order.
constexpr Counter Counters[] = {
    counter("ATTR_NAME_MNP_SECTORS_READ", "qwSectorsRead"),
    counter("ATTR_NAME_MNP_SECTORS_WRITTEN", "qwSectorsWritten"),
    counter("ATTR_NAME_MNP_HARD_READ_ERRORS", "dwReadErrorsHard"),
    counter("ATTR_NAME_MNP_RETRY_RECOVERED_READ_ERRORS", "dwReadErrorsRetryRecovered"),
    counter("ATTR_NAME_MNP_ECC_RECOVERED_READ_ERRORS", "qwReadErrorsECCCorrected"),
    counter("ATTR_NAME_MNP_HARD_WRITE_ERRORS", "dwWriteErrorsHard"),
    counter("ATTR_NAME_MNP_RETRY_RECOVERED_WRITE_ERRORS", "dwWriteErrorsRetryRecovered"),
    counter("ATTR_NAME_MNP_SEEK_COUNT", "qwSeekCount"),
    counter("ATTR_NAME_MNP_SEEK_ERRORS", "qwSeekErrors"),
    counter("ATTR_NAME_MNP_HOT_PLUG_COUNT", "dwHotPlugCount"),
    counter("ATTR_NAME_MNP_FAILED_READ_RECOVERS", "wRecoversFailedRead"),
    counter("ATTR_NAME_MNP_SCSI_BUS_FAULTS", "dwBusFaults"),
    counter("ATTR_NAME_MNP_DRQ_TIME_OUTS", "wDRQTimeOuts"),
    counter("ATTR_NAME_MNP_OTHER_TIME_OUTS", "wOtherTimeOuts"),
    counter("ATTR_NAME_MNP_SPIN_UP_ERRORS", "wSpinRetries"),
    counter("ATTR_NAME_MNP_FORMAT_ERRORS", "wFormatErrors"),
    counter("ATTR_NAME_MNP_NOT_READY_ERRORS", "dwNotReadyFailures"),
    counter("ATTR_NAME_MNP_FAILED_WRITE_RECOVERS", "wRecoversFailedWrite"),
    counter("ATTR_NAME_MNP_ABORTED_COMMANDS", "wAbortedCommandFailures"),
    counter("ATTR_NAME_MNP_HARDWARE_ERRORS", "wHardwareErrors"),
    counter("ATTR_NAME_MNP_MEDIA_FAILURES", "wMediaFailures"),
    counter("ATTR_NAME_MNP_BAD_TARGET_ERRORS", "wBadTargetCount"),
};
// ReadMNPInfo reads these two directly as four-byte values, ahead of the table.
constexpr std::size_t ReferenceTimeMinutes = StructureLayouts::MnpStatisticsLayout::field("dwReferenceTime").offset;
constexpr std::size_t PredictiveFailureErrors = StructureLayouts::MnpStatisticsLayout::field("dwPredictiveFailureErrors").offset;

// The counter's value, or false when it reads all ones.
bool reported(const Common::WireBytes& answer, const Counter& counter, unsigned long long& value)
{
    // Each value is tested at its own width, before widening counts: a two-byte 0xFFFF becomes
    // 65535 in value, which no longer equals the 64-bit maximum. The output is written even when
    // the result is false, so a caller must check the result before using it.
    switch (counter.width) {
    case 8:
        value = answer.le64(counter.offset);
        return !isMaxValue<unsigned long long>(value);
    case 4: {
        const unsigned int v = answer.le32(counter.offset);
        value = v;
        return !isMaxValue<unsigned int>(v);
    }
    default: {
        const unsigned short v = answer.le16(counter.offset);
        value = v;
        return !isMaxValue<unsigned short>(v);
    }
    }
}

} // namespace

// Works in two steps, first the stamp byte of the identify answer already at hand and then the
// Sense command, so an unstamped drive costs no command.
void ReadPhysicalDriveInfo::ReadMNPInfo(Common::shared_ptr<Core::Device>, Schema::PhysicalDrive& drive,
                                        const Identify& identify)
{
    if (replyBytes(identify).u8(StructureLayouts::PhysicalDriveStatusLayout::DriveStamped) == 0)
        return;
    // The counters kept since the factory.
    SenseMNPStatistics sense(drive.physicalDriveNumber(), SenseMNPStatistics::SinceFactory);
    // A failed command ends the read before anything is published.
    if (!sense(drive))
        return;
    const Common::WireBytes answer = replyBytes(sense.payload);
    // The reference time is in minutes and the integer division drops a partial hour: 150 minutes
    // are published as 2.
    publish(drive, "ATTR_NAME_MNP_SERVICE_HOURS", std::to_string(answer.le32(ReferenceTimeMinutes) / 60u));
    publish(drive, "ATTR_NAME_MNP_PREDICTIVE_FAILURES", std::to_string(answer.le32(PredictiveFailureErrors)));
    // Counters are judged one by one, so an unreported one is left out without holding back those
    // after it.
    for (const Counter& counter : Counters) {
        unsigned long long value = 0;
        if (reported(answer, counter, value))
            publish(drive, counter.name, std::to_string(value));
    }
}

} // namespace Operations
