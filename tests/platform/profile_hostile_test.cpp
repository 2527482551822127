// Profile files the user did not mean for us: the position still reads (the
// defaults where nothing can be read), and a write never destroys what the
// file held. Big files are made here at run time.
#include "platform/kernel/profile.h"
#include "profile_fixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Deterministic noise, NULs and line breaks included.
std::string Noise(size_t size, uint32_t seed) {
    std::string s(size, '\0');
    for (char& c : s) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    return s;
}

using ProfileHostileTest = ProfileTest;

// Files holding no usable position: the defaults are read, and the position
// written on closing goes after everything the file held, byte for byte.
TEST_F(ProfileHostileTest, UnreadableContentGivesDefaultsAndIsKeptOnWrite) {
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"binary", Noise(64 * 1024, 7)},
        {"one 100,000-character line", std::string(100000, 'x')},
        {"one 100,000-character key line", "[ORVEK]x=" + std::string(100000, '9')},
        {"no final newline", "[Other]\r\nk=v"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        Put("QUILLO.INI", c.bytes);
        EXPECT_EQ(GetPrivateProfileInt("ORVEK", "x", 158, "QUILLO.INI"), 158u) << c.what;
        EXPECT_EQ(GetPrivateProfileInt("ORVEK", "y", 205, "QUILLO.INI"), 205u) << c.what;
        ASSERT_TRUE(WritePrivateProfileString("ORVEK", "x", "-20", "QUILLO.INI")) << c.what;
        ASSERT_TRUE(WritePrivateProfileString("ORVEK", "y", "40", "QUILLO.INI")) << c.what;
        std::string after = Get("QUILLO.INI");
        EXPECT_EQ(after.substr(0, c.bytes.size()), c.bytes) << c.what;
        EXPECT_EQ(ReadString("ORVEK", "x"), "-20") << c.what;
        EXPECT_EQ(GetPrivateProfileInt("ORVEK", "y", 205, "QUILLO.INI"), 40u) << c.what;
    }
}

TEST_F(ProfileHostileTest, DuplicateSectionsUseTheFirstAndKeepTheRest) {
    Put("QUILLO.INI", "[ORVEK]\nx=1\n[Other]\nk=v\n[orvek]\nx=2\ny=3\n");
    EXPECT_EQ(GetPrivateProfileInt("ORVEK", "x", 158, "QUILLO.INI"), 1u);
    EXPECT_EQ(GetPrivateProfileInt("ORVEK", "y", 205, "QUILLO.INI"), 205u);
    ASSERT_TRUE(WritePrivateProfileString("ORVEK", "x", "10", "QUILLO.INI"));
    ASSERT_TRUE(WritePrivateProfileString("ORVEK", "y", "20", "QUILLO.INI"));
    EXPECT_EQ(Get("QUILLO.INI"), "[ORVEK]\nx=10\ny=20\n[Other]\nk=v\n[orvek]\nx=2\ny=3\n");
}

// 50 MB: the first mebibyte is read, the line the cap cuts is not, and the
// file is never rewritten (that would cut it).
TEST_F(ProfileHostileTest, FiftyMegabytesAreReadInPartAndNeverRewritten) {
    size_t cut = platform::ProfileSizeCap - 4; // "x=12|345" straddles the cap
    std::string head = "[ORVEK]\ny=7\n";
    std::string big = head + std::string(cut - head.size(), ';') + "\nx=12345\n";
    big += Noise(50u * 1000 * 1000 - big.size(), 3);
    Put("QUILLO.INI", big);
    EXPECT_EQ(GetPrivateProfileInt("ORVEK", "y", 205, "QUILLO.INI"), 7u);
    EXPECT_EQ(GetPrivateProfileInt("ORVEK", "x", 158, "QUILLO.INI"), 158u);
    EXPECT_FALSE(WritePrivateProfileString("ORVEK", "x", "1", "QUILLO.INI"));
    EXPECT_TRUE(Get("QUILLO.INI") == big);
}

