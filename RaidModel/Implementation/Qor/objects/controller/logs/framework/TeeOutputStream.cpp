/*
 * Writes each piece of console text to the screen, flushed at once so that it shows without delay,
 * then to every non-null stream in the list. A null context or text is dropped.
 */
#include "RaidModel/Implementation/Qor/objects/controller/logs/framework/TeeOutputStream.h"

void TeeOutputStream::ConsoleContentsAvailableCallbackFunction(void* context, const char* text, unsigned long length)
{
    auto* tee = static_cast<TeeOutputStream*>(context);
    if (tee == nullptr || text == nullptr)
        return;
    if (tee->m_bConsole && tee->m_screen != nullptr) {
        std::fwrite(text, 1, length, tee->m_screen);
        std::fflush(tee->m_screen);
    }
    for (auto it = tee->m_outputStreams.begin(); it != tee->m_outputStreams.end(); ++it)
        if (*it)
            (*it)->Accept(text, length);
}
