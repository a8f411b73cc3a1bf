// The file work behind the log export and the log tail; see zyr_log_files.h.
#include "app/commands/console/zyr_log_files.h"

#include "sdk/core/zyr_file_utils.h"
#include "sdk/core/zyr_file_write.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ZyrLogFiles {

namespace {

// Owns one descriptor and closes it on every way out of a function. Copying is deleted because two
// owners would close the same number twice, and the second close could hit a file opened in
// between.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    // Hands the descriptor to the caller, who then has to close it; the destructor sees -1 and
    // does nothing.
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// Returns what one read gives: fewer bytes than asked for are normal, 0 is the end of the file,
// negative is an error other than an interruption.
ssize_t readSome(int fd, char* buffer, size_t size)
{
    ssize_t n;
    do
        n = ::read(fd, buffer, size);
    while (n < 0 && errno == EINTR);
    return n;
}

// Fills the whole buffer or fails. Reaching the end of the file early counts as failure, which is
// how tailLines notices that the file shrank.
bool preadAll(int fd, char* buffer, size_t size, off_t offset)
{
    while (size > 0) {
        const ssize_t n = ::pread(fd, buffer, size, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        buffer += n;
        size -= static_cast<size_t>(n);
        offset += n;
    }
    return true;
}

// Makes the rename itself last through a crash. Errors are ignored because the target is already
// in place by then. An empty folder stands for the working directory.
void syncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

bool writeAll(int fd, const char* data, size_t size)
{
    return zyr_file_write_full(fd, data, size) == 0;
}

bool copyFile(const std::string& source, const std::string& target, std::string& error,
              std::vector<size_t>* reads)
{
    Fd in(zyr_file_open_regular(source.c_str(), 0));
    if (in.get() < 0) {
        error = "Cannot open source file for reading: " + source;
        return false;
    }
    const fs::path targetPath(target);
    // The temporary file sits in the target's own folder because rename cannot cross file systems.
    // For "/a/b.log" the pattern is "/a/.b.log.zyrtmp.XXXXXX"; mkostemp overwrites the six X in
    // place, so the string must be writable and holds the real name only afterwards.
    std::string pattern = (targetPath.parent_path() / ("." + targetPath.filename().string() + ".zyrtmp.XXXXXX")).string();
    Fd out(::mkostemp(pattern.data(), O_CLOEXEC));
    if (out.get() < 0) {
        error = "Cannot open target file for writing: " + target;
        return false;
    }
    const std::string temporary = pattern;
    // release() comes before the close so that the destructor of `out` does not close the
    // descriptor again. Returning false lets a caller write `return fail(...)`.
    auto fail = [&](const std::string& why) {
        ::close(out.release());
        ::unlink(temporary.c_str());
        error = why;
        return false;
    };
    char buffer[kCopyBlock];
    for (;;) {
        const ssize_t n = readSome(in.get(), buffer, sizeof buffer);
        if (n < 0)
            return fail("Error reading source file: " + source);
        // The closing read of 0 is recorded too: 20000 bytes in full blocks give 8192, 8192, 3616,
        // 0.
        if (reads)
            reads->push_back(static_cast<size_t>(n));
        if (n == 0)
            break;
        if (!writeAll(out.get(), buffer, static_cast<size_t>(n)))
            return fail("Error writing target file: " + target);
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the target's
    // name on an incomplete file.
    if (zyr_file_sync_close(out.release()) != 0) {
        ::unlink(temporary.c_str());
        error = "Error writing target file: " + target;
        return false;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        error = "Cannot replace target file: " + target + " (" + std::strerror(errno) + ")";
        return false;
    }
    syncFolder(targetPath.parent_path());
    return true;
}

bool tailLines(const std::string& path, int count, std::vector<std::string>& lines)
{
    lines.clear();
    Fd fd(zyr_file_open_regular(path.c_str(), 0));
    if (fd.get() < 0)
        return false;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // Must come before `count` is compared with a size_t below, where a negative value would turn
    // huge.
    count = std::clamp(count, 0, kTailMaxLines);
    if (count == 0 || st.st_size == 0)
        return true;

    // Read blocks backwards until they hold `count` line ends before the last line, the file's
    // start is reached, or the byte bound is. Blocks are kept newest first and joined once.
    constexpr size_t kBlock = 64 * 1024;
    // The size is taken once, so lines appended during the read are not part of the answer.
    off_t end = st.st_size;
    std::vector<std::string> blocks;
    size_t held = 0;
    int breaks = 0;
    bool complete = false;  // the text starts at the file's start or right after a line end
    // The test is `<=` so that one block past the bound is read: only a text longer than
    // kTailMaxBytes shows that something has to be cut. The text therefore never exceeds the bound
    // by more than one block.
    while (end > 0 && !complete && held <= kTailMaxBytes) {
        const size_t size = static_cast<size_t>(std::min<off_t>(end, static_cast<off_t>(kBlock)));
        std::string block(size, '\0');
        if (!preadAll(fd.get(), block.data(), size, end - static_cast<off_t>(size)))
            break;  // the file shrank: answer what was read
        // Has to be worked out before `end` moves; it is true for the first block read only.
        const bool fileEnd = end == st.st_size;
        end -= static_cast<off_t>(size);
        size_t i = size;
        while (i > 0) {
            --i;
            // The file's final line end closes its last line and starts none.
            if (block[i] != '\n' || (fileEnd && i == size - 1))
                continue;
            // For "a\nb\nc\n" and count 2 the final line end is skipped, the one after b is the
            // first and the one after a the second, so "a\n" is erased and "b\nc\n" stays.
            if (++breaks == count) {
                block.erase(0, i + 1);
                complete = true;
                break;
            }
        }
        held += block.size();
        blocks.push_back(std::move(block));
    }
    complete = complete || end == 0;
    std::string text;
    text.reserve(held);
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
        text += *it;

    size_t start = 0;
    if (text.size() > kTailMaxBytes) {
        // Whole lines within the last kTailMaxBytes bytes; a newest line longer than that keeps
        // its last bytes.
        const size_t from = text.size() - kTailMaxBytes;
        // The search starts one byte before the window, so a line that begins exactly at `from` is
        // kept whole. `from` is at least 1 here, so the subtraction cannot wrap.
        const size_t nl = text.find('\n', from - 1);
        if (nl != std::string::npos && nl + 1 < text.size()) {
            start = nl + 1;
        } else {
            // The closing line end is left out of the count, so a too long newest line keeps a
            // full kTailMaxBytes bytes of its own.
            const size_t lineEnd = text.back() == '\n' ? text.size() - 1 : text.size();
            start = lineEnd > kTailMaxBytes ? lineEnd - kTailMaxBytes : 0;
        }
    } else if (!complete) {
        // The file shrank while it was read: the oldest line may be cut, so it goes.
        const size_t nl = text.find('\n');
        if (nl != std::string::npos && nl + 1 < text.size())
            start = nl + 1;
    }
    size_t pos = start;
    while (pos < text.size()) {
        size_t stop = text.find('\n', pos);
        if (stop == std::string::npos)
            stop = text.size();
        size_t len = stop - pos;
        // Cuts a single '\r' only, and an empty line stays in the answer as "".
        if (len > 0 && text[pos + len - 1] == '\r')
            --len;
        lines.emplace_back(text, pos, len);
        pos = stop + 1;
    }
    if (lines.size() > static_cast<size_t>(count))
        lines.erase(lines.begin(), lines.end() - count);
    return true;
}

}  // namespace ZyrLogFiles
