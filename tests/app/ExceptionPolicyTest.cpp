/*
 * Checks how an exception becomes a message: ClassifyException maps an exception pointer to a
 * kind, ExceptionResponse turns the kind and the state of the memory reserve into a response, and
 * TExceptionHandler is run end to end with a lambda in place of the message box. The reserve is
 * the state they share. It must be allocated before Handle shows anything, is free while the text
 * is shown, and is held again afterwards.
 */
#include <gtest/gtest.h>

#include <new>

#include "app/ExceptionPolicy.h"
#include "base/Errors.h"

namespace {

template <typename E>
std::exception_ptr Thrown(E e) {
    // E is deduced from the argument, so the pointer holds the concrete type passed in, which
    // classification depends on.
    return std::make_exception_ptr(e);
}

}  // namespace

TEST(ExceptionPolicy, ExceptionsAreClassifiedByType) {
    EXPECT_EQ(ClassifyException(Thrown(std::bad_alloc())), TExceptionKind::OutOfMemory);
    // bad_array_new_length derives from bad_alloc, so it must land in the same kind.
    EXPECT_EQ(ClassifyException(Thrown(std::bad_array_new_length())), TExceptionKind::OutOfMemory);
    EXPECT_EQ(ClassifyException(Thrown(EAccessViolation("Access violation"))), TExceptionKind::AccessViolation);
    EXPECT_EQ(ClassifyException(Thrown(EKwixelError("Unable to open file: a.txt."))), TExceptionKind::Other);
    EXPECT_EQ(ClassifyException(Thrown(EAbort())), TExceptionKind::Other);
    // A thrown value that is no exception class, and a null pointer on the next line, must both
    // fall through to Other.
    EXPECT_EQ(ClassifyException(Thrown(42)), TExceptionKind::Other);
    EXPECT_EQ(ClassifyException(nullptr), TExceptionKind::Other);
}

TEST(ExceptionPolicy, ResponseDependsOnTheKindAndTheReserve) {
    struct {
        TExceptionKind Kind;
        bool Held;
        bool Release;
        std::string Text;
    } cases[] = {
        {TExceptionKind::OutOfMemory, true, true, OutOfMemoryText},
        {TExceptionKind::AccessViolation, true, true, InternalErrorText},
        {TExceptionKind::Other, true, true, ""},
        {TExceptionKind::OutOfMemory, false, false, ""},
        {TExceptionKind::AccessViolation, false, false, ""},
        {TExceptionKind::Other, false, false, ""},
    };
    for (const auto& c : cases) {
        const TExceptionResponse response = ExceptionResponse(c.Kind, c.Held);
        EXPECT_EQ(response.ReleaseReserve, c.Release);
        // One expected flag serves both fields: a reserve that is released must also be asked for
        // again.
        EXPECT_EQ(response.ReallocateReserve, c.Release);
        EXPECT_EQ(response.Text, c.Text);
    }
}

TEST(ExceptionPolicy, HandlerShowsTheTextAndTakesTheReserveAgain) {
    TMemoryReserve reserve;
    std::vector<std::string> shown;
    bool reserveHeldWhileShowing = true;
    TExceptionHandler handler(reserve, [&](const std::string& caption, const std::string& text) {
        // Sampled inside the callback, the only moment when the released state can be seen from
        // outside.
        reserveHeldWhileShowing = reserve.Held();
        shown.push_back(caption + ": " + text);
    });

    handler.Handle(Thrown(std::bad_alloc()));
    EXPECT_TRUE(shown.empty()) << "without a reserve the handler does nothing";
    EXPECT_FALSE(reserve.Held());

    ASSERT_TRUE(reserve.Allocate());
    handler.Handle(Thrown(std::bad_alloc()));
    handler.Handle(Thrown(EAccessViolation("Access violation")));
    // This one is of kind Other, whose text is empty, so three handled exceptions leave only two
    // shown messages.
    handler.Handle(Thrown(EKwixelError("Connection timeout.")));
    EXPECT_EQ(shown, (std::vector<std::string>{std::string("Error: ") + OutOfMemoryText,
                                               std::string("Error: ") + InternalErrorText}));
    EXPECT_FALSE(reserveHeldWhileShowing);
    EXPECT_TRUE(reserve.Held());
}

TEST(ExceptionPolicy, AFailingMessageBoxDoesNotEscapeTheHandler) {
    TMemoryReserve reserve;
    ASSERT_TRUE(reserve.Allocate());
    TExceptionHandler handler(reserve, [](const std::string&, const std::string&) { throw std::bad_alloc(); });
    EXPECT_NO_THROW(handler.Handle(Thrown(std::bad_alloc())));
    // The reserve must be taken again even when the callback throws, or the next exception would
    // get no message.
    EXPECT_TRUE(reserve.Held());
}

TEST(ExceptionPolicy, StartFailureTexts) {
    EXPECT_STREQ(StartFailureCaption, "Kwixel Pro - Error");
    EXPECT_STREQ(StartFailureText, "Not enough memory to load the program.");
}
