// Node configuration files and the worker over them, on files in a temporary install
// folder: group and key edits, network on/off, pending updates, and saves that never
// lose the node's configuration.
#include "app/node/zyr_config_file.h"
#include "app/node/zyr_config_worker.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <unistd.h>

using Zyr::ConfigFile;
using Zyr::ConfigWorker;

namespace {

// Creates the parent folders first, so a name such as "network/a.cfg" needs no set-up of its own.
// The data is on disk once the helper returns, because the local QFile closes on leaving scope. A
// failed ASSERT_TRUE ends only this helper, not the test that called it.
void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Answers "<missing>" for a file that cannot be opened, so a comparison with "" passes only for a
// file that exists and is empty.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Near misses surround the entry [server] port=8089: port_tcp shares its prefix and comes first,
// an indented and a commented "port" follow it, and [other] has a port of its own. An edit that
// hits the wrong line shows up in the byte comparison with this text.
const QByteArray kNode = "# node settings\n"
                         "[general]\n"
                         "auto_online=false\n"
                         "\n"
                         "[server]\n"
                         "port_tcp=8079\n"
                         "port=8089\n"
                         "  port=1\n"
                         "#port=2\n"
                         "[other]\n"
                         "port=9000\n";

// Runs a scope without root's right to ignore file permissions (as "nobody" when the
// tests run as root; unchanged otherwise).
class WithoutRootRights {
public:
    // Only the effective user id changes. The real id stays root, which is what lets the
    // destructor switch back.
    WithoutRootRights() : m_switched(geteuid() == 0 && seteuid(65534) == 0) {}
    // Aborts if root cannot be regained, because the tests that follow in this process would
    // otherwise run as the wrong user.
    ~WithoutRootRights()
    {
        if (m_switched && seteuid(0) != 0)
            std::abort();
    }
    // Not copyable: the destruction of a copy would bring root back while the first object's scope
    // is still running.
    WithoutRootRights(const WithoutRootRights&) = delete;
    WithoutRootRights& operator=(const WithoutRootRights&) = delete;

private:
    bool m_switched;
};

// Mode 0755. QTemporaryDir creates its folder for the owner alone, so a test that drops to another
// user must open the path this way before that user can reach the files.
constexpr QFile::Permissions kOpenFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                           QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

struct EditCase {
    const char* name;
    const char* group;
    const char* key;
    const char* value;
    // The whole file after the save, byte for byte, so that changes to lines other than the edited
    // one are caught too.
    QByteArray expected;
};

// googletest builds a new fixture for each test, so every test gets its own empty folder, removed
// again along with m_dir.
class NodeConfigFileTest : public testing::Test {
protected:
    // The name may hold a subfolder: "network/a.cfg" gives <temp>/etc/network/a.cfg.
    QString path(const QString& name = QStringLiteral("vorteline-node.cfg")) const { return m_dir.path() + "/etc/" + name; }
    QTemporaryDir m_dir;
};

TEST_F(NodeConfigFileTest, GroupEditsKeepEveryUntouchedLine)
{
    // QByteArray::replace edits in place, so each expectation starts from a copy of kNode. The
    // search texts are long enough to occur once: "port=8089" picks the [server] entry and leaves
    // "port_tcp=8079" and "port=9000" alone.
    const EditCase cases[] = {
        {"new group appended as the last two lines", "plugins", "py_load", "true", kNode + "[plugins]\npy_load=true\n"},
        {"new key right after the group header", "general", "debug_mode", "true",
         QByteArray(kNode).replace("[general]\n", "[general]\ndebug_mode=true\n")},
        {"only the named group's entry changes", "other", "port", "1", QByteArray(kNode).replace("port=9000", "port=1")},
        {"key matched exactly, not as a prefix of port_tcp", "server", "port", "7",
         QByteArray(kNode).replace("port=8089", "port=7")},
        {"empty group leaves the file", "", "port", "7", kNode},
        {"empty key leaves the file", "server", "", "7", kNode},
        {"existing key rewritten", "general", "auto_online", "true",
         QByteArray(kNode).replace("auto_online=false", "auto_online=true")},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before the ConfigFile is built, since the constructor reads the lines.
        // Rewriting the file for each case also keeps the previous case's edit out.
        writeFile(path(), kNode);
        ConfigFile file(path());
        file.writeGroupValue(QString::fromUtf8(c.group), QString::fromUtf8(c.key), QString::fromUtf8(c.value));
        EXPECT_EQ(readFile(path()), kNode) << "edits stay in memory until saved";
        // Saving succeeds even when the edit was ignored, as with an empty group or key; the file
        // then keeps the same bytes.
        ASSERT_TRUE(file.saveFile());
        EXPECT_EQ(readFile(path()), c.expected);
    }
}

TEST_F(NodeConfigFileTest, ReadsAndFileWideWrites)
{
    writeFile(path(), kNode);
    ConfigFile file(path());
    EXPECT_EQ(file.readGroupValue("server", "port"), "8089");
    EXPECT_EQ(file.readGroupValue("server", "port_tcp"), "8079");
    EXPECT_EQ(file.readGroupValue("other", "port"), "9000");
    EXPECT_EQ(file.readGroupValue("server", "missing"), "");
    EXPECT_EQ(file.readGroupValue("", "port"), "");
    // The file-wide read takes the first exact "port" entry in any group, which is 8089 here and
    // not the 9000 further down.
    EXPECT_EQ(file.readConfigValue("port"), "8089");

    // A file-wide write only changes an existing entry. It has no group to put a new key in, so
    // "missing" leaves no trace in the saved text.
    file.writeConfigValue("missing", "1");
    file.writeConfigValue("port", "1");
    ASSERT_TRUE(file.saveFile());
    // Only the first match is rewritten; port=9000 in [other] stays.
    EXPECT_EQ(readFile(path()), QByteArray(kNode).replace("port=8089", "port=1"));
}

TEST_F(NodeConfigFileTest, LastLineWithoutLineEndAndCrLfLines)
{
    // The last line has no line end. The rewritten entry must gain one, or the appended group
    // header would run on from "name=abcd".
    writeFile(path(), "[general]\nname=abc");
    ConfigFile file(path());
    EXPECT_EQ(file.readGroupValue("general", "name"), "abc");
    file.writeGroupValue("general", "name", "abcd");
    file.writeGroupValue("extra", "k", "v");
    ASSERT_TRUE(file.saveFile());
    EXPECT_EQ(readFile(path()), "[general]\nname=abcd\n[extra]\nk=v\n");

    writeFile(path(), "[general]\r\nname=abc\r\n# note\r\n");
    ConfigFile crlf(path());
    // The value comes back without the carriage return that precedes the line feed.
    EXPECT_EQ(crlf.readGroupValue("general", "name"), "abc");
    crlf.writeGroupValue("general", "name", "x");
    ASSERT_TRUE(crlf.saveFile());
    // Only the rewritten line changes to a plain line feed; the header and the note keep their CR
    // LF endings.
    EXPECT_EQ(readFile(path()), "[general]\r\nname=x\n# note\r\n");

    // Here the unfinished last line is not edited itself, so appending the group has to end it
    // first. Without that the text would read "name=abc[extra]".
    writeFile(path(), "[general]\nname=abc");
    ConfigFile appended(path());
    appended.writeGroupValue("extra", "k", "v");
    ASSERT_TRUE(appended.saveFile());
    EXPECT_EQ(readFile(path()), "[general]\nname=abc\n[extra]\nk=v\n");
}

TEST_F(NodeConfigFileTest, NetworkStatusCommentsTheIdLine)
{
    writeFile(path("network/Dunmoor.cfg"), "[general]\n#id=0x1234\nidentity=x\nname=Dunmoor\n");
    ConfigFile file(path("network/Dunmoor.cfg"));
    EXPECT_FALSE(file.getNetworkStatus()) << "identity= is not an id entry";
    file.setNetworkStatus(true);
    EXPECT_TRUE(file.getNetworkStatus());
    // The entries of lines() keep their line ends. Index 1 is the id line, below the group header.
    EXPECT_EQ(file.lines()[1], "id=0x1234\n");
    file.setNetworkStatus(false);
    EXPECT_EQ(file.lines()[1], "#id=0x1234\n");
    // Switching off twice must not add a second "#", or one later switch-on would leave the line
    // commented.
    file.setNetworkStatus(false);
    EXPECT_EQ(file.lines()[1], "#id=0x1234\n");
    EXPECT_EQ(file.lines()[2], "identity=x\n");
    EXPECT_FALSE(file.getNetworkStatus());
}

TEST_F(NodeConfigFileTest, PendingUpdate)
{
    writeFile(path(), kNode);
    ConfigFile file(path());
    EXPECT_FALSE(file.checkUpdate());
    // Without a ".new" file there is nothing to apply: the answer is false and the file is left
    // alone.
    EXPECT_FALSE(file.updateFile());
    EXPECT_EQ(readFile(path()), kNode);

    writeFile(path() + ".new", "[general]\nauto_online=true\n");
    // This edit is never saved. It is there to show that applying the update rereads the file and
    // drops what was in memory.
    file.writeGroupValue("general", "x", "1");
    EXPECT_TRUE(file.checkUpdate());
    EXPECT_TRUE(file.updateFile());
    EXPECT_FALSE(QFile::exists(path() + ".new"));
    EXPECT_EQ(readFile(path()), "[general]\nauto_online=true\n");
    EXPECT_EQ(file.readGroupValue("general", "x"), "") << "unsaved edits are replaced";

    // An empty ".new" file still counts as an update: it is applied, empties the configuration and
    // is removed.
    writeFile(path() + ".new", "");
    EXPECT_TRUE(file.updateFile());
    EXPECT_FALSE(QFile::exists(path() + ".new"));
    EXPECT_EQ(readFile(path()), "");
}

TEST_F(NodeConfigFileTest, PendingUpdateKeptWhenItCannotBeSaved)
{
    const QString etc = m_dir.path() + "/etc";
    writeFile(path(), kNode);
    writeFile(path() + ".new", "[general]\nauto_online=true\n");
    // The temporary folder itself must be passable too, or the lowered user could not reach etc
    // and the test would fail for another reason.
    QFile::setPermissions(m_dir.path(), kOpenFolder);
    QFile::setPermissions(etc, kOpenFolder & ~QFile::Permissions(QFile::WriteOwner));  // no new files in etc
    // Starts as true so that the check below passes only if updateFile really answered false.
    bool updated = true;
    QString kept;
    {
        // Root ignores the missing write permission, so the refusal can only be seen with its
        // rights dropped. The block ends before the permissions are restored, which needs the
        // owner's rights again.
        WithoutRootRights rights;
        ConfigFile file(path());
        updated = file.updateFile();
        kept = file.readGroupValue("general", "auto_online");
    }
    // Restored before the checks, so that the temporary folder can be cleaned up even when one of
    // them fails.
    QFile::setPermissions(etc, kOpenFolder);
    EXPECT_FALSE(updated);
    EXPECT_EQ(kept, "false") << "a failed update changes nothing";
    EXPECT_TRUE(QFile::exists(path() + ".new"));
    EXPECT_EQ(readFile(path()), kNode);
}

TEST_F(NodeConfigFileTest, UnreadableFileIsNeverSavedOver)
{
    writeFile(path(), kNode);
    QFile::setPermissions(m_dir.path(), kOpenFolder);
    QFile::setPermissions(m_dir.path() + "/etc", kOpenFolder);
    // Write-only, even for the owner: the load fails while the file plainly exists. This differs
    // from a missing file, where there is no content to lose.
    ASSERT_TRUE(QFile::setPermissions(path(), QFile::WriteOwner));
    // Declared outside the block because the object must be loaded without root's rights but used
    // after they are back.
    std::unique_ptr<ConfigFile> file;
    {
        WithoutRootRights rights;
        file = std::make_unique<ConfigFile>(path());
    }
    // From here the file could be written, so the refused save below comes from the failed load
    // and not from the permissions.
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(file->lines().isEmpty());
    file->writeGroupValue("general", "auto_online", "true");
    // Saving now would replace the whole configuration with the single edited entry.
    EXPECT_FALSE(file->saveFile());
    EXPECT_EQ(readFile(path()), kNode);

    // Once the file reads again, the editor works on its real content.
    file->resetChanges();
    // The reset dropped the earlier edit together with the failed load, so it is made again.
    file->writeGroupValue("general", "auto_online", "true");
    EXPECT_TRUE(file->saveFile());
    EXPECT_EQ(readFile(path()), QByteArray(kNode).replace("auto_online=false", "auto_online=true"));
}

TEST_F(NodeConfigFileTest, SaveReplacesTheFileWithoutLeftovers)
{
    writeFile(path(), kNode);
    // Mode 0600 is narrower than what a new file usually gets, so a save that replaces the file
    // without carrying its permissions over would show.
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
    ConfigFile file(path());
    file.writeGroupValue("general", "auto_online", "true");
    ASSERT_TRUE(file.saveFile());
    // A temporary file left beside the configuration would appear as a second entry.
    EXPECT_EQ(QDir(m_dir.path() + "/etc").entryList(QDir::Files), QStringList{"vorteline-node.cfg"});
    // The mask keeps the owner, group and other bits and leaves out 0x0700, which Qt fills in for
    // the current user. Expected is 0x4000 | 0x2000 = 0x6000.
    EXPECT_EQ(QFile::permissions(path()) & (0x7000 | 0x0070 | 0x0007), QFile::ReadOwner | QFile::WriteOwner);
}

class ConfigWorkerTest : public NodeConfigFileTest {};

TEST_F(ConfigWorkerTest, ListsNetworkFilesAndIgnoresUnlistedNames)
{
    writeFile(path("network/a.cfg"), "[general]\nid=0x1\n");
    writeFile(path("network/B.CFG"), "[general]\n#id=0x2\n");
    writeFile(path("network/c.txt"), "x\n");
    writeFile(path(), kNode);
    ConfigWorker worker(m_dir.path() + "/etc");
    // The suffix is matched in any letter case and cut off. "B" before "a" is a case-sensitive
    // order; ignoring case would put "a" first.
    EXPECT_EQ(worker.getNetworkList(), (QStringList{"B", "a"}));
    EXPECT_TRUE(worker.getNetworkStatus("a"));
    EXPECT_FALSE(worker.getNetworkStatus("B"));
    EXPECT_FALSE(worker.getNetworkStatus("c"));
    worker.setNetworkStatus("B", true);
    worker.writeConfigValue("a", "general", "node-role", "master");
    // "c" is not in the list because of its .txt suffix, so the write is dropped and creates no
    // c.cfg either.
    worker.writeConfigValue("c", "general", "node-role", "master");
    EXPECT_EQ(worker.readConfigValue("a", "general", "node-role"), "master");
    EXPECT_EQ(worker.readConfigValue("c", "general", "node-role"), "");
    worker.saveAllChanges();
    EXPECT_EQ(readFile(path("network/B.CFG")), "[general]\nid=0x2\n");
    EXPECT_EQ(readFile(path("network/a.cfg")), "[general]\nnode-role=master\nid=0x1\n");
    EXPECT_EQ(readFile(path("network/c.txt")), "x\n");

    // A folder that does not exist gives a worker without files; queries answer false instead of
    // failing.
    ConfigWorker empty(m_dir.path() + "/nothing");
    EXPECT_TRUE(empty.getNetworkList().isEmpty());
    EXPECT_FALSE(empty.getNetworkStatus("a"));
    EXPECT_FALSE(empty.checkUpdate(false, "a"));
    EXPECT_FALSE(empty.updateFile(false, "a"));
}

TEST_F(ConfigWorkerTest, NodeFileEditsUpdatesAndReset)
{
    writeFile(path(), kNode);
    writeFile(path("network/a.cfg"), "[general]\nid=0x1\n");
    ConfigWorker worker(m_dir.path() + "/etc");

    worker.writeNodeValue("general", "auto_online", "true");
    EXPECT_EQ(worker.readNodeValue("general", "auto_online"), "true");
    // Nothing has been saved yet, so the reset brings back the "false" that is still on disk.
    worker.resetAllChanges();
    EXPECT_EQ(worker.readNodeValue("general", "auto_online"), "false");

    worker.writeNodePyhonPath();
    // The plugin folder lies beside the configuration folder: for <temp>/etc it is
    // <temp>/var/lib/plugins. kNode has no [plugins] group, so the write adds one.
    EXPECT_EQ(worker.readNodeValue("plugins", "py_path"), m_dir.path() + "/var/lib/plugins");

    writeFile(path() + ".new", "[general]\nauto_online=true\n");
    EXPECT_TRUE(worker.checkUpdate(true, ""));
    EXPECT_FALSE(worker.checkUpdate(false, "a"));
    // With true as the first argument the node's own file is meant and the network name is
    // ignored, even though "a" is a listed network.
    EXPECT_TRUE(worker.updateFile(true, "a"));
    EXPECT_EQ(readFile(path()), "[general]\nauto_online=true\n");
    EXPECT_FALSE(QFile::exists(path() + ".new"));
}

}  // namespace
