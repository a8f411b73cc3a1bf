#include "sdk/core/zyr_config.h"

#include "log_capture_b.h"
#include "temp_dir_b.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Binary mode keeps "\r\n" and odd bytes as given. The temporary stream closes at the end of the
// statement, so the text is on disk before the reader opens the file. The folder must exist
// beforehand.
void write_file(const std::string &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The fixture owns cfg. A test that assigns it directly hands the config to TearDown(), and one
// that closes it must give cfg a new value or null, or it would be closed twice.
class ConfigFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(zyr_config_init(tmp.path().c_str()), 0); }
    // cfg is null here when a test never loaded one, so zyr_config_close() has to accept null.
    // g_config outlives the test and is cleared even if an assertion ended the test early, so that
    // the next one does not start with a pointer to a closed config.
    void TearDown() override {
        zyr_config_close(cfg);
        g_config = nullptr;
    }
    // Replaces the current config, so pointers taken from the earlier one must not be used
    // afterwards. The result is the fixture's cfg, not a second reference to close.
    zyr_config_t *open(const std::string &text, const char *name = "node") {
        write_file(tmp / (std::string(name) + ".cfg"), text);
        zyr_config_close(cfg);
        cfg = zyr_config_open(name);
        return cfg;
    }
    // Copies the text, so the result stays valid after cfg is closed. Null becomes "(null)"
    // because a std::string cannot be built from a null pointer.
    std::string str(const char *section, const char *key, const char *def = "DEF") {
        const char *s = zyr_config_get_item_str_default(cfg, section, key, def);
        return s ? s : "(null)";
    }
    TempDirB tmp;
    zyr_config_t *cfg = nullptr;
};

TEST_F(ConfigFileTest, ValuesAndTheirTypes) {
    LogCaptureB log;
    ASSERT_NE(open("# comment\n"
                   "[general]\n"
                   "name = two words # note\n"
                   "flag=TRUE\n"
                   "off=false\n"
                   "n=9223372036854775807\n"
                   "big=9223372036854775808\n"
                   "neg=-9223372036854775808\n"
                   "plus=+5\n"
                   "hex=0x10\n"
                   "minus=-5\n"
                   "url=http://host:80/a=b\n"
                   "==lead=1\r\n"
                   "[my-section]\n"
                   "a-b=1\n"
                   "[]\n"
                   "empty-section=yes\n"),
              nullptr);
    // The capture was started before open(), so this covers the parsing: even the number that does
    // not fit and the leading '=' signs bring no warning.
    EXPECT_EQ(log.problems(), 0u);
    // Blanks inside a value are dropped and '#' starts a comment, so "two words # note" reads as
    // "twowords".
    EXPECT_EQ(str("general", "name"), "twowords");
    EXPECT_TRUE(zyr_config_get_item_bool_default(cfg, "general", "flag", false));
    EXPECT_FALSE(zyr_config_get_item_bool_default(cfg, "general", "off", true));
    EXPECT_EQ(_zyr_config_get_item_int(cfg, "general", "n", 0), INT64_MAX);
    EXPECT_EQ(str("general", "big"), "9223372036854775808");
    // 9223372036854775808 is one more than INT64_MAX, so the item stays text and the integer
    // getter gives the default 7.
    EXPECT_EQ(_zyr_config_get_item_int(cfg, "general", "big", 7), 7);
    EXPECT_EQ(_zyr_config_get_item_int(cfg, "general", "neg", 0), INT64_MIN);
    EXPECT_EQ(_zyr_config_get_item_int(cfg, "general", "plus", 0), 5);
    EXPECT_EQ(str("general", "hex"), "0x10");
    // Only the first '=' after the key splits the line; later ones belong to the value.
    EXPECT_EQ(str("general", "url"), "http://host:80/a=b");
    // Leading '=' signs are skipped and the '\r' of a "\r\n" ending is dropped, so "==lead=1"
    // gives the key "lead" with the value 1.
    EXPECT_EQ(_zyr_config_get_item_int(cfg, "general", "lead", 0), 1);
    // '-' and '_' are the same in section and key names.
    EXPECT_EQ(_zyr_config_get_item_int(cfg, "my-section", "a-b", 0), 1);
    EXPECT_EQ(_zyr_config_get_item_int(cfg, "my_section", "a_b", 0), 1);
    // "[]" opens a section whose name is the empty string.
    EXPECT_EQ(str("", "empty_section"), "yes");
    // Integers and booleans also read as text.
    EXPECT_EQ(str("general", "n"), "9223372036854775807");
    EXPECT_EQ(str("general", "flag"), "true");
    EXPECT_EQ(_zyr_config_get_item_uint(cfg, "general", "n", 0), (uint64_t)INT64_MAX);
}

