// Exceptions of the program. Every error carries the user-facing message text as what(); commands
// that expect a failure catch them and show the text. EAbort is a user's cancel: it is caught and
// never shown.
#pragma once

#include <stdexcept>
#include <string>

class EKwixelError : public std::runtime_error {
public:
    explicit EKwixelError(const std::string& message) : std::runtime_error(message) {}
};

// The silent cancel of a long operation.
class EAbort : public EKwixelError {
public:
    EAbort() : EKwixelError("Operation aborted") {}
};

// An error of a file or stream operation ("Unable to open file: %s.").
class EFileError : public EKwixelError {
public:
    using EKwixelError::EKwixelError;
};

// An invalid memory access escaping a command; the exception handler shows its own text for it.
class EAccessViolation : public EKwixelError {
public:
    using EKwixelError::EKwixelError;
};
