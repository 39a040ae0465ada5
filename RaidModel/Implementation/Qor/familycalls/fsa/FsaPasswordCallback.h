// The credentials the firmware API asks for while it opens a controller.
// They are a process setting, empty by default; they are kept in memory
// only and are never written to a trace or a log.
#pragma once

#include <string>

// Replaces the user and password handed to every controller open.
void setFsaOpenCredentials(const std::string& user, const std::string& password);
// Back to the default: an empty user and an empty password.
void clearFsaOpenCredentials();

// The credential callback of FsaOpenAdapter2A: fills `user` and `password`
// (buffers of FsaCredentialBufferSize bytes, as the firmware API hands
// them) from the setting and returns 1. `context` is not used.
int fsaPasswordCallback(char* user, char* password, void* context);

constexpr size_t FsaCredentialBufferSize = 256;
