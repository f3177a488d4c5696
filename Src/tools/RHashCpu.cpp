#include "RHashCpu.h"

#include <atomic>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace {

bool DetectShaNi()
{
#if defined(__x86_64__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return false;
    const bool ssse3 = c & (1u << 9);
    const bool sse41 = c & (1u << 19);
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d))
        return false;
    const bool sha = b & (1u << 29);
    return ssse3 && sse41 && sha;
#else
    return false;
#endif
}

bool DetectBmi2()
{
#if defined(__x86_64__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & (1u << 8));
#else
    return false;
#endif
}

// AVX-512F and VL, with the system saving their registers (XCR0: SSE, AVX, opmask and both upper halves).
bool DetectAvx512()
{
#if defined(__x86_64__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & (1u << 27)))
        return false;
    unsigned lo = 0, hi = 0;
    __asm__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    if ((lo & 0xE6) != 0xE6)
        return false;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d))
        return false;
    return (b & (1u << 16)) && (b & (1u << 31));
#else
    return false;
#endif
}

std::atomic<int> sLimit{0};

} // namespace

bool R_HashCpuHasShaNi()
{
    static const bool present = DetectShaNi();
    return present && sLimit.load(std::memory_order_relaxed) < kHashCpuPortable;
}

bool R_HashCpuHasBmi2()
{
    static const bool present = DetectBmi2();
    return present && sLimit.load(std::memory_order_relaxed) < kHashCpuPortable;
}

bool R_HashCpuHasAvx512()
{
    static const bool present = DetectAvx512() && DetectBmi2();
    return present && sLimit.load(std::memory_order_relaxed) < kHashCpuNoAvx512;
}

void R_SetHashCpuLimit(int limit)
{
    sLimit.store(limit, std::memory_order_relaxed);
}

#if defined(__x86_64__)

__attribute__((target("sha,sse4.1"))) void R_SHA1CompressShaNi(quint32* state, const quint32* words, size_t count)
{
    __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
    __m128i e0 = _mm_set_epi32(int(state[4]), 0, 0, 0);
    for (size_t block = 0; block < count; ++block, words += 16) {
        const __m128i abcdSave = abcd;
        const __m128i e0Save = e0;
        __m128i m[4];
        // Word 0 in the top lane, as the instructions take it.
        for (int i = 0; i < 4; ++i)
            m[i] = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(words + 4 * i)), 0x1B);
        __m128i e1;
        e0 = _mm_add_epi32(e0, m[0]);
        e1 = abcd;
        abcd = _mm_sha1rnds4_epu32(abcd, e0, 0);
        // Group g does rounds 4g to 4g + 3 and prepares the message words of the groups ahead.
#pragma GCC unroll 19
        for (int g = 1; g < 20; ++g) {
            __m128i& current = (g % 2) ? e1 : e0;
            __m128i& next = (g % 2) ? e0 : e1;
            current = _mm_sha1nexte_epu32(current, m[g % 4]);
            next = abcd;
            if (g >= 3 && g <= 18)
                m[(g + 1) % 4] = _mm_sha1msg2_epu32(m[(g + 1) % 4], m[g % 4]);
            switch (g / 5) {
            case 0:
                abcd = _mm_sha1rnds4_epu32(abcd, current, 0);
                break;
            case 1:
                abcd = _mm_sha1rnds4_epu32(abcd, current, 1);
                break;
            case 2:
                abcd = _mm_sha1rnds4_epu32(abcd, current, 2);
                break;
            default:
                abcd = _mm_sha1rnds4_epu32(abcd, current, 3);
                break;
            }
            if (g <= 16)
                m[(g + 3) % 4] = _mm_sha1msg1_epu32(m[(g + 3) % 4], m[g % 4]);
            if (g >= 2 && g <= 17)
                m[(g + 2) % 4] = _mm_xor_si128(m[(g + 2) % 4], m[g % 4]);
        }
        e0 = _mm_sha1nexte_epu32(e0, e0Save);
        abcd = _mm_add_epi32(abcd, abcdSave);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(abcd, 0x1B));
    state[4] = quint32(_mm_extract_epi32(e0, 3));
}

__attribute__((target("sha,sse4.1"))) void R_SHA256CompressShaNi(quint32* state, const quint32* words, size_t count,
                                                                 const quint32* constants)
{
    // The instructions keep the state as ABEF and CDGH.
    __m128i tmp = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0xB1);
    __m128i state1 = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1B);
    __m128i state0 = _mm_alignr_epi8(tmp, state1, 8);
    state1 = _mm_blend_epi16(state1, tmp, 0xF0);
    for (size_t block = 0; block < count; ++block, words += 16) {
        const __m128i abefSave = state0;
        const __m128i cdghSave = state1;
        __m128i m[4];
        for (int i = 0; i < 4; ++i)
            m[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + 4 * i));
            // Group g does rounds 4g to 4g + 3 and prepares the message words of the groups ahead.
#pragma GCC unroll 16
        for (int g = 0; g < 16; ++g) {
            __m128i message =
                _mm_add_epi32(m[g % 4], _mm_loadu_si128(reinterpret_cast<const __m128i*>(constants + 4 * g)));
            state1 = _mm_sha256rnds2_epu32(state1, state0, message);
            if (g >= 3 && g <= 14) {
                const __m128i shifted = _mm_alignr_epi8(m[g % 4], m[(g + 3) % 4], 4);
                m[(g + 1) % 4] = _mm_sha256msg2_epu32(_mm_add_epi32(m[(g + 1) % 4], shifted), m[g % 4]);
            }
            message = _mm_shuffle_epi32(message, 0x0E);
            state0 = _mm_sha256rnds2_epu32(state0, state1, message);
            if (g >= 1 && g <= 12)
                m[(g + 3) % 4] = _mm_sha256msg1_epu32(m[(g + 3) % 4], m[g % 4]);
        }
        state0 = _mm_add_epi32(state0, abefSave);
        state1 = _mm_add_epi32(state1, cdghSave);
    }
    tmp = _mm_shuffle_epi32(state0, 0x1B);
    state1 = _mm_shuffle_epi32(state1, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(tmp, state1, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(state1, tmp, 8));
}

#endif