TEST_F(ConfigFileTest, GettersGiveDefaultsAndOneMessageOnMismatch) {
    ASSERT_NE(open("[s]\ntext=abc\nnum=-5\nflag=true\nlist=[x,y]\n"), nullptr);
    LogCaptureB log;
    // The getter runs while the arguments are evaluated, so its message is already logged when the
    // body counts. Clearing at the end lets the next call count from zero. A null message means
    // that the getter must stay silent.
    auto check = [&](bool result, const char *message) {
        EXPECT_TRUE(result) << message;
        if (message) {
            EXPECT_EQ(log.problems(), 1u) << message;
            EXPECT_TRUE(log.contains(message)) << message;
        } else {
            EXPECT_EQ(log.problems(), 0u);
        }
        log.clear();
    };
    check(zyr_config_get_item_bool_default(cfg, "s", "text", true), "\"s:text\" 's' is not bool");
    check(_zyr_config_get_item_int(cfg, "s", "flag", 3) == 3, "\"s:flag\" 'b' is not signed integer");
    check(_zyr_config_get_item_uint(cfg, "s", "text", 4) == 4, "\"s:text\" 's' is not unsigned integer");
    // -5 is not wrapped round to a huge unsigned number; the default 9 comes back with a message.
    check(_zyr_config_get_item_uint(cfg, "s", "num", 9) == 9, "requested, but the value is negative");
    check(_zyr_config_get_item_int(cfg, "s", "num", 0) == -5, nullptr);
    // Read as text, a list gives its first element, here "x" from [x,y].
    check(str("s", "list") == "x", nullptr);
    check(str("s", "missing") == "DEF", nullptr);
    check(_zyr_config_get_item_int(cfg, "nosuch", "num", 11) == 11, nullptr);
    check(_zyr_config_get_item_int(cfg, nullptr, "num", 12) == 12, nullptr);
    // With a null config the bool getter gives its default silently, while the unsigned getter
    // below also logs a sanity error.
    check(zyr_config_get_item_bool_default(nullptr, "s", "flag", false) == false, nullptr);
    check(str("s", nullptr) == "DEF", nullptr);
    check(_zyr_config_get_item_uint(nullptr, "s", "num", 13) == 13, "Sanity check error");
    check(_zyr_config_get_item_int(g_config, "general", "x", 14) == 14, nullptr);
}

