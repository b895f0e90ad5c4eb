// Private-profile (INI) access to the settings file. Nothing is cached: every read
// reads the file as it is, every write rewrites it at once.
#pragma once

#include <string>

namespace datafiles {

inline constexpr const char *kSettingsFileName = "ter_pick.ini";

class IniFile
{
public:
    IniFile() = default;
    explicit IniFile(std::string path) : m_path(std::move(path)) {}

    const std::string &path() const { return m_path; }

    // The value of key in section, or defaultValue when the file, the section or the key
    // is missing. Names match regardless of case; blanks and one pair of quotes around
    // the value are removed; the value is cut to 2047 characters.
    std::string read(const std::string &section, const std::string &key, const std::string &defaultValue) const;

    // Sets key in section to value, creating the file, the section or the key as needed;
    // every other line keeps its bytes. Raises "Unable to write to <path>".
    void write(const std::string &section, const std::string &key, const std::string &value) const;

private:
    std::string m_path;
};

} // namespace datafiles
