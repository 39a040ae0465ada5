#include "fsaapi/dumps/MscPrint.h"

#include <cstdarg>
#include <cstdio>

void MSC_DTprintf(FSA_PRINT_CALLBACK callback, void* user, const char* format, ...)
{
    if (callback == nullptr || format == nullptr)
        return;
    char text[4096];
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (written < 0)
        return;
    callback(text, user);
}