TEST_F(ProfileHostileTest, ReadOnlyFileIsReadButNotReplaced) {
    const std::string before = "[ORVEK]\nx=30\ny=40\n";
    Put("QUILLO.INI", before);
    ASSERT_EQ(chmod((dir_ / "QUILLO.INI").c_str(), 0444), 0);
    EXPECT_EQ(GetPrivateProfileInt("ORVEK", "x", 158, "QUILLO.INI"), 30u);
    // Even for root, who may write anywhere: the folder would allow a rename.
    EXPECT_FALSE(WritePrivateProfileString("ORVEK", "x", "1", "QUILLO.INI"));
    EXPECT_FALSE(WritePrivateProfileString("ORVEK", "x", nullptr, "QUILLO.INI"));
    EXPECT_EQ(Get("QUILLO.INI"), before);
    struct stat st {};
    ASSERT_EQ(stat((dir_ / "QUILLO.INI").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(FilesUnderRoot(), std::vector<std::string>{"config/orvek/QUILLO.INI"});
}

TEST_F(ProfileHostileTest, SomethingElseInThePlaceOfFileOrFolder) {
    // A directory where the file should be: nothing read, nothing written,
    // and what the directory holds stays.
    fs::create_directories(dir_ / "QUILLO.INI");
    Put("QUILLO.INI/keep", "mine");
    EXPECT_EQ(GetPrivateProfileInt("ORVEK", "x", 158, "QUILLO.INI"), 158u);
    EXPECT_FALSE(WritePrivateProfileString("ORVEK", "x", "1", "QUILLO.INI"));
    EXPECT_EQ(Get("QUILLO.INI/keep"), "mine");
    // A file where the folder should be.
    fs::remove_all(dir_);
    std::ofstream(dir_, std::ios::binary) << "not a folder";
    EXPECT_EQ(GetPrivateProfileInt("ORVEK", "x", 158, "QUILLO.INI"), 158u);
    EXPECT_FALSE(WritePrivateProfileString("ORVEK", "x", "1", "QUILLO.INI"));
    std::ifstream in(dir_.string(), std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "not a folder");
}

// Several calculators closing at the same moment, each writing its own keys
// and the shared position: no key is lost and no reader ever sees a torn file.
TEST_F(ProfileHostileTest, WritersAtTheSameMomentKeepEachOthersKeys) {
    Put("QUILLO.INI", "; by hand\n[Other]\nkeep=1\n");
    constexpr int Writers = 4, Rounds = 25;
    std::vector<pid_t> children;
    for (int w = 0; w < Writers; ++w) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            bool ok = true;
            std::string key = "k" + std::to_string(w);
            for (int r = 0; r < Rounds; ++r) {
                std::string value = std::to_string(r);
                ok &= WritePrivateProfileString("ORVEK", key.c_str(), value.c_str(), "QUILLO.INI");
                ok &= WritePrivateProfileString("ORVEK", "x", value.c_str(), "QUILLO.INI");
            }
            _exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    // Meanwhile every read sees the whole file.
    int reads = 0, torn = 0;
    for (bool running = true; running;) {
        running = false;
        for (pid_t pid : children)
            if (waitpid(pid, nullptr, WNOHANG) == 0) running = true;
        torn += GetPrivateProfileInt("Other", "keep", 0, "QUILLO.INI") != 1;
        ++reads;
    }
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    // The children are reaped above; their statuses are in the file.
    for (int w = 0; w < Writers; ++w) {
        std::string key = "k" + std::to_string(w);
        EXPECT_EQ(GetPrivateProfileInt("ORVEK", key.c_str(), 999, "QUILLO.INI"),
                  static_cast<UINT>(Rounds - 1))
            << key;
    }
    EXPECT_EQ(GetPrivateProfileInt("ORVEK", "x", 999, "QUILLO.INI"), static_cast<UINT>(Rounds - 1));
    std::string after = Get("QUILLO.INI");
    EXPECT_EQ(after.substr(0, 26), "; by hand\n[Other]\nkeep=1\n\n");
    EXPECT_EQ(FilesUnderRoot(), std::vector<std::string>{"config/orvek/QUILLO.INI"});
}

// A program that keeps the writers' lock is waited for only a moment; the
// write is then given up and the file left as it was.
TEST_F(ProfileHostileTest, AHeldLockIsNotWaitedForLong) {
    Put("QUILLO.INI", "[ORVEK]\nx=1\n");
    int fd = open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    EXPECT_FALSE(WritePrivateProfileString("ORVEK", "x", "2", "QUILLO.INI"));
    EXPECT_EQ(GetPrivateProfileInt("ORVEK", "x", 9, "QUILLO.INI"), 1u) << "reads need no lock";
    close(fd);
    EXPECT_TRUE(WritePrivateProfileString("ORVEK", "x", "2", "QUILLO.INI"));
    EXPECT_EQ(Get("QUILLO.INI"), "[ORVEK]\nx=2\n");
}

} // namespace