TEST_F(ConfigFileTest, Arrays) {
    // The list runs over a blank line up to its ']', and empty elements are dropped, so "[a, b,,",
    // "" and "c]" make three. The second "x=" has no value and removes the 5 set above it.
    ASSERT_NE(open("[s]\n"
                   "list=[a, b,,\n"
                   "\n"
                   "c]\n"
                   "one=[solo]\n"
                   "empty=[]\n"
                   "commas=[,,]\n"
                   "x=5\n"
                   "x=\n"
                   "after=[p,q]\n"
                   "text=plain\n"
                   "num=42\n"),
              nullptr);
    uint16_t n = 0;
    char **v = zyr_config_get_array_str(cfg, "s", "list", &n);
    ASSERT_EQ(n, 3);
    EXPECT_STREQ(v[0], "a");
    EXPECT_STREQ(v[1], "b");
    EXPECT_STREQ(v[2], "c");
    // A null entry follows the last element, so a caller can also walk the array without the
    // count.
    EXPECT_EQ(v[3], nullptr);
    v = zyr_config_get_array_str(cfg, "s", "one", &n);
    ASSERT_EQ(n, 1);
    EXPECT_STREQ(v[0], "solo");
    // A list with no elements left reads like a missing one: null and a count of 0. "[,,]" below
    // ends the same way.
    EXPECT_EQ(zyr_config_get_array_str(cfg, "s", "empty", &n), nullptr);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(zyr_config_get_array_str(cfg, "s", "commas", &n), nullptr);
    EXPECT_EQ(zyr_config_get_array_str(cfg, "s", "x", &n), nullptr);
    v = zyr_config_get_array_str(cfg, "s", "after", &n);
    ASSERT_EQ(n, 2);
    EXPECT_STREQ(v[1], "q");
    LogCaptureB log;
    // A plain value is served as an array of one with its closing null, and a warning is logged.
    v = zyr_config_get_array_str(cfg, "s", "text", &n);
    ASSERT_EQ(n, 1);
    EXPECT_STREQ(v[0], "plain");
    EXPECT_EQ(v[1], nullptr);
    EXPECT_TRUE(log.contains("\"s:text\" 's' is not array"));
    // The count pointer may be null, and a number is given as its text.
    v = zyr_config_get_array_str(cfg, "s", "num", nullptr);
    EXPECT_STREQ(v[0], "42");
}

