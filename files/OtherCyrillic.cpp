/*
 * Decodes the same bytes through two tables of letter runs and returns both texts, without
 * choosing between them. Each run is spread into a lookup for the bytes from 0x80 up, and each
 * byte gives one character.
 */
#include "files/OtherCyrillic.h"

#include <algorithm>
#include <iterator>

namespace ks {
namespace {

struct LetterRun {
  unsigned char first;  // the byte of the run's first letter
  const char16_t* letters;
};

// KOI8-R keeps the Russian letters in the order of their Latin sounds.
constexpr LetterRun kKoi8r[] = {{0xA3, u"ё"},
                                {0xB3, u"Ё"},
                                {0xC0, u"юабцдефгхийклмнопярстужвьызшэщчъ"},
                                {0xE0, u"ЮАБЦДЕФГХИЙКЛМНОПЯРСТУЖВЬЫЗШЭЩЧЪ"}};
constexpr LetterRun kCp866[] = {{0x80, u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмноп"},
                                {0xE0, u"рстуфхцчшщъыьэюяЁё"}};

template <size_t N>
QString decode(std::string_view bytes, const LetterRun (&runs)[N]) {
  // Indexed by the byte less 0x80: KOI8-R byte 0xC1 is entry 0x41, the second letter of the run at
  // 0xC0, "а". A run ends at its terminating zero and must not reach past byte 0xFF, or it would
  // write beyond the array.
  char16_t high[128];
  std::fill(std::begin(high), std::end(high), char16_t(0xFFFD));
  for (const LetterRun& run : runs)
    for (size_t i = 0; run.letters[i] != 0; ++i) high[run.first - 0x80 + i] = run.letters[i];
  QString text;
  text.reserve(qsizetype(bytes.size()));
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    text += QChar(byte < 0x80 ? char16_t(byte) : high[byte - 0x80]);
  }
  return text;
}

}  // namespace

std::vector<OtherCyrillicReading> otherCyrillicReadings(std::string_view bytes) {
  return {{"KOI8-R", decode(bytes, kKoi8r)}, {"CP866", decode(bytes, kCp866)}};
}

}  // namespace ks
