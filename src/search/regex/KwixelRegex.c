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

#include "KwixelRegex.h"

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

/* Everything the engine takes from the C library comes before the replacements below. */
#include <errno.h>
#include <limits.h>
#include <locale.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <time.h>
#include <wchar.h>
#include <wctype.h>

/* Memory accounting. Every block the engine allocates carries a header that links it into the
   account of the pattern it was allocated for: the compiled form, the state cache the search
   builds up and each search's working storage all count against that pattern's budget. An
   allocation past the budget fails, which the engine reports as a failure of its own, and marks
   the account: the pattern is then refused as too big. The list also lets a pattern release
   blocks the engine loses on its failure paths. */
struct kwx_account;

struct kwx_block {
    struct kwx_block* prev;
    struct kwx_block* next;
    struct kwx_account* account;
    size_t size;
};
_Static_assert(sizeof(struct kwx_block) % 16 == 0, "a block header keeps the allocation's alignment");

struct kwx_account {
    struct kwx_block blocks;   /* list head */
    size_t used;
    size_t budget;
    int refused;
};

static size_t kwx_default_budget = (size_t)KWX_DEFAULT_BUDGET_MB << 20;
/* The account of the pattern the engine works on in this thread, or NULL. */
static __thread struct kwx_account* kwx_current;

/* The work bound. Matching back-references can take time exponential in the expression (each
   repetition of a group with references multiplies the paths to try), so each compilation and
   each search may spend at most KWX_CPU_SECONDS of the thread's processor time; past that the
   pattern is refused as too big. The engine's allocations and its guarded recursive calls count
   as steps; the clock is read every KWX_STEPS_PER_CLOCK steps, so a quick call never reads it. */
enum { KWX_CPU_SECONDS = 5, KWX_STEPS_PER_CLOCK = 1024 };
static __thread unsigned kwx_steps;
static __thread long long kwx_call_started;   /* processor time in ns at the first reading; 0 before */

static long long kwx_thread_cpu_ns(void)
{
    struct timespec now;
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0)
        return 0;
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

/* One step of the engine's work for the account; false once the call has used up its time. */
static int kwx_step(struct kwx_account* account)
{
    if (account == NULL || ++kwx_steps % KWX_STEPS_PER_CLOCK != 0)
        return 1;
    long long now = kwx_thread_cpu_ns();
    if (kwx_call_started == 0) {
        kwx_call_started = now;
        return 1;
    }
    if (now - kwx_call_started <= (long long)KWX_CPU_SECONDS * 1000000000LL)
        return 1;
    account->refused = 1;
    return 0;
}

static void* kwx_system_malloc(size_t size) { return malloc(size); }
static void* kwx_system_realloc(void* block, size_t size) { return realloc(block, size); }
static void kwx_system_free(void* block) { free(block); }

static void kwx_account_init(struct kwx_account* account, size_t budget)
{
    account->blocks.prev = account->blocks.next = &account->blocks;
    account->blocks.account = account;
    account->blocks.size = 0;
    account->used = 0;
    account->budget = budget;
    account->refused = 0;
}

static int kwx_charge(struct kwx_account* account, size_t size)
{
    if (account == NULL)
        return 1;
    if (account->refused || !kwx_step(account) || size > account->budget - account->used) {
        account->refused = 1;
        return 0;
    }
    account->used += size;
    return 1;
}

static void kwx_link(struct kwx_block* block)
{
    struct kwx_account* account = block->account;
    if (account == NULL) {
        block->prev = block->next = NULL;
        return;
    }
    block->prev = &account->blocks;
    block->next = account->blocks.next;
    block->next->prev = block;
    account->blocks.next = block;
}

static void kwx_unlink(struct kwx_block* block)
{
    if (block->account == NULL)
        return;
    block->prev->next = block->next;
    block->next->prev = block->prev;
}

static void* kwx_malloc(size_t size)
{
    struct kwx_account* account = kwx_current;
    if (size > SIZE_MAX / 2 || !kwx_charge(account, size + sizeof(struct kwx_block)))
        return NULL;
    struct kwx_block* block = kwx_system_malloc(sizeof *block + size);
    if (block == NULL) {
        if (account != NULL)
            account->used -= size + sizeof *block;
        return NULL;
    }
    block->account = account;
    block->size = size;
    kwx_link(block);
    return block + 1;
}

