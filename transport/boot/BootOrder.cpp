#include "transport/boot/BootRecords.h"

#include "transport/boot/PlatformVariables.h"

#include <algorithm>
#include <cstring>

namespace Core {
namespace SysMod {

namespace {

constexpr const char* BootDeviceOrderVariable = "ZVHIPL";

int placesInUse() { return std::max(0, std::min(BootOrder::m_ZHVIPLTableLength, BootOrder::TableLength)); }

} // namespace

unsigned char BootOrder::m_ZHVIPLTable[BootOrder::TableLength] = {BootOrder::FreePlace};
int BootOrder::m_ZHVIPLTableLength = BootOrder::TableLength;
bool BootOrder::m_bootDevicesTableValid = false;
bool BootOrder::m_bootDevicesOrderRead = false;
std::string BootOrder::m_bootDevices[BootOrder::TableLength];
IPLTable BootOrder::m_systemIPLTable;

void BootOrder::ResetRecords()
{
    std::memset(m_ZHVIPLTable, 0, sizeof m_ZHVIPLTable);
    m_ZHVIPLTable[0] = FreePlace;
    m_ZHVIPLTableLength = TableLength;
    m_bootDevicesTableValid = false;
    m_bootDevicesOrderRead = false;
    for (std::string& device : m_bootDevices)
        device.clear();
    m_systemIPLTable = IPLTable();
}

void BootOrder::UpdateRecords()
{
    if (m_bootDevicesTableValid)
        return;
    m_ZHVIPLTableLength = TableLength;
    if (Interface::SysMod::System::ReadLegacyEV(BootDeviceOrderVariable, m_ZHVIPLTable, m_ZHVIPLTableLength))
        m_bootDevicesOrderRead = true;
    m_ZHVIPLTableLength = placesInUse();
    m_systemIPLTable.Init();
    m_bootDevicesTableValid = true;
}

bool BootOrder::SetFirstBootDevice(const std::string& name)
{
    UpdateRecords();
    if (!m_bootDevicesOrderRead)
        return false;
    for (int place = 0; place < placesInUse(); ++place) {
        const std::string& text = m_systemIPLTable[m_ZHVIPLTable[place]].text;
        if (text != name)
            continue;
        unsigned char before[TableLength];
        std::memcpy(before, m_ZHVIPLTable, sizeof before);
        FixupBootRecords(static_cast<unsigned char>(place));
        const bool written =
            Interface::SysMod::System::WriteLegacyEV(BootDeviceOrderVariable, m_ZHVIPLTable, m_ZHVIPLTableLength);
        if (!written)
            std::memcpy(m_ZHVIPLTable, before, sizeof before);
        m_bootDevicesTableValid = false;
        return written;
    }
    return false;
}

Common::list<std::string> BootOrder::GetOrder()
{
    UpdateRecords();
    Common::list<std::string> order;
    if (!m_bootDevicesOrderRead)
        return order;
    for (int place = 0; place < placesInUse(); ++place) {
        if (m_ZHVIPLTable[place] != FreePlace)
            order.push_back(m_systemIPLTable[m_ZHVIPLTable[place]].text);
    }
    return order;
}

void BootOrder::FixupBootRecords(unsigned char index)
{
    if (index >= TableLength)
        return;
    unsigned char reordered[TableLength];
    reordered[0] = m_ZHVIPLTable[index];
    int next = 1;
    for (int place = 0; place < TableLength; ++place) {
        if (place != index)
            reordered[next++] = m_ZHVIPLTable[place];
    }
    std::memcpy(m_ZHVIPLTable, reordered, static_cast<std::size_t>(placesInUse()));
}

} // namespace SysMod
} // namespace Core
