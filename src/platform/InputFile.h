// Opening a file the program reads: corpus texts, pattern and word lists, settings files. The
// open never waits, so a name that points at a FIFO or at a device cannot hang the program in
// open(), and only a regular file is accepted: anything else fails at once. Plain functions; any
// thread.
#pragma once

#include <string>

struct stat;

enum class TOpenFailure {
    None,
    Missing,      // no such file, or a folder on the way is missing or not a folder
    NotRegular,   // a folder, FIFO, socket or device
    Refused,      // any other refusal of the system (rights, too many open files, ...)
};

// Opens path for reading, or for reading and writing when readWrite is set, with close-on-exec.
// Returns the descriptor, or -1 with failure set (errno keeps the system's reason, EINVAL for a
// file that is not regular). Nothing stays open after a failure. info, when given, receives the
// open file's status (taken to see that it is a regular file).
int OpenInputFile(const std::string& path, bool readWrite, TOpenFailure& failure, struct stat* info = nullptr);

// The message for a failed OpenInputFile: "<path> is not a regular file." for NotRegular, else
// "Unable to open file: <path>.".
std::string OpenFailureText(const std::string& path, TOpenFailure failure);

// OpenInputFile that raises EFileError with OpenFailureText when the file cannot be opened.
int OpenInputFileOrThrow(const std::string& path, bool readWrite);

// The whole content of a file opened with OpenInputFile. Raises EFileError with OpenFailureText
// when it cannot be opened, "Unable to read file: <path>." when reading fails.
std::string ReadInputFile(const std::string& path);
