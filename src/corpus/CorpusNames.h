// Small tests and texts about corpus names: URL or local file, the text-file test, the header
// companion of an index file, and the tokens of a workspace's "File flags" text. No state, any thread.
#pragma once

#include <string>
#include <string_view>

// True when name begins with "http://", "https://" or "ftp://", ignoring letter case.
bool IsUrl(const std::string& name);

// True unless the first 256 bytes of head, the first bytes of a text as read (all of them, or at
// least 256), hold up to a NUL byte 5 or more control bytes other than TAB, LF, form feed and CR
// (codes 1..8, 11, 14..31, 127, 255). Bytes that could not be read count as text: reading the
// text reports the error.
bool LooksLikeText(std::string_view head);

// The folder of fileName (with its "/"), the name without its extension, then "H.tmp".
std::string IndexHeaderName(const std::string& fileName);

// The value of the token "<letter>.<value>" in a "File flags" text: the characters after the first
// "<letter>." up to the next space or the end; empty when there is no such token. Case matters.
std::string ParseFileFlag(char letter, const std::string& flagsText);

// True when base may name a kept file of a workspace: one or more letters, digits, '_' or '-'.
// A "File flags" text comes from a file anyone may have written; a base name with a "/", a ".."
// or anything else would let it reach files outside the workspace and temporary folders.
bool IsKeptFileBaseName(const std::string& base);
// The warning shown when a workspace's "File flags" name a kept file that IsKeptFileBaseName refuses.
std::string RefusedKeptFileText(const std::string& workspaceFile, const std::string& base);
