// A façade for programs that embed the library: it owns one library object
// for its whole life.
#pragma once

class QorLib;

namespace qorSDK {

class NexlorSDK {
public:
    NexlorSDK();
    ~NexlorSDK();
    NexlorSDK(const NexlorSDK&) = delete;
    NexlorSDK& operator=(const NexlorSDK&) = delete;

    QorLib* getLibHandle() const { return libHandle; }

private:
    QorLib* libHandle;
};

} // namespace qorSDK
