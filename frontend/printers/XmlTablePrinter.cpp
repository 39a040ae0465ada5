#include "frontend/printers/XmlTablePrinter.h"

#include "frontend/printers/XmlOutlineScan.h"

namespace {

// Element names as they stand, cut at 39 characters; the default labels.
class TableStyle : public OutlineStyle {
public:
    std::size_t elementNameLimit() const override { return 39; }
    int headingFieldWidth() const override { return 40; }
};

} // namespace

void printXML(const char* text, FILE* out)
{
    printOutline(text, out, TableStyle());
}
