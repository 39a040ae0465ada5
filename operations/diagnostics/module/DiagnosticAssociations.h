// The association maps of the diagnostic data tree: small attribute maps
// that name the device, logical drive or physical drive a node concerns,
// and the conversion of a device number of the controller's small
// numbering (seven devices per port) into its full numbering.
#pragma once

#include "common/containers/Map.h"
#include "common/containers/SharedPtr.h"
#include "core/attributes/AttributeValue.h"
#include "core/devicemodel/Device.h"

#include <string>

using AssociationMap = Common::map<std::string, Core::AttributeValue>;

// {ATTR_NAME_UNIQUE_ID: the device's unique id} (empty text without one).
AssociationMap uniqueIDAssociation(Core::Device const& device);
// {ATTR_NAME_TYPE: "ATTR_VALUE_TYPE_LOGICAL_DRIVE", ATTR_NAME_DRIVE_NUMBER: number}.
AssociationMap logicalDriveAssociation(unsigned short const& number);
// {ATTR_NAME_DEVICE_NUMBER: number}, the number of the full numbering.
AssociationMap deviceNumberAssociationBig(unsigned short const& number);
// {ATTR_NAME_DEVICE_NUMBER: shiftedDeviceNumber(number, device)}.
AssociationMap deviceNumberAssociationSmall(unsigned short const& number, Common::shared_ptr<Core::Device> device);

// Small number 7p + t as D p + t, where D is the drives-per-port attribute
// of the first array controller at or below the device's storage system
// (modulo 65536); the number itself without such a controller or attribute.
unsigned short shiftedDeviceNumber(unsigned short const& number, Common::shared_ptr<Core::Device> device);
