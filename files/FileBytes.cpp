/*
 * Checks what a path names, opens it, measures it and reads it whole, turning each failure into a
 * status. The order matters: the kind is checked before opening, the size before memory is taken
 * for the bytes.
 */
#include "files/FileBytes.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace ks {
namespace {

std::string errorText(int error) { return error != 0 ? std::strerror(error) : "cannot be read"; }

FileBytes cannotOpen(std::string why) { return {FileBytes::Status::CannotOpen, {}, std::move(why), 0}; }

}  // namespace

FileBytes readFileBytes(const std::filesystem::path& path) {
  std::error_code ec;
  const auto type = std::filesystem::status(path, ec).type();
  if (type == std::filesystem::file_type::directory) return cannotOpen(errorText(EISDIR));
  // When the status query itself fails, the open below is still tried, so that its errno can give
  // the reason.
  if (!ec && type != std::filesystem::file_type::regular) return cannotOpen("not a regular file");
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) return cannotOpen(errorText(errno));
  // The size of the open file, not of whatever the name meant a moment ago.
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size < 0) return cannotOpen(errorText(errno));
  if (std::uintmax_t(size) > kLargestTableFile) return {FileBytes::Status::TooLarge, {}, {}, std::uintmax_t(size)};
  FileBytes result;
  result.bytes.resize(size_t(size));
  in.read(result.bytes.data(), size);
  // A file that shrank after it was measured gives fewer bytes and is refused; an empty one passes
  // with 0 of 0.
  if (in.bad() || in.gcount() != size) return cannotOpen(errorText(errno));
  result.size = std::uintmax_t(size);
  return result;
}

}  // namespace ks
