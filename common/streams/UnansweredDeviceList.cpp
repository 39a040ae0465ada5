/*
 * Keeps one process-wide list of device names behind a single mutex; noting and copying take the
 * lock, while printing works from a copy, so that slow output holds up no thread that notes a
 * device.
 */
#include "common/streams/UnansweredDeviceList.h"

#include <algorithm>
#include <mutex>

namespace Common {

namespace {

std::mutex& listLock()
{
    static std::mutex lock;
    return lock;
}

std::vector<std::string>& list()
{
    static std::vector<std::string> devices;
    return devices;
}

} // namespace

void noteUnansweredDevice(const std::string& device)
{
    const std::lock_guard<std::mutex> lock(listLock());
    std::vector<std::string>& devices = list();
    // A linear search rather than a set, since the order of first noting has to be kept.
    if (std::find(devices.begin(), devices.end(), device) == devices.end())
        devices.push_back(device);
}

std::vector<std::string> unansweredDevices()
{
    const std::lock_guard<std::mutex> lock(listLock());
    return list();
}

void nameUnansweredDevices(std::FILE* stream)
{
    for (const std::string& device : unansweredDevices())
        std::fprintf(stream, "Device %s did not answer.\n", device.c_str());
}

} // namespace Common
