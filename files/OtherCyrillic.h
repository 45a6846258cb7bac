#pragma once
// Cyrillic text in the encodings of older programs, KOI8-R and CP866 (DOS).
// Their letters are bytes 0x80 to 0xFF, as those of Windows-1251, so such a
// file reads as Windows-1251 into other letters: its headings are not found.
// Read the other way, they tell the file's encoding. Only the Russian
// letters are known; other bytes past 0x7F read as U+FFFD.

#include <QString>
#include <string_view>
#include <vector>

namespace ks {

struct OtherCyrillicReading {
  const char* encoding;  // "KOI8-R", "CP866"
  QString text;
};

// `bytes` read as KOI8-R and as CP866.
std::vector<OtherCyrillicReading> otherCyrillicReadings(std::string_view bytes);

}  // namespace ks
