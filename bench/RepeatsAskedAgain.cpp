/*
 * Matches a repeated request's key against a small table of prefixes and returns the reason of the
 * first row that fits, or null when none does.
 */
#include "bench/RepeatsAskedAgain.h"

namespace Bench {
namespace {

struct AskedAgain {
    const char* requestPrefix; // the start of the repeat's key
    const char* why;
};

// Each prefix stops after "adapter ", so one row covers the request whatever follows.
constexpr AskedAgain Rows[] = {
    {"FIB 703 to adapter ",
     "the adapter's identity: read by the enumeration through a descriptor of its own, by the open through the "
     "descriptor it keeps (the check that the node answers as an adapter), and by the controller count's enumeration"},
    {"FIB 706 to adapter ",
     "the adapter's supplement information, read with its identity by the enumeration, the open and the controller "
     "count's enumeration"},
    {"FIB 500 vm 25 to adapter ",
     "the dynamic adapter properties (the adapter's clock among them) are read afresh by every general-information "
     "read"},
};

} // namespace

const char* whyAskedAgain(const std::string& request)
{
    // A request shorter than the prefix compares unequal.
    for (const AskedAgain& row : Rows)
        if (request.compare(0, std::string(row.requestPrefix).size(), row.requestPrefix) == 0)
            return row.why;
    return nullptr;
}

} // namespace Bench
