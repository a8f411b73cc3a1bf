// The file work behind the log export and the log tail, without Qt, so that benchmarks reach it
// alone.
//
// copyFile copies in blocks of kCopyBlock bytes into a temporary file beside the target
// (created 0600), flushes it to disk and renames it over the target, so the target is either
// untouched or the whole copy; a temporary of a failed copy is removed. tailLines reads from
// the file's end, so its cost grows with the lines asked for, not with the file.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ZyrLogFiles {

constexpr size_t kCopyBlock = 8192;
// The tail answers at most this many lines, and at most this many bytes of them: a line that
// would pass the byte bound ends the answer (the newest line alone is cut to its last bytes).
constexpr int kTailMaxLines = 10000;
constexpr size_t kTailMaxBytes = 8u << 20;

// Copies `source` onto `target` through a temporary file; true when the target holds the whole
// copy. `reads`, when given, receives the size of every read of the source. `error` names the
// failure.
bool copyFile(const std::string& source, const std::string& target, std::string& error,
              std::vector<size_t>* reads = nullptr);

// The last `count` lines of `path` in file order, each without its line end ("\n" or "\r\n");
// a last line without a line end counts. `count` is held to 0..kTailMaxLines. False when the
// file does not open.
bool tailLines(const std::string& path, int count, std::vector<std::string>& lines);

// Writes all of `data` to the open descriptor `fd`, retrying after interruptions.
bool writeAll(int fd, const char* data, size_t size);

}  // namespace ZyrLogFiles