// What the reader refuses with an error instead of reading in part or for ever: a list left
// open to the end of the file, a file that is not a regular one (a device, a FIFO), one too
// big, a line too long. Each answer comes at once and with bounded memory.
TEST_F(ConfigFileTest, RefusedFilesAndBoundedReads) {
    // Nobody writes to this FIFO, so a reader that opened it in the ordinary blocking way would
    // wait for ever. The two device links below would never come to an end.
    ASSERT_EQ(mkfifo((tmp / "fifo.cfg").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", (tmp / "zero.cfg").c_str()), 0);
    ASSERT_EQ(symlink("/dev/urandom", (tmp / "random.cfg").c_str()), 0);
    write_file(tmp / "open.cfg", "[s]\nlist=[a,b\nc\nlater=1\n");
    // "k=" and 70000 characters make 70002 bytes, over the 65536 allowed for a line.
    write_file(tmp / "longline.cfg", "[s]\nk=" + std::string(70000, 'x') + "\n");
    {
        // The inner block closes the stream, so the whole file is written before it is opened.
        // 9000 lines of 1003 bytes and the 4 of "[s]\n" make 9027004 bytes, over the limit of
        // 8388608.
        std::ofstream big(tmp / "big.cfg", std::ios::binary);
        big << "[s]\n";
        std::string line = "k=" + std::string(1000, 'y') + "\n";
        for (int i = 0; i < 9000; i++)
            big << line;
    }
    struct Case {
        const char *name;
        const char *message;
    } cases[] = {
        {"open", "the list \"list\" opened on line 1 is not closed, refused"},
        {"fifo", "is not a regular file, refused"},
        {"zero", "is not a regular file, refused"},
        {"random", "is not a regular file, refused"},
        {"longline", "line 1 is longer than 65536 bytes, refused"},
        {"big", "more than the 8388608 allowed, refused"},
    };
    for (const auto &c : cases) {
        LogCaptureB log;
        auto start = std::chrono::steady_clock::now();
        zyr_config_t *refused = zyr_config_open(c.name);
        EXPECT_EQ(refused, nullptr) << c.name;
        // Does nothing when the file was refused; it frees the config if the expectation above
        // failed and the loop goes on.
        zyr_config_close(refused);
        EXPECT_LT(std::chrono::steady_clock::now() - start, zyr_test::scaled(std::chrono::seconds(2))) << c.name;
        EXPECT_TRUE(log.contains(c.message)) << c.name;
    }
    // A refused file in the override folder refuses the whole configuration.
    write_file(tmp / "node.cfg", "[s]\nk=1\n");
    // node.cfg is valid by itself, so the null result below can only come from the open list in
    // its ".d" folder.
    ASSERT_EQ(mkdir((tmp / "node.cfg.d").c_str(), 0755), 0);
    write_file(tmp / "node.cfg.d/1.cfg", "[s]\nlist=[a\n");
    LogCaptureB log;
    zyr_config_t *refused = zyr_config_open("node");
    EXPECT_EQ(refused, nullptr);
    zyr_config_close(refused);
    EXPECT_TRUE(log.contains("is not closed, refused"));
}

TEST_F(ConfigFileTest, MalformedLinesAreSkippedWithWarnings) {
    LogCaptureB log;
    ASSERT_NE(open("orphan=1\n"
                   "[s]\n"
                   "no equals here\n"
                   "===\n"
                   "good=1\n"
                   "[s\n"
                   "good=2\n"),
              nullptr);
    EXPECT_TRUE(log.contains("line 0 belongs to unknown section. Dump it"));
    EXPECT_TRUE(log.contains("unknown pattern on line 2, dump it"));
    EXPECT_TRUE(log.contains("unknown pattern on line 3, dump it"));
    EXPECT_TRUE(log.contains("unknown pattern on line 5, dump it"));
    EXPECT_TRUE(log.contains("already exist and will be replace"));
    EXPECT_EQ(log.problems(), 5u);
    // The broken header "[s" is skipped without ending the section, so the line after it still
    // goes into "s" and wins with 2.
    EXPECT_EQ(_zyr_config_get_item_int(cfg, "s", "good", 0), 2);
    EXPECT_EQ(_zyr_config_get_item_int(cfg, "", "orphan", 0), 0);
}

TEST_F(ConfigFileTest, LongLinesAndBinaryJunk) {
    LogCaptureB log;
    std::string long_value(5000, 'v');
    // The length is given by hand: four bytes, '=', one byte and the newline. Such a line must not
    // keep the reader from reaching "k=1" after it.
    std::string junk("\x01\x02\xff\xfe=\x80\n", 7);
    ASSERT_NE(open("[s]\nlong=" + long_value + "\n" + junk + "k=1"), nullptr);
    EXPECT_TRUE(log.contains("line 1 is too long, preserving the tail"));
    // 5000 characters bring a warning, but the value is still kept whole because the line is under
    // the 65536 byte limit.
    EXPECT_EQ(str("s", "long"), long_value);
    EXPECT_EQ(_zyr_config_get_item_int(cfg, "s", "k", 0), 1) << "last line without newline";
}

TEST_F(ConfigFileTest, OverrideFolderInByteOrder) {
    write_file(tmp / "node.cfg", "[s]\nkey=5\nkeep=main\nlist=[a,b]\n");
    ASSERT_EQ(mkdir((tmp / "node.cfg.d").c_str(), 0755), 0);
    write_file(tmp / "node.cfg.d/10.cfg", "[s]\norder=10\nkey=\n");
    write_file(tmp / "node.cfg.d/2.cfg", "[s]\norder=2\nlist=[c]\n");
    // This name and UPPER.CFG do not end in ".cfg" in lower case and must be passed over. Both
    // sort after "2.cfg", so if they were read, "order" would become text and the integer getter
    // would give 0.
    write_file(tmp / "node.cfg.d/readme.txt", "[s]\norder=txt\n");
    write_file(tmp / "node.cfg.d/UPPER.CFG", "[s]\norder=upper\n");
    ASSERT_EQ(mkdir((tmp / "node.cfg.d/dir.cfg").c_str(), 0755), 0);
    LogCaptureB log;
    cfg = zyr_config_open("node.cfg"); // no second suffix
    ASSERT_NE(cfg, nullptr);
    // Files are applied in byte order and the last one wins; '1' sorts before '2', so 2.cfg has
    // the final word.
    EXPECT_EQ(_zyr_config_get_item_int(cfg, "s", "order", 0), 2) << "10.cfg sorts before 2.cfg";
    EXPECT_EQ(_zyr_config_get_item_int(cfg, "s", "key", -1), -1) << "a later empty value removes the item";
    EXPECT_EQ(str("s", "keep"), "main");
    uint16_t n;
    char **v = zyr_config_get_array_str(cfg, "s", "list", &n);
    ASSERT_EQ(n, 1) << "arrays replace, not merge";
    EXPECT_STREQ(v[0], "c");
}

TEST_F(ConfigFileTest, OpenAndInitFailures) {
    // The invalid-character message ends with the character itself, which is why the one for "bad
    // name" ends in two spaces.
    struct Case {
        const char *name;
        const char *message;
    } cases[] = {
        {"", "Empty config name!"},
        {"missing", "Can't open config file"},
        {"bad name", "Invalid character in config path:  "},
        {"na$me", "Invalid character in config path: $"},
        {"/", "Invalid config path: /"},
        {"///", "Invalid config path: ///"},
    };
    for (const auto &c : cases) {
        LogCaptureB log;
        EXPECT_EQ(zyr_config_open(c.name), nullptr) << c.name;
        EXPECT_EQ(log.problems(), 1u) << c.name;
        EXPECT_TRUE(log.contains(c.message)) << c.name;
    }
    EXPECT_EQ(zyr_config_open(nullptr), nullptr);
    EXPECT_EQ(zyr_config_open(std::string(5000, 'a').c_str()), nullptr);

    LogCaptureB log;
    // A null, empty or non-ASCII path gives -1, and a folder that does not exist gives -2.
    EXPECT_EQ(zyr_config_init(nullptr), -1);
    EXPECT_EQ(zyr_config_init(""), -1);
    EXPECT_EQ(zyr_config_init("/tmp/caf\xC3\xA9"), -1);
    EXPECT_EQ(zyr_config_init((tmp / "nope").c_str()), -2);
    EXPECT_TRUE(log.contains("Supported only ASCII symbols for directory path"));
    EXPECT_STREQ(zyr_config_path(), tmp.path().c_str()) << "failed inits keep the folder";
}

TEST_F(ConfigFileTest, AbsoluteSubfolderAndBackslashNames) {
    ASSERT_EQ(mkdir((tmp / "network").c_str(), 0755), 0);
    write_file(tmp / "network/main.cfg", "[n]\nv=1\n");
    cfg = zyr_config_open("network/main");
    ASSERT_NE(cfg, nullptr);
    zyr_config_close(cfg);
    // A backslash works as a folder separator, so this opens the same file as "network/main".
    cfg = zyr_config_open("network\\main");
    ASSERT_NE(cfg, nullptr);
    zyr_config_close(cfg);
    cfg = zyr_config_open((tmp / "network/main").c_str());
    ASSERT_NE(cfg, nullptr);
    EXPECT_EQ(_zyr_config_get_item_int(cfg, "n", "v", 0), 1);
}

TEST_F(ConfigFileTest, PathGettersResolveAgainstTheFileFolder) {
    ASSERT_EQ(mkdir((tmp / "sub").c_str(), 0755), 0);
    write_file(tmp / "sub/node.cfg", "[resources]\nca_folders=[ca, ../certs/./x, /abs/ca]\nlog=logs//a.log\n"
                                     "flag=true\n");
    cfg = zyr_config_open("sub/node");
    ASSERT_NE(cfg, nullptr);
    // Relative paths start from the folder of the config file, here "sub", not from the folder
    // given to zyr_config_init(). The result is the caller's to free, and so is the one made from
    // a default below.
    char *p = zyr_config_get_item_str_path_default(cfg, "resources", "log", nullptr);
    EXPECT_EQ(std::string(p), tmp / "sub/logs/a.log");
    free(p);
    p = zyr_config_get_item_str_path_default(cfg, "resources", "missing", "/d");
    EXPECT_STREQ(p, "/d");
    free(p);
    EXPECT_EQ(zyr_config_get_item_str_path_default(cfg, "resources", "missing", nullptr), nullptr);
    uint16_t n = 0;
    char **paths = zyr_config_get_item_str_path_array(cfg, "resources", "ca_folders", &n);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(std::string(paths[0]), tmp / "sub/ca");
    // "../certs/./x" is resolved from "sub", which leads up to the temporary folder and then to
    // certs/x.
    EXPECT_EQ(std::string(paths[1]), tmp / "certs/x");
    EXPECT_STREQ(paths[2], "/abs/ca");
    // The array needs this function and its count, unlike the single paths, which take a plain
    // free().
    zyr_config_get_item_str_path_array_free(paths, n);
    EXPECT_EQ(zyr_config_get_item_str_path_array(cfg, "resources", "ca_folders", nullptr), nullptr);
    EXPECT_EQ(zyr_config_get_item_str_path_array(cfg, "resources", "none", &n), nullptr);
    EXPECT_EQ(n, 0);
}

TEST_F(ConfigFileTest, StreamAddresses) {
    ASSERT_NE(open("[net]\nseeds=[1A2B::0::0::1, 0xff, ffff::FFFF::0::abcd]\nbad=[0::1, 1::2::3]\n"
                   "long=[0x11112222333344445]\ngroups=[12345::0::0::0]\n"),
              nullptr);
    zyr_stream_node_addr_t *addrs = nullptr;
    uint16_t n = 0;
    ASSERT_EQ(zyr_config_stream_addrs_parse(cfg, "net", "seeds", &addrs, &n), 0);
    ASSERT_EQ(n, 3);
    // An address is four groups of 16 bits in hex, highest first: 1A2B, 0, 0 and 1. A single 0x
    // number, as in the next check, fills the 64 bits directly.
    EXPECT_EQ(addrs[0].uint64, 0x1A2B000000000001ull);
    EXPECT_EQ(addrs[1].uint64, 255u);
    EXPECT_EQ(addrs[2].uint64, 0xFFFFFFFF0000ABCDull);
    free(addrs);
    // "bad" has two and three groups instead of four, "long" has 17 hex digits where 64 bits hold
    // 16, and the group 12345 needs more than 16 bits.
    for (const char *key : {"bad", "long", "groups"}) {
        LogCaptureB log;
        addrs = nullptr;
        EXPECT_EQ(zyr_config_stream_addrs_parse(cfg, "net", key, &addrs, &n), -3) << key;
        EXPECT_TRUE(log.contains("fix net config and restart node")) << key;
        free(addrs);
    }
    addrs = nullptr;
    // A missing key is a success with no addresses, unlike a malformed one.
    EXPECT_EQ(zyr_config_stream_addrs_parse(cfg, "net", "missing", &addrs, &n), 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(addrs, nullptr);
    EXPECT_EQ(zyr_config_stream_addrs_parse(nullptr, "net", "seeds", &addrs, &n), -1);
    EXPECT_EQ(zyr_config_stream_addrs_parse(cfg, "net", "seeds", &addrs, nullptr), -1);
}

TEST_F(ConfigFileTest, DebugSwitchComesFromTheGlobalConfig) {
    zyr_config_t *global = open("[general]\ndebug-config=true\n", "global");
    ASSERT_NE(global, nullptr);
    // This test closes the config itself, so the fixture must let go of it or TearDown() would
    // close it again.
    cfg = nullptr; // owned below
    // Must be set before "other" is opened, because the parameters are logged while that file is
    // read.
    g_config = global;
    LogCaptureB log;
    write_file(tmp / "other.cfg", "[s]\nk=1\nlist=[a]\n");
    zyr_config_t *other = zyr_config_open("other");
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(log.contains(" Int param: s:k = 1"));
    EXPECT_TRUE(log.contains(" Array param: s:list = "));
    _zyr_config_get_item_int(other, "s", "nope", 0);
    EXPECT_TRUE(log.contains("Not found param \"s:nope\""));
    zyr_config_close(other);
    // Cleared before the close, so g_config never points to a freed config.
    g_config = nullptr;
    zyr_config_close(global);
}

} // namespace
