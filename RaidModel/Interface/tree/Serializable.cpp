#include "RaidModel/Interface/tree/Serializable.h"

#include "RaidModel/Interface/tree/ClassName.h"

const char* Serializable::typeName() const { return "Serializable"; }

const char* Serializable::serializedName() const { return "Serializable"; }

void Serializable::writeTo(Writer*) const {}

void Serializable::writeToXML(Writer*) const {}
