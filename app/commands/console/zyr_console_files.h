// Which files the console and log commands may touch, and the clock the history uses.
//
// The history commands accept only the data folder's "cmd_history.ini"; the log commands read
// only regular files that lie directly in the wallet's log folder or the node's log folder
// (after symbolic links are resolved), and the log export never writes into either folder.
// The places default to the wallet's path settings; tests and benchmarks set their own.
//
// Threads: the places and the clock are set before commands run (tests, start-up) and read by
// every worker thread under one lock. historyMutex() orders every read and write of the
// history file in this process.
#pragma once

#include <cstddef>
#include <ctime>
#include <functional>
#include <mutex>
#include <string>

namespace ZyrConsoleFiles {

struct Places {
    std::string dataFolder;       // holds cmd_history.ini
    std::string walletLogFolder;  // the wallet's own log files
    std::string nodeLogFolder;    // the local node's log files
};

constexpr const char kHistoryFileName[] = "cmd_history.ini";
// The history file keeps the newest this many lines.
constexpr size_t kHistoryMaxLines = 10000;

Places places();
void setPlaces(const Places& places);
// Back to the wallet's path settings.
void resetPlaces();

// Seconds since the epoch; the system clock unless a test set another (an empty one restores it).
std::time_t now();
void setClock(std::function<std::time_t()> clock);

// `path` names the data folder's history file.
bool isHistoryFile(const std::string& path);
// `path` names a regular file directly in one of the two log folders.
bool isReadableLog(const std::string& path);
// `path` lies in one of the two log folders (at any depth), or is one of them.
bool isInLogFolder(const std::string& path);

std::mutex& historyMutex();

}  // namespace ZyrConsoleFiles
