#include "operations/info/drives/SanitizeModelList.h"

namespace Operations {
namespace SanitizeModelList {
namespace {

// Eleven-character model words of the project's own drive line.
constexpr const char* Models[] = {
    "VD0120MSATA", "VD0240MSATA", "VD0480MSATA", "VD0960MSATA", "VD1920MSATA", "VD3840MSATA", "VD0400MSAS1",
    "VD0800MSAS1", "VD1600MSAS1", "VD3200MSAS1", "VD0480RSATA", "VD0960RSATA", "VD1920RSATA", "VD3840RSATA",
    "VD0800WSAS2", "VD1600WSAS2", "VD3200WSAS2", "VD6400WSAS2", "VD7680RSAS2",
};

} // namespace

bool contains(const std::string& model)
{
    for (const char* entry : Models) {
        if (model == entry)
            return true;
    }
    return false;
}

} // namespace SanitizeModelList
} // namespace Operations
