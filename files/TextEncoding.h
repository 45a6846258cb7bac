#pragma once
// Which encoding a text file is in, where the table files expect
// Windows-1251. Russian or Ukrainian text in Windows-1251 is almost never
// valid UTF-8 (a letter, 0xC0 to 0xFF, followed by another letter breaks
// it), so a file that is valid UTF-8 throughout and holds a few Cyrillic
// letters was written as UTF-8. A short file that could be either is taken
// as Windows-1251.

#include <string_view>

namespace ks {

enum class TextEncoding {
  Cp1251,  // what the table files hold (or nothing tells otherwise)
  Utf8,    // valid UTF-8 with Cyrillic letters
  Utf16,   // a UTF-16 byte-order mark, or Latin and Cyrillic letters in 16-bit units
  Utf32,   // the same in 32-bit units
};

TextEncoding guessTextEncoding(std::string_view bytes);

// "Windows-1251", "UTF-8", "UTF-16", "UTF-32", for messages.
const char* encodingName(TextEncoding encoding);

// The position (1-based) of the first line that is not valid UTF-8, or 0
// when every line is.
int firstLineNotUtf8(std::string_view bytes);

}  // namespace ks
