#pragma once
// Files a run writes under a hidden name before renaming them into place (the files written
// aside, the printouts). Their names carry the writer's host and process id,
// `.PREFIX-HOST-PID-XXXXXX`, HOST being the host name with every character but a letter, a
// digit or a dot made `_` and cut to HostFieldLength, so that the pid is read back from the
// name whatever the host is called; a drive that two machines share holds both their ones:
// - while registered, a temporary is removed when the run is ended by SIGTERM, SIGINT or
//   SIGHUP, by this process only (a forked child never removes its parent's), and the signal
//   then ends the run as it would have;
// - one left by a run killed outright (kill -9, a power cut) is removed when a later run on
//   the same host next makes a temporary in that folder and finds its process gone, never
//   while the copy that writes it still runs (another user's process counts as running) and
//   never one of another host.
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace tvx {

// Removes the stale temporaries of `dir`, then creates `dir/.PREFIX-HOST-PID-XXXXXXSUFFIX`
// exclusively (mode 0600), registered, and returns its open descriptor; -1 with errno set when
// it cannot be made (EMFILE when too many are
// registered at once).
int CreateTemporary(const std::filesystem::path& dir, std::string_view prefix, std::string_view suffix,
                    std::filesystem::path& created);
// After the temporary has been renamed into place or removed.
void UnregisterTemporary(const std::filesystem::path& path);

// The prefixes of the program's temporaries.
inline constexpr std::string_view WriteAsidePrefix = "tvx-write";
inline constexpr std::string_view PrintoutPrefix = "printing";

// The host field of a host so named, and of this machine's temporaries.
inline constexpr std::size_t HostFieldLength = 32;
std::string HostFieldOf(std::string_view hostName);
std::string HostField();

// Removes the program's temporaries in `dir` (regular files named `.tvx-write-HOST-PID-...` or
// `.printing-HOST-PID-...`) of this host whose writer process is gone; returns how many it
// removed.
int RemoveStaleTemporaries(const std::filesystem::path& dir);

// The process's umask, which every file or folder the program makes takes off its mode (0666 for
// a file, 0777 for a folder), as open and mkdir would.
mode_t CreationMask();
// The mode of a new file: 0666 less the umask.
mode_t NewFileMode();

}  // namespace tvx
