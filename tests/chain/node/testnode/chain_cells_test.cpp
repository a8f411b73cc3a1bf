// Damaged and full cells of a node that synchronises from a peer holding the whole chain, with
// test node processes and real cell files: node a loads every block, node b starts from a cell
// the test damaged (or on a disk that fills up) and must end with every block once in its file,
// also after a restart. The full disk is a small tmpfs where this process may mount one (as
// root) and, in every run, the test node's made-up full disk (writes under the cells folder
// cut short, then ENOSPC), so that the run does not depend on mount rights.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/chain/node/testnode/seeded_chain.h"
#include "tests/chain/node/testnode/test_node_client.h"
#include "tests/support/zyr_test_time.h"

namespace {

using namespace seeded_chain;
using bytes_t = std::vector<uint8_t>;

const std::string c_chain_info = R"({"op":"chain_info","net":"Dunmoor","chain":"main"})";
const std::string c_online = R"({"op":"net_go","net":"Dunmoor","state":"ONLINE"})";

bytes_t read_all(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    return bytes_t(std::istreambuf_iterator<char>(f), {});
}

// The records of a cell file, in order; `whole` false when bytes follow the last whole record.
std::vector<bytes_t> records_of(const bytes_t &file, bool *whole = nullptr)
{
    std::vector<bytes_t> out;
    size_t pos = ZYR_CHAIN_CELL_FILE_HEADER_SIZE;
    while (pos + 8 <= file.size()) {
        uint64_t size = 0;
        for (int i = 0; i < 8; i++)
            size |= (uint64_t)file[pos + i] << (8 * i);
        if (!size || size > file.size() - pos - 8)
            break;
        out.emplace_back(file.begin() + (long)pos + 8, file.begin() + (long)(pos + 8 + size));
        pos += 8 + size;
    }
    if (whole)
        *whole = pos == file.size();
    return out;
}

std::vector<std::string> kept_copies(const std::string &cells)
{
    std::vector<std::string> out;
    for (const auto &e : std::filesystem::directory_iterator(cells))
        if (e.path().filename().string().rfind("0.vchaincell.damaged-", 0) == 0)
            out.push_back(e.path().string());
    return out;
}

// Lines of node i's log file holding the text, from byte `from` on (its size before a restart).
size_t log_count(ZyrTestNodes &nodes, size_t i, const std::string &text, size_t from = 0)
{
    const bytes_t all = read_all(nodes.folder(i) + "/node.log");
    std::istringstream in(std::string(all.begin() + (long)std::min(from, all.size()), all.end()));
    size_t n = 0;
    for (std::string l; std::getline(in, l);)
        n += l.find(text) != std::string::npos;
    return n;
}

size_t log_size(ZyrTestNodes &nodes, size_t i) { return read_all(nodes.folder(i) + "/node.log").size(); }

// Waits until one more round of the peer's atoms has ended unacknowledged (the peer's time-out,
// told to node i), after which node i asks again.
void wait_next_round(ZyrTestNodes &nodes, size_t i)
{
    const std::string ended = "got error on his side: 'SYNCHRONIZATION_TIMEOUT'";
    const size_t before = log_count(nodes, i, ended);
    EXPECT_TRUE(nodes.waitFor(i, c_chain_info,
                              [&](const ZyrTestNodeReply &) { return log_count(nodes, i, ended) > before; },
                              zyr_test::scaled_ms(20000)));
}

// A tmpfs of `kib` KiB on the folder while it lives, where this process may mount one.
class small_tmpfs {
public:
    small_tmpfs(const std::string &dir, int kib, bool wanted = true) : m_dir(dir)
    {
        std::filesystem::create_directories(dir);
        m_ok = wanted && geteuid() == 0 && !mount("tmpfs", dir.c_str(), "tmpfs", 0, ("size=" + std::to_string(kib) + "k").c_str());
    }
    ~small_tmpfs()
    {
        if (m_ok)
            umount2(m_dir.c_str(), MNT_DETACH);
    }
    small_tmpfs(const small_tmpfs &) = delete;
    small_tmpfs &operator=(const small_tmpfs &) = delete;
    bool ok() const { return m_ok; }
    bool grow(int kib)
    {
        return m_ok && !mount("tmpfs", m_dir.c_str(), "tmpfs", MS_REMOUNT, ("size=" + std::to_string(kib) + "k").c_str());
    }

private:
    std::string m_dir;
    bool m_ok = false;
};

// Node a holds `blocks` in its cell; node b's cell holds `b_records` (none: b starts empty).
void seed(ZyrTestNodes &nodes, size_t a, size_t b, const std::vector<bytes_t> &blocks,
          const std::vector<bytes_t> &b_records)
{
    seed_pair(nodes, a, b, blocks);
    if (!b_records.empty())
        write_cell(nodes.folder(b), "main", 1, b_records);
    nodes.peer(a, b);
}

// Nodes a (0) and b (1) as seed() makes them, started (false when they did not); b's cell file
// as the test wrote it.
bool start_pair(ZyrTestNodes &nodes, const std::vector<bytes_t> &blocks, const std::vector<bytes_t> &b_records,
                bytes_t *found)
{
    const size_t a = nodes.add("a"), b = nodes.add("b");
    seed(nodes, a, b, blocks, b_records);
    *found = read_all(nodes.folder(b) + "/cells/0.vchaincell");
    return !testing::Test::HasFatalFailure() && nodes.startAll();
}

// Both ask for ONLINE; b ends with every block, in order, each once in its file, and loads them
// all again after a restart.
void expect_synchronised(ZyrTestNodes &nodes, size_t a, size_t b, const std::vector<bytes_t> &blocks)
{
    for (size_t i : {a, b})
        ASSERT_TRUE(nodes.command(i, c_online).ok());
    const int64_t n = (int64_t)blocks.size();
    ASSERT_TRUE(nodes.waitFor(b, c_chain_info, [&](const ZyrTestNodeReply &r) { return r.num("atoms") == n; },
                              zyr_test::scaled_ms(30000)));
    EXPECT_EQ(nodes.command(b, c_chain_info).str("last_hash"), nodes.command(a, c_chain_info).str("last_hash"));
    ASSERT_TRUE(nodes.stop(b)) << nodes.statusText(b);
    bool whole = false;
    EXPECT_EQ(records_of(read_all(nodes.folder(b) + "/cells/0.vchaincell"), &whole), blocks);
    EXPECT_TRUE(whole);
    ASSERT_TRUE(nodes.start(b)) << nodes.error();
    EXPECT_EQ(nodes.command(b, c_chain_info).num("atoms"), n);
    std::vector<std::string> expect;
    for (const auto &blk : blocks)
        expect.push_back(hex(blk.data(), blk.size()));
    EXPECT_EQ(nodes.command(b, R"({"op":"chain_atoms","net":"Dunmoor","chain":"main"})").list("atoms"), expect);
}

// A refused record: the first start loads the records before it (and before the one it does
// not follow), keeps the file as found and cuts the rest; what synchronisation brings then
// follows the loaded records, and a restart loads every block.
TEST(ChainCells, ARefusedRecordIsCutAndWhatFollowsLoadsAtTheNextStart)
{
    struct damage_case {
        const char *name;
        size_t blocks;
        std::function<void(std::vector<bytes_t> &)> damage;
        int64_t loaded;
        std::vector<std::string> texts;  // in the error line
    };
    const damage_case cases[] = {
        {"record 3 holds block 5", 10, [](std::vector<bytes_t> &r) { r[3] = r[5]; }, 2,
         {"record 3 (offset", "does not follow record 2"}},
        {"a flip inside block 3 of 40", 40, [](std::vector<bytes_t> &r) { r[3][r[3].size() - 5] ^= 0x10; }, 3,
         {"record 4 (offset", "does not follow record 3", "either may hold the damage"}},
        {"block 3 dated a year ahead", 10,
         [](std::vector<bytes_t> &r) {
             auto *h = (zyr_chain_block_t *)r[3].data();
             h->hdr.ts_created += 366ull * 24 * 3600;
         },
         3, {"(record 3) is refused"}},
    };
    for (const damage_case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<bytes_t> blocks = make_blocks(make_datums(c.blocks));
        std::vector<bytes_t> records = blocks;
        c.damage(records);
        ZyrTestNodes nodes;
        const size_t a = 0, b = 1;
        bytes_t damaged;
        ASSERT_TRUE(start_pair(nodes, blocks, records, &damaged)) << nodes.error();
        const std::string cells = nodes.folder(b) + "/cells";

        EXPECT_EQ(nodes.command(b, c_chain_info).num("atoms"), c.loaded);
        std::string error_line;
        {
            std::ifstream log(nodes.folder(b) + "/node.log");
            for (std::string l; std::getline(log, l);)
                if (l.find("is damaged") != std::string::npos)
                    error_line = l;
        }
        for (const std::string &t : c.texts)
            EXPECT_NE(error_line.find(t), std::string::npos) << t << " not in: " << error_line;
        const std::vector<std::string> copies = kept_copies(cells);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(read_all(copies[0]), damaged);
        EXPECT_EQ(records_of(read_all(cells + "/0.vchaincell")),
                  std::vector<bytes_t>(blocks.begin(), blocks.begin() + c.loaded));

        expect_synchronised(nodes, a, b, blocks);
        EXPECT_TRUE(nodes.stop(a)) << nodes.statusText(a);
        EXPECT_TRUE(nodes.stop(b)) << nodes.statusText(b);
    }
}

// A cell whose first record the chain refuses (here a block that is no genesis) says more of
// the node's settings than of the file: it is kept whole, nothing is cut or added behind it,
// and the log says so, also when a peer offers the chain meanwhile.
TEST(ChainCells, ARefusedFirstRecordKeepsTheFileWhole)
{
    const std::vector<bytes_t> blocks = make_blocks(make_datums(6));
    const std::vector<bytes_t> records(blocks.begin() + 1, blocks.end());
    ZyrTestNodes nodes;
    const size_t a = 0, b = 1;
    bytes_t found;
    ASSERT_TRUE(start_pair(nodes, blocks, records, &found)) << nodes.error();
    const std::string cells = nodes.folder(b) + "/cells";
    EXPECT_EQ(nodes.command(b, c_chain_info).num("atoms"), 0);
    EXPECT_EQ(log_count(nodes, b, "its first record is refused; the file is kept whole"), 1u) << nodes.logTail(b, 20);
    for (size_t i : {a, b})
        ASSERT_TRUE(nodes.command(i, c_online).ok());
    wait_next_round(nodes, b);
    EXPECT_EQ(read_all(cells + "/0.vchaincell"), found);
    EXPECT_TRUE(kept_copies(cells).empty());
    EXPECT_EQ(log_count(nodes, b, "are cut off"), 0u);
    EXPECT_TRUE(nodes.stop(a)) << nodes.statusText(a);
    EXPECT_TRUE(nodes.stop(b)) << nodes.statusText(b);
    EXPECT_EQ(read_all(cells + "/0.vchaincell"), found);
}

// How a test makes b's cells folder full: a tmpfs that holds about a third of the chain, or
// the test node's made-up full disk with as much room.
struct full_disk {
    bool tmpfs;
    const char *name;
};
const full_disk c_disks[] = {{true, "a small tmpfs"}, {false, "writes failing as on a full disk"}};

// A full cells folder: b stores what fits, its chain holds exactly what its file holds, it says
// so once and announces no cut, it keeps its peer meanwhile, and it goes on when there is room
// again.
TEST(ChainCells, AFullDiskStopsAddingAndAddingResumesWhenSpaceReturns)
{
    const std::vector<bytes_t> blocks = make_blocks(make_datums(40));
    size_t total = ZYR_CHAIN_CELL_FILE_HEADER_SIZE;
    for (const bytes_t &blk : blocks)
        total += 8 + blk.size();
    const int kib = (int)(total / 3 / 1024) + 4;
    for (const full_disk &d : c_disks) {
        SCOPED_TRACE(d.name);
        ZyrTestNodes nodes;
        size_t a = nodes.add("a"), b = nodes.add("b");
        seed(nodes, a, b, blocks, {});
        ASSERT_FALSE(HasFatalFailure());
        const std::string cells = nodes.folder(b) + "/cells";
        small_tmpfs fs(cells, kib, d.tmpfs);
        if (d.tmpfs && !fs.ok()) {
            std::printf("no tmpfs can be mounted here (not root, or no right to mount): that case is left out\n");
            continue;
        }
        if (!d.tmpfs)
            std::ofstream(nodes.folder(b) + "/node.cfg", std::ios::app)
                << "[test_disk]\npath=" << cells << "\nroom=" << (kib * 1024 - ZYR_CHAIN_CELL_FILE_HEADER_SIZE) << "\n";
        ASSERT_TRUE(nodes.startAll()) << nodes.error();
        for (size_t i : {a, b})
            ASSERT_TRUE(nodes.command(i, c_online).ok());
        const std::string full_line = "can't store atoms";
        ASSERT_TRUE(nodes.waitFor(b, c_chain_info,
                                  [&](const ZyrTestNodeReply &) { return log_count(nodes, b, full_line) > 0; },
                                  zyr_test::scaled_ms(30000)));
        // Another round of the peer's atoms comes and is refused meanwhile.
        const int64_t stored = nodes.command(b, c_chain_info).num("atoms");
        wait_next_round(nodes, b);
        ASSERT_FALSE(HasFatalFailure());
        bool whole = false;
        const std::vector<bytes_t> on_disk = records_of(read_all(cells + "/0.vchaincell"), &whole);
        EXPECT_TRUE(whole);
        EXPECT_GT(on_disk.size(), 0u);
        EXPECT_LT(on_disk.size(), blocks.size());
        EXPECT_EQ(nodes.command(b, c_chain_info).num("atoms"), (int64_t)on_disk.size());
        EXPECT_EQ(stored, (int64_t)on_disk.size());
        EXPECT_EQ(on_disk, std::vector<bytes_t>(blocks.begin(), blocks.begin() + (long)on_disk.size()));
        EXPECT_EQ(log_count(nodes, b, full_line), 1u);
        EXPECT_EQ(log_count(nodes, b, "truncating"), 0u);
        // What b could not store is not its peer's fault: it is not left for taking nothing, nor
        // for its pace, over another round of refused atoms.
        wait_next_round(nodes, b);
        EXPECT_EQ(nodes.command(b, c_chain_info).num("atoms"), (int64_t)on_disk.size());
        EXPECT_EQ(log_count(nodes, b, "synchronising from the next link"), 0u) << nodes.logTail(b, 30);

        // Room again: the next round stores the rest.
        if (d.tmpfs)
            ASSERT_TRUE(fs.grow(4096));
        else
            ASSERT_TRUE(nodes.command(b, R"({"op":"disk_room","room":-1})").ok());
        const size_t log_before = log_size(nodes, b);
        expect_synchronised(nodes, a, b, blocks);
        EXPECT_EQ(log_count(nodes, b, "stores atoms again", log_before), 1u);
        EXPECT_EQ(log_count(nodes, b, full_line, log_before), 0u);
        EXPECT_TRUE(nodes.stop(a)) << nodes.statusText(a);
        EXPECT_TRUE(nodes.stop(b)) << nodes.statusText(b);
    }
}

// No copy can be kept (the disk is full): the damaged file stays byte for byte as it was, no
// cut is announced, and no atom is stored behind the records not loaded; once there is room
// the copy and the cut are made and synchronisation fills the cell.
TEST(ChainCells, WithoutACopyTheFileIsLeftByteForByte)
{
    const std::vector<bytes_t> blocks = make_blocks(make_datums(20));
    std::vector<bytes_t> records = blocks;
    records[6][records[6].size() - 5] ^= 0x01;  // records 6 and 7 not loaded
    for (const full_disk &d : c_disks) {
        SCOPED_TRACE(d.name);
        ZyrTestNodes nodes;
        size_t a = nodes.add("a"), b = nodes.add("b");
        seed(nodes, a, b, blocks, records);
        ASSERT_FALSE(HasFatalFailure());
        const std::string cells = nodes.folder(b) + "/cells";
        // The cell (with a torn record after it) moves onto the small file system, which a
        // filler then fills.
        bytes_t damaged = read_all(cells + "/0.vchaincell");
        damaged.insert(damaged.end(), {0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xAA});
        std::filesystem::remove(cells + "/0.vchaincell");
        small_tmpfs fs(cells, (int)(damaged.size() / 1024) + 8, d.tmpfs);
        if (d.tmpfs && !fs.ok()) {
            std::printf("no tmpfs can be mounted here (not root, or no right to mount): that case is left out\n");
            continue;
        }
        std::ofstream(cells + "/0.vchaincell", std::ios::binary).write((const char *)damaged.data(), (long)damaged.size());
        if (d.tmpfs) {
            std::ofstream filler(cells + "/filler", std::ios::binary);
            const std::string block(4096, 'z');
            while (filler.write(block.data(), (long)block.size()))
                filler.flush();
        } else
            std::ofstream(nodes.folder(b) + "/node.cfg", std::ios::app) << "[test_disk]\npath=" << cells << "\nroom=0\n";
        ASSERT_TRUE(nodes.startAll()) << nodes.error();

        EXPECT_EQ(nodes.command(b, c_chain_info).num("atoms"), 6);
        EXPECT_EQ(read_all(cells + "/0.vchaincell"), damaged);
        EXPECT_TRUE(kept_copies(cells).empty());
        EXPECT_EQ(log_count(nodes, b, "can't keep a copy"), 1u);
        EXPECT_EQ(log_count(nodes, b, "truncating"), 0u);
        EXPECT_EQ(log_count(nodes, b, "are cut off"), 0u);

        // The peer's atoms come and are kept out: the file is still as it was.
        for (size_t i : {a, b})
            ASSERT_TRUE(nodes.command(i, c_online).ok());
        wait_next_round(nodes, b);
        wait_next_round(nodes, b);
        EXPECT_EQ(read_all(cells + "/0.vchaincell"), damaged);
        EXPECT_EQ(nodes.command(b, c_chain_info).num("atoms"), 6);
        EXPECT_EQ(log_count(nodes, b, "truncating"), 0u);
        EXPECT_EQ(log_count(nodes, b, "can't keep a copy"), 1u);  // told once, not at every try

        // Room again: the copy is kept, the rest cut off, and the cell filled.
        if (d.tmpfs)
            ASSERT_TRUE(fs.grow(4096));
        else
            ASSERT_TRUE(nodes.command(b, R"({"op":"disk_room","room":-1})").ok());
        expect_synchronised(nodes, a, b, blocks);
        const std::vector<std::string> copies = kept_copies(cells);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(read_all(copies[0]), damaged);
        EXPECT_TRUE(nodes.stop(a)) << nodes.statusText(a);
        EXPECT_TRUE(nodes.stop(b)) << nodes.statusText(b);
    }
}

}  // namespace
