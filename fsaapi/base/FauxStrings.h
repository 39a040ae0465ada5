// In-place ASCII case conversion of NUL-terminated texts: only the letters
// a to z (A to Z) change; every other byte stays. Both return `text`; a
// null text is returned as it is.
#pragma once

char* FA_strupr(char* text);
char* FA_strlwr(char* text);
