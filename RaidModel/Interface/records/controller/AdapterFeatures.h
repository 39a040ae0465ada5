// The capability flags of one controller: which RAID levels, expansions and
// migrations it supports, which cache, power, diagnostic and maintenance
// functions it offers, and to which controller family it belongs (flag
// featBrisnelController). A flag is an int; 0 means absent. The flags are
// written as the last attributes of the controller's XML element and read
// back from a saved configuration.
//
// It is a RaidObject only so that it can write itself through a Writer; it
// is never a node of the tree and belongs to its controller.
#pragma once

#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Interface/tree/RaidObject.h"

#include <cstdint>

class XmlAttributeList_C;

class AdapterFeatures : public RaidObject {
public:
    AdapterFeatures();
    AdapterFeatures(const AdapterFeatures& other);
    ~AdapterFeatures() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    const char* serializedName() const override;
    // Every flag that is not 0, as writeInt(name, value), in flag order.
    void writeTo(Writer* writer) const override;
    void writeToXML(Writer* writer) const override;

    // Stores `value` for a flag index in 0..333; other indices are ignored.
    virtual void setFeature(FeatureEnum index, int value);
    // The flag's value; 0 for an index out of range.
    virtual int getFeature(FeatureEnum index) const;
    virtual void setAll(int value);
    // Sets each restorable flag whose attribute is present in `list`.
    virtual void initFromXML(XmlAttributeList_C& list);

private:
    int32_t features[featMaxIndex] = {};
};
