// The credentials the firmware API may ask for while it opens a controller:
// this program logs on with none.
#pragma once

// The credential callback of FsaOpenAdapter2A: empties `user` and
// `password` (their first byte set to 0; an empty pointer is left alone)
// and returns 1. `context` is not used.
int fsaPasswordCallback(char* user, char* password, void* context);