static void* kwx_calloc(size_t count, size_t size)
{
    if (size != 0 && count > SIZE_MAX / 2 / size)
        return NULL;
    void* memory = kwx_malloc(count * size);
    if (memory != NULL)
        memset(memory, 0, count * size);
    return memory;
}

static void kwx_free(void* memory)
{
    if (memory == NULL)
        return;
    struct kwx_block* block = (struct kwx_block*)memory - 1;
    kwx_unlink(block);
    if (block->account != NULL)
        block->account->used -= block->size + sizeof *block;
    kwx_system_free(block);
}

static void* kwx_realloc(void* memory, size_t size)
{
    if (memory == NULL)
        return kwx_malloc(size);
    struct kwx_block* block = (struct kwx_block*)memory - 1;
    struct kwx_account* account = block->account;
    size_t old = block->size;
    if (size > SIZE_MAX / 2 || (size > old && !kwx_charge(account, size - old)))
        return NULL;
    kwx_unlink(block);
    struct kwx_block* moved = kwx_system_realloc(block, sizeof *block + size);
    if (moved == NULL) {
        kwx_link(block);
        if (account != NULL && size > old)
            account->used -= size - old;
        return NULL;
    }
    if (account != NULL && size < old)
        account->used -= old - size;
    moved->size = size;
    kwx_link(moved);
    return moved + 1;
}

/* Takes a block off its account: it is owned by something that outlives the pattern. */
static void kwx_detach(void* memory)
{
    if (memory == NULL)
        return;
    struct kwx_block* block = (struct kwx_block*)memory - 1;
    if (block->account == NULL)
        return;
    kwx_unlink(block);
    block->account->used -= block->size + sizeof *block;
    block->account = NULL;
}

/* Frees what is still on the account's list. */
static void kwx_account_release(struct kwx_account* account)
{
    while (account->blocks.next != &account->blocks)
        kwx_free(account->blocks.next + 1);
}

/* The stack guard. The engine parses nested groups, follows chains of empty transitions and
   checks back-references by recursion, as deep as the expression and the text make it (a cycle of
   empty back-references does not end at all). Each of those recursive functions is entered through
   kwx_recursion_refused below: once less than the reserve is left of this thread's stack, it
   refuses to go deeper and marks the pattern too big. */
enum { KWX_STACK_RESERVE = 256 * 1024, KWX_STACK_ASSUMED = 1024 * 1024 };
static __thread uintptr_t kwx_stack_floor;

static void kwx_find_stack_floor(uintptr_t here)
{
    uintptr_t floor = here > KWX_STACK_ASSUMED ? here - KWX_STACK_ASSUMED : 1;
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
        void* low;
        size_t size;
        if (pthread_attr_getstack(&attributes, &low, &size) == 0 && (uintptr_t)low < here) {
            uintptr_t room = here - (uintptr_t)low;
            floor = (uintptr_t)low + (room > 2 * KWX_STACK_RESERVE ? KWX_STACK_RESERVE : room / 2);
        }
        pthread_attr_destroy(&attributes);
    }
    kwx_stack_floor = floor;
}

static __attribute__((noinline)) int kwx_recursion_refused(void)
{
    struct kwx_account* account = kwx_current;
    if (account != NULL && (account->refused || !kwx_step(account)))
        return 1;
    uintptr_t here = (uintptr_t)__builtin_frame_address(0);
    if (kwx_stack_floor == 0)
        kwx_find_stack_floor(here);
    if (here >= kwx_stack_floor)
        return 0;
    if (account != NULL)
        account->refused = 1;
    return 1;
}

/* Each guarded function is replaced by a macro that leaves its prototype and its definition as
   they are and puts the guard in front of every call. The two are told apart by one argument:
   in a declaration it begins with a type name, at a call with a variable. */
