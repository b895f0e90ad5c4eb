// What safefile.h builds on the system's calls alone.
#include "safefile.h"

#include "filenames.h"

namespace datafiles {

OpenOutcome ReadWholeFile(const std::string &path, std::string &data)
{
    InputFile file;
    const OpenOutcome outcome = file.open(path);
    if (outcome != OpenOutcome::Opened)
        return outcome;
    data.clear();
    char buffer[1 << 14];
    for (;;) {
        const long long n = file.read(buffer, sizeof buffer);
        if (n < 0)
            return OpenOutcome::Failed;
        if (n == 0)
            return OpenOutcome::Opened;
        data.append(buffer, static_cast<size_t>(n));
    }
}

std::string TemporaryPathFrom(const std::string &path, std::uint64_t seed)
{
    // splitmix64, so that neighbouring seeds give unrelated names.
    std::uint64_t x = seed;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    std::string tail;
    for (int i = 0; i < 10; ++i, x /= 36)
        tail += "abcdefghijklmnopqrstuvwxyz0123456789"[x % 36];

    std::string dir, name;
    SplitPath(path, dir, name);
    return JoinPath(dir, "." + name + "." + tail);
}

} // namespace datafiles
