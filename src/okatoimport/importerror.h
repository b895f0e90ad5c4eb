// The error that ends an import: its message names the file and, where there is one, the
// line, and nothing has been written.
#pragma once

#include <stdexcept>
#include <string>

namespace okatoimport {

class ImportError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// "file:line: what"
inline ImportError ErrorAt(const std::string &file, size_t line, const std::string &what)
{
    return ImportError(file + ":" + std::to_string(line) + ": " + what);
}

} // namespace okatoimport
