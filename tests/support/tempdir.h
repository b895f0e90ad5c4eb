// A temporary directory for a test, removed with everything in it; and file helpers. Paths
// are the core's bytes: on Windows Windows-1251, converted as the core converts them.
#pragma once

#include "datafiles/filenames.h"
#include "datafiles/linelist.h"

#include <ostream>
#include <string>
#include <vector>
#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace testsupport {

class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::string &path() const { return m_path; }
    std::string file(const std::string &name) const { return datafiles::JoinPath(m_path, name); }

private:
    std::string m_path;
};

void WriteFile(const std::string &path, const std::string &bytes);
std::string ReadFile(const std::string &path);
bool Exists(const std::string &path);
// Creates the directory path; false when it cannot.
bool MakeDirectory(const std::string &path);
// Removes the empty directory path; false when it cannot.
bool RemoveEmptyDirectory(const std::string &path);
// Removes the file path; false when it cannot.
bool RemoveFile(const std::string &path);

// Makes path a file of size bytes whose tail past its data is a hole that reads as NULs
// (on Windows a sparse file); false when it cannot.
bool MakeSparse(const std::string &path, long long size);
// The size of the file at path, or -1.
long long SizeOf(const std::string &path);
// Dates the last change of path (a link itself, not what it points to) seconds ago.
bool SetModifiedSecondsAgo(const std::string &path, long long seconds);

// The names in dir, sorted, without "." and ".."; on Windows a character that Windows-1251
// cannot hold shows as '?'.
std::vector<std::string> Listing(const std::string &dir);

#ifdef _WIN32
// Holds path open, as another program would, with CreateFileW's access and sharing flags,
// while the object lives.
class HeldOpen
{
public:
    HeldOpen(const std::string &path, unsigned long access, unsigned long sharing);
    ~HeldOpen();
    HeldOpen(const HeldOpen &) = delete;
    HeldOpen &operator=(const HeldOpen &) = delete;

    bool opened() const { return m_handle != nullptr; }
    // GetLastError() of a failed open.
    unsigned long error() const { return m_error; }

private:
    void *m_handle = nullptr;
    unsigned long m_error = 0;
};

// The file attributes of path (GetFileAttributesW), and setting them.
unsigned long AttributesOf(const std::string &path);
bool SetAttributes(const std::string &path, unsigned long attributes);
#else
// Lets this process write files only up to bytes long while the object lives, as a full
// disk would: a write past it fails (EFBIG) after the part that fits.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_previous {};
    void (*m_previousHandler)(int) = nullptr;
};
#endif

// Changes the current directory for the lifetime of the object.
class ChangeDir
{
public:
    explicit ChangeDir(const std::string &dir);
    ~ChangeDir();

private:
    std::string m_previous;
};

// A program's start directory, current while the object lives, for okato.spr and
// ter_pick.ini.
class StartDirectory
{
public:
    StartDirectory();
    StartDirectory(const StartDirectory &) = delete;
    StartDirectory &operator=(const StartDirectory &) = delete;

    const std::string &path() const { return m_dir.path(); }
    std::string file(const std::string &name) const { return m_dir.file(name); }
    // okato.spr of lines, each ended with CR LF, here or in subdir.
    void writeClassifier(const std::vector<std::string> &lines, const std::string &subdir = {});
    // ter_pick.ini naming referenceDir as the classifier's directory, with region saved.
    void writeSettings(const std::string &referenceDir, const std::string &region);

private:
    TempDir m_dir;
    ChangeDir m_cd;
};

} // namespace testsupport

namespace datafiles {
// Lists print as their lines in test failures.
void PrintTo(const LineList &lines, std::ostream *out);
} // namespace datafiles
