// What safefile.h builds on the system's calls alone.
#include "safefile.h"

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

} // namespace datafiles
