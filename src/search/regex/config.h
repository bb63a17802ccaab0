/* Build configuration for the regular-expression engine compiled inside kwixel_regex: the few
   facts the engine's sources ask of their host (a GNU C compiler on a glibc system), stated
   directly instead of being probed at configure time. */
#ifndef KWIXEL_REGEX_CONFIG_H
#define KWIXEL_REGEX_CONFIG_H

#include <stdbool.h>

/* The engine must keep our isblank rather than define a fallback of its own. */
#define HAVE_ISBLANK 1
#define HAVE_DECL_ISBLANK 1
#define HAVE_LANGINFO_CODESET 1
#define HAVE_WCHAR_H 1
#define HAVE_WCRTOMB 1
#define HAVE_MBRTOWC 1
#define HAVE_WCSCOLL 1
#define HAVE_ALLOCA 1
#define HAVE_ALLOCA_H 1

/* One pattern is compiled and searched by one thread at a time; the engine needs no lock. */
#define GNULIB_REGEX_SINGLE_THREAD 1

#define _GL_ATTRIBUTE_ALLOC_SIZE(args) __attribute__ ((__alloc_size__ args))
#define _GL_ATTRIBUTE_ALWAYS_INLINE __attribute__ ((__always_inline__))
#define _GL_ATTRIBUTE_ARTIFICIAL __attribute__ ((__artificial__))
#define _GL_ATTRIBUTE_COLD __attribute__ ((__cold__))
#define _GL_ATTRIBUTE_CONST __attribute__ ((__const__))
#define _GL_ATTRIBUTE_DEALLOC(f, i) __attribute__ ((__malloc__ (f, i)))
#define _GL_ATTRIBUTE_DEALLOC_FREE _GL_ATTRIBUTE_DEALLOC (free, 1)
#define _GL_ATTRIBUTE_DEPRECATED __attribute__ ((__deprecated__))
#define _GL_ATTRIBUTE_ERROR(msg) __attribute__ ((__error__ (msg)))
#define _GL_ATTRIBUTE_EXTERNALLY_VISIBLE __attribute__ ((externally_visible))
#define _GL_ATTRIBUTE_FALLTHROUGH __attribute__ ((__fallthrough__))
#define _GL_ATTRIBUTE_FORMAT(format) __attribute__ ((__format__ format))
#define _GL_ATTRIBUTE_LEAF __attribute__ ((__leaf__))
#define _GL_ATTRIBUTE_MALLOC __attribute__ ((__malloc__))
#define _GL_ATTRIBUTE_MAY_ALIAS __attribute__ ((__may_alias__))
#define _GL_ATTRIBUTE_MAYBE_UNUSED __attribute__ ((__unused__))
#define _GL_ATTRIBUTE_NODISCARD __attribute__ ((__warn_unused_result__))
#define _GL_ATTRIBUTE_NOINLINE __attribute__ ((__noinline__))
#define _GL_ATTRIBUTE_NONNULL(args) __attribute__ ((__nonnull__ args))
#define _GL_ATTRIBUTE_NONSTRING __attribute__ ((__nonstring__))
#define _GL_ATTRIBUTE_NOTHROW __attribute__ ((__nothrow__))
#define _GL_ATTRIBUTE_PACKED __attribute__ ((__packed__))
#define _GL_ATTRIBUTE_PURE __attribute__ ((__pure__))
#define _GL_ATTRIBUTE_RETURNS_NONNULL __attribute__ ((__returns_nonnull__))
#define _GL_ATTRIBUTE_SENTINEL(pos) __attribute__ ((__sentinel__ pos))
#define _GL_ATTRIBUTE_WARNING(msg) __attribute__ ((__warning__ (msg)))
#define _GL_UNUSED __attribute__ ((__unused__))

#define _GL_INLINE inline
#define _GL_EXTERN_INLINE extern inline
#define _GL_INLINE_HEADER_BEGIN
#define _GL_INLINE_HEADER_END
#define _GL_INLINE_HEADER_CONST_PRAGMA

#endif
