// The forms a report can be rendered in.
#pragma once

namespace KVXSDL {

enum EDiagOutputType {
    DIAG_OUTPUT_HTML = 0,
    DIAG_OUTPUT_JSON = 1,
    DIAG_OUTPUT_XML = 2,
    DIAG_OUTPUT_TEXT = 3,
};

} // namespace KVXSDL
