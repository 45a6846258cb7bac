#include "workspace/Cp1251.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <cstdio>
#include <cstdlib>

namespace ks {

QString fromCp1251(std::string_view bytes) {
  QStringDecoder decoder("windows-1251");
  return decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

std::optional<std::string> toCp1251(const QString& text) {
  QStringEncoder encoder("windows-1251", QStringConverter::Flag::Stateless);
  QByteArray bytes = encoder.encode(text);
  if (encoder.hasError()) return std::nullopt;
  // Some converters put a substitute byte in silently; a round trip shows it.
  std::string result(bytes.constData(), size_t(bytes.size()));
  if (fromCp1251(result) != text) return std::nullopt;
  return result;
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
