// The one unit that holds the tree's and the build's paths (see zyr_test_paths.h).
#include "tests/support/zyr_test_paths.h"

namespace zyr_test {

const std::string &source_dir()
{
    // Built on the first call, so a static initializer in another unit can already use it; the
    // reference stays valid until statics are destroyed at exit.
    static const std::string s_dir = ZYR_PATHS_SOURCE_DIR;
    return s_dir;
}

const std::string &fixtures_dir()
{
    // Calling source_dir() here makes the root exist first, whatever the call order; root /a/b
    // gives /a/b/tests/fixtures.
    static const std::string s_dir = source_dir() + "/tests/fixtures";
    return s_dir;
}

const std::string &vectors_dir()
{
    static const std::string s_dir = source_dir() + "/tests/vectors";
    return s_dir;
}

const std::string &fakenode_dir()
{
    static const std::string s_dir = source_dir() + "/tests/fakenode";
    return s_dir;
}

const std::string &wallet_binary()
{
    // A build without this program still has to define the macro, as "", or this line does not
    // compile.
    static const std::string s_path = ZYR_PATHS_WALLET_BINARY;
    return s_path;
}

const std::string &test_node_binary()
{
    static const std::string s_path = ZYR_PATHS_TEST_NODE_BINARY;
    return s_path;
}

const std::string &standin_cert_binary()
{
    static const std::string s_path = ZYR_PATHS_STANDIN_CERT_BINARY;
    return s_path;
}

} // namespace zyr_test
