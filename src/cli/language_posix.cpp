#include "consoletexts.h"

#include <cstdlib>

namespace cli {

Language UserLanguage()
{
    // The first of these that is set decides, as for the C library's messages.
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char *value = std::getenv(variable);
        if (value && *value)
            return LanguageOfLocale(value);
    }
    return LanguageOfLocale("");
}

} // namespace cli