#define KWX_CAT_(a, b) a##b
#define KWX_CAT(a, b) KWX_CAT_(a, b)
#define KWX_SECOND_(a, b, ...) b
#define KWX_SECOND(...) KWX_SECOND_(__VA_ARGS__)
#define KWX_DECLARES(argument) KWX_SECOND(KWX_CAT(KWX_TYPE_, argument), 0, ~)
#define KWX_TYPE_const ~, 1,
#define KWX_TYPE_re_string_t ~, 1,
#define KWX_TYPE_re_dfa_t ~, 1,
#define KWX_TYPE_re_match_context_t ~, 1,
#define KWX_CHOOSE(declares) KWX_CAT(KWX_CHOOSE_, declares)
#define KWX_CHOOSE_1(declaration, call) declaration
#define KWX_CHOOSE_0(declaration, call) call

/* The parser: one level per group and per operator without an operand. */
#define parse_reg_exp(regexp, preg, token, syntax, nest, err)                                          \
    KWX_CHOOSE(KWX_DECLARES(regexp))(parse_reg_exp(regexp, preg, token, syntax, nest, err),           \
                                     (kwx_recursion_refused() ? (*(err) = REG_ESIZE, (bin_tree_t*)NULL) \
                                                              : parse_reg_exp(regexp, preg, token, syntax, nest, err)))
#define parse_expression(regexp, preg, token, syntax, nest, err)                                       \
    KWX_CHOOSE(KWX_DECLARES(regexp))(parse_expression(regexp, preg, token, syntax, nest, err),        \
                                     (kwx_recursion_refused() ? (*(err) = REG_ESIZE, (bin_tree_t*)NULL) \
                                                              : parse_expression(regexp, preg, token, syntax, nest, err)))
/* The closures of empty transitions and the copies of nodes under a constraint. */
#define calc_eclosure_iter(new_set, dfa, node, root)                                                   \
    KWX_CHOOSE(KWX_DECLARES(dfa))(calc_eclosure_iter(new_set, dfa, node, root),                        \
                                  (kwx_recursion_refused() ? REG_ESIZE : calc_eclosure_iter(new_set, dfa, node, root)))
#define duplicate_node_closure(dfa, top_org_node, top_clone_node, root_node, init_constraint)         \
    KWX_CHOOSE(KWX_DECLARES(dfa))(                                                                     \
        duplicate_node_closure(dfa, top_org_node, top_clone_node, root_node, init_constraint),         \
        (kwx_recursion_refused() ? REG_ESIZE                                                           \
                                 : duplicate_node_closure(dfa, top_org_node, top_clone_node, root_node, init_constraint)))
/* The matcher's back-reference checks. */
#define check_dst_limits_calc_pos_1(mctx, boundaries, subexp_idx, from_node, bkref_idx)              \
    KWX_CHOOSE(KWX_DECLARES(mctx))(                                                                    \
        check_dst_limits_calc_pos_1(mctx, boundaries, subexp_idx, from_node, bkref_idx),               \
        (kwx_recursion_refused() ? -1 : check_dst_limits_calc_pos_1(mctx, boundaries, subexp_idx, from_node, bkref_idx)))
#define transit_state_bkref(mctx, nodes)                                                               \
    KWX_CHOOSE(KWX_DECLARES(mctx))(transit_state_bkref(mctx, nodes),                                   \
                                   (kwx_recursion_refused() ? REG_ESIZE : transit_state_bkref(mctx, nodes)))
#define check_arrival_expand_ecl_sub(dfa, dst_nodes, target, ex_subexp, type)                         \
    KWX_CHOOSE(KWX_DECLARES(dfa))(                                                                     \
        check_arrival_expand_ecl_sub(dfa, dst_nodes, target, ex_subexp, type),                         \
        (kwx_recursion_refused() ? REG_ESIZE : check_arrival_expand_ecl_sub(dfa, dst_nodes, target, ex_subexp, type)))
#define sift_states_bkref(mctx, sctx, str_idx, candidates)                                             \
    KWX_CHOOSE(KWX_DECLARES(mctx))(sift_states_bkref(mctx, sctx, str_idx, candidates),                 \
                                   (kwx_recursion_refused() ? REG_ESIZE : sift_states_bkref(mctx, sctx, str_idx, candidates)))

/* The matcher's run from one start position returns the match end, -1 or -2 (out of memory), but
   when a back-reference fails at once it returns the error code itself, which would then read as
   a match end. Once the pattern is refused, whatever the run returns is the failure. */
