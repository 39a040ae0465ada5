#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"

#include "RaidModel/Interface/objects/physical/PhysicalDevice.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using WwnPair = std::pair<uint64_t, uint64_t>;

// Lives as long as the process; no lock (every caller runs on the main
// thread).
std::vector<WwnPair>& inquiryVPDFailures()
{
    static std::vector<WwnPair> list;
    return list;
}

WwnPair keyOf(const PhysicalDevice* device) { return {device->getWwn0(), device->getWwn1()}; }

// A device is known by its worldwide name, or by its fingerprint when it
// has none; a device with neither carries (0, 0), which names no drive in
// particular. Listing it would make every other such drive skip its
// serial-number query, so such a device is asked each time.
bool listable(const PhysicalDevice* device) { return device != nullptr && keyOf(device) != WwnPair{0, 0}; }

} // namespace

void QorAdapter::addInquiryFailure(const PhysicalDevice* device)
{
    if (listable(device))
        inquiryVPDFailures().push_back(keyOf(device));
}

bool QorAdapter::hadInquiryFailure(const PhysicalDevice* device)
{
    if (!listable(device))
        return false;
    const auto& list = inquiryVPDFailures();
    return std::find(list.begin(), list.end(), keyOf(device)) != list.end();
}

bool QorAdapter::delInquiryFailure(const PhysicalDevice* device)
{
    if (!listable(device))
        return false;
    auto& list = inquiryVPDFailures();
    auto it = std::find(list.begin(), list.end(), keyOf(device));
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}
