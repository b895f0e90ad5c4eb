// Private-profile (INI) access to the settings file. Nothing is cached: every read
// reads the file as it is, every write replaces it at once, whole.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace datafiles {

inline constexpr const char *kSettingsFileName = "ter_pick.ini";

// The largest settings file read: far beyond any real one (a few hundred bytes), and small
// enough to hold at once. A larger file is refused, not read, and never written.
inline constexpr std::uint64_t kMaxSettingsFileSize = std::uint64_t(64) << 20;

// One key to set: section, key and the value stored for it.
struct IniEntry
{
    std::string section;
    std::string key;
    std::string value;
};

// Where a setting lives in the file: its section and its key.
struct SettingKey
{
    const char *section;
    const char *key;

    // The entry that sets this key to value.
    IniEntry with(std::string value) const { return {section, key, std::move(value)}; }
};

// The program's two settings: the classifier's directory and the saved region.
inline constexpr SettingKey kReferenceDirSetting {"PATH", "SP"};
inline constexpr SettingKey kSavedRegionSetting {"SAVE", "REGION"};

class IniFile
{
public:
    IniFile() = default;
    explicit IniFile(std::string path)
        : m_path(std::move(path))
    {
    }

    const std::string &path() const { return m_path; }

    // The value of key in section, or defaultValue when the file, the section or the key
    // is missing. Names match regardless of case; blanks and one pair of quotes around
    // the value are removed; the value is cut to 2047 characters. Raises "File too large to
    // read <path>" for a file beyond kMaxSettingsFileSize.
    std::string read(const std::string &section, const std::string &key, const std::string &defaultValue) const;
    std::string read(const SettingKey &setting, const std::string &defaultValue) const
    {
        return read(setting.section, setting.key, defaultValue);
    }

    // Sets key in section to value, creating the file, the section or the key as needed;
    // every other line keeps its bytes. Raises "Unable to write to <path>".
    void write(const std::string &section, const std::string &key, const std::string &value) const;
    void write(const SettingKey &setting, const std::string &value) const
    {
        write(setting.section, setting.key, value);
    }

    // Sets every entry, in order, and replaces the file once with the result: all of them
    // are written or, on any failure, none, and the file keeps its old bytes. A name or
    // value holding CR or LF is a failure, and so is a file beyond kMaxSettingsFileSize.
    // Writers of one directory take turns. Where the directory refuses a new file but the
    // file itself may be written, it is written in place (SaveFile in safefile.h).
    // Raises "Unable to write to <path>".
    void writeAll(const std::vector<IniEntry> &entries) const;

private:
    std::string m_path;
};

} // namespace datafiles
