// The monitoring statistics the controller keeps for a stamped drive
// (BMIC Sense MNP Statistics): hours in service, sectors and seeks, and
// error counters. A counter the controller reports with every bit set is
// not reported and is not published.
#include "operations/discovery/AttributeWriting.h"
#include "operations/info/ReadPhysicalDriveInfo.h"
#include "operations/info/ReplyBytes.h"
#include "schema/PhysicalDriveStatusFields.h"
#include "transport/BmicSenseRecords.h"

#include <limits>

namespace Operations {

template <class T>
bool isMaxValue(const T& value)
{
    return value == std::numeric_limits<T>::max();
}
template bool isMaxValue<unsigned long long>(const unsigned long long&);
template bool isMaxValue<unsigned int>(const unsigned int&);
template bool isMaxValue<unsigned short>(const unsigned short&);

namespace {

using namespace AttributeWriting;

// A counter of the answer: its attribute, offset and width in bytes.
struct Counter {
    const char* name;
    std::size_t offset;
    unsigned width;
};
// After the service hours and predictive failures, in publishing order.
constexpr Counter Counters[] = {
    {"ATTR_NAME_MNP_SECTORS_READ", 72, 8},
    {"ATTR_NAME_MNP_SECTORS_WRITTEN", 96, 8},
    {"ATTR_NAME_MNP_HARD_READ_ERRORS", 80, 4},
    {"ATTR_NAME_MNP_RETRY_RECOVERED_READ_ERRORS", 84, 4},
    {"ATTR_NAME_MNP_ECC_RECOVERED_READ_ERRORS", 88, 8},
    {"ATTR_NAME_MNP_HARD_WRITE_ERRORS", 104, 4},
    {"ATTR_NAME_MNP_RETRY_RECOVERED_WRITE_ERRORS", 108, 4},
    {"ATTR_NAME_MNP_SEEK_COUNT", 112, 8},
    {"ATTR_NAME_MNP_SEEK_ERRORS", 120, 8},
    {"ATTR_NAME_MNP_HOT_PLUG_COUNT", 182, 4},
    {"ATTR_NAME_MNP_FAILED_READ_RECOVERS", 158, 2},
    {"ATTR_NAME_MNP_SCSI_BUS_FAULTS", 178, 4},
    {"ATTR_NAME_MNP_DRQ_TIME_OUTS", 150, 2},
    {"ATTR_NAME_MNP_OTHER_TIME_OUTS", 152, 2},
    {"ATTR_NAME_MNP_SPIN_UP_ERRORS", 156, 2},
    {"ATTR_NAME_MNP_FORMAT_ERRORS", 162, 2},
    {"ATTR_NAME_MNP_NOT_READY_ERRORS", 166, 4},
    {"ATTR_NAME_MNP_FAILED_WRITE_RECOVERS", 160, 2},
    {"ATTR_NAME_MNP_ABORTED_COMMANDS", 202, 2},
    {"ATTR_NAME_MNP_HARDWARE_ERRORS", 200, 2},
    {"ATTR_NAME_MNP_MEDIA_FAILURES", 198, 2},
    {"ATTR_NAME_MNP_BAD_TARGET_ERRORS", 206, 2},
};
constexpr std::size_t ReferenceTimeMinutes = 68;   // 32 bits
constexpr std::size_t PredictiveFailureErrors = 208; // 32 bits

// The counter's value, or false when it reads all ones.
bool reported(const Core::SysMod::WireBytes& answer, const Counter& counter, unsigned long long& value)
{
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

void ReadPhysicalDriveInfo::ReadMNPInfo(Common::shared_ptr<Core::Device>, Schema::PhysicalDrive& drive,
                                        const Identify& identify)
{
    if (replyBytes(identify).u8(Schema::PhysicalDriveStatusField::DriveStamped) == 0)
        return;
    // The counters kept since the factory.
    SenseMNPStatistics sense(drive.physicalDriveNumber(), SenseMNPStatistics::SinceFactory);
    if (!sense(drive))
        return;
    const Core::SysMod::WireBytes answer = replyBytes(sense.payload);
    publish(drive, "ATTR_NAME_MNP_SERVICE_HOURS", std::to_string(answer.le32(ReferenceTimeMinutes) / 60u));
    publish(drive, "ATTR_NAME_MNP_PREDICTIVE_FAILURES", std::to_string(answer.le32(PredictiveFailureErrors)));
    for (const Counter& counter : Counters) {
        unsigned long long value = 0;
        if (reported(answer, counter, value))
            publish(drive, counter.name, std::to_string(value));
    }
}

} // namespace Operations
