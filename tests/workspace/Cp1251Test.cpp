/*
 * Checks the conversion between Qt strings and single-byte Windows-1251 text in both directions,
 * including the refusal of characters the code page lacks.
 */
#include <gtest/gtest.h>

#include <string>

#include "workspace/Cp1251.h"

namespace ks {
namespace {

TEST(Cp1251, EveryAssignedByteSurvivesARoundTrip) {
  for (int b = 0; b < 256; ++b) {
    if (b == 0x98) continue;  // the one byte without a character
    const std::string byte(1, char(b));
    const auto back = toCp1251(fromCp1251(byte));
    // ASSERT rather than EXPECT: the test must stop here, since the next line dereferences the
    // optional.
    ASSERT_TRUE(back.has_value()) << "byte " << b;
    EXPECT_EQ(*back, byte) << "byte " << b;
  }
}

TEST(Cp1251, RussianAndUkrainianLettersAreSingleBytes) {
  EXPECT_EQ(cp1251("Аа"), "\xC0\xE0");
  EXPECT_EQ(cp1251("Яя"), "\xDF\xFF");
  EXPECT_EQ(cp1251("ЁёЄєІіЇїҐґ"), "\xA8\xB8\xAA\xBA\xB2\xB3\xAF\xBF\xA5\xB4");
  EXPECT_EQ(cp1251("№"), "\xB9");
  EXPECT_EQ(fromCp1251(cp1251("Дякуємо за покупку!")), QString::fromUtf8("Дякуємо за покупку!"));
}

TEST(Cp1251, CharacterOutsideTheCodePageIsRefused) {
  // The euro sign converts, as the last check shows; the tick alone makes the whole string fail.
  EXPECT_FALSE(toCp1251(QString::fromUtf8("Цена €5 ✓")).has_value());
  EXPECT_FALSE(toCp1251(QString::fromUtf8("漢")).has_value());
  EXPECT_FALSE(toCp1251(QString::fromUtf8("Ω")).has_value());
  // The literal is split because a hex escape swallows every hex digit after it, so "\x885" would
  // be one escape.
  EXPECT_EQ(toCp1251(QString::fromUtf8("Цена €5")), std::optional<std::string>("\xD6\xE5\xED\xE0 \x88" "5"));
}

}  // namespace
}  // namespace ks
