// Which files the console and log commands may touch; see zyr_console_files.h.
#include "app/commands/console/zyr_console_files.h"

#include "app/core/zyr_paths.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace ZyrConsoleFiles {

namespace {

// Guards both the custom places and the custom clock; customPlaces and customClock take no lock
// themselves, so their callers must hold it.
std::mutex& settingsMutex()
{
    static std::mutex lock;
    return lock;
}

std::optional<Places>& customPlaces()
{
    static std::optional<Places> places;
    return places;
}

std::function<std::time_t()>& customClock()
{
    static std::function<std::time_t()> clock;
    return clock;
}

Places defaultPlaces()
{
    Places p;
    p.dataFolder = Zyr::WalletDefines::WalletStorage::DATA_PATH.toStdString();
    p.walletLogFolder = Zyr::WalletDefines::WalletStorage::LOG_PATH.toStdString();
    p.nodeLogFolder = Zyr::UiSdkDefines::VortelineNode::LOG_PATH;
    return p;
}

// The absolute form of `path` with every symbolic link resolved as far as it exists; empty
// when the text is empty or the file system cannot tell.
fs::path resolved(const std::string& path)
{
    if (path.empty())
        return fs::path();
    // The weak form accepts a path whose last part does not exist yet, so a history file can be
    // recognised before its first line is written.
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(fs::path(path), ec), ec);
    return ec ? fs::path() : p;
}

// Compares whole path components, not text: folder /a/log holds /a/log/x and /a/log itself, but
// not /a/logs/x.
bool isWithin(const fs::path& path, const fs::path& folder)
{
    if (path.empty() || folder.empty())
        return false;
    auto f = folder.begin();
    auto p = path.begin();
    for (; f != folder.end(); ++f, ++p) {
        if (f->empty())
            continue;  // a trailing separator
        if (p == path.end() || *p != *f)
            return false;
    }
    return true;
}

}  // namespace

// Returns a copy, so a caller keeps one consistent set of folders even if setPlaces runs
// meanwhile.
Places places()
{
    std::lock_guard<std::mutex> lock(settingsMutex());
    return customPlaces() ? *customPlaces() : defaultPlaces();
}

void setPlaces(const Places& places)
{
    std::lock_guard<std::mutex> lock(settingsMutex());
    customPlaces() = places;
}

void resetPlaces()
{
    std::lock_guard<std::mutex> lock(settingsMutex());
    customPlaces().reset();
}

std::time_t now()
{
    std::function<std::time_t()> clock;
    {
        std::lock_guard<std::mutex> lock(settingsMutex());
        // Copied under the lock but called after its release: a clock that itself called into
        // these settings would otherwise block on the mutex.
        clock = customClock();
    }
    return clock ? clock() : std::time(nullptr);
}

void setClock(std::function<std::time_t()> clock)
{
    std::lock_guard<std::mutex> lock(settingsMutex());
    customClock() = std::move(clock);
}

bool isHistoryFile(const std::string& path)
{
    const Places p = places();
    if (p.dataFolder.empty())
        return false;
    // The expected path is resolved like the given one, so a data folder reached through a
    // symbolic link still matches.
    const fs::path wanted = resolved((fs::path(p.dataFolder) / kHistoryFileName).string());
    const fs::path given = resolved(path);
    // Without the empty test, two paths that both failed to resolve would compare equal.
    return !given.empty() && given == wanted;
}

bool isReadableLog(const std::string& path)
{
    const fs::path file = resolved(path);
    std::error_code ec;
    if (file.empty() || !fs::is_regular_file(file, ec))
        return false;
    const Places p = places();
    for (const std::string& folder : {p.walletLogFolder, p.nodeLogFolder}) {
        const fs::path root = resolved(folder);
        // The file must lie directly in a log folder: with /a/log, /a/log/x.log passes and
        // /a/log/old/x.log does not. Links are resolved first, so a link there to a file elsewhere
        // is judged by its target's folder.
        if (!root.empty() && file.parent_path() == root)
            return true;
    }
    return false;
}

// Wider than isReadableLog: subfolders and the folder itself count, and the target need not exist.
bool isInLogFolder(const std::string& path)
{
    const fs::path target = resolved(path);
    const Places p = places();
    for (const std::string& folder : {p.walletLogFolder, p.nodeLogFolder})
        if (isWithin(target, resolved(folder)))
            return true;
    return false;
}

// The save command holds this from reading the old lines to writing the new one, so two saves in
// this process cannot both count the same old content.
std::mutex& historyMutex()
{
    static std::mutex lock;
    return lock;
}

}  // namespace ZyrConsoleFiles
