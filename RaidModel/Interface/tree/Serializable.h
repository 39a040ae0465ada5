// The root of every class that writes itself as configuration XML.
#pragma once

#include "RaidModel/Interface/tree/ClassName.h"

class Writer;

class Serializable {
public:
    virtual ~Serializable() = default;

    // True when `name` is exactly this class's name or one of its bases'.
    // Derived classes call this body last: true for "Serializable" only.
    virtual bool isInstanceOf(const char* name) const = 0;
    // The class name; this body returns "Serializable".
    virtual const char* typeName() const = 0;
    // The element name in configuration XML.
    virtual const char* serializedName() const;
    // The full attribute set; nothing here.
    virtual void writeTo(Writer* writer) const;
    // The user-configuration attribute set; nothing here.
    virtual void writeToXML(Writer* writer) const;
};

// Inline: the class tests of the classes below it run without a call per level.
inline bool Serializable::isInstanceOf(const char* name) const
{
    return isClassName(name, "Serializable");
}
