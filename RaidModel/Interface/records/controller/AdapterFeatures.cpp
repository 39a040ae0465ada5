/*
 * Keeps a controller's capability flags in one integer array indexed by FeatureEnum and moves them
 * to and from XML attributes. Writing leaves out zero flags, and reading changes only flags whose
 * attribute is present, so a round trip relies on starting from a cleared object, which the
 * default constructor provides. The attribute names come from featureName and olderFeatureName,
 * looked up by the same index as the array.
 */
#include "RaidModel/Interface/records/controller/AdapterFeatures.h"

#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidLib/text/XmlAttributeList.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "RaidModel/Interface/records/controller/FeatureStrings.h"
#include "RaidModel/Interface/serialisation/Writer.h"

AdapterFeatures::AdapterFeatures()
{
    StorDebugTracer trace(getNexlorType(), LifetimeTraceMask,
                          "AdapterFeatures::AdapterFeatures()");
    // The call is virtual, but inside this constructor it reaches AdapterFeatures' own setAll and
    // setFeature, not an override in a derived class.
    setAll(0);
}

AdapterFeatures::AdapterFeatures(const AdapterFeatures& other) : RaidObject(other)
{
    StorDebugTracer trace(getNexlorType(), LifetimeTraceMask,
                          "AdapterFeatures::AdapterFeatures(const AdapterFeatures &)");
    for (int i = 0; i < featMaxIndex; ++i)
        features[i] = other.features[i];
}

AdapterFeatures::~AdapterFeatures()
{
    StorDebugTracer trace(getNexlorType(), LifetimeTraceMask,
                          "AdapterFeatures::~AdapterFeatures()");
}

bool AdapterFeatures::isInstanceOf(const char* name) const
{
    return isClassName(name, "AdapterFeatures") || RaidObject::isInstanceOf(name);
}

const char* AdapterFeatures::typeName() const { return "AdapterFeatures"; }

const char* AdapterFeatures::serializedName() const { return "AdapterFeatures"; }

void AdapterFeatures::writeTo(Writer* writer) const
{
    for (int i = 0; i < featMaxIndex; ++i) {
        const char* name = featureName(i);
        // An index without a name cannot be written, so its value is skipped even when it is not
        // 0.
        if (name != nullptr && features[i] != 0)
            writer->writeInt(name, features[i]);
    }
}

void AdapterFeatures::writeToXML(Writer* writer) const { writeTo(writer); }

void AdapterFeatures::setFeature(FeatureEnum index, int value)
{
    // Both ends are tested because an enum value made by a cast can be negative or too large for
    // the array.
    if (index >= 0 && index < featMaxIndex)
        features[index] = value;
}

int AdapterFeatures::getFeature(FeatureEnum index) const
{
    return index >= 0 && index < featMaxIndex ? features[index] : 0;
}

// Stores through the virtual setFeature, so on a finished object an override there sees each flag.
void AdapterFeatures::setAll(int value)
{
    for (int i = 0; i < featMaxIndex; ++i)
        setFeature(static_cast<FeatureEnum>(i), value);
}

// A flag whose attribute is absent keeps its present value instead of going to 0, so reading into
// a used object merges the two sets. Values pass through 32 unsigned bits: 4294967295 is stored as
// -1.
void AdapterFeatures::initFromXML(XmlAttributeList_C& list)
{
    for (int i = 0; i < featMaxIndex; ++i) {
        // Flags that are not to be restored are passed over even if the list holds an attribute
        // with their name.
        if (!isFeatureReadFromXML(i))
            continue;
        // An older file's name first, so that the name written today wins
        // when both are present.
        for (const char* name : {olderFeatureName(i), featureName(i)})
            if (name != nullptr && list.Exists(name))
                setFeature(static_cast<FeatureEnum>(i),
                           static_cast<int32_t>(static_cast<uint32_t>(list.GetLong(name))));
    }
}
