// What the harnesses share: a check that aborts with its condition, and a private
// temporary directory for the files a harness writes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#define FUZZ_CHECK(condition) ((condition) ? void(0) : fuzzsupport::Fail(#condition, __FILE__, __LINE__))

namespace fuzzsupport {

[[noreturn]] inline void Fail(const char *condition, const char *file, int line)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::abort();
}

// Created on first use and removed with its contents when the process exits normally.
inline const std::string &TempDir()
{
    struct Dir
    {
        std::string path;
        Dir()
        {
            const char *base = std::getenv("TMPDIR");
            std::string pattern = std::string(base && *base ? base : "/tmp") + "/ter_pick_fuzz.XXXXXX";
            if (!::mkdtemp(pattern.data()))
                Fail("mkdtemp", __FILE__, __LINE__);
            path = pattern;
        }
        ~Dir()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Dir dir;
    return dir.path;
}

inline void WriteFile(const std::string &path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    FUZZ_CHECK(out.good());
}

inline std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    FUZZ_CHECK(in.good());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// FNV-1a, to derive repeatable choices (piece sizes, positions) from an input.
inline uint64_t Hash(std::string_view bytes)
{
    uint64_t h = 14695981039346656037ull;
    for (const char c : bytes)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

} // namespace fuzzsupport
