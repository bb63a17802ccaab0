// Small text rules shared by the dialogs: trimming, cleaning a typed file name, and keeping the
// history list of an editable drop-down box. Plain functions; safe from any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// text without leading and trailing spaces (spaces only; tabs and line breaks stay).
std::string TrimSpaces(std::string_view text);

// A typed file name made usable: a name with a folder gets an absolute folder (relative to the
// current folder) ending in one "/"; the part of the file name before its first "." loses every
// '"', '*', '/', ':', '<', '>', '?', '\' and '|'; a name without "." gets defaultExtension (given
// without the dot; none when empty), a name ending in "." loses the dot. A name without a folder
// stays without one.
std::string NormalizeFileName(const std::string& name, const std::string& defaultExtension);

// The name of a file that exists (or is to be opened, not created): its folder made absolute as
// NormalizeFileName makes it, its file name kept byte for byte. A file name may hold any byte but
// "/" and NUL, so nothing of it is cleaned, and no extension is added or dropped. A name without
// a folder stays as it is.
std::string ExistingFileName(const std::string& name);

// The folder part of a file name, up to and with its last "/" ("/a/b.txt": "/a/", "/b.txt": "/");
// empty for a name without a folder. Where a file dialog's folder is remembered.
std::string FolderOfFile(const std::string& fileName);

// The history rule of an editable drop-down box with items and edit text: the text is trimmed
// (and put back); an empty text changes nothing; a text not among the items (exact comparison)
// is inserted at the top; an item further down swaps places with the first item. Afterwards a
// non-empty text is the first item.
void PushHistory(std::vector<std::string>& items, std::string& text);
