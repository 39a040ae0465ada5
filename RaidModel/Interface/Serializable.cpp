#include "RaidModel/Interface/Serializable.h"

#include "RaidModel/Interface/ClassName.h"

bool Serializable::isInstanceOf(const char* name) const { return isClassName(name, "Serializable"); }

const char* Serializable::typeName() const { return "Serializable"; }

const char* Serializable::serializedName() const { return "Serializable"; }

void Serializable::writeTo(Writer*) const {}

void Serializable::writeToXML(Writer*) const {}
