#pragma once
// The scramble key: every byte of a scrambled archive entry is XORed with this one byte.
// The player and the archive tool read it from the same user setting,
//   key "archive", value "scramble_key" (a decimal number 0 to 255),
// and fall back to kDefaultScrambleKey, the one value both sides agree on. A setting that
// is missing, not a number or out of range counts as absent.

#include <QString>
#include <cstddef>
#include <cstdint>

namespace scramble {

inline constexpr uint8_t kDefaultScrambleKey = 0xA7;
inline const QString kSettingKey = QStringLiteral("archive");
inline const QString kSettingName = QStringLiteral("scramble_key");

// The key in effect: the setting when valid, otherwise the default.
uint8_t CurrentKey();
// Parses a key given as text ("167", "0xA7"); false when it is not a number 0 to 255.
bool ParseKey(const QString& text, uint8_t& key);

// XORs `n` bytes at `data` with `key` in place, many bytes per step.
void XorBytes(void* data, size_t n, uint8_t key);

} // namespace scramble
