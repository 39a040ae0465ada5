#include "RaidModel/Implementation/Qor/familycalls/fsa/FsaPasswordCallback.h"

#include <algorithm>
#include <cstring>

namespace {

struct Credentials {
    std::string user;
    std::string password;
};

Credentials& credentials()
{
    static Credentials setting;
    return setting;
}

// Overwrites the text's bytes before it is dropped.
void wipe(std::string& text)
{
    std::fill(text.begin(), text.end(), '\0');
    text.clear();
}

// Copies at most size - 1 bytes and terminates the copy.
void fill(char* out, const std::string& text)
{
    if (out == nullptr)
        return;
    const size_t length = std::min(text.size(), FsaCredentialBufferSize - 1);
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
}

} // namespace

void setFsaOpenCredentials(const std::string& user, const std::string& password)
{
    clearFsaOpenCredentials();
    credentials().user = user;
    credentials().password = password;
}

void clearFsaOpenCredentials()
{
    wipe(credentials().user);
    wipe(credentials().password);
}

int fsaPasswordCallback(char* user, char* password, void* context)
{
    (void)context;
    fill(user, credentials().user);
    fill(password, credentials().password);
    return 1;
}
