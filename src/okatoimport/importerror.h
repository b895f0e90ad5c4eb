// The error that ends an import, and the language its messages and the summary are in: its
// message names the file and, where there is one, the line, and nothing has been written.
#pragma once

#include "textutil/texttypes.h"

#include <stdexcept>
#include <string>

namespace okatoimport {

// The console's language (the program's command line chooses it from the user's locale).
enum class Language { Russian, English };

class ImportError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The text in the language in force: English or Russian (both UTF-8).
inline std::string Say(Language language, std::string english, std::string russian)
{
    return language == Language::Russian ? std::move(russian) : std::move(english);
}

// A source as the messages name it: its path as shown (escaped) and the language.
struct SourceName
{
    textutil::Utf8Text shown;
    Language language = Language::English;
};

// "file:line: what"
inline ImportError ErrorAt(const SourceName &source, size_t line, const std::string &what)
{
    return ImportError(source.shown.bytes() + ":" + std::to_string(line) + ": " + what);
}

} // namespace okatoimport