static ptrdiff_t kwx_match_end(ptrdiff_t end)
{
    return kwx_current != NULL && kwx_current->refused ? -2 : end;
}

#define KWX_TYPE__Bool ~, 1,
#define check_matching(mctx, fl_longest_match, p_match_first)                                         \
    KWX_CHOOSE(KWX_DECLARES(fl_longest_match))(check_matching(mctx, fl_longest_match, p_match_first), \
                                               kwx_match_end(check_matching(mctx, fl_longest_match, p_match_first)))

/* Following a back-reference's group, the matcher lends the path it builds to the match context
   as its state log, and on an error returns without taking it back: the path's array would then
   be freed twice. The call puts the context's own log and position back on an error. */
#define check_arrival(mctx, path, top_node, top_str, last_node, last_str, type)                        \
    KWX_CHOOSE(KWX_DECLARES(mctx))(                                                                     \
        check_arrival(mctx, path, top_node, top_str, last_node, last_str, type), ({                     \
            re_dfastate_t** kwx_log = (mctx)->state_log;                                                \
            Idx kwx_index = (mctx)->input.cur_idx;                                                      \
            reg_errcode_t kwx_error = check_arrival(mctx, path, top_node, top_str, last_node, last_str, type); \
            if (kwx_error != REG_NOERROR) {                                                             \
                (mctx)->state_log = kwx_log;                                                            \
                (mctx)->input.cur_idx = kwx_index;                                                      \
            }                                                                                           \
            kwx_error;                                                                                  \
        }))

/* Expanding the closures of a node set assumes the set is not empty (an assumption the compiler
   may build on), but where a back-reference matched nothing the matcher makes a one-node set and
   expands it before looking whether making it failed: once the pattern is refused (out of its
   memory or its time) that set is empty. An empty set has nothing to expand; the failure is
   reported by the caller. */
#define check_arrival_expand_ecl(dfa, cur_nodes, ex_subexp, type)                                     \
    KWX_CHOOSE(KWX_DECLARES(dfa))(check_arrival_expand_ecl(dfa, cur_nodes, ex_subexp, type),           \
                                  ((cur_nodes)->nelem == 0 ? REG_NOERROR                               \
                                                           : check_arrival_expand_ecl(dfa, cur_nodes, ex_subexp, type)))

/* Inserting a node into a node set assumes the node is not in it yet, but the matcher's sifting
   of back-references can insert a limit a second time (an expression with two groups of twice
   referenced empty groups, found by fuzzing) and would go on past the broken assumption. Inserting
   what is there already leaves a set as it is. */
#define KWX_TYPE_Idx ~, 1,
#define re_node_set_insert(set, elem)                                                                  \
    KWX_CHOOSE(KWX_DECLARES(elem))(re_node_set_insert(set, elem),                                      \
                                   (re_node_set_contains(set, elem) ? true : re_node_set_insert(set, elem)))

#define malloc(size) kwx_malloc(size)
#define calloc(count, size) kwx_calloc(count, size)
#define realloc(memory, size) kwx_realloc(memory, size)
#define free(memory) kwx_free(memory)

/* The engine's public names, under a prefix of their own; the program calls the kwx_pattern_
   functions below, which run them on the pattern's account. */
#define re_syntax_options kwx_engine_syntax_options
#define re_set_syntax kwx_engine_set_syntax
#define re_compile_pattern kwx_engine_compile_pattern
#define re_compile_fastmap kwx_engine_compile_fastmap
#define re_search kwx_engine_search
#define re_search_2 kwx_engine_search_2
#define re_match kwx_engine_match
#define re_match_2 kwx_engine_match_2
#define re_set_registers kwx_engine_set_registers
#define re_comp kwx_engine_comp
#define re_exec kwx_engine_exec
#define regcomp kwx_engine_regcomp
#define regexec kwx_engine_regexec
#define regerror kwx_engine_regerror
#define regfree kwx_engine_regfree

#include <regex.c>
/* The growable arrays the matcher uses, so that they allocate through the accounting too. */
#include <malloc/dynarray_resize.c>
#include <malloc/dynarray_emplace_enlarge.c>
#include <malloc/dynarray_finalize.c>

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

