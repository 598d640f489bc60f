/*
 * Finds the one-byte key in the user settings and XORs buffers with it. XorBytes picks the widest
 * routine that the build and the processor offer, and each routine hands its remainder to a
 * narrower one. With AVX2, 300 bytes go as two blocks of 128, then five 8-byte words, then 4
 * single bytes. XOR undoes itself, so the same call scrambles and descrambles.
 */
#include "archive/uScrambleKey.h"

#include "util/uSettings.h"

#include <cstring>

#if defined(__x86_64__) || defined(_M_X64) || (defined(__i386__) && defined(__SSE2__))
#include <immintrin.h>
#define COURSE_XOR_X86 1
#endif

namespace scramble {

uint8_t CurrentKey() {
    TSettings settings;
    uint8_t key = kDefaultScrambleKey;
    if (!ParseKey(settings.ReadString(kSettingKey, kSettingName), key))
        return kDefaultScrambleKey;
    return key;
}

bool ParseKey(const QString& text, uint8_t& key) {
    const QString t = text.trimmed();
    const bool hex = t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
    bool ok = false;
    // The prefix alone selects the base: "0xA7" and "167" both give 167, while "A7" is tried as
    // decimal and fails.
    const uint v = hex ? t.mid(2).toUInt(&ok, 16) : t.toUInt(&ok, 10);
    // 256 is refused here rather than cut down to 0 by the cast; `key` stays untouched on failure.
    if (!ok || v > 255)
        return false;
    key = uint8_t(v);
    return true;
}

namespace {

// Whatever is left after the wide steps, and the whole job where no vector unit is known.
void xorWords(unsigned char* p, size_t n, uint8_t key) {
    // The multiplication copies the key into all eight bytes (0xA7 gives 0xA7A7A7A7A7A7A7A7), so
    // byte order does not matter.
    const uint64_t k = 0x0101010101010101ull * key;
    while (n >= 8) {
        uint64_t w;
        // memcpy because `p` may have any alignment.
        std::memcpy(&w, p, 8);
        w ^= k;
        std::memcpy(p, &w, 8);
        p += 8;
        n -= 8;
    }
    while (n--)
        *p++ ^= key;
}

#ifdef COURSE_XOR_X86
void xorSse2(unsigned char* p, size_t n, uint8_t key) {
    const __m128i k = _mm_set1_epi8(char(key));
    while (n >= 64) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 48));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_xor_si128(a, k));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 16), _mm_xor_si128(b, k));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 32), _mm_xor_si128(c, k));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 48), _mm_xor_si128(d, k));
        p += 64;
        n -= 64;
    }
    xorWords(p, n, key);
}

#if defined(__GNUC__)
// Only this function is compiled for AVX2, so the program still starts on processors without it;
// call it only after haveAvx2() said yes.
__attribute__((target("avx2"))) void xorAvx2(unsigned char* p, size_t n, uint8_t key) {
    const __m256i k = _mm256_set1_epi8(char(key));
    while (n >= 128) {
        __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 64));
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 96));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_xor_si256(a, k));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + 32), _mm256_xor_si256(b, k));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + 64), _mm256_xor_si256(c, k));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + 96), _mm256_xor_si256(d, k));
        p += 128;
        n -= 128;
    }
    xorSse2(p, n, key);
}

bool haveAvx2() {
    // The processor is asked once, on the first call.
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}
#endif
#endif

} // namespace

void XorBytes(void* data, size_t n, uint8_t key) {
    auto* p = static_cast<unsigned char*>(data);
#ifdef COURSE_XOR_X86
#if defined(__GNUC__)
    if (n >= 128 && haveAvx2())
        return xorAvx2(p, n, key);
#endif
    return xorSse2(p, n, key);
#else
    xorWords(p, n, key);
#endif
}

} // namespace scramble
