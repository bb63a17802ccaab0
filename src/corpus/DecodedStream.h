// TDecodedFileStream: the stream of a UTF-8 corpus text, presented in the single-byte code page the
// program works in. The text is decoded once, when the stream is made, into a file of its own in
// the temporary folder (mode 0600); the stream then reads that file exactly as a file stream reads
// a corpus file, so readers, the line index, tag information and the viewer see plain code-page
// bytes and every offset is an offset into the decoded text. The decoded file goes with the
// stream and is deleted when it is destroyed.
//
// Threading: as TFileSynchroStream.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "corpus/SynchroStream.h"

class TCodePage;

class TDecodedFileStream : public TFileSynchroStream {
public:
    // Decodes sourceName into a new file in tempFolder. Raises "Unable to open file: %s." when the
    // source cannot be read and "Unable to write to file: %s." when the decoded file cannot be
    // written; nothing is left behind then.
    static std::unique_ptr<TDecodedFileStream> Open(const std::string& sourceName, const TCodePage& codePage,
                                                    const std::string& tempFolder);
    ~TDecodedFileStream() override;

    const std::string SourceName;
    const std::int64_t Replaced;  // characters the code page could not hold
    const std::int64_t Invalid;   // ill-formed UTF-8 sequences

private:
    TDecodedFileStream(const std::string& decodedName, const std::string& sourceName, std::int64_t replaced,
                       std::int64_t invalid);
};
