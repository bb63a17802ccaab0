/*
 * Turns a text, a type and a set of buttons into a finished description of a message dialog.
 * BuildMessageDialog picks the default and cancel buttons by priority, settles the focus and then
 * lists the buttons; the five small functions at the end only call it with fixed choices.
 */
#include "app/MessageDialogModel.h"

#include "app/Program.h"

namespace {

struct TButtonInfo {
    TMsgDlgBtn Button;
    const char* Caption;
    TModalResult Result;
};

// Row order matters twice: ButtonCaption and ButtonResult use the enum value as an index, so each
// row must sit at the number of its button, and BuildMessageDialog lists the buttons in this
// order.
const TButtonInfo buttonInfos[] = {
    {TMsgDlgBtn::Yes, "&Yes", TModalResult::Yes},
    {TMsgDlgBtn::No, "&No", TModalResult::No},
    {TMsgDlgBtn::Ok, "OK", TModalResult::Ok},
    {TMsgDlgBtn::Cancel, "Cancel", TModalResult::Cancel},
    {TMsgDlgBtn::Abort, "&Abort", TModalResult::Abort},
    {TMsgDlgBtn::Retry, "&Retry", TModalResult::Retry},
    {TMsgDlgBtn::Ignore, "&Ignore", TModalResult::Ignore},
    {TMsgDlgBtn::All, "&All", TModalResult::All},
    {TMsgDlgBtn::NoToAll, "&Not to All", TModalResult::NoToAll},
    {TMsgDlgBtn::YesToAll, "&Yes to All", TModalResult::YesToAll},
    {TMsgDlgBtn::Help, "&Help", TModalResult::None},
};

// The order of the candidates is the priority. When none is present, button keeps the caller's
// value.
bool FirstPresent(const TMsgDlgButtons& buttons, std::initializer_list<TMsgDlgBtn> order, TMsgDlgBtn& button) {
    for (TMsgDlgBtn candidate : order) {
        if (buttons.Has(candidate)) {
            button = candidate;
            return true;
        }
    }
    return false;
}

}  // namespace

// Each button sets the bit of its enum value, so naming one twice changes nothing.
TMsgDlgButtons::TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons) {
    for (TMsgDlgBtn button : buttons) bits |= 1u << static_cast<int>(button);
}

std::string DialogCaption(TMsgDlgType type, const std::string& applicationTitle) {
    switch (type) {
    case TMsgDlgType::Warning: return "Warning";
    case TMsgDlgType::Error: return "Error";
    case TMsgDlgType::Information: return "Information";
    case TMsgDlgType::Confirmation: return "Confirm";
    case TMsgDlgType::Custom: break;
    }
    // Reached for Custom, which has no caption of its own.
    return applicationTitle;
}

const char* ButtonCaption(TMsgDlgBtn button) { return buttonInfos[static_cast<int>(button)].Caption; }

TModalResult ButtonResult(TMsgDlgBtn button) { return buttonInfos[static_cast<int>(button)].Result; }

bool DefaultButton(const TMsgDlgButtons& buttons, TMsgDlgBtn& button) {
    return FirstPresent(buttons, {TMsgDlgBtn::Ok, TMsgDlgBtn::Yes, TMsgDlgBtn::Retry}, button);
}

// Ok comes last, so a dialog with only that button has it as both default and cancel button, while
// Ok with Cancel gives Cancel here.
bool CancelButton(const TMsgDlgButtons& buttons, TMsgDlgBtn& button) {
    return FirstPresent(buttons, {TMsgDlgBtn::Abort, TMsgDlgBtn::Cancel, TMsgDlgBtn::No, TMsgDlgBtn::Ok}, button);
}

TMessageDialogModel BuildMessageDialog(const std::string& text, TMsgDlgType type, const TMsgDlgButtons& buttons,
                                       TMsgDlgBtn focused, const std::string& applicationTitle) {
    TMessageDialogModel model;
    model.Type = type;
    model.Caption = DialogCaption(type, applicationTitle);
    model.Text = text;
    TMsgDlgBtn defaultButton = TMsgDlgBtn::Ok;
    // Without a match defaultButton still reads Ok, so the flag must be tested along with it.
    const bool hasDefault = DefaultButton(buttons, defaultButton);
    TMsgDlgBtn cancelButton = TMsgDlgBtn::Ok;
    const bool hasCancel = CancelButton(buttons, cancelButton);
    // A focus on an absent button moves to the default one; without a default it stays as it is
    // and no button is marked as focused.
    if (!buttons.Has(focused) && hasDefault) focused = defaultButton;
    for (const TButtonInfo& info : buttonInfos) {
        if (!buttons.Has(info.Button)) continue;
        model.Buttons.push_back({info.Button, info.Caption, info.Result, hasDefault && info.Button == defaultButton,
                                 hasCancel && info.Button == cancelButton, info.Button == focused});
    }
    return model;
}

TMessageDialogModel ErrorDialog(const std::string& text) {
    return BuildMessageDialog(text, TMsgDlgType::Error, {TMsgDlgBtn::Ok}, TMsgDlgBtn::Ok, Program::ProductTitle);
}

TMessageDialogModel WarningDialog(const std::string& text) {
    return BuildMessageDialog(text, TMsgDlgType::Warning, {TMsgDlgBtn::Ok}, TMsgDlgBtn::Ok, Program::ProductTitle);
}

TMessageDialogModel InformationDialog(const std::string& text) {
    return BuildMessageDialog(text, TMsgDlgType::Information, {TMsgDlgBtn::Ok}, TMsgDlgBtn::Ok,
                              Program::ProductTitle);
}

// Yes is the default button by priority, but the focus is on No, which is also the cancel button.
TMessageDialogModel YesNoDialog(const std::string& text) {
    return BuildMessageDialog(text, TMsgDlgType::Warning, {TMsgDlgBtn::Yes, TMsgDlgBtn::No}, TMsgDlgBtn::No,
                              Program::ProductTitle);
}

TMessageDialogModel OkCancelDialog(const std::string& text) {
    return BuildMessageDialog(text, TMsgDlgType::Confirmation, {TMsgDlgBtn::Ok, TMsgDlgBtn::Cancel}, TMsgDlgBtn::Ok,
                              Program::ProductTitle);
}
