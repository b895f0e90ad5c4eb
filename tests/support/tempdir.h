// A temporary directory for a test, removed with everything in it; and file helpers.
#pragma once

#include <string>

namespace testsupport {

class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::string &path() const { return m_path; }
    std::string file(const std::string &name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

void WriteFile(const std::string &path, const std::string &bytes);
std::string ReadFile(const std::string &path);
bool Exists(const std::string &path);

// Changes the current directory for the lifetime of the object.
class ChangeDir
{
public:
    explicit ChangeDir(const std::string &dir);
    ~ChangeDir();

private:
    std::string m_previous;
};

} // namespace testsupport
