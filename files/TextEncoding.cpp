#include "files/TextEncoding.h"

#include <algorithm>
#include <string_view>

namespace ks {
namespace {

// Letters of UTF-8 Cyrillic (U+0400 to U+04FF) that make a file UTF-8.
constexpr int kCyrillicLettersForUtf8 = 3;

// The length of the UTF-8 sequence at `bytes[i]`, or 0 when it is not one
// (overlong forms, surrogates and values past U+10FFFF included).
size_t utf8SequenceAt(std::string_view bytes, size_t i) {
  const auto at = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
  const unsigned char lead = at(i);
  if (lead < 0x80) return 1;
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead == 0xE0) length = 3, low = 0xA0;
  else if (lead >= 0xE1 && lead <= 0xEC) length = 3;
  else if (lead == 0xED) length = 3, high = 0x9F;
  else if (lead >= 0xEE && lead <= 0xEF) length = 3;
  else if (lead == 0xF0) length = 4, low = 0x90;
  else if (lead >= 0xF1 && lead <= 0xF3) length = 4;
  else if (lead == 0xF4) length = 4, high = 0x8F;
  else return 0;
  if (i + length > bytes.size()) return 0;
  if (at(i + 1) < low || at(i + 1) > high) return 0;
  for (size_t k = 2; k < length; ++k)
    if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
  return length;
}

// Whether the first units of `bytes`, `width` bytes each, hold ASCII or
// Cyrillic letters (U+0001 to U+00FF, U+0400 to U+04FF): their first
// byte (the low one when `lowFirst`) is not 0, and their others are 0 but
// for the second lowest, which may be 4. No Windows-1251 or UTF-8 text
// holds NUL or 0x04 bytes.
bool looksWide(std::string_view bytes, size_t width, bool lowFirst) {
  constexpr size_t kUnitsLooked = 32;
  const size_t units = std::min(bytes.size() / width, kUnitsLooked);
  if (units < 2) return false;
  for (size_t u = 0; u < units; ++u) {
    const std::string_view unit = bytes.substr(u * width, width);
    const auto byte = [&](size_t significance) {
      return static_cast<unsigned char>(unit[lowFirst ? significance : width - 1 - significance]);
    };
    if (byte(0) == 0 || (byte(1) != 0 && byte(1) != 4)) return false;
    for (size_t k = 2; k < width; ++k)
      if (byte(k) != 0) return false;
  }
  return true;
}

bool looksUtf32(std::string_view bytes) {
  using namespace std::string_view_literals;
  if (bytes.starts_with("\xFF\xFE\0\0"sv) || bytes.starts_with("\0\0\xFE\xFF"sv)) return true;
  return looksWide(bytes, 4, true) || looksWide(bytes, 4, false);
}

bool looksUtf16(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return true;
  // ASCII text in UTF-16 has a NUL beside every letter.
  if (bytes.size() >= 4 && ((bytes[0] != 0 && bytes[1] == 0 && bytes[2] != 0 && bytes[3] == 0) ||
                            (bytes[0] == 0 && bytes[1] != 0 && bytes[2] == 0 && bytes[3] != 0)))
    return true;
  return looksWide(bytes, 2, true) || looksWide(bytes, 2, false);
}

}  // namespace

TextEncoding guessTextEncoding(std::string_view bytes) {
  if (looksUtf32(bytes)) return TextEncoding::Utf32;
  if (looksUtf16(bytes)) return TextEncoding::Utf16;
  int cyrillic = 0;
  for (size_t i = 0; i < bytes.size();) {
    const size_t length = utf8SequenceAt(bytes, i);
    if (length == 0) return TextEncoding::Cp1251;
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (length == 2 && (lead == 0xD0 || lead == 0xD1 || lead == 0xD2 || lead == 0xD3)) ++cyrillic;
    i += length;
  }
  return cyrillic >= kCyrillicLettersForUtf8 ? TextEncoding::Utf8 : TextEncoding::Cp1251;
}

const char* encodingName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Cp1251: return "Windows-1251";
    case TextEncoding::Utf8: return "UTF-8";
    case TextEncoding::Utf16: return "UTF-16";
    case TextEncoding::Utf32: return "UTF-32";
  }
  return "";
}

int firstLineNotUtf8(std::string_view bytes) {
  int line = 1;
  for (size_t i = 0; i < bytes.size();) {
    const size_t length = utf8SequenceAt(bytes, i);
    if (length == 0) return line;
    if (bytes[i] == '\n') ++line;
    i += length;
  }
  return 0;
}

}  // namespace ks
