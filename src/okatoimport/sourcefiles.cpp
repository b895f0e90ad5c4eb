#include "sourcefiles.h"

#include "datafiles/filenames.h"

#include <algorithm>

namespace okatoimport {

namespace {

bool EndsWithIgnoringCase(const std::string &name, const std::string &suffix)
{
    if (name.size() <= suffix.size())
        return false;
    return std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) {
                          const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
                          return lower(a) == lower(b);
                      });
}

} // namespace

bool SourceFilesIn(const std::string &dir, std::vector<std::string> &paths, int &error)
{
    std::vector<std::string> names;
    if (!ListNames(dir, names, error))
        return false;
    std::sort(names.begin(), names.end());
    paths.clear();
    for (const std::string &name : names)
        if (EndsWithIgnoringCase(name, ".csv") || EndsWithIgnoringCase(name, ".json"))
            paths.push_back(datafiles::JoinPath(dir, name));
    return true;
}

} // namespace okatoimport
