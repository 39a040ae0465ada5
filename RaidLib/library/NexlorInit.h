// Process-wide initialisation guard for programs that embed the library:
// the first instance runs Nexlor::Init and, at its end, Nexlor::Finish.
#pragma once

class NexlorInit {
public:
    NexlorInit();
    ~NexlorInit();
    NexlorInit(const NexlorInit&) = delete;
    NexlorInit& operator=(const NexlorInit&) = delete;

    static bool isInstance;

private:
    bool initializedLibrary = false;
};
