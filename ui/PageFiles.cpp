#include "ui/PageFiles.h"

#include <QFileInfo>

#include "workspace/TableWorkspace.h"

namespace ks {

std::uint64_t tableDigest(const TableData& table) {
  // FNV-1a over the texts, each followed by a byte no text ends in.
  std::uint64_t digest = 14695981039346656037ull;
  const auto add = [&digest](unsigned char byte) { digest = (digest ^ byte) * 1099511628211ull; };
  for (int r = 1; r <= table.records(); ++r)
    for (int f = 1; f <= table.fields(); ++f) {
      for (char c : table.text(r, f)) add(static_cast<unsigned char>(c));
      add(0xFF), add(0x00);
    }
  return digest;
}

PageFiles::DiskStamp PageFiles::stampOf(const QString& path) {
  const QFileInfo file(path);
  if (!file.exists()) return {};
  return {true, file.lastModified(), file.size()};
}

void PageFiles::remember(int page, const QString& path, const TableData& table) {
  const DiskStamp stamp = stampOf(path);
  entries_.at(size_t(page)) = {path, tableDigest(table), false, stamp, stamp};
}

void PageFiles::replacedByAnotherPage(int page) {
  Entry& entry = entries_.at(size_t(page));
  entry.replaced = true;
  entry.stamp = entry.reported = stampOf(entry.path);
}

std::optional<QString> PageFiles::path(int page) const {
  const Entry& entry = entries_.at(size_t(page));
  if (entry.path.isEmpty()) return std::nullopt;
  return entry.path;
}

bool PageFiles::shows(int page, const QString& path) const {
  const QString& own = entries_.at(size_t(page)).path;
  return !own.isEmpty() && QFileInfo(own).absoluteFilePath() == QFileInfo(path).absoluteFilePath();
}

std::optional<int> PageFiles::pageShowing(const QString& path, int except) const {
  // A page whose file was replaced already shows nothing of it.
  for (int page = 0; page < kPageCount; ++page)
    if (page != except && !entries_[size_t(page)].replaced && shows(page, path)) return page;
  return std::nullopt;
}

bool PageFiles::fileDiffers(int page, const TableData& table) const {
  const Entry& entry = entries_.at(size_t(page));
  return !entry.path.isEmpty() && (entry.replaced || entry.digest != tableDigest(table));
}

bool PageFiles::changedOnDisk(int page) const {
  const Entry& entry = entries_.at(size_t(page));
  return !entry.path.isEmpty() && !(stampOf(entry.path) == entry.stamp);
}

bool PageFiles::newDiskChange(int page) {
  if (!changedOnDisk(page)) return false;
  Entry& entry = entries_.at(size_t(page));
  const DiskStamp now = stampOf(entry.path);
  if (now == entry.reported) return false;
  entry.reported = now;
  return true;
}

}  // namespace ks
