#pragma once
// Conversion between Unicode and the Windows-1251 bytes in which the register,
// the table files and the workspace hold every text. The system's converter
// (ICU through Qt) is asked once for each of the 256 bytes; there is no
// hand-written code-page table here.

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace ks {

// Windows-1251 bytes to Unicode. Every byte has a meaning except 0x98, which
// comes out as the control character U+0098.
QString fromCp1251(std::string_view bytes);

// Unicode to Windows-1251 bytes; nullopt when a character has no byte there.
std::optional<std::string> toCp1251(const QString& text);

// For literals in the code (UTF-8 source): the Windows-1251 bytes of a UTF-8
// text. Aborts on a character Windows-1251 cannot hold, which is a
// programming error in a literal.
std::string cp1251(std::string_view utf8Literal);

}  // namespace ks