/* A pattern buffer and the account of everything allocated for it. */
struct kwx_pattern {
    struct re_pattern_buffer buffer;
    struct kwx_account account;
};

static struct kwx_pattern* kwx_pattern_of(struct re_pattern_buffer* buffer)
{
    return (struct kwx_pattern*)((char*)buffer - offsetof(struct kwx_pattern, buffer));
}

/* Runs the engine on the pattern's account from here to the matching kwx_leave. */
static struct kwx_account* kwx_enter(struct re_pattern_buffer* buffer)
{
    struct kwx_account* previous = kwx_current;
    kwx_current = &kwx_pattern_of(buffer)->account;
    kwx_steps = 0;
    kwx_call_started = 0;
    return previous;
}

static void kwx_leave(struct kwx_account* previous)
{
    kwx_current = previous;
}

void kwx_set_memory_budget(size_t bytes)
{
    kwx_default_budget = bytes;
}

const char* kwx_too_big_message(void)
{
    return __re_error_msgid + __re_error_msgid_idx[REG_ESIZE];
}

struct re_pattern_buffer* kwx_pattern_new(const unsigned char translate[256])
{
    struct kwx_pattern* pattern = calloc(1, sizeof *pattern);
    if (pattern == NULL)
        return NULL;
    kwx_account_init(&pattern->account, kwx_default_budget);
    struct re_pattern_buffer* buffer = &pattern->buffer;
    buffer->translate = malloc(256);
    if (buffer->translate == NULL) {
        free(pattern);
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
    struct kwx_pattern* pattern = kwx_pattern_of(buffer);
    /* regfree releases the compiled pattern, the fast map and the translation table; what is
       left on the account was lost by the engine when it gave up for want of memory or stack. */
    regfree(buffer);
    kwx_account_release(&pattern->account);
    free(pattern);
}

/* A floor under the size of the compiled form, from the pattern text alone: each repetition
   copies its operand (a+ twice, a{m,n} n times, a{m,} m + 1 times) and every copy of an atom costs
   at least a parse-tree node and a matcher node, well over KWX_BYTES_PER_COPY bytes. A pattern
   whose copies could not fit in the budget is refused before the engine spends it. The text is
   read as the program's syntax reads it; where it is malformed the estimate stops and leaves the
   verdict to the engine. */
enum { KWX_BYTES_PER_COPY = 64, KWX_MAX_COUNT = RE_DUP_MAX + 1 };

struct kwx_group_size {
    double total;   /* the copies of the group's atoms so far, every branch together */
    double last;    /* those of its last atom (0 when there is none to repeat) */
};

static void kwx_add_atom(struct kwx_group_size* group, double size)
{
    group->total += size;
    group->last = size;
}

static void kwx_repeat_last(struct kwx_group_size* group, double copies)
{
    group->total += group->last * (copies - 1);
    group->last *= copies;
}

/* The index just past the bracket expression opening at text[i] (its '['), or length. */
static size_t kwx_skip_bracket(const char* text, size_t length, size_t i)
{
    ++i;
    if (i < length && text[i] == '^')
        ++i;
    if (i < length && text[i] == ']')
        ++i;
    while (i < length && text[i] != ']') {
        if (text[i] == '[' && i + 1 < length && (text[i + 1] == ':' || text[i + 1] == '=' || text[i + 1] == '.')) {
            char close = text[i + 1];
            i += 2;
            while (i + 1 < length && !(text[i] == close && text[i + 1] == ']'))
                ++i;
            i += 2;
        } else {
            ++i;
        }
    }
    return i < length ? i + 1 : length;
}

/* Reads an interval's count at text[*i]; -1 when there is none. */
static long kwx_read_count(const char* text, size_t length, size_t* i)
{
    long count = -1;
    while (*i < length && text[*i] >= '0' && text[*i] <= '9') {
        count = (count < 0 ? 0 : count) * 10 + (text[*i] - '0');
        if (count > KWX_MAX_COUNT)
            count = KWX_MAX_COUNT;
        ++*i;
    }
    return count;
}

static int kwx_exceeds_budget(const char* text, size_t length, size_t budget)
{
    const double limit = (double)budget / KWX_BYTES_PER_COPY;
    size_t groups = 1;
    for (size_t i = 0; i < length; ++i)
        groups += text[i] == '(';
    struct kwx_group_size* stack = kwx_system_malloc(groups * sizeof *stack);
    if (stack == NULL)
        return 0;
    size_t depth = 0;
    stack[0].total = stack[0].last = 0;
    int exceeds = 0;
    for (size_t i = 0; i < length && !exceeds; ++i) {
        struct kwx_group_size* group = &stack[depth];
        switch (text[i]) {
        case '\\':
            ++i;
            kwx_add_atom(group, 1);
            break;
        case '[':
            i = kwx_skip_bracket(text, length, i) - 1;
            kwx_add_atom(group, 1);
            break;
        case '(':
            ++depth;
            stack[depth].total = stack[depth].last = 0;
            break;
        case ')':
            if (depth == 0) {
                kwx_add_atom(group, 1);
            } else {
                --depth;
                kwx_add_atom(&stack[depth], group->total + 2);
            }
            break;
        case '|':
            group->last = 0;
            break;
        case '+':
            kwx_repeat_last(group, 2);
            break;
        case '{': {
            size_t j = i + 1;
            long low = kwx_read_count(text, length, &j);
            long high = low;
            if (j < length && text[j] == ',') {
                ++j;
                high = kwx_read_count(text, length, &j);
                if (high < 0)
                    high = low + 1;
            }
            if (low < 0 || j >= length || text[j] != '}') {
                i = length;   /* not an interval: the engine tells what it is */
                break;
            }
            kwx_repeat_last(group, (double)high);
            i = j;
            break;
        }
        case '*':
        case '?':
            break;
        default:
            kwx_add_atom(group, 1);
            break;
        }
        /* Only the innermost open group grew. */
        exceeds = stack[depth].total > limit;
    }
    kwx_system_free(stack);
    return exceeds;
}

const char* kwx_pattern_compile(struct re_pattern_buffer* buffer, const char* text, size_t length,
                                unsigned long syntax)
{
    struct kwx_account* previous = kwx_enter(buffer);
    if (kwx_exceeds_budget(text, length, kwx_current->budget))
        kwx_current->refused = 1;
    re_set_syntax(syntax);
    const char* error = kwx_current->refused ? NULL : re_compile_pattern(text, length, buffer);
    if (kwx_current->refused)
        error = kwx_too_big_message();
    kwx_leave(previous);
    return error;
}

int kwx_pattern_compile_fastmap(struct re_pattern_buffer* buffer)
{
    struct kwx_account* previous = kwx_enter(buffer);
    int result = re_compile_fastmap(buffer);
    if (kwx_current->refused)
        result = -2;
    kwx_leave(previous);
    return result;
}

const unsigned char* kwx_pattern_translate(const struct re_pattern_buffer* buffer)
{
    return buffer->translate;
}

int kwx_pattern_search(struct re_pattern_buffer* buffer, const char* text, int length, int start, int range,
                       struct re_registers* registers, int translated)
{
    struct kwx_account* previous = kwx_enter(buffer);
    int found;
    if (kwx_current->refused) {
        found = -3;
    } else if (translated) {
        /* Every byte the engine looks at while searching goes through the table first (the fast
           map, the context of a position, the matched bytes), so a translated text searched
           without the table gives what the text searched with it gives. */
        unsigned char* translate = buffer->translate;
        buffer->translate = NULL;
        found = re_search(buffer, text, length, start, range, registers);
        buffer->translate = translate;
    } else {
        found = re_search(buffer, text, length, start, range, registers);
    }
    if (kwx_current->refused)
        found = -3;
    /* The search (re)allocates the registers' arrays; they belong to the registers. */
    if (registers != NULL) {
        kwx_detach(registers->start);
        kwx_detach(registers->end);
    }
    kwx_leave(previous);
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

int kwx_registers_start(const struct re_registers* registers)
{
    return registers->num_regs > 0 ? (int)registers->start[0] : -1;
}

int kwx_registers_end(const struct re_registers* registers)
{
    return registers->num_regs > 0 ? (int)registers->end[0] : -1;
}
