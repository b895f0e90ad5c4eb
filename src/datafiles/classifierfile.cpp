#include "classifierfile.h"

#include "fileerror.h"
#include "textutil/textutil.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using textutil::SliceView;

namespace datafiles {

Lines SplitLines(std::string_view data)
{
    Lines lines;
    if (data.empty())
        return lines;
    size_t pos = 0;
    const size_t end = data.size();
    do {
        size_t stop = pos;
        while (stop < end && data[stop] != '\r' && data[stop] != '\n' && data[stop] != '\0')
            ++stop;
        lines.emplace_back(data.substr(pos, stop - pos));
        pos = stop;
        if (pos < end && data[pos] == '\r')
            ++pos;
        if (pos < end && data[pos] == '\n')
            ++pos;
    } while (pos < end && data[pos] != '\0');
    return lines;
}

namespace {

// Reads the whole file; a shared lock keeps cooperating writers out while we read.
bool ReadWholeFile(const std::string &path, std::string &data)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::flock(fd, LOCK_SH | LOCK_NB) == 0;
    struct stat st {};
    if (ok && ::fstat(fd, &st) == 0 && st.st_size > 0)
        data.reserve(static_cast<size_t>(st.st_size));
    char buffer[1 << 16];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
        data.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return ok;
}

} // namespace

Lines LoadClassifier(const std::string &path)
{
    std::string data;
    if (!ReadWholeFile(path, data))
        throw FileError("Cannot open file " + path);
    return SplitLines(data);
}

std::string RegionCode(std::string_view line) { return std::string(SliceView(line, 1, 2)); }
std::string DistrictKey(std::string_view line) { return std::string(SliceView(line, 1, 5)); }
std::string EntryCode(std::string_view line) { return std::string(SliceView(line, 1, 14)); }
std::string EntryName(std::string_view line) { return std::string(SliceView(line, 15, 40)); }

bool IsRegionHeader(std::string_view line)
{
    return SliceView(line, 3, 12) == "000000000000";
}

bool IsDistrictLine(std::string_view s)
{
    return SliceView(s, 6, 9) == "000000000";
}

bool HasAreaSuffix(std::string_view trimmed)
{
    const long n = static_cast<long>(trimmed.size());
    return SliceView(trimmed, n - 2, 3) == "\xF0-\xED" || SliceView(trimmed, n, 1) == "\xE3";
}

} // namespace datafiles
