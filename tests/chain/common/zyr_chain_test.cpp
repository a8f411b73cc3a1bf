// Chain kinds, the consensus and chain-type registries, cell files and the chain registry.
#include "chain/common/zyr_chain.h"
#include "chain/common/zyr_chain_cell.h"
#include "chain/common/zyr_chain_cs.h"
#include "chain/common/zyr_chain_cs_blocks.h"

#include "chain_test_support.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace chain_test;

namespace {

struct TempDir {
    std::string path;
    TempDir()
    {
        char t[] = "/tmp/zyr_chain_XXXXXX";
        path = mkdtemp(t);
    }
    ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
};

bytes_t read_file(const std::string &p)
{
    std::ifstream f(p, std::ios::binary);
    return bytes_t(std::istreambuf_iterator<char>(f), {});
}
void write_file(const std::string &p, const bytes_t &b)
{
    std::ofstream(p, std::ios::binary).write((const char *)b.data(), (std::streamsize)b.size());
}

// Atom-add callback of the cell tests: records every offered atom, and keeps or refuses by
// the first byte (0xEE refuses).
std::vector<bytes_t> g_offered;
std::vector<void *> g_kept; // stream-mode atoms the chain keeps
zyr_chain_atom_verdict_t record_atom(zyr_chain_t *chain, void *atom, size_t size, const zyr_hash_fast_t *hash, bool is_new)
{
    EXPECT_FALSE(is_new);
    EXPECT_EQ(bytes_of(hash, 32), sha3(atom, size));
    g_offered.push_back(bytes_of(atom, size));
    if (((uint8_t *)atom)[0] == 0xEE)
        return ATOM_REJECT;
    if (!chain->is_mapped)
        g_kept.push_back(atom);
    return ATOM_ACCEPT;
}

bytes_t cell_header(uint64_t chain_id, uint64_t net_id, uint64_t cell_id)
{
    bytes_t h;
    put(h, {0x48, 0xBA, 0x3E, 0x15, 0xEF, 0x0B, 0x34, 0xFA});
    put_le(h, 1, 4);
    h.push_back(0);
    put_le(h, chain_id, 8);
    put_le(h, net_id, 8);
    put_le(h, cell_id, 8);
    return h;
}
void put_record(bytes_t &file, const bytes_t &atom)
{
    put_le(file, atom.size(), 8);
    put(file, atom);
}

struct ChainFixture : ::testing::TestWithParam<bool> {
    TempDir dir;
    zyr_chain_t *chain = nullptr;
    void SetUp() override
    {
        g_offered.clear();
        chain = zyr_chain_create("testnet", "main", 0x1111, 0x22);
        ASSERT_NE(chain, nullptr);
        chain->is_mapped = GetParam();
        chain->storage_path = strdup(dir.path.c_str());
        chain->cb.callback_atom_add = record_atom;
    }
    void TearDown() override
    {
        zyr_chain_delete(chain);
        for (void *p : g_kept)
            free(p);
        g_kept.clear();
    }
    std::string cell_path(const char *name) { return dir.path + "/" + name; }
    // Cell 0's file with these records, written; its bytes.
    bytes_t cell_of(std::initializer_list<bytes_t> atoms)
    {
        bytes_t file = cell_header(0x22, 0x1111, 0);
        for (const bytes_t &a : atoms)
            put_record(file, a);
        write_file(cell_path("0.vchaincell"), file);
        return file;
    }
};

} // namespace

TEST(ChainKinds, NamesAndParsing)
{
    EXPECT_STREQ(zyr_chain_type_to_str(7), "decree");
    EXPECT_STREQ(zyr_chain_type_to_str(6), "custom");
    EXPECT_STREQ(zyr_chain_type_to_str(99), "custom");
    EXPECT_EQ(zyr_chain_type_from_str("decree"), 7);
    EXPECT_EQ(zyr_chain_type_from_str("Decree"), -1);
    EXPECT_EQ(zyr_chain_type_from_str("transaction"), 3);
    EXPECT_EQ(zyr_chain_type_to_datum_type(1), 0xF000);
    EXPECT_EQ(zyr_chain_type_to_datum_type(8), 0x0A00);
    EXPECT_EQ(zyr_chain_type_to_datum_type(6), 0);
}

