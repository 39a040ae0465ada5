#include "frontend/printers/XmlOutlineScan.h"

#include "frontend/arguments/ArgumentHelpers.h"

namespace {

constexpr std::size_t AttributeNameLimit = 49;
constexpr std::size_t LabelWidth = 49;
constexpr std::size_t ValueLimit = 79;
constexpr int AttributeFieldWidth = 50;

bool printable(char c)
{
    return c >= ' ' && c <= '~';
}

// A character the scan goes on over: printable, or a control character
// from tab to 15.
bool scanned(char c)
{
    return printable(c) || (c >= 9 && c <= 15);
}

// One forward scan over the document, with the depth of the element the
// scan is in.
class Scan {
public:
    Scan(const char* text, FILE* out, const OutlineStyle& style) : at(text), out(out), style(style) {}

    void run()
    {
        while (scanned(*at)) {
            if (*at == '/') {
                --depth;
                ++at;
            } else if (*at == '<') {
                ++depth;
                ++at;
                if (*at == '/')
                    --depth; // a closing tag: its "/" lowers the depth again
                else if (!element())
                    return;
            } else {
                ++at; // text between tags prints nothing
            }
        }
    }

private:
    void emit(const std::string& line)
    {
        std::fputs(line.c_str(), out);
        std::fflush(out);
    }

    // The element whose name starts here; false when the text ended.
    bool element()
    {
        std::string name;
        while (*at != '\0' && *at != '<' && *at != '/' && *at != '>' && *at != ' ') {
            if (name.size() < style.elementNameLimit())
                name += *at;
            ++at;
        }
        current = style.heading(name);
        emit("\n" + formattedLabel(level(), current, style.headingFieldWidth()) + "\n");
        return *at == ' ' ? attributes() : true;
    }

    // The attributes from the blank that ended the element name; false
    // when the text ended.
    bool attributes()
    {
        for (;;) {
            while (*at != '\0' && !printable(*at))
                ++at;
            if (*at == '\0')
                return false;
            std::string name;
            while (*at != '=' && *at != '>' && *at != '/') {
                if (*at == '\0')
                    return false;
                if (name.size() < AttributeNameLimit)
                    name += *at;
                ++at;
            }
            if (*at != '=')
                return true; // the tag has no more attributes
            while (*at != '"') {
                if (*at == '\0')
                    return false;
                ++at;
            }
            ++at;
            std::string value;
            while (*at != '"') {
                if (*at == '\0')
                    return false;
                if (value.size() < ValueLimit)
                    value += *at;
                ++at;
            }
            ++at;
            std::string label = name;
            if (label.size() < LabelWidth - 1) {
                label += ' ';
                label.resize(LabelWidth, '.');
            }
            style.relabel(current, name, label, value);
            const std::size_t indent = static_cast<std::size_t>(level()) * 3 + 3;
            emit(std::string(indent, ' ') + formattedLabel(0, label, AttributeFieldWidth) + " " + value + "\n");
        }
    }

    // The depth as an indent level: a document that closes more than it
    // opened stays at the left margin.
    int level() const { return depth > 0 ? depth : 0; }

    const char* at;
    FILE* out;
    const OutlineStyle& style;
    std::string current; // the heading of the element the scan is in
    int depth = 0;
};

} // namespace

void printOutline(const char* text, FILE* out, const OutlineStyle& style)
{
    if (text == nullptr)
        return;
    Scan(text, out != nullptr ? out : stdout, style).run();
}
