// The general message dialog as data: which buttons it shows in which order, with which captions
// and results, which one answers Enter and which one Esc, which one has the focus, and the
// caption for each dialog type. The Qt dialog renders a TMessageDialogModel and returns the
// result of the button pressed; the five message-box functions are fixed models. No state.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

enum class TMsgDlgType { Warning, Error, Information, Confirmation, Custom };

// In the order the buttons always appear.
enum class TMsgDlgBtn { Yes, No, Ok, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help };

enum class TModalResult { None, Ok, Cancel, Abort, Retry, Ignore, Yes, No, All, NoToAll, YesToAll };

// A set of buttons.
class TMsgDlgButtons {
public:
    TMsgDlgButtons() = default;
    TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons);
    bool Has(TMsgDlgBtn button) const { return (bits >> static_cast<int>(button)) & 1u; }

private:
    std::uint32_t bits = 0;
};

struct TDialogButton {
    TMsgDlgBtn Button;
    const char* Caption;
    TModalResult Result;   // None for "&Help", which shows the dialog's help topic and stays open
    bool IsDefault;        // answers Enter
    bool IsCancel;         // answers Esc
    bool Focused;
};

struct TMessageDialogModel {
    TMsgDlgType Type = TMsgDlgType::Custom;
    std::string Caption;
    std::string Text;
    std::vector<TDialogButton> Buttons;   // in display order
};

// The caption of each type: "Warning", "Error", "Information", "Confirm"; the custom type, which
// has no icon, takes the application title.
std::string DialogCaption(TMsgDlgType type, const std::string& applicationTitle);

const char* ButtonCaption(TMsgDlgBtn button);
TModalResult ButtonResult(TMsgDlgBtn button);

// Enter: OK if present, else Yes, else Retry. Esc: Abort if present, else Cancel, else No, else OK.
// False when no button of the set qualifies.
bool DefaultButton(const TMsgDlgButtons& buttons, TMsgDlgBtn& button);
bool CancelButton(const TMsgDlgButtons& buttons, TMsgDlgBtn& button);

// The dialog for text with the set of buttons; focused gets the focus when it is in the set, else
// the default button does.
TMessageDialogModel BuildMessageDialog(const std::string& text, TMsgDlgType type, const TMsgDlgButtons& buttons,
                                       TMsgDlgBtn focused, const std::string& applicationTitle);

// The five message boxes the rest of the program uses.
TMessageDialogModel ErrorDialog(const std::string& text);          // error, OK
TMessageDialogModel WarningDialog(const std::string& text);        // warning, OK
TMessageDialogModel InformationDialog(const std::string& text);    // information, OK
TMessageDialogModel YesNoDialog(const std::string& text);          // warning, Yes No, focus on No
TMessageDialogModel OkCancelDialog(const std::string& text);       // confirmation, OK Cancel, focus on OK
