// The shape shared by mirror and parity groups: a group of a logical drive
// with a number (held only in its attribute) and the physical drive
// numbers of its drives. It sends no command. `Names` gives the type
// value, the number attribute and the key-text prefix of the group kind.
#pragma once

#include "common/containers/CloneableInherit.h"
#include "common/containers/List.h"
#include "common/containers/SharedPtr.h"
#include "core/devicemodel/DeviceComposite.h"
#include "core/devicemodel/OperationRegistry.h"
#include "core/devicemodel/TypedVisit.h"
#include "core/module/KAVUModVocabulary.h"
#include "schema/devices/NumberedChild.h"

#include <string>

namespace Schema {

template <class Self, class Visitor, class Names>
class DriveGroup : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, Self>,
                   public DeviceOperationRegistry<Self> {
public:
    // Keeps the drive numbers in order, duplicates included; publishes the
    // type and the group number.
    DriveGroup(const unsigned char& number, const Common::list<unsigned short>& drives) : m_drives(drives)
    {
        this->Receive(Core::Attribute(Interface::KAVUMod::Device::ATTR_NAME_TYPE, Names::type));
        this->Receive(Core::Attribute(Names::number, std::to_string(number)));
    }
    DriveGroup(const DriveGroup& other) = default;
    ~DriveGroup() override = default;

    const Common::list<unsigned short>& groupList() const { return m_drives; }

    // The parent's key text, the prefix and the group number attribute.
    std::string toStringImpl() const override { return parentKeyText(*this, Names::prefix, Names::number); }
    // Any device carrying the group's type value and the same number text.
    bool operator==(const Core::Device& other) const override
    {
        return sameTypeAndNumber(*this, other, Names::type, Names::number);
    }
    Core::OperationReturn performImpl(Core::VisitorDevice& visitor) override
    {
        return Core::TypedVisit<Visitor>(visitor, static_cast<Self&>(*this));
    }
    // Takes over a newer group's drive list.
    void UpdateWith(Common::shared_ptr<Core::Device> newer) override
    {
        const Self* group = dynamic_cast<const Self*>(newer.get());
        if (group != nullptr && group != this)
            m_drives = group->m_drives;
    }

private:
    Common::list<unsigned short> m_drives;
};

} // namespace Schema
