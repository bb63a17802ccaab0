// What the program does with an exception that no command handled, and the texts of a failed start.
// A small block of memory is held in reserve while the program runs and given back before an
// escaped exception is reported, so that the report itself can still allocate. User-interface
// thread only.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

constexpr const char* StartFailureCaption = "Kwixel Pro - Error";
constexpr const char* StartFailureText = "Not enough memory to load the program.";

constexpr const char* ExceptionCaption = "Error";
constexpr const char* OutOfMemoryText =
    "Not enough memory to complete the requested operation. Please quit some applications and try again.";
constexpr const char* InternalErrorText =
    "Internal error has occurred. Please save your work and restart the program.";

enum class TExceptionKind {
    OutOfMemory,       // std::bad_alloc and what derives from it
    AccessViolation,   // EAccessViolation
    Other,             // everything else, a user's cancel included
};

// The kind of the exception that e holds; Other for a null pointer.
TExceptionKind ClassifyException(std::exception_ptr e);

struct TExceptionResponse {
    bool ReleaseReserve = false;
    std::string Text;                 // empty: nothing is shown
    bool ReallocateReserve = false;
};

// The handler's answer: with the reserve held, release it, show the kind's text (if any) and
// allocate the reserve again; without it, do nothing at all.
TExceptionResponse ExceptionResponse(TExceptionKind kind, bool reserveHeld);

// The reserve block of MemoryReserveSize bytes.
class TMemoryReserve {
public:
    static constexpr std::size_t MemoryReserveSize = 2048;

    // Allocates the block unless it is held; false when memory is short (the reserve stays empty).
    bool Allocate();
    void Release() { block.reset(); }
    bool Held() const { return block != nullptr; }

private:
    std::unique_ptr<char[]> block;
};

// The application-wide handler for escaped exceptions. ShowSystemMessage shows a task-modal
// system message box with the error icon.
class TExceptionHandler {
public:
    TExceptionHandler(TMemoryReserve& reserve,
                      std::function<void(const std::string& caption, const std::string& text)> showSystemMessage);

    void Handle(std::exception_ptr e);

private:
    TMemoryReserve& reserve;
    std::function<void(const std::string&, const std::string&)> showSystemMessage;
};
