#pragma once
// Replacing a file so that it is either wholly the new content or untouched:
// the content goes to a temporary file ".NAME.<process>.<n>.tmp" in the same
// folder, is synced to the disk, and the temporary is then renamed over the
// target. Each save first removes the temporaries that killed saves left in
// its folder (their process gone, no lock held on them).

#include <filesystem>
#include <string>
#include <string_view>

namespace ks {

struct AtomicWriteResult {
  enum class Status {
    Ok,
    CannotCreate,  // the target is not a plain file or not writable, or no file can be made in its folder
    WriteFailed,   // writing, syncing or renaming failed; the target is untouched
  };
  Status status = Status::Ok;
  std::string systemError;  // the system's text for the failing step
};

// Who may read a file that a write creates: whoever the umask lets, or its
// owner alone (a file that holds passwords).
enum class FileAccess { Shared, OwnerOnly };

// The access of a new file of the table of `page`, whatever its format: the
// operators table holds the operators' passwords, so its files are their
// owner's alone, as the line trace and the journal are.
FileAccess tableFileAccess(int page);

// Writes `content` to `target`, creating it or replacing it whole. A new
// target gets `access`. An existing target keeps its permission bits, but
// is made its owner's alone (0600) for `FileAccess::OwnerOnly`, and, where
// allowed, keeps its owner; a symbolic
// link is followed, so the file it names is replaced. A folder, device, pipe
// or socket is never replaced. On every failure the
// temporary file is removed and the target is as it was.
// One exception: an existing, writable target in a folder where no file may
// be made (no write permission on the folder) is written in place and synced;
// a full disk is found before a byte changes, but a crash or an I/O error
// during that write can leave it half written.
AtomicWriteResult replaceFileAtomically(const std::filesystem::path& target, std::string_view content,
                                        FileAccess access = FileAccess::Shared);

}  // namespace ks
