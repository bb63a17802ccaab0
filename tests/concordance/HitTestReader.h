// A program with the default options and a reader over one in-memory text, for the tests of the
// sort words, display lines and the large context.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Program.h"
#include "concordance/LineBuilder.h"
#include "corpus/BufStream.h"
#include "search/ConcordItem.h"
#include "search/SentenceRule.h"
#include "support/MemoryStream.h"
#include "text/CharTables.h"

class THitTestReader : public ::testing::Test {
protected:
    THitTestReader() : program({"/nonexistent/p/", "/nonexistent/c/", "/nonexistent/t/"}) {
        program.Config.SetDefaults();
        RebuildCharTables(program);
    }

    // A reader over text with the program's delimiters and tag settings.
    TBufStream& Open(const std::string& text) {
        reader.reset();
        stream = std::make_unique<TMemoryStream>(text);
        reader = std::make_unique<TBufStream>(*stream, program.Config.WordDelimiterSet());
        reader->ApplyTagSettings(program.Config);
        return *reader;
    }

    // Markup tags from "<" to ">".
    void UseAngleTags() {
        program.Config.TagStart = '<';
        program.Config.TagStop = '>';
    }

    static TConcordItem Hit(std::int32_t start, std::int32_t end) {
        TConcordItem item;
        item.HitStart = start;
        item.HitEnd = end;
        return item;
    }

    // The display line of [start, end) in text.
    std::string Line(const std::string& text, std::int32_t start, std::int32_t end, const TContextSpec& context,
                     TClassMask mask = VisibleClassMask(false, false, false)) {
        TBufStream& textReader = Open(text);
        TSentenceRule rule(program);
        TLineSource source{textReader, &rule};
        LastHit = Hit(start, end);
        return BuildDisplayLine(source, LastHit, context, mask);
    }

    // The shown hit of the last line: the text its span covers.
    static std::string Spanned(const std::string& line, const TConcordItem& item) {
        if (!item.HitFormat) return "<no span>";
        const THitSpan& span = *item.HitFormat;
        return line.substr(static_cast<std::size_t>(span.Start - 1), static_cast<std::size_t>(span.Length));
    }

    static TContextSpec Context(TContextType type, std::int32_t size) {
        TContextSpec context;
        context.Type = type;
        context.Sizes[ContextTypeIndex(type)] = size;
        return context;
    }

    Program program;
    std::unique_ptr<TMemoryStream> stream;
    std::unique_ptr<TBufStream> reader;
    TConcordItem LastHit;
};
