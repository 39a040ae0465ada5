#include "frontend/printers/PrintLines.h"

#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/settings/Globals.h"
#include "common/text/DigitText.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace Listing {

namespace {

// The conversions written without vsnprintf: %d, %u, %ld, %s and %%, with no
// flag, width or precision. True when `form` holds no other.
bool plainForm(const char* form)
{
    for (const char* at = form; *at != '\0'; ++at) {
        if (*at != '%')
            continue;
        ++at;
        if (*at == 'l')
            ++at;
        const bool wide = at[-1] == 'l';
        if (*at == 'd' || (!wide && (*at == 'u' || *at == 's' || *at == '%')))
            continue;
        return false;
    }
    return true;
}

// A plain form's text, the numbers as printf writes them and a null text
// as glibc writes it.
void writePlain(std::string& text, const char* form, va_list args)
{
    for (const char* at = form; *at != '\0'; ++at) {
        const char* run = at;
        while (*at != '\0' && *at != '%')
            ++at;
        text.append(run, static_cast<size_t>(at - run));
        if (*at == '\0')
            break;
        ++at;
        switch (*at) {
        case 'l':
            ++at;
            Common::appendDecimal(text, va_arg(args, long));
            break;
        case 'd':
            Common::appendDecimal(text, va_arg(args, int));
            break;
        case 'u':
            Common::appendDecimal(text, va_arg(args, unsigned));
            break;
        case 's': {
            const char* value = va_arg(args, const char*);
            text += value != nullptr ? value : "(null)";
            break;
        }
        default:
            text += '%';
            break;
        }
    }
}

} // namespace

std::string format(const char* form, ...)
{
    std::string text;
    va_list args;
    va_start(args, form);
    if (plainForm(form)) {
        writePlain(text, form, args);
        va_end(args);
        return text;
    }
    // Most other texts fit the local buffer and are formatted once; a longer
    // one is formatted again into a string of its length.
    char local[256];
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(local, sizeof local, form, copy);
    va_end(copy);
    if (length > 0 && static_cast<size_t>(length) < sizeof local) {
        text.assign(local, static_cast<size_t>(length));
    } else if (length > 0) {
        text.resize(static_cast<size_t>(length));
        std::vsnprintf(&text[0], text.size() + 1, form, args);
    }
    va_end(args);
    return text;
}

std::string decimal(unsigned value, const char* unit)
{
    std::string text;
    Common::appendDecimal(text, value);
    text += unit;
    return text;
}

void appendDecimal(std::string& text, unsigned value) { Common::appendDecimal(text, value); }

void appendDecimal(std::string& text, long value) { Common::appendDecimal(text, value); }

void write(std::string_view text)
{
    if (CONFIGOUT != nullptr)
        std::fwrite(text.data(), 1, text.size(), CONFIGOUT);
}

namespace {

// The width formattedLabel(indent, label, width) gives a label: width - 1,
// or one blank for no width.
size_t labelSlots(int width)
{
    return width <= 0 ? 1 : static_cast<size_t>(width) - 1;
}

// Writes formattedLabel(indent, label, width) into its labelSlots(width)
// characters at `out`: the label at column indent * 3 of blanks, cut at the
// width (one blank for no width).
void placeLabel(char* out, int indent, std::string_view label, int width)
{
    const size_t slots = labelSlots(width);
    std::memset(out, ' ', slots);
    if (width <= 0)
        return;
    const long start = static_cast<long>(indent) * 3;
    if (start < 0 || static_cast<size_t>(start) >= slots)
        return;
    // The label ends at its first NUL, if it holds one.
    const size_t length = std::min(std::min(label.find('\0'), label.size()), slots - static_cast<size_t>(start));
    if (length != 0)
        std::memcpy(out + start, label.data(), length);
}

// Writes the padded label, `middle` and `value`. A listing writes thousands
// of these lines: one that fits is put together on the stack, a longer one
// in a buffer kept per thread.
void labelledLine(int level, std::string_view label, int width, std::string_view middle, std::string_view value)
{
    const size_t slots = labelSlots(width);
    const size_t length = slots + middle.size() + value.size() + 1;
    char local[320];
    thread_local std::string longer;
    char* text = local;
    if (length > sizeof local) {
        longer.resize(length);
        text = &longer[0];
    }
    placeLabel(text, level, label, width);
    char* at = text + slots;
    if (!middle.empty())
        std::memcpy(at, middle.data(), middle.size());
    at += middle.size();
    if (!value.empty())
        std::memcpy(at, value.data(), value.size());
    at[value.size()] = '\n';
    write(std::string_view(text, length));
}

} // namespace

void line(int level, std::string_view label, std::string_view value, int width)
{
    labelledLine(level, label, width, ": ", value);
}

void line(std::string_view label, std::string_view value)
{
    line(1, label, value);
}

void header(int level, std::string_view label, int width)
{
    labelledLine(level, label, width, std::string_view(), std::string_view());
}

void subHeader(const char* title)
{
    static const std::string rule = "   " + std::string(56, '-') + "\n";
    write(rule);
    write(title);
    write("\n");
    write(rule);
}

void separator()
{
    static const std::string rule = "      " + std::string(64, '-') + "\n";
    write(rule);
}

bool volumeMode(Adapter* controller)
{
    if (controller == nullptr)
        return false;
    int mode = controller->getFunctionalMode();
    return mode == 4 || mode == 1;
}

unsigned long logicalDriveLimit(Adapter* controller)
{
    if (controller == nullptr)
        return 0;
    if (controller->isInstanceOf("QorAdapter")) {
        if (featureOf(controller, featSimpleVolumeMode) != 0 && volumeMode(controller))
            return controller->getMaxSimpleVolumes();
        return static_cast<unsigned long>(controller->getMaxTopLevelLogicalDrives());
    }
    return static_cast<unsigned long>(controller->getLimit(LIMIT_MAX_LOGICAL_DRIVES) +
                                      controller->getLimit(LIMIT_MAX_SIMPLE_VOLUMES));
}

} // namespace Listing