namespace {
int g_init_calls;
int cs_init_fail(zyr_chain_t *, zyr_config_t *)
{
    g_init_calls++;
    return 7;
}
} // namespace

TEST(ChainCsRegistry, LookupsAndNames)
{
    zyr_chain_cs_registries_clear();
    EXPECT_EQ(zyr_chain_cs_type_create("blocks", nullptr, nullptr), -1);

    TempDir dir;
    std::ofstream(dir.path + "/c.cfg") << "[chain]\nname=x\n";
    zyr_config_t *no_cs = zyr_config_open((dir.path + "/c.cfg").c_str());
    ASSERT_NE(no_cs, nullptr);
    LogCapture log;
    EXPECT_EQ(zyr_chain_cs_create(nullptr, no_cs), -1);
    EXPECT_TRUE(log.has("Can't find consensus \"(null)\""));
    zyr_config_close(no_cs);

    // A 40-character name is kept as its first 31 characters.
    std::string longname(40, 'a');
    longname.replace(31, 9, "bcdefghij");
    zyr_chain_cs_add(longname.c_str(), cs_init_fail);
    zyr_chain_cs_add("plain", nullptr);
    std::ofstream(dir.path + "/l.cfg") << "[chain]\nconsensus=" << longname << "\n";
    std::ofstream(dir.path + "/s.cfg") << "[chain]\nconsensus=" << longname.substr(0, 31) << "\n";
    std::ofstream(dir.path + "/p.cfg") << "[chain]\nconsensus=plain\n";
    zyr_chain_t *chain = zyr_chain_create("n", "c", 1, 1);
    for (const char *name : {"/l.cfg", "/s.cfg", "/p.cfg"}) {
        zyr_config_t *cfg = zyr_config_open((dir.path + name).c_str());
        int rc = zyr_chain_cs_create(chain, cfg);
        if (!strcmp(name, "/l.cfg")) {
            EXPECT_EQ(rc, -1);
        }
        if (!strcmp(name, "/s.cfg")) {
            // The consensus is recorded even when its init fails.
            EXPECT_EQ(rc, 7);
            EXPECT_EQ(g_init_calls, 1);
            EXPECT_EQ(std::string(zyr_chain_get_cs_type(chain)), longname.substr(0, 31));
        }
        if (!strcmp(name, "/p.cfg")) {
            EXPECT_EQ(rc, 0);
            EXPECT_STREQ(zyr_chain_get_cs_type(chain), "plain");
        }
        zyr_config_close(cfg);
    }
    // The blocks type registers by name and hangs its object on the chain.
    zyr_chain_cs_blocks_type_register();
    EXPECT_EQ(zyr_chain_cs_type_create("blocks", chain, nullptr), 0);
    EXPECT_NE(zyr_chain_cs_blocks_get(chain), nullptr);
    EXPECT_EQ(zyr_chain_cs_type_create("Blocks", chain, nullptr), -1);
    zyr_chain_delete(chain);
    zyr_chain_cs_registries_clear();
}

