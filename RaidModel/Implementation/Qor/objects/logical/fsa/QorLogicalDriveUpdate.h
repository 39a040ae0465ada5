// The steps that push a cached container description into its logical
// drive (QorLogicalDriveInfo::UpdateLogicalDrive).
#pragma once

#include "fsaapi/logical/info/FsaContainerInfo.h"

#include <string>

class QorBasicLogicalDrive;
class QorLogicalDriveInfo;

void qorUpdateLogicalDrive(QorBasicLogicalDrive& drive, QorLogicalDriveInfo& description);

// The operating system's device name of the container (at most 50
// characters, ending at the first zero byte).
std::string qorContainerDeviceName(const FSA_CONTAINER_INFO_EXTND* info);
// The drive letter as a one-character text when set, else the device name
// cut to `limit` characters when not empty, else "none".
std::string qorDriveLetterText(const FSA_CONTAINER_INFO_EXTND* info, size_t limit);
