#pragma once

// The registry as the program uses it: keys and typed values under
// HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE, each hive kept in one text file
// in its settings folder (Folders.h). Key and value names compare ignoring
// letter case and are stored as first written. Every change rewrites its
// file through a temporary file and a rename.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace settings {

enum class Hive { CurrentUser, LocalMachine };

enum RegType : std::uint32_t {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,
    REG_MULTI_SZ = 7,
};

// Win32 status codes the registry functions return.
enum RegStatus : long {
    ERROR_SUCCESS = 0,
    ERROR_FILE_NOT_FOUND = 2,
    ERROR_ACCESS_DENIED = 5,
};

// One value. Texts are UTF-8; `bytes` holds the data of every type that is
// neither text nor DWORD.
struct RegValue
{
    std::uint32_t type = REG_SZ;
    std::string text;                 // REG_SZ, REG_EXPAND_SZ
    std::vector<std::string> strings; // REG_MULTI_SZ
    std::uint32_t dword = 0;          // REG_DWORD
    std::string bytes;                // any other type

    static RegValue sz(std::string text);
    static RegValue expandSz(std::string text);
    static RegValue multiSz(std::vector<std::string> strings);
    static RegValue dwordValue(std::uint32_t v);
    static RegValue binary(std::string bytes, std::uint32_t type = REG_BINARY);

    friend bool operator==(const RegValue&, const RegValue&) = default;
};

// The path of a hive's file.
std::string hiveFile(Hive hive);

bool keyExists(Hive hive, const std::string& key);
std::optional<RegValue> queryValue(Hive hive, const std::string& key, const std::string& name);
// The value names of a key in the order they were written.
std::vector<std::string> valueNames(Hive hive, const std::string& key);
// Create or open a key for writing: ERROR_ACCESS_DENIED when the hive's
// file cannot be written.
long createKey(Hive hive, const std::string& key);
// Sets a value, creating its key.
long setValue(Hive hive, const std::string& key, const std::string& name, const RegValue& value);
// Several values set with one writing of the hive's file, each creating its
// key; a value that already holds its data is left as it is, and with nothing
// to change the file is not written. 0, or the status of the first value
// that failed (the others are set all the same) or of the writing.
struct ValueWrite
{
    std::string key;
    std::string name;
    RegValue value;
};
long setValues(Hive hive, const std::vector<ValueWrite>& values);
long deleteValue(Hive hive, const std::string& key, const std::string& name);
// Deletes a key with everything below it.
long deleteKey(Hive hive, const std::string& key);

// A value as text, by type: strings as they are, REG_MULTI_SZ with every
// string followed by CR LF, REG_DWORD as eight upper-case hex digits, any
// other type as each byte in two hex digits and a space. No data gives "".
std::string renderValue(const RegValue& value);

// The key's hive by Windows' per-key fall-back: HKEY_CURRENT_USER when the
// key exists there (even without the value), else HKEY_LOCAL_MACHINE.
std::optional<Hive> keyHive(const std::string& key);
// renderValue of a value found through keyHive; "" when missing.
std::string readText(const std::string& key, const std::string& name);
// Writes REG_SZ under HKEY_CURRENT_USER, else HKEY_LOCAL_MACHINE when the
// user's key cannot be created; 0 or the status of the failed step.
long writeText(const std::string& key, const std::string& name, const std::string& text);

// Test hook: called before every write of a value; a non-zero result fails
// the write with that status. Empty function: no fault.
using WriteFault = std::function<long(Hive, const std::string& key, const std::string& name)>;
void setWriteFault(WriteFault fault);

} // namespace settings
