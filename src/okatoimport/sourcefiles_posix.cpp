// The system side of sourcefiles.h on Linux and other POSIX systems.
#include "sourcefiles.h"

#include "datafiles/filenames.h"

#include <dirent.h>
#include <sys/stat.h>

namespace okatoimport {

bool IsDirectory(const std::string &path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ListRegularFiles(const std::string &dir, std::vector<std::string> &names)
{
    DIR *d = ::opendir(dir.c_str());
    if (!d)
        return false;
    names.clear();
    while (const dirent *entry = ::readdir(d)) {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && datafiles::IsRegularFile(datafiles::JoinPath(dir, name)))
            names.push_back(name);
    }
    ::closedir(d);
    return true;
}

} // namespace okatoimport