TEST_P(ChainFixture, NewCellWritesItsHeaderAndAtomsAppend)
{
    zyr_chain_cell_t *cell = zyr_chain_cell_create_fill(chain, 0x1A);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(zyr_chain_cell_create_fill(chain, 0x1A), cell);
    EXPECT_EQ(std::string(zyr_chain_cell_get_path(cell)), cell_path("1a.vchaincell"));
    bytes_t expect = cell_header(0x22, 0x1111, 0x1A);
    ASSERT_EQ(expect.size(), 37u);
    EXPECT_EQ(read_file(cell_path("1a.vchaincell")), expect);

    bytes_t a1 = filled(9, 0x01), a2 = filled(300, 0x02);
    EXPECT_EQ(zyr_chain_cell_file_append(cell, a1.data(), a1.size()), 0);
    EXPECT_EQ(zyr_chain_cell_file_append(cell, a2.data(), a2.size()), 0);
    EXPECT_EQ(zyr_chain_cell_file_append(cell, a2.data(), 7), -1); // the loader would refuse it
    put_record(expect, a1);
    put_record(expect, a2);
    EXPECT_EQ(read_file(cell_path("1a.vchaincell")), expect);
}

TEST_P(ChainFixture, LoadOffersEveryRecord)
{
    bytes_t a1 = filled(40, 0x01), a2 = filled(12, 0x02), a3 = filled(70000, 0x03);
    const bytes_t file = cell_of({a1, a2, a3});
    zyr_chain_cell_t *cell = zyr_chain_cell_create_fill(chain, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(zyr_chain_cell_load(chain, cell), 0);
    ASSERT_EQ(g_offered.size(), 3u);
    EXPECT_EQ(g_offered[0], a1);
    EXPECT_EQ(g_offered[1], a2);
    EXPECT_EQ(g_offered[2], a3);
    EXPECT_EQ(chain->load_progress, 100);
    EXPECT_EQ(read_file(cell_path("0.vchaincell")), file);
}

// Every stored record was accepted once: one the chain refuses now is damage, so the load
// stops there (code -7), names the cell and the offset, counts only what loaded, keeps the
// file as found beside it and cuts the records not loaded, so that new atoms follow the
// loaded ones.
TEST_P(ChainFixture, RefusedAtomStopsTheLoadAndIsCutAfterTheCopy)
{
    bytes_t a1 = filled(40, 0x01), a2 = filled(12, 0xEE);
    const bytes_t file = cell_of({a1, a2, filled(70, 0x03)});
    zyr_chain_cell_t *cell = zyr_chain_cell_create_fill(chain, 0);
    ASSERT_NE(cell, nullptr);
    LogCapture log;
    EXPECT_EQ(zyr_chain_cell_load(chain, cell), -7);
    ASSERT_EQ(g_offered.size(), 2u);
    EXPECT_EQ(g_offered[1], a2);
    EXPECT_TRUE(log.has("0.vchaincell\" is damaged: the atom of 12 bytes at offset 85 (record 1) is refused"));
    EXPECT_TRUE(log.has("Loaded 1 atoms in cell"));
    EXPECT_FALSE(log.has("incomplete tail"));
    EXPECT_TRUE(log.has("are cut off"));
    const bytes_t loaded(file.begin(), file.begin() + 85);
    EXPECT_EQ(read_file(cell_path("0.vchaincell")), loaded);
    size_t copies = 0;
    for (const auto &e : std::filesystem::directory_iterator(dir.path))
        if (e.path().filename().string().rfind("0.vchaincell.damaged-", 0) == 0) {
            copies++;
            EXPECT_EQ(read_file(e.path().string()), file);
        }
    EXPECT_EQ(copies, 1u);
    // What comes next follows the loaded record.
    const bytes_t a3 = filled(30, 0x07);
    ASSERT_EQ(zyr_chain_cell_file_append(cell, a3.data(), a3.size()), 0);
    bytes_t expect = loaded;
    for (int i = 0; i < 8; i++)
        expect.push_back((uint8_t)(a3.size() >> (8 * i)));
    expect.insert(expect.end(), a3.begin(), a3.end());
    EXPECT_EQ(read_file(cell_path("0.vchaincell")), expect);
}

// A write the file system cuts short (here the process's file size limit, as a full disk
// would) is taken back to the file's previous end and told once; the next append that fits
// follows the last whole record. The cell says it fails to store from the first failure until
// an append succeeds.
TEST_P(ChainFixture, AFailedAppendIsTakenBackAndToldOnce)
{
    zyr_chain_cell_t *cell = zyr_chain_cell_create_fill(chain, 0);
    ASSERT_NE(cell, nullptr);
    const bytes_t a1 = filled(40, 0x01), a2 = filled(400, 0x02), a3 = filled(30, 0x03);
    ASSERT_EQ(zyr_chain_cell_file_append(cell, a1.data(), a1.size()), 0);
    const bytes_t before = read_file(cell_path("0.vchaincell"));
    struct rlimit old_limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    void (*old_handler)(int) = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old_limit;
    small.rlim_cur = before.size() + 100; // the size word and part of the atom fit
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    LogCapture log;
    EXPECT_FALSE(zyr_chain_cell_store_failed_since(chain, 0, 0));
    const int first = zyr_chain_cell_file_append(cell, a2.data(), a2.size());
    const int second = zyr_chain_cell_file_append(cell, a2.data(), a2.size());
    const bool failing = zyr_chain_cell_store_failed_since(chain, 0, 0);
    const bytes_t after = read_file(cell_path("0.vchaincell"));
    setrlimit(RLIMIT_FSIZE, &old_limit);
    signal(SIGXFSZ, old_handler);
    EXPECT_EQ(first, -2);
    EXPECT_EQ(second, -2);
    EXPECT_TRUE(failing);
    EXPECT_FALSE(zyr_chain_cell_store_failed_since(chain, 1, 0));  // a cell the chain does not have
    EXPECT_EQ(after, before);
    size_t told = 0;
    for (const std::string &l : LogCapture::lines())
        told += l.find("can't store atoms") != std::string::npos;
    EXPECT_EQ(told, 1u);
    ASSERT_EQ(zyr_chain_cell_file_append(cell, a3.data(), a3.size()), 0);
    EXPECT_TRUE(log.has("stores atoms again"));
    EXPECT_FALSE(zyr_chain_cell_store_failed_since(chain, 0, 0));
    bytes_t expect = before;
    put_record(expect, a3);
    EXPECT_EQ(read_file(cell_path("0.vchaincell")), expect);
}

TEST_P(ChainFixture, TornTailIsCutBackToTheLastWholeRecord)
{
    struct Case {
        const char *name;
        bytes_t tail;
        int stream_rc;
        size_t cut;
    };
    bytes_t torn;
    put_le(torn, 100, 8);
    put(torn, filled(60, 0x09));
    bytes_t half_size = {0x10, 0x00, 0x00};
    const Case cases[] = {
        {"declared 100 holds 60", torn, -6, 68},
        {"eight zero bytes", bytes_t(8, 0), -4, 8},
        {"part of a size", half_size, 0, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        g_offered.clear();
        zyr_chain_cell_delete_all(chain);
        bytes_t whole = cell_header(0x22, 0x1111, 5);
        put_record(whole, filled(20, 0x01));
        put_record(whole, filled(30, 0x02));
        bytes_t file = whole;
        put(file, c.tail);
        write_file(cell_path("5.vchaincell"), file);
        LogCapture log;
        zyr_chain_cell_t *cell = zyr_chain_cell_create_fill(chain, 5);
        ASSERT_NE(cell, nullptr);
        int rc = zyr_chain_cell_load(chain, cell);
        if (!chain->is_mapped)
            EXPECT_EQ(rc, c.stream_rc);
        else
            EXPECT_EQ(rc, 0);
        EXPECT_EQ(g_offered.size(), 2u);
        EXPECT_TRUE(log.has("has incomplete tail, truncating " + std::to_string(c.cut) + " bytes"));
        EXPECT_EQ(read_file(cell_path("5.vchaincell")), whole);
        // An append after recovery continues right after the last whole record.
        if (!chain->is_mapped) {
            bytes_t a = filled(10, 0x03);
            ASSERT_EQ(zyr_chain_cell_file_append(cell, a.data(), a.size()), 0);
            bytes_t after = whole;
            put_record(after, a);
            EXPECT_EQ(read_file(cell_path("5.vchaincell")), after);
        }
    }
}

// The atoms of a cell file's whole records, as the loader walks them.
std::vector<bytes_t> records_in(const bytes_t &file)
{
    std::vector<bytes_t> out;
    for (size_t pos = 37; pos + 8 <= file.size();) {
        uint64_t n = 0;
        for (int i = 0; i < 8; i++)
            n |= (uint64_t)file[pos + i] << (8 * i);
        if (n < 8 || n > file.size() - pos - 8)
            break;
        out.emplace_back(file.begin() + (long)pos + 8, file.begin() + (long)(pos + 8 + n));
        pos += 8 + n;
    }
    return out;
}

// A damaged record cuts the cell and keeps the whole file aside; the starts after it each meet
// a torn tail and keep one more copy. The bound on copies drops the ones whose every record is
// held elsewhere, never the only copy of a block the cut took off.
TEST_P(ChainFixture, KeptCopiesNeverDropTheLastCopyOfABlockCutOff)
{
    std::vector<bytes_t> blocks;
    for (int i = 0; i < 40; i++)
        blocks.push_back(filled(20 + (size_t)i, (uint8_t)(i + 1)));
    blocks[5][0] = 0xEE; // block 6 does not verify: the load stops there and cuts 6..40
    cell_of({});
    bytes_t file = cell_header(0x22, 0x1111, 0);
    for (const bytes_t &b : blocks)
        put_record(file, b);
    write_file(cell_path("0.vchaincell"), file);
    zyr_chain_cell_t *cell = zyr_chain_cell_create_fill(chain, 0);
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(zyr_chain_cell_load(chain, cell), -7);
    zyr_chain_cell_delete_all(chain);

    auto copies = [&]() {
        std::vector<std::string> out;
        for (const auto &e : std::filesystem::directory_iterator(dir.path))
            if (e.path().filename().string().rfind("0.vchaincell.damaged-", 0) == 0)
                out.push_back(e.path().string());
        return out;
    };
    for (int start = 1; start <= 6; start++) {
        SCOPED_TRACE(start);
        // What synchronisation brought since, then a torn append.
        bytes_t now = read_file(cell_path("0.vchaincell"));
        put_record(now, filled(15, (uint8_t)(0xA0 + start)));
        put_le(now, 100, 8);
        put(now, filled(10, 0x55));
        write_file(cell_path("0.vchaincell"), now);
        LogCapture log;
        cell = zyr_chain_cell_create_fill(chain, 0);
        ASSERT_NE(cell, nullptr);
        zyr_chain_cell_load(chain, cell);
        EXPECT_TRUE(log.has("has incomplete tail"));
        zyr_chain_cell_delete_all(chain);

        // Every block the first cut took off is in a kept copy.
        std::vector<bytes_t> kept;
        for (const std::string &c : copies())
            for (bytes_t &r : records_in(read_file(c)))
                kept.push_back(std::move(r));
        for (size_t i = 5; i < blocks.size(); i++)
            EXPECT_NE(std::find(kept.begin(), kept.end(), blocks[i]), kept.end()) << "block " << i + 1 << " lost";
        // Bounded all the same: four copies, the first (the only one holding blocks 6..40)
        // among them; the torn copies that newer ones hold whole went.
        EXPECT_LE(copies().size(), 4u);
    }
    EXPECT_EQ(copies().size(), 4u);
}

TEST_P(ChainFixture, DamagedHeadersAndShortFiles)
{
    // A short file is rewritten with a fresh header by the opener.
    write_file(cell_path("2.vchaincell"), filled(20, 0x77));
    {
        LogCapture log;
        zyr_chain_cell_t *cell = zyr_chain_cell_create_fill(chain, 2);
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(log.has("Possibly corrupt cell storage"));
        EXPECT_EQ(read_file(cell_path("2.vchaincell")), cell_header(0x22, 0x1111, 2));
        EXPECT_EQ(zyr_chain_cell_load(chain, cell), 0);
        EXPECT_TRUE(g_offered.empty());
    }
    // A wrong signature or version 0 is refused and the file left untouched.
    bytes_t bad_sig = cell_header(0x22, 0x1111, 3);
    bad_sig[0] ^= 1;
    put_record(bad_sig, filled(9, 1));
    bytes_t v0 = cell_header(0x22, 0x1111, 4);
    v0[8] = 0;
    write_file(cell_path("3.vchaincell"), bad_sig);
    write_file(cell_path("4.vchaincell"), v0);
    EXPECT_EQ(zyr_chain_cell_load(chain, zyr_chain_cell_create_fill(chain, 3)), -3);
    EXPECT_EQ(zyr_chain_cell_load(chain, zyr_chain_cell_create_fill(chain, 4)), -4);
    EXPECT_EQ(read_file(cell_path("3.vchaincell")), bad_sig);
    EXPECT_EQ(read_file(cell_path("4.vchaincell")), v0);
    EXPECT_EQ(zyr_chain_cell_load(chain, nullptr), -1);
}

TEST_P(ChainFixture, LoadAllNamesCellsFromFileNames)
{
    bytes_t file = cell_header(0x22, 0x1111, 0x1A);
    put_record(file, filled(16, 0x05));
    write_file(cell_path("1a.vchaincell"), file);
    write_file(cell_path("notes.txt"), filled(3, 1));
    static std::vector<std::string> sent;
    sent.clear();
    zyr_chain_set_notify_sender([](const char *text) { sent.push_back(text); });
    EXPECT_EQ(zyr_chain_load_all(chain), 0);
    zyr_chain_set_notify_sender(nullptr);
    // The last progress notification follows the loaded cell.
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), "{\"class\":\"chain_init\",\"net\":\"testnet\",\"chain_id\":34,\"load_progress\":100}");
    uint64_t ids[4];
    ASSERT_EQ(zyr_chain_cell_ids(chain, ids, 4), 1u);
    EXPECT_EQ(ids[0], 0x1Au);
    EXPECT_EQ(g_offered.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(StreamAndMapped, ChainFixture, ::testing::Values(false, true));

TEST(ChainRegistry, DuplicatePairsAndDeletion)
{
    zyr_chain_t *a = zyr_chain_create("net", "a", 5, 1);
    ASSERT_NE(a, nullptr);
    LogCapture log;
    EXPECT_EQ(zyr_chain_create("net", "b", 5, 1), nullptr);
    EXPECT_TRUE(log.has("Chain id 1 in net 5 already exists"));
    EXPECT_EQ(zyr_chain_find_by_id(5, 1), a);
    zyr_chain_t *other_net = zyr_chain_create("net2", "a", 6, 1);
    ASSERT_NE(other_net, nullptr);
    zyr_chain_delete(a);
    EXPECT_EQ(zyr_chain_find_by_id(5, 1), nullptr);
    EXPECT_EQ(zyr_chain_find_by_id(6, 1), other_net);
    zyr_chain_delete(other_net);

    EXPECT_EQ(zyr_chain_load_all(nullptr), -2);
}

namespace {
int g_timer_hits;
void on_timer(zyr_chain_t *, uint64_t, void *, bool) { g_timer_hits++; }
std::vector<std::string> g_sent;
void send_note(const char *text) { g_sent.push_back(text); }
} // namespace

TEST(ChainRegistry, LoadFromConfiguration)
{
    zyr_chain_cs_registries_clear();
    zyr_chain_cs_add("none", nullptr);
    TempDir dir;
    std::ofstream(dir.path + "/main.cfg") << "[chain]\nid=0x10\nname=main\nconsensus=none\nload_priority=7\n"
                                             "datum_types=[token,unknown,transaction]\n"
                                             "default_datum_types=[transaction,anchor]\n"
                                             "mempool_auto_types=[all]\n"
                                             "[files]\nstorage_dir="
                                          << dir.path << "/store\n";
    zyr_config_t *cfg = zyr_config_open((dir.path + "/main.cfg").c_str());
    ASSERT_NE(cfg, nullptr);
    zyr_chain_t *chain = zyr_chain_load_from_cfg("net", 9, cfg);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->id, 0x10u);
    EXPECT_EQ(chain->load_priority, 7);
    ASSERT_EQ(chain->datum_types_count, 2);
    EXPECT_EQ(chain->datum_types[0], CHAIN_TYPE_TOKEN);
    EXPECT_EQ(chain->datum_types[1], CHAIN_TYPE_TX);
    ASSERT_EQ(chain->default_datum_types_count, 1);
    EXPECT_EQ(chain->default_datum_types[0], CHAIN_TYPE_TX);
    ASSERT_EQ(chain->autoproc_datum_types_count, 2);
    EXPECT_EQ(chain->autoproc_datum_types[0], 0xF000);
    EXPECT_EQ(chain->autoproc_datum_types[1], 0x0100);
    // The storage folder was made and cell 0 opened in it.
    EXPECT_EQ(read_file(dir.path + "/store/0.vchaincell").size(), 37u);

    EXPECT_EQ(zyr_chain_add_callback_timer(chain, on_timer, nullptr), 0);
    EXPECT_EQ(zyr_chain_add_callback_timer(chain, nullptr, nullptr), -1);
    g_timer_hits = 0;
    zyr_chain_timer_notify(chain, 100, false);
    EXPECT_EQ(g_timer_hits, 1);

    zyr_chain_set_notify_sender(send_note);
    chain->load_progress = 40;
    EXPECT_TRUE(zyr_chain_download_notify_callback(chain));
    zyr_chain_set_notify_sender(nullptr);
    ASSERT_EQ(g_sent.size(), 1u);
    EXPECT_EQ(g_sent[0], "{\"class\":\"chain_init\",\"net\":\"net\",\"chain_id\":16,\"load_progress\":40}");
    zyr_chain_delete(chain); // closes the configuration

    // Without storage the chain loads with no cells; a missing id refuses the file.
    std::ofstream(dir.path + "/nofiles.cfg") << "[chain]\nid=3\nname=x\nconsensus=none\n";
    std::ofstream(dir.path + "/noid.cfg") << "[chain]\nname=x\nconsensus=none\n";
    zyr_config_t *nofiles = zyr_config_open((dir.path + "/nofiles.cfg").c_str());
    zyr_chain_t *bare = zyr_chain_load_from_cfg("net", 9, nofiles);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(zyr_chain_load_all(bare), 0);
    zyr_chain_delete(bare);
    zyr_config_t *noid = zyr_config_open((dir.path + "/noid.cfg").c_str());
    EXPECT_EQ(zyr_chain_load_from_cfg("net", 9, noid), nullptr);
    zyr_config_close(noid);

    // A negative id is refused, not wrapped ("+5" reads as the number 5).
    for (const char *id : {"-5", "-0x5", "-18446744073709551615"}) {
        std::ofstream(dir.path + "/neg.cfg") << "[chain]\nid=" << id << "\nname=neg\nconsensus=none\n";
        zyr_config_t *neg = zyr_config_open((dir.path + "/neg.cfg").c_str());
        LogCapture log;
        EXPECT_EQ(zyr_chain_load_from_cfg("net", 9, neg), nullptr) << id;
        EXPECT_TRUE(log.has("Invalid chain name and/or id")) << id;
        zyr_config_close(neg);
    }
    zyr_chain_cs_registries_clear();
}
