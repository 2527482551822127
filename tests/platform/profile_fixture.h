// A fresh config folder for each profile test, and helpers to put and get
// the files in it.
#pragma once

#include "win16.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

class ProfileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "orvek-profile-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        if (const char* old = getenv("XDG_CONFIG_HOME")) saved_ = old, hadSaved_ = true;
        setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        dir_ = root_ / "config" / "orvek";
    }
    void TearDown() override {
        if (hadSaved_)
            setenv("XDG_CONFIG_HOME", saved_.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(root_);
    }

    void Put(const std::string& name, const std::string& bytes) {
        fs::create_directories(dir_);
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::string Get(const std::string& name) {
        std::ifstream in(dir_ / name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::string ReadString(const char* section, const char* key, const char* file = "QUILLO.INI") {
        char buf[256];
        int n = GetPrivateProfileString(section, key, "<none>", buf, sizeof buf, file);
        EXPECT_EQ(n, static_cast<int>(strlen(buf)));
        return buf;
    }
    // Every file in the config tree, so a test sees anything written elsewhere.
    std::vector<std::string> FilesUnderRoot() {
        std::vector<std::string> out;
        for (auto& e : fs::recursive_directory_iterator(root_))
            if (!e.is_directory()) out.push_back(fs::relative(e.path(), root_).string());
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path root_, dir_;
    std::string saved_;
    bool hadSaved_ = false;
};
