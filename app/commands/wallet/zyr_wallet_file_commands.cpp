#include "app/commands/wallet/zyr_wallet_file_commands.h"

#include "app/core/zyr_log_message.h"
#include "app/core/zyr_paths.h"
#include "app/core/zyr_private_files.h"
#include "app/json/wallet_interface.h"
#include "app/requests/zyr_local_node_requests.h"

#include <QFile>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The folder's absolute form with links and "." / ".." resolved (also for a folder that does
// not exist yet); empty for an empty text.
std::string normalFolder(const std::string& folder)
{
    if (folder.empty())
        return std::string();
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(fs::absolute(fs::path(folder), ec), ec);
    if (ec)
        return std::string();
    std::string text = p.string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

bool isWalletFolder(const std::string& folder)
{
    const std::string c = normalFolder(folder);
    if (c.empty())
        return false;
    for (const std::string& allowed : Zyr::walletFolders())
        if (allowed == c)
            return true;
    return false;
}

// "<name>_<digits>.backup", the name compared as plain text.
bool isBackupOf(const std::string& file, const std::string& name)
{
    static const std::string kExt = ".backup";
    if (file.size() < name.size() + 1 + kExt.size() || file.compare(0, name.size(), name) != 0 ||
        file[name.size()] != '_' || file.compare(file.size() - kExt.size(), kExt.size(), kExt) != 0)
        return false;
    for (size_t i = name.size() + 1; i < file.size() - kExt.size(); ++i)
        if (file[i] < '0' || file[i] > '9')
            return false;
    return true;
}

// A wallet file copied: read through the one reader (a regular file only, opened without
// blocking) and written as a new file, 0600, only where nothing is (a failed write leaves
// nothing behind). False when the copy was not made.
bool copyWalletFile(const fs::path& source, const fs::path& target)
{
    QByteArray bytes;
    if (Zyr::PrivateFiles::readRegular(QFile::decodeName(source.c_str()), &bytes) !=
        Zyr::PrivateFiles::ReadResult::Read)
        return false;
    return Zyr::PrivateFiles::writeNew(QFile::decodeName(target.c_str()), bytes) == 0;
}

ZyrJsonObject object1(const char* key, const ZyrJsonValue& value)
{
    ZyrJsonObject o;
    o.insert(key, value);
    return o;
}

}  // namespace

namespace Zyr {

std::vector<std::string> walletFolders()
{
    std::vector<std::string> folders;
    using namespace Zyr::WalletDefines::WalletStorage;
    const std::string node = ZyrLocalNodeRequests::walletPath();
    for (const std::string& f : {WALLET_PATH.toStdString(), WALLET_NODE_PATH.toStdString(), node}) {
        const std::string c = normalFolder(f);
        if (!c.empty())
            folders.push_back(c);
    }
    return folders;
}

}  // namespace Zyr

ZyrJsonValue ZyrRemoveWalletCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    if (!params.contains("walletList"))
        return object1("result", object1("success", false));
    const ZyrJsonObject list = params.value("walletList").toObject();
    const int total = list.size();
    int deleted = 0;
    for (const auto& [name, folderValue] : list.members()) {
        const std::string folder = folderValue.toString();
        // Only a wallet of one of the wallet folders, named as a plain file name.
        const bool allowed = ZyrWalletInterface::isSafeWalletName(name) && isWalletFolder(folder);
        if (!allowed || !ZyrWalletInterface::deleteWallet(folder, name)) {
            ZyrLogMessage(ZYR_LOG_WARNING, "ZyrRemoveWalletCommand")
                << "Failed to delete wallet:" << name << "at path:" << folder;
            continue;
        }
        ++deleted;
        std::error_code ec;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
            std::error_code kindError;
            if (!entry.is_regular_file(kindError) || !isBackupOf(entry.path().filename().string(), name))
                continue;
            std::error_code removeError;
            if (!fs::remove(entry.path(), removeError))
                ZyrLogMessage(ZYR_LOG_WARNING, "ZyrRemoveWalletCommand")
                    << "Error. Can't remove backup file " + entry.path().string();
        }
    }
    ZyrJsonObject result;
    result.insert("success", deleted == total);
    result.insert("message", std::to_string(deleted) + "/" + std::to_string(total));
    return object1("result", result);
}

