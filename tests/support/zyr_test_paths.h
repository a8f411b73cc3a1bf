// The tree's folders and the build's programs that tests read or start, found at run time.
//
//     std::ifstream in(zyr_test::vectors_dir() + "/falcon_interop.txt");
//     QFile f(QString::fromStdString(zyr_test::fakenode_dir() + "/fixtures/x.json"));
//
// The paths are compiled into one small object (zyr_test_paths.cpp, library zyr_test_paths,
// which every test executable links), not into each test unit as a definition: a unit whose
// text names the clone's path is compiled anew in every clone, where one without it is taken
// from what the compiler cache kept of an earlier clone at another path.
#pragma once

#include <string>

namespace zyr_test {

const std::string &source_dir();    // the tree's root
const std::string &fixtures_dir();  // tests/fixtures
const std::string &vectors_dir();   // tests/vectors
const std::string &fakenode_dir();  // tests/fakenode
// The build's programs; empty in a build without them (the wallet program in a build without
// the application).
const std::string &wallet_binary();       // vorteline-wallet
const std::string &test_node_binary();    // the node program of the multi-node tests
const std::string &standin_cert_binary(); // zyr-standin-cert

} // namespace zyr_test
