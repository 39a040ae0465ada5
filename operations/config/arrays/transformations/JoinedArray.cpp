#include "operations/config/arrays/transformations/JoinedArray.h"

#include "core/attributes/Attribute.h"

namespace Operations {

namespace {

constexpr const char* DriveType = "ATTR_NAME_DRIVE_TYPE";

} // namespace

JoinedArray::JoinedArray(const Common::shared_ptr<Core::Device>& parent, const Common::shared_ptr<Core::Device>& array,
                         const std::vector<Common::shared_ptr<Core::Device>>& members)
    : m_parent(parent)
{
    for (const auto& drive : members) {
        std::optional<std::string> former;
        if (drive->hasAttribute(DriveType))
            former = drive->getValueFor(DriveType);
        m_formerTypes.emplace_back(drive, former);
        drive->Receive(Core::Attribute(DriveType, "ATTR_VALUE_DRIVE_TYPE_DATA"));
    }
    if (m_parent->receive(array))
        m_added = array;
}

void JoinedArray::withdraw()
{
    if (m_added) {
        m_parent->clear(m_added);
        m_added.reset();
    }
    // In reverse, so a drive named twice ends with the type it had first.
    for (auto it = m_formerTypes.rbegin(); it != m_formerTypes.rend(); ++it) {
        if (it->second)
            it->first->Receive(Core::Attribute(DriveType, *it->second));
        else
            it->first->Clear(DriveType);
    }
    m_formerTypes.clear();
}

void JoinedArray::withdrawUnlessTaken(const Core::OperationReturn& saved, std::size_t committedDrives)
{
    if (!saved && committedDrives == 0)
        withdraw();
}

} // namespace Operations
