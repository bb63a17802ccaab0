/* The regular-expression engine of the program, as C++ sees it: the engine's entry points under
   the program's own prefix (so that they can never be confused with the C library's matcher of the
   same family) and a few helpers that reach into the opaque pattern buffer.

   The engine classifies characters with the program's tables, not with the C library's locale:
   kwx_set_class_table must be given the 256-entry class table before a pattern is compiled, and
   kwx_set_word_chars rewrites a compiled pattern's word characters. The engine is always
   single-byte, whatever the process locale. One thread at a time may compile; searching different
   compiled patterns on different threads is safe; one pattern is used by one thread at a time. */
#ifndef KWIXEL_REGEX_H
#define KWIXEL_REGEX_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

struct re_pattern_buffer;
struct re_registers;

/* Bits of the class table (one byte per character code). */
enum {
    KWX_CLASS_SPACE = 1,
    KWX_CLASS_DIGIT = 2,
    KWX_CLASS_UPPER = 4,
    KWX_CLASS_LOWER = 8,
    KWX_CLASS_XDIGIT = 16,
    KWX_CLASS_CNTRL = 32,
    KWX_CLASS_PUNCT = 64,
    KWX_CLASS_BLANK = 128
};

/* Each pattern has a memory budget: its compiled form, the states its searches cache and the
   storage of the search in progress together may not exceed it; the engine's recursion may not use
   up the thread's stack; and its compilation and each search may take at most 5 seconds of the
   thread's processor time. A pattern that would need more is refused as too big: its compilation
   fails with kwx_too_big_message(), or its search returns -3 from then on. */

enum { KWX_DEFAULT_BUDGET_MB = 256 };
/* The budget of the patterns made from now on (KWX_DEFAULT_BUDGET_MB unless changed). Not while
   another thread makes a pattern. */
void kwx_set_memory_budget(size_t bytes);
/* The engine's text for an expression that is too big. */
const char* kwx_too_big_message(void);

/* Compiles the pattern text with the given syntax bits into a buffer from kwx_pattern_new:
   NULL, or the engine's error text. */
const char* kwx_pattern_compile(struct re_pattern_buffer* buffer, const char* text, size_t length,
                                unsigned long syntax);
/* Builds the fast map attached by kwx_pattern_attach_fastmap: 0, or below 0 when it could not. */
int kwx_pattern_compile_fastmap(struct re_pattern_buffer* buffer);
/* Searches length bytes of text for the leftmost match starting in [start, start + range]: the
   match start, -1 for no match, -2 for a failure of the engine, -3 when the pattern is too big.
   translated: the bytes have already been passed through the pattern's translation table; the
   engine then reads the text as it is instead of translating the bytes again at every start
   position it tries (same results as for the untranslated text). */
int kwx_pattern_search(struct re_pattern_buffer* buffer, const char* text, int length, int start, int range,
                       struct re_registers* registers, int translated);

/* Copies the class table used by every compilation that follows. */
void kwx_set_class_table(const unsigned char table[256]);

/* A zeroed pattern buffer with its own copy of the translation table (NULL when out of memory).
   kwx_pattern_free releases the compiled pattern, the table, the fast map and the buffer. */
struct re_pattern_buffer* kwx_pattern_new(const unsigned char translate[256]);
void kwx_pattern_free(struct re_pattern_buffer* buffer);
/* The buffer's translation table (256 entries). */
const unsigned char* kwx_pattern_translate(const struct re_pattern_buffer* buffer);

/* Gives the buffer a 256-entry fast map (to be built by kwx_pattern_compile_fastmap); its address, or
   NULL when out of memory. */
char* kwx_pattern_attach_fastmap(struct re_pattern_buffer* buffer);

/* Sets the compiled pattern's word characters (for \b, \B, \<, \> and the word context of
   anchors) to the codes that have bit 1 in the word-syntax table. */
void kwx_set_word_chars(struct re_pattern_buffer* buffer, const unsigned char wordSyntax[256]);

/* The most characters one match of the compiled pattern can span, or -1 when there is no such
   bound (a repetition without an upper limit, a back-reference) or it is not known. */
int kwx_pattern_longest_match(const struct re_pattern_buffer* buffer);

/* Match registers: the engine allocates their arrays on the first search. */
struct re_registers* kwx_registers_new(void);
void kwx_registers_free(struct re_registers* registers);
/* Start and end of register 0 of the last successful search; -1 when unset. */
int kwx_registers_start(const struct re_registers* registers);
int kwx_registers_end(const struct re_registers* registers);

#ifdef __cplusplus
}
#endif

#endif
