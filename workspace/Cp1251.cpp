#include "workspace/Cp1251.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace ks {
namespace {

// The code page asked of the system converter once, byte by byte: a
// single-byte code page keeps no state from one character to the next, so
// the 256 answers convert any text. Tables of tens of thousands of cells are
// converted at a time (files, CSV), which a converter opened per text would
// make slow.
struct CodePage {
  std::array<QChar, 256> characterOf{};
  QHash<char16_t, char> byteOf;

  CodePage() {
    QStringDecoder decoder("windows-1251");
    for (int b = 0; b < 256; ++b) {
      const char byte = char(b);
      const QString decoded = decoder.decode(QByteArrayView(&byte, 1));
      characterOf[size_t(b)] = decoded.size() == 1 ? decoded[0] : QChar(char16_t(b));
      // Only characters the encoder gives back as the same byte: some
      // converters map a character to a substitute byte silently.
      QStringEncoder encoder("windows-1251", QStringConverter::Flag::Stateless);
      const QByteArray back = encoder.encode(decoded);
      if (!encoder.hasError() && back.size() == 1 && back[0] == byte && decoded.size() == 1)
        byteOf.insert(decoded[0].unicode(), byte);
    }
  }
};

const CodePage& codePage() {
  static const CodePage page;
  return page;
}

}  // namespace

QString fromCp1251(std::string_view bytes) {
  const CodePage& page = codePage();
  QString text(qsizetype(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (char byte : bytes) *out++ = page.characterOf[static_cast<unsigned char>(byte)];
  return text;
}

std::optional<std::string> toCp1251(const QString& text) {
  const CodePage& page = codePage();
  std::string bytes;
  bytes.reserve(size_t(text.size()));
  for (QChar c : text) {
    const auto found = page.byteOf.constFind(c.unicode());
    if (found == page.byteOf.constEnd()) return std::nullopt;
    bytes += *found;
  }
  return bytes;
}

std::string cp1251(std::string_view utf8Literal) {
  auto bytes = toCp1251(QString::fromUtf8(utf8Literal.data(), qsizetype(utf8Literal.size())));
  if (!bytes) {
    std::fprintf(stderr, "literal not representable in Windows-1251\n");
    std::abort();
  }
  return *bytes;
}

}  // namespace ks
