/*
 * Sorts an escaped exception into a kind, derives the response from that kind and the state of the
 * reserve, and carries it out. Handle keeps a fixed order: release the reserve, show the text,
 * allocate the reserve again.
 */
#include "app/ExceptionPolicy.h"

#include <new>

#include "base/Errors.h"

TExceptionKind ClassifyException(std::exception_ptr e) {
    // Rethrowing a null pointer is undefined, so it is answered before the try.
    if (!e) return TExceptionKind::Other;
    try {
        std::rethrow_exception(e);
    } catch (const std::bad_alloc&) {
        return TExceptionKind::OutOfMemory;
    } catch (const EAccessViolation&) {
        return TExceptionKind::AccessViolation;
    } catch (...) {
        return TExceptionKind::Other;
    }
}

TExceptionResponse ExceptionResponse(TExceptionKind kind, bool reserveHeld) {
    TExceptionResponse response;
    // The default response has both flags off and no text, so Handle then does nothing.
    if (!reserveHeld) return response;
    response.ReleaseReserve = true;
    response.ReallocateReserve = true;
    // Other leaves the text empty, yet the reserve is still released and allocated again.
    if (kind == TExceptionKind::OutOfMemory) response.Text = OutOfMemoryText;
    else if (kind == TExceptionKind::AccessViolation) response.Text = InternalErrorText;
    return response;
}

bool TMemoryReserve::Allocate() {
    if (block) return true;
    // The nothrow form gives null instead of throwing, so a failed allocation does not escape from
    // Handle.
    block.reset(new (std::nothrow) char[MemoryReserveSize]);
    return block != nullptr;
}

TExceptionHandler::TExceptionHandler(
    TMemoryReserve& reserve, std::function<void(const std::string&, const std::string&)> showSystemMessage)
    : reserve(reserve), showSystemMessage(std::move(showSystemMessage)) {}

void TExceptionHandler::Handle(std::exception_ptr e) {
    const TExceptionResponse response = ExceptionResponse(ClassifyException(e), reserve.Held());
    if (response.ReleaseReserve) reserve.Release();
    if (!response.Text.empty() && showSystemMessage) {
        // Showing the box may itself run out of memory; the handler must not throw in turn.
        try {
            showSystemMessage(ExceptionCaption, response.Text);
        } catch (const std::bad_alloc&) {
        }
    }
    // A reserve that cannot be had again stays empty, and later escapes are then not reported.
    if (response.ReallocateReserve) reserve.Allocate();
}
