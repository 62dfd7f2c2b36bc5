#pragma once

// INI profiles with the Win32 rules: sections and keys compare ignoring
// letter case, values are trimmed of blanks and lose one pair of enclosing
// quotes on reading, a write replaces the key in place or appends it to its
// section (or a new section at the end), and every other line of the file is
// kept. The files hold CP932 bytes and CR LF line ends; the functions take
// and return UTF-8. A file name without a folder lives in the user's
// settings folder.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace settings {

std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, const std::string& file);
// The leading whole number of the value (sign allowed); 0 when the value is
// not a number; the default when the key is missing.
long GetPrivateProfileInt(const std::string& section, const std::string& key, long defaultValue,
                          const std::string& file);
// Names of the sections, or of the keys of one section, in file order.
std::vector<std::string> GetPrivateProfileSectionNames(const std::string& file);
std::vector<std::string> GetPrivateProfileKeys(const std::string& section, const std::string& file);

// No key: the section is deleted. No value: the key is deleted. Returns
// false when the file cannot be written.
bool WritePrivateProfileString(const std::string& section, const std::optional<std::string>& key,
                               const std::optional<std::string>& value, const std::string& file);

// Many writes to one file made as one: the file is read once, each write
// follows WritePrivateProfileString's rules in memory, and save() writes the
// file once (not at all when nothing changed), with the bytes the single
// writes would have left. Returns false when the file cannot be written.
class ProfileWriter
{
public:
    explicit ProfileWriter(const std::string& file);
    ~ProfileWriter();
    ProfileWriter(const ProfileWriter&) = delete;
    ProfileWriter& operator=(const ProfileWriter&) = delete;

    void write(const std::string& section, const std::optional<std::string>& key,
               const std::optional<std::string>& value);
    bool save();

private:
    struct Lines;
    std::string m_path;
    std::unique_ptr<Lines> m_lines;
    bool m_changed = false;
};

} // namespace settings
