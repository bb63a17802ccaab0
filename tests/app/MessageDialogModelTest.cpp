/*
 * Checks the data model behind message boxes, without opening a window. BuildMessageDialog takes a
 * text, a type, a set of buttons, the button asked to have focus and a caption, and returns
 * buttons flagged as default, cancel or focused. Captions and Marked reduce a model to strings so
 * that a whole expectation fits in one table row. The last test covers the ready-made dialogs for
 * errors, warnings, information and questions.
 */
#include <gtest/gtest.h>

#include "app/MessageDialogModel.h"

namespace {

using B = TMsgDlgBtn;

std::vector<std::string> Captions(const TMessageDialogModel& model) {
    std::vector<std::string> captions;
    for (const TDialogButton& button : model.Buttons) captions.push_back(button.Caption);
    return captions;
}

// The flag to look at is passed as a pointer to member, so one helper serves IsDefault, IsCancel
// and Focused. Captions are joined with "|": if two buttons carried the flag, the result would be
// "OK|Cancel" and no single caption would match. No flagged button gives an empty string.
std::string Marked(const TMessageDialogModel& model, bool TDialogButton::*flag) {
    std::string found;
    for (const TDialogButton& button : model.Buttons)
        if (button.*flag) found += (found.empty() ? "" : "|") + std::string(button.Caption);
    return found;
}

}  // namespace

TEST(MessageDialogModel, ButtonsKeepTheirFixedOrderAndCaptions) {
    // The buttons are passed in nearly reversed order, so the expected list shows that the order
    // comes from the model and not from the caller.
    const TMessageDialogModel model =
        BuildMessageDialog("text", TMsgDlgType::Custom,
                           {B::Help, B::YesToAll, B::NoToAll, B::All, B::Ignore, B::Retry, B::Abort, B::Cancel, B::Ok,
                            B::No, B::Yes},
                           B::Yes, "Kwixel Pro");
    EXPECT_EQ(Captions(model), (std::vector<std::string>{"&Yes", "&No", "OK", "Cancel", "&Abort", "&Retry", "&Ignore",
                                                         "&All", "&Not to All", "&Yes to All", "&Help"}));
    EXPECT_EQ(model.Caption, "Kwixel Pro");
    EXPECT_EQ(ButtonResult(B::NoToAll), TModalResult::NoToAll);
    EXPECT_EQ(ButtonResult(B::Help), TModalResult::None);
}

TEST(MessageDialogModel, EnterAndEscButtonsFollowThePreferenceOrder) {
    // Default and Cancel are chosen separately: a lone OK gets both flags, while OK, Yes, Abort
    // and No together give OK as default and Abort as cancel. All with Help gets neither.
    struct {
        TMsgDlgButtons Buttons;
        const char* Default;
        const char* Cancel;
    } cases[] = {
        {{B::Ok}, "OK", "OK"},
        {{B::Ok, B::Cancel}, "OK", "Cancel"},
        {{B::Yes, B::No}, "&Yes", "&No"},
        {{B::Yes, B::No, B::Cancel}, "&Yes", "Cancel"},
        {{B::Abort, B::Retry, B::Ignore}, "&Retry", "&Abort"},
        {{B::Retry, B::Cancel}, "&Retry", "Cancel"},
        {{B::Ok, B::Yes, B::Abort, B::No}, "OK", "&Abort"},
        {{B::All, B::Help}, "", ""},
    };
    for (const auto& c : cases) {
        // Help is asked to have focus only to fill the argument; the Focused flag is not looked at
        // here.
        const TMessageDialogModel model = BuildMessageDialog("t", TMsgDlgType::Warning, c.Buttons, B::Help, "");
        EXPECT_EQ(Marked(model, &TDialogButton::IsDefault), c.Default);
        EXPECT_EQ(Marked(model, &TDialogButton::IsCancel), c.Cancel);
    }
}

TEST(MessageDialogModel, FocusGoesToTheDefaultWhenTheAskedButtonIsMissing) {
    // OK is not among the buttons, so focus falls to &Yes, the default of a Yes/No pair.
    EXPECT_EQ(Marked(BuildMessageDialog("t", TMsgDlgType::Error, {B::Yes, B::No}, B::Ok, ""), &TDialogButton::Focused),
              "&Yes");
    EXPECT_EQ(Marked(BuildMessageDialog("t", TMsgDlgType::Error, {B::Yes, B::No}, B::No, ""), &TDialogButton::Focused),
              "&No");
}

TEST(MessageDialogModel, TheFiveMessageBoxes) {
    struct {
        TMessageDialogModel Model;
        TMsgDlgType Type;
        const char* Caption;
        std::vector<std::string> Buttons;
        // Focus can differ from the default: YesNoDialog focuses &No, although a Yes/No pair marks
        // &Yes as default.
        const char* Focused;
    } cases[] = {
        {ErrorDialog("e"), TMsgDlgType::Error, "Error", {"OK"}, "OK"},
        {WarningDialog("w"), TMsgDlgType::Warning, "Warning", {"OK"}, "OK"},
        {InformationDialog("i"), TMsgDlgType::Information, "Information", {"OK"}, "OK"},
        {YesNoDialog("q"), TMsgDlgType::Warning, "Warning", {"&Yes", "&No"}, "&No"},
        {OkCancelDialog("c"), TMsgDlgType::Confirmation, "Confirm", {"OK", "Cancel"}, "OK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Caption);
        EXPECT_EQ(c.Model.Type, c.Type);
        EXPECT_EQ(c.Model.Caption, c.Caption);
        EXPECT_EQ(Captions(c.Model), c.Buttons);
        EXPECT_EQ(Marked(c.Model, &TDialogButton::Focused), c.Focused);
    }
    EXPECT_EQ(YesNoDialog("Continue anyway?").Text, "Continue anyway?");
}
