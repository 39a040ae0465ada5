/*
 * Gives the base defaults: both names read "Serializable", and both writers leave their target
 * untouched.
 */
#include "RaidModel/Interface/Serializable.h"

#include "RaidModel/Interface/ClassName.h"

const char* Serializable::typeName() const { return "Serializable"; }

const char* Serializable::serializedName() const { return "Serializable"; }

void Serializable::writeTo(Writer*) const {}

void Serializable::writeToXML(Writer*) const {}
