#include "frontend/commands/logical/PlanningCodeTexts.h"

#include <cstdio>

namespace Frontend {

namespace {

struct PlanningText {
    int code;
    const char* text; // null: nothing printed
};

constexpr unsigned LargestLogicalDriveMegabytes = 2097151;
constexpr int TooLargeCode = 7;

constexpr PlanningText PlanningTexts[] = {
    {1, "Incorrect number of disks for the requested RAID type.\n"},
    {2, "Not enough available space.\n"},
    {3, "Requested logical device size is too small.\n"},
    {4, "A selected device is not available for use.\n"},
    {5, "Stripe size is too large for selected disks and RAID type.\n"},
    {6, "Cannot mix physical device interface types (SAS, SATA) within a logical device.\n"},
    {TooLargeCode, "Size specified is larger than the maximum logical device size of %u MB.\n"},
    {8, "A selected physical device segment limit has been reached.\n"},
    {9, "Invalid controller number.\n"},
    {10, "Cannot create logical device from physical devices of mixed block size. \n"},
    {11, "Controller does not support operations with physical disk of 4K block size. \n"},
    {12, "Cannot mix SSDs and HDDs within a logical device.\n"},
    {13, "Cannot create a logical device with devices in different arrays.\n"},
    {14, "Cannot create a logical device with a mix of ready and configured devices.\n"},
    {15, "The number of devices specified cannot be different from the array device count.\n"},
    {16, "SSD related options cannot be enabled on HDDs.\n"},
    {17, "SSD overprovisioning optimization can only be enabled on the first logical device in the array.\n"},
    {18, nullptr},
    {19, "Cant create logical drives on devices other than physical drives\n"},
};

} // namespace

void printPlanningCodeText(int code)
{
    for (const PlanningText& row : PlanningTexts)
        if (row.code == code) {
            if (code == TooLargeCode)
                std::fprintf(stdout, row.text, LargestLogicalDriveMegabytes);
            else if (row.text != nullptr)
                std::fputs(row.text, stdout);
            return;
        }
    std::fprintf(stdout, "Create error (0x%X)\n", static_cast<unsigned>(code));
}

} // namespace Frontend
