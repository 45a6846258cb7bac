#pragma once
// A journal file: lines appended one at a time, readable by its owner only,
// kept under a size limit by renaming it to "<name>.1" (replacing an older
// one) before a line would take it past the limit.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace ks {

// Appends `line` and a LF to `path`, creating the file (mode 0600) and its
// folder (mode 0700) when missing, and taking group and other access away
// from an existing file. Writers in other processes wait for each other.
// Empty on success; otherwise the system's text for the failing step, and
// the file is as it was. Only plain files are written (a link is not followed).
std::string appendJournalLine(const std::filesystem::path& path, std::string_view line, std::uintmax_t limit);

}  // namespace ks
