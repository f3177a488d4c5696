/* Included before every C source of a grammar. The scanners pass the lexer's lookahead, any code point, to the
 * <ctype.h> tests, which take only an unsigned char or EOF: a code point past the table reads outside it (bash's
 * scanner crashed on random bytes). Out of that range these say no and leave the character as it is. */
#ifndef ZYQ_SAFE_CTYPE_H
#define ZYQ_SAFE_CTYPE_H

#include <ctype.h>

#define ZYQ_CTYPE_TEST(name)                                                                                           \
    static inline int zyq_##name(int c) { return c >= -1 && c <= 255 ? (name)(c) : 0; }
ZYQ_CTYPE_TEST(isalnum)
ZYQ_CTYPE_TEST(isalpha)
ZYQ_CTYPE_TEST(isblank)
ZYQ_CTYPE_TEST(iscntrl)
ZYQ_CTYPE_TEST(isdigit)
ZYQ_CTYPE_TEST(isgraph)
ZYQ_CTYPE_TEST(islower)
ZYQ_CTYPE_TEST(isprint)
ZYQ_CTYPE_TEST(ispunct)
ZYQ_CTYPE_TEST(isspace)
ZYQ_CTYPE_TEST(isupper)
ZYQ_CTYPE_TEST(isxdigit)
#undef ZYQ_CTYPE_TEST
static inline int zyq_tolower(int c) { return c >= -1 && c <= 255 ? (tolower)(c) : c; }
static inline int zyq_toupper(int c) { return c >= -1 && c <= 255 ? (toupper)(c) : c; }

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
#undef tolower
#undef toupper
#define isalnum zyq_isalnum
#define isalpha zyq_isalpha
#define isblank zyq_isblank
#define iscntrl zyq_iscntrl
#define isdigit zyq_isdigit
#define isgraph zyq_isgraph
#define islower zyq_islower
#define isprint zyq_isprint
#define ispunct zyq_ispunct
#define isspace zyq_isspace
#define isupper zyq_isupper
#define isxdigit zyq_isxdigit
#define tolower zyq_tolower
#define toupper zyq_toupper

#endif
