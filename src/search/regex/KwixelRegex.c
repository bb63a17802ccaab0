/* The regular-expression engine, built from the system's copy of its sources with the program's
   character semantics:

   - always single-byte: corpus text is 8-bit text in a code page, while the process (a Qt
     program) runs in a UTF-8 locale, which would otherwise switch the engine to multibyte mode;
   - character classes from the program's class table instead of the C library's locale;
   - the entry points under the prefix kwx_, so that the C library's own matcher of the same
     family is never called by mistake and never calls this one. */

#include <ctype.h>
#include <stdlib.h>
#include <langinfo.h>
#include <string.h>

/* Single-byte behaviour whatever the locale says. */
#undef MB_CUR_MAX
#define MB_CUR_MAX 1

static const char* kwx_nl_langinfo(nl_item item)
{
    (void)item;
    return "ANSI_X3.4-1968";
}
#define nl_langinfo(item) kwx_nl_langinfo(item)

/* The class table the engine reads; copied in by kwx_set_class_table before each compilation. */
static unsigned char kwx_class_table[256];
/* Whether the pattern being compiled has a translation table that maps some code elsewhere; then
   [:upper:] and [:lower:] take both cases. */
static int kwx_translating;

static int kwx_has_class(int c, unsigned bits)
{
    return c >= 0 && c < 256 && (kwx_class_table[c] & bits) != 0;
}

#define KWX_GRAPH_BITS (KWX_CLASS_DIGIT | KWX_CLASS_UPPER | KWX_CLASS_LOWER | KWX_CLASS_XDIGIT | KWX_CLASS_PUNCT)

#undef isalnum
#undef isalpha
#undef isblank
#undef iscntrl
#undef isdigit
#undef isgraph
#undef islower
#undef isprint
#undef ispunct
#undef isspace
#undef isupper
#undef isxdigit
#define isalnum(c) kwx_has_class((c), KWX_CLASS_DIGIT | KWX_CLASS_UPPER | KWX_CLASS_LOWER)
#define isalpha(c) kwx_has_class((c), KWX_CLASS_UPPER | KWX_CLASS_LOWER)
#define isblank(c) ((c) == ' ' || (c) == '\t')
#define iscntrl(c) kwx_has_class((c), KWX_CLASS_CNTRL)
#define isdigit(c) kwx_has_class((c), KWX_CLASS_DIGIT)
#define isgraph(c) kwx_has_class((c), KWX_GRAPH_BITS)
#define islower(c) kwx_has_class((c), kwx_translating ? (KWX_CLASS_UPPER | KWX_CLASS_LOWER) : KWX_CLASS_LOWER)
#define isprint(c) kwx_has_class((c), KWX_GRAPH_BITS | KWX_CLASS_BLANK)
#define ispunct(c) kwx_has_class((c), KWX_CLASS_PUNCT)
#define isspace(c) kwx_has_class((c), KWX_CLASS_SPACE)
#define isupper(c) kwx_has_class((c), kwx_translating ? (KWX_CLASS_UPPER | KWX_CLASS_LOWER) : KWX_CLASS_UPPER)
#define isxdigit(c) kwx_has_class((c), KWX_CLASS_XDIGIT)

/* The engine's public names, prefixed. */
#define re_syntax_options kwx_re_syntax_options
#define re_set_syntax kwx_re_set_syntax
#define re_compile_pattern kwx_re_compile_pattern
#define re_compile_fastmap kwx_re_compile_fastmap
#define re_search kwx_re_search
#define re_search_2 kwx_re_search_2
#define re_match kwx_re_match
#define re_match_2 kwx_re_match_2
#define re_set_registers kwx_re_set_registers
#define re_comp kwx_re_comp
#define re_exec kwx_re_exec
#define regcomp kwx_regcomp
#define regexec kwx_regexec
#define regerror kwx_regerror
#define regfree kwx_regfree

#include "KwixelRegex.h"

#include <regex.c>

static int kwx_is_identity(const unsigned char* table)
{
    for (int c = 0; c < 256; ++c)
        if (table[c] != c)
            return 0;
    return 1;
}

void kwx_set_class_table(const unsigned char table[256])
{
    memcpy(kwx_class_table, table, sizeof kwx_class_table);
}

struct re_pattern_buffer* kwx_pattern_new(const unsigned char translate[256])
{
    struct re_pattern_buffer* buffer = calloc(1, sizeof *buffer);
    if (buffer == NULL)
        return NULL;
    buffer->translate = malloc(256);
    if (buffer->translate == NULL) {
        free(buffer);
        return NULL;
    }
    memcpy(buffer->translate, translate, 256);
    kwx_translating = !kwx_is_identity(translate);
    return buffer;
}

void kwx_pattern_free(struct re_pattern_buffer* buffer)
{
    if (buffer == NULL)
        return;
    /* regfree releases the compiled pattern, the fast map and the translation table. */
    regfree(buffer);
    free(buffer);
}

