// The error a file operation raises; its message is what the error box shows.
#pragma once

#include <stdexcept>
#include <string>

namespace datafiles {

class FileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace datafiles
