#include "fsaapi/flash/FsaUfiState.h"

#include <mutex>

namespace {

struct KeptImage {
    std::mutex mutex;
    bool present = false;
    FSA_UFI_STATE state;
};

KeptImage& kept()
{
    static KeptImage image;
    return image;
}

} // namespace

void FsaUfiStateKeep(const FSA_UFI_STATE& state)
{
    KeptImage& image = kept();
    std::lock_guard<std::mutex> lock(image.mutex);
    image.state = state;
    image.present = true;
}

void FsaUfiStateForget()
{
    KeptImage& image = kept();
    std::lock_guard<std::mutex> lock(image.mutex);
    image.state = FSA_UFI_STATE{};
    image.present = false;
}

bool FsaUfiStateGet(FSA_UFI_STATE& state)
{
    KeptImage& image = kept();
    std::lock_guard<std::mutex> lock(image.mutex);
    if (image.present)
        state = image.state;
    return image.present;
}