const unsigned char* kwx_pattern_translate(const struct re_pattern_buffer* buffer)
{
    return buffer->translate;
}

int kwx_re_search_translated(struct re_pattern_buffer* buffer, const char* text, int length, int start,
                             int range, struct re_registers* registers)
{
    /* Every byte the engine looks at while searching goes through the table first (the fast
       map, the context of a position, the matched bytes), so a translated text searched without
       the table gives what the text searched with it gives. */
    unsigned char* translate = buffer->translate;
    buffer->translate = NULL;
    int found = re_search(buffer, text, length, start, range, registers);
    buffer->translate = translate;
    return found;
}

char* kwx_pattern_attach_fastmap(struct re_pattern_buffer* buffer)
{
    if (buffer->fastmap == NULL)
        buffer->fastmap = calloc(256, 1);
    return buffer->fastmap;
}

void kwx_set_word_chars(struct re_pattern_buffer* buffer, const unsigned char wordSyntax[256])
{
    re_dfa_t* dfa = buffer->buffer;
    if (dfa == NULL)
        return;
    memset(dfa->word_char, 0, sizeof dfa->word_char);
    for (int c = 0; c < 256; ++c)
        if (wordSyntax[c] & 1)
            bitset_set(dfa->word_char, c);
}

/* The longest run of characters a match can take from the given node on: the matcher moves from a
   character node to the epsilon closure of its next node, so the longest path through those moves
   bounds every match. A node met again on the path is a loop: no bound. */
enum { KWX_LONGEST_UNKNOWN = -2, KWX_LONGEST_VISITING = -3, KWX_LONGEST_NODES = 2048 };

static int kwx_consumes(const re_dfa_t* dfa, Idx node)
{
    re_token_type_t type = dfa->nodes[node].type;
    return !IS_EPSILON_NODE(type) && type != END_OF_RE;
}

static int kwx_longest_from_closure(const re_dfa_t* dfa, Idx node, int* longest, int depth);

static int kwx_longest_from(const re_dfa_t* dfa, Idx node, int* longest, int depth)
{
    if (longest[node] == KWX_LONGEST_VISITING)
        return -1;
    if (longest[node] != KWX_LONGEST_UNKNOWN)
        return longest[node];
    longest[node] = KWX_LONGEST_VISITING;
    Idx next = dfa->nexts[node];
    int rest = next >= 0 && (size_t)next < dfa->nodes_len ? kwx_longest_from_closure(dfa, next, longest, depth + 1) : -1;
    longest[node] = rest < 0 ? -1 : rest + 1;
    return longest[node];
}

static int kwx_longest_from_closure(const re_dfa_t* dfa, Idx node, int* longest, int depth)
{
    if (depth > KWX_LONGEST_NODES)
        return -1;
    const re_node_set* closure = &dfa->eclosures[node];
    int best = 0;
    for (Idx i = 0; i < closure->nelem; ++i) {
        Idx member = closure->elems[i];
        if (member < 0 || (size_t)member >= dfa->nodes_len)
            return -1;
        if (!kwx_consumes(dfa, member))
            continue;
        int length = kwx_longest_from(dfa, member, longest, depth);
        if (length < 0)
            return -1;
        if (length > best)
            best = length;
    }
    return best;
}

int kwx_pattern_longest_match(const struct re_pattern_buffer* buffer)
{
    const re_dfa_t* dfa = buffer->buffer;
    if (dfa == NULL || dfa->nbackref > 0 || dfa->has_mb_node || dfa->mb_cur_max != 1 || dfa->eclosures == NULL ||
        dfa->nodes_len == 0 || dfa->nodes_len > KWX_LONGEST_NODES || dfa->init_node < 0 ||
        (size_t)dfa->init_node >= dfa->nodes_len)
        return -1;
    int* longest = malloc(dfa->nodes_len * sizeof *longest);
    if (longest == NULL)
        return -1;
    for (size_t i = 0; i < dfa->nodes_len; ++i)
        longest[i] = KWX_LONGEST_UNKNOWN;
    int result = kwx_longest_from_closure(dfa, dfa->init_node, longest, 0);
    free(longest);
    return result;
}

struct re_registers* kwx_registers_new(void)
{
    return calloc(1, sizeof(struct re_registers));
}

void kwx_registers_free(struct re_registers* registers)
{
    if (registers == NULL)
        return;
    free(registers->start);
    free(registers->end);
    free(registers);
}

void kwx_registers_clear(struct re_registers* registers)
{
    registers->num_regs = 0;
}

int kwx_registers_start(const struct re_registers* registers)
{
    return registers->num_regs > 0 ? (int)registers->start[0] : -1;
}

int kwx_registers_end(const struct re_registers* registers)
{
    return registers->num_regs > 0 ? (int)registers->end[0] : -1;
}
