#include "RaidModel/Implementation/Qor/familycalls/fsa/FsaPasswordCallback.h"

int fsaPasswordCallback(char* user, char* password, void* context)
{
    (void)context;
    if (user != nullptr)
        user[0] = '\0';
    if (password != nullptr)
        password[0] = '\0';
    return 1;
}
