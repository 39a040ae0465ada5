#include "frontend/printers/StatisticsPrinter.h"

#include "frontend/messages/ResultMessages.h"
#include "frontend/printers/StatisticsTables.h"
#include "frontend/printers/XmlOutlineScan.h"

#include <strings.h>

namespace {

std::string withoutLeadingBlanks(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

class StatisticsStyle : public OutlineStyle {
public:
    // The heading buffer holds 47 characters.
    std::size_t elementNameLimit() const override { return 47; }
    int headingFieldWidth() const override { return 50; }

    std::string heading(const std::string& name) const override
    {
        const char* renamed = StatsTables::headingOf(name.c_str());
        return renamed != nullptr ? renamed : name;
    }

    void relabel(const std::string& heading, const std::string& rawName, std::string& label,
                 std::string& value) const override
    {
        std::size_t count = 0;
        if (const StatsLabel* rows = StatsTables::labelsOf(heading, count)) {
            repharseStatsData(rows, count, rawName, label, value);
            return;
        }
        if (const StatsTables::Pattern* patterns = StatsTables::patternsOf(heading, count)) {
            // The first pattern the name holds; else the last one, which
            // leaves a name without any pattern as it is.
            std::size_t chosen = 0;
            while (chosen + 1 < count && rawName.find(patterns[chosen].pattern) == std::string::npos)
                ++chosen;
            label = append_str(replace_str(rawName, patterns[chosen].pattern, patterns[chosen].replacement));
        }
    }
};

} // namespace

void repharseStatsData(const StatsLabel* rows, std::size_t count, const std::string& rawName,
                       std::string& label, std::string& value)
{
    const std::string name = withoutLeadingBlanks(rawName);
    if (strcasecmp(name.c_str(), "handle") == 0) {
        label.clear();
        value.clear();
        return;
    }
    for (std::size_t i = 0; i < count; ++i)
        if (name == rows[i].attribute) {
            label = append_str(rows[i].label);
            return;
        }
}

void printStatisticsData(const char* text, FILE* stream)
{
    printOutline(text, stream, StatisticsStyle());
}
