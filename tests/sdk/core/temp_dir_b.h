// A fresh folder under the test temporary directory, removed with its contents.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class TempDirB {
public:
    TempDirB() {
        std::string tmpl = ::testing::TempDir() + "zyr_found_b_XXXXXX";
        char *p = mkdtemp(tmpl.data());
        EXPECT_NE(p, nullptr);
        m_path = tmpl;
    }
    ~TempDirB() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::string &path() const { return m_path; }
    std::string operator/(const std::string &rel) const { return m_path + "/" + rel; }

private:
    std::string m_path;
};
