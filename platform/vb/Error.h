#pragma once

// A VB run-time error: the layers throw it where the program's code expects a
// raised error, and code that traps errors catches it and returns the number
// as its status.

#include <stdexcept>
#include <string>

namespace vb {

// Run-time error numbers the program relies on.
enum ErrorNumber : long {
    ErrInvalidCall = 5,     // invalid procedure call or argument
    ErrOverflow = 6,
    ErrOutOfMemory = 7,
    ErrSubscript = 9,
    ErrDivByZero = 11,
    ErrTypeMismatch = 13,
    ErrBadFileNameOrNumber = 52,
    ErrFileNotFound = 53,
    ErrFileAlreadyOpen = 55,
    ErrDiskFull = 61,
    ErrPermissionDenied = 70,
    ErrPathFileAccess = 75,
    ErrPathNotFound = 76,
    ErrInvalidUseOfNull = 94,
};

class Error : public std::runtime_error
{
public:
    Error(long number, std::string source, std::string description)
        : std::runtime_error(description), m_number(number), m_source(std::move(source)),
          m_description(std::move(description))
    {
    }
    explicit Error(long number) : Error(number, {}, {}) {}

    long number() const noexcept { return m_number; }
    const std::string& source() const noexcept { return m_source; }
    const std::string& description() const noexcept { return m_description; }

private:
    long m_number;
    std::string m_source;
    std::string m_description;
};

} // namespace vb