ZyrJsonValue ZyrMoveWalletCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    const char* const kTag = "ZyrMoveWalletCommand";
    const std::string from = params.value("pathWalletsFrom").toString();
    const std::string to = params.value("pathWalletsTo").toString();
    auto failure = [&](int code) {
        ZyrLogMessage(ZYR_LOG_DEBUG, kTag) << "The wallet could not be transferred";
        ZyrJsonObject reply = object1("error", object1("code", code));
        reply.insert("result", object1("success", false));
        return reply;
    };
    // A wallet file of a wallet folder, copied into another wallet folder.
    const fs::path source(from);
    const bool walletFile = source.extension() == ".vwallet" && isWalletFolder(source.parent_path().string());
    if (to.empty() || from.find(to) != std::string::npos || !walletFile || !isWalletFolder(to))
        return failure(1);
    const fs::path target = fs::path(to) / source.filename();
    std::error_code ec;
    if (fs::exists(target, ec)) {
        ZyrLogMessage(ZYR_LOG_DEBUG, kTag) << "The file already exists.";
        return object1("result", object1("success", true));
    }
    if (!fs::exists(source, ec)) {
        ZyrLogMessage(ZYR_LOG_DEBUG, kTag) << "File not found.";
        return failure(0);
    }
    if (!copyWalletFile(source, target)) {
        ZyrLogMessage(ZYR_LOG_DEBUG, kTag) << "Wallet not copied.";
        return failure(0);
    }
    ZyrLogMessage(ZYR_LOG_DEBUG, kTag) << "Wallet copied.";
    return object1("result", object1("success", true));
}

ZyrJsonValue ZyrMigrateWalletsCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    const char* const kTag = "ZyrMigrateWalletsCommand";
    const std::string from = params.value("pathWalletsFrom").toString();
    const std::string to = params.value("pathWalletsTo").toString();
    std::string source = from;
    if (from == "default")
        source = ZyrLocalNodeRequests::walletPath();
    auto refuse = [&](const std::string& text, zyr_log_level level = ZYR_LOG_WARNING) {
        ZyrLogMessage(level, kTag) << text;
        return object1("error", text);
    };
    if (source.empty())
        return refuse("The path to the source directory is not specified.");
    if (to.empty())
        return refuse("The path to the destination directory is not specified.");
    if (!isWalletFolder(to))
        return refuse("The destination is not a wallet folder: " + to);
    std::error_code ec;
    if (!fs::is_directory(source, ec))
        return refuse("The source wallet directory is missing or access rights are missing.: " + source);
    if (!fs::exists(to, ec)) {
        ZyrLogMessage(ZYR_LOG_DEBUG, kTag) << "Creating destination directory: " + to;
        std::error_code createError;
        fs::create_directories(to, createError);
        if (createError || !fs::is_directory(to, ec))
            return refuse("Couldn't create a folder: " + to);
    }
    std::string failed;
    for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
        std::error_code kindError;
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file(kindError) || (ext != ".vwallet" && ext != ".backup"))
            continue;
        const std::string name = entry.path().filename().string();
        const fs::path target = fs::path(to) / name;
        if (fs::exists(target, ec)) {
            ZyrLogMessage(ZYR_LOG_DEBUG, kTag)
                << "The file already exists in the destination directory:" << name;
            continue;
        }
        if (copyWalletFile(entry.path(), target)) {
            ZyrLogMessage(ZYR_LOG_DEBUG, kTag) << "Copying is successful:" << name;
        } else {
            ZyrLogMessage(ZYR_LOG_WARNING, kTag) << "Couldn't copy the file:" << name;
            failed += (failed.empty() ? "" : ", ") + name;
        }
    }
    // A wallet that could not be copied is reported: the caller must not take the
    // migration for complete.
    if (!failed.empty())
        return object1("error", "Couldn't copy the file: " + failed);
    return object1("result", "Success");
}
