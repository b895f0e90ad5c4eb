#include "consoletexts.h"

#include "datafiles/winapi.h"

namespace cli {

Language UserLanguage()
{
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_RUSSIAN ? Language::Russian : Language::English;
}

} // namespace cli
