// The value forms that every section of the settings file shares: bounded integers, numbered
// lists of texts, font texts, the four context sizes, the three suppress flags and one-byte
// enumerations. Each reads a missing or malformed key as its default, and every number it reads
// lies within the limits of the dialog that edits it, whatever the file holds. Plain functions
// over a TIniFile.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "base/FontSetting.h"

class TIniFile;

// The integer under key, raised to least and lowered to greatest; a missing key or one that holds
// no 32-bit decimal integer gives defaultValue (which the caller picks within the range).
std::int32_t ReadBoundedInteger(const TIniFile& file, const std::string& section, const std::string& key,
                                std::int32_t defaultValue, std::int32_t least, std::int32_t greatest);

// A numbered list holds at most this many items.
constexpr int MaxNumberedListCount = 10000;

// The key of item index (0-based) of a list of count items stored under name: name followed by
// index in decimal, zero-padded to the width of count - 1 (at least 1), except that indexes below
// 100 take 2 digits once that width is 2 or more ("Word0".."Word4"; "Word00".."Word19";
// "Word00".."Word99", "Word100".."Word149"; "Word00".."Word99", "Word0100".."Word1999").
std::string NumberedListKey(const std::string& name, int index, int count);

// Replaces list with the non-empty items stored under name (count key name + "Count", 20 when
// absent, 0 to 10000).
void ReadNumberedList(const TIniFile& file, const std::string& section, const std::string& name,
                      std::vector<std::string>& list);
// Writes name + "Count" and the first 10000 items of list.
void WriteNumberedList(TIniFile& file, const std::string& section, const std::string& name,
                       const std::vector<std::string>& list);

// "name,size,style,colour,charset", e.g. "Arial,10,1,255,0".
std::string FontToText(const TFontSpec& font);
// Parses a font text into font: the name runs to the first ",", ":" or ";", each following number
// to the next space, ",", ":" or ";"; a number that does not parse, or is missing, reads as 0.
// An empty text leaves font unchanged.
void ParseFontText(const std::string& text, TFontSpec& font);
void ReadFontSetting(const TIniFile& file, const std::string& section, const std::string& key, TFontSpec& font);
void WriteFontSetting(TIniFile& file, const std::string& section, const std::string& key, const TFontSpec& font);

// The size range of each context type (characters, words, lines, sentences), as the dialogs that
// edit a context hold it, and the size the type starts with.
struct TContextRange {
    std::int32_t Least, Greatest, Default;
};
constexpr std::array<TContextRange, 4> ContextRanges{{{15, 1000, 40}, {3, 40, 8}, {1, 10, 3}, {1, 1, 1}}};

// The sizes of the four context types under prefix + "ContextChars", "ContextWords",
// "ContextLines", "ContextSentences"; defaults 40, 8, 3, 1; a stored size outside its type's range
// reads as the nearest size within it.
using TContextSizes = std::array<std::int32_t, 4>;
void ReadContextSizes(const TIniFile& file, const std::string& section, const std::string& prefix,
                      TContextSizes& sizes);
void WriteContextSizes(TIniFile& file, const std::string& section, const std::string& prefix,
                       const TContextSizes& sizes);

// What an output leaves out: tags, part of speech, words. Never all three.
enum TSuppressIndex {
    sfTags = 0,
    sfPartOfSpeech = 1,
    sfWords = 2
};
using TSuppressFlags = std::array<bool, 3>;
// Keys prefix + "Tags", "PartOfSpeech", "Words", default false; all three true reads the words as
// shown.
TSuppressFlags ReadSuppressFlags(const TIniFile& file, const std::string& section, const std::string& prefix);
void WriteSuppressFlags(TIniFile& file, const std::string& section, const std::string& prefix,
                        const TSuppressFlags& flags);

// An enumeration of at most four values kept in one byte: the low 8 bits of the stored integer,
// 0 when they are 4 or more (default 0).
std::uint8_t ReadSmallEnum(const TIniFile& file, const std::string& section, const std::string& key);
void WriteSmallEnum(TIniFile& file, const std::string& section, const std::string& key, std::uint8_t value);
// The same for a field of an enumeration type: the stored number is the enumerator's value.
template <typename TEnum>
requires std::is_enum_v<TEnum>
    TEnum ReadSmallEnum(const TIniFile& file, const std::string& section, const std::string& key) {
    return static_cast<TEnum>(ReadSmallEnum(file, section, key));
}
template <typename TEnum>
requires std::is_enum_v<TEnum>
void WriteSmallEnum(TIniFile& file, const std::string& section, const std::string& key, TEnum value) {
    WriteSmallEnum(file, section, key, static_cast<std::uint8_t>(value));
}
