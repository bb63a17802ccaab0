// The settings of an Advanced Sort dialog as the settings file keeps them: the dialog item index of
// each of its three lists (not the key code), the Reverse check boxes, the customised text and its
// check box, and, for the collocation instance, the "ShowFirst" text. The customised text is
// parsed only when the user presses OK, never when it is read. Plain data and functions.
#pragma once

#include <string>

class TIniFile;

constexpr const char* AdvancedSortSection = "AdvancedSort";
constexpr const char* AdvancedCollocSection = "AdvancedColloc";

struct TAdvancedSortSettings {
    int First = 9;                 // dialog item indexes; 9 is "Unsorted"
    int Second = 9;
    int Third = 9;
    bool FirstReverse = false;
    bool SecondReverse = false;
    bool ThirdReverse = false;
    std::string CustomText;
    bool Custom = false;           // the "Customised Sort" check box
    std::string ShowFirst = "0";   // collocation instance only
};

// The default item index of the lists: the last item (Unsorted in sort mode, None in collocation
// mode).
int AdvancedSortDefaultItem(bool collocationMode);
// The dialog's state before any settings are read: every list at its default item.
TAdvancedSortSettings AdvancedSortDefaults(bool collocationMode);

// Reads the dialog's section. An item index outside the dialog's list reads as the default.
void ReadAdvancedSortSettings(const TIniFile& file, const std::string& section, bool collocationMode,
                              TAdvancedSortSettings& settings);
// Writes the dialog's section: the Reverse flags in sort mode only, "ShowFirst" in collocation
// mode only.
void WriteAdvancedSortSettings(TIniFile& file, const std::string& section, bool collocationMode,
                               const TAdvancedSortSettings& settings);
