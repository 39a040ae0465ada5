#include "transport/cache/UnansweredDevices.h"

#include "common/streams/UnansweredDeviceList.h"
#include "core/attributes/KeptStateDrops.h"
#include "core/devicemodel/ReenumeratingThread.h"
#include "transport/TransportLog.h"
#include "transport/commands/ExchangeOutcome.h"
#include "transport/handles/DeviceHandle.h"

#include <set>
#include <utility>

namespace Core {
namespace SysMod {

namespace {

using Device = std::pair<std::string, std::string>; // node, address

// A pass runs on one thread, and its drops run on it as it ends.
thread_local std::set<Device> t_unanswered;

[[maybe_unused]] const bool unansweredDropHandedIn = Core::dropAtPassEnd([] { t_unanswered.clear(); });

// ETIMEDOUT, which the paths give an exchange their device did not answer,
// and an open or a send the kernel refused as it refuses a unit it cannot
// reach.
bool unansweredError(unsigned error)
{
    Interface::SysMod::Command::AnswerSigns signs;
    signs.error = error;
    return Interface::SysMod::Command::deviceDidNotAnswer(signs);
}

} // namespace

bool timedOutInThisPass(const std::string& node, const std::string& address)
{
    return !t_unanswered.empty() && t_unanswered.count(Device(node, address)) != 0;
}

bool timedOutInThisPass(const std::string& handle)
{
    return !t_unanswered.empty() &&
           timedOutInThisPass(handleField(handle, HandleField::NodePath), handleField(handle, HandleField::Address));
}

void noteCommandError(const std::string& node, const std::string& address, unsigned error)
{
    if (!unansweredError(error) || !Core::reenumeratingOnThisThread())
        return;
    if (!t_unanswered.insert(Device(node, address)).second)
        return;
    Common::noteUnansweredDevice(address.empty() ? node : node + " at " + address);
    if (address.empty())
        transportLog(LogMask::Discovery | LogMask::Scsi,
                     "Device %s did not answer: this discovery sends it nothing more", node.c_str());
    else
        transportLog(LogMask::Discovery | LogMask::Scsi,
                     "Device %s at %s did not answer: this discovery sends it nothing more", node.c_str(),
                     address.c_str());
}

void noteCommandError(const std::string& handle, unsigned error)
{
    if (unansweredError(error))
        noteCommandError(handleField(handle, HandleField::NodePath), handleField(handle, HandleField::Address), error);
}

} // namespace SysMod
} // namespace Core
