// Private profile files, each test in a fresh config folder of its own.
#include "platform/kernel/profile.h"
#include "profile_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace {

TEST_F(ProfileTest, MissingFileSectionOrKeyGivesTheDefault) {
    EXPECT_EQ(GetPrivateProfileInt("ORVEK", "x", 158, "QUILLO.INI"), 158);
    EXPECT_EQ(ReadString("ORVEK", "x"), "<none>");
    EXPECT_FALSE(fs::exists(dir_)) << "reading must not create the folder";

    Put("QUILLO.INI", "[OTHER]\nx=1\n[ORVEK]\ny=2\n");
    EXPECT_EQ(GetPrivateProfileInt("ORVEK", "x", 158, "QUILLO.INI"), 158);
    EXPECT_EQ(GetPrivateProfileInt("NOPE", "y", 205, "QUILLO.INI"), 205);
    EXPECT_EQ(GetPrivateProfileInt("ORVEK", "y", 205, "QUILLO.INI"), 2);
}

TEST_F(ProfileTest, FirstWriteCreatesFolderAndFileAndNegativeReadsAsZero) {
    ASSERT_TRUE(WritePrivateProfileString("ORVEK", "x", "-20", "QUILLO.INI"));
    ASSERT_TRUE(WritePrivateProfileString("ORVEK", "y", "40", "QUILLO.INI"));
    EXPECT_EQ(Get("QUILLO.INI"), "[ORVEK]\nx=-20\ny=40\n");
    EXPECT_EQ(GetPrivateProfileInt("ORVEK", "x", 158, "QUILLO.INI"), 0);
    EXPECT_EQ(GetPrivateProfileInt("ORVEK", "y", 205, "QUILLO.INI"), 40);
    EXPECT_EQ(ReadString("ORVEK", "x"), "-20");
    // No temporary file is left beside it.
    EXPECT_EQ(FilesUnderRoot(), std::vector<std::string>{"config/orvek/QUILLO.INI"});
}

TEST_F(ProfileTest, IntegerReaderTakesLeadingDigitsAndSaturates) {
    struct Case {
        const char* stored;
        UINT expected;
    } cases[] = {
        {"40", 40},
        {"  7 ", 7},
        {"12abc", 12},
        {"-20", 0},
        {"+5", 0},
        {"abc", 0},
        {"", 0},
        {"65535", 65535},
        {"65536", 65535},
        {"70000", 65535},
        {"0000000000000042", 42},
        {"99999999999999999999999999", 65535},
    };
    for (const auto& c : cases) {
        Put("QUILLO.INI", std::string("[ORVEK]\nx=") + c.stored + "\n");
        EXPECT_EQ(GetPrivateProfileInt("ORVEK", "x", 158, "QUILLO.INI"), c.expected)
            << "stored \"" << c.stored << "\"";
    }
}

TEST_F(ProfileTest, WriteKeepsEverythingElseUnchanged) {
    const std::string before = "; saved by hand\r\n"
                               "[Colors]\r\n"
                               "Face = 192 192 192\r\n"
                               "junk line without equals\r\n"
                               "\r\n"
                               "[orvek]\r\n"
                               "  X = 10  \r\n"
                               "; keep me\r\n"
                               "other=keep\r\n"
                               "\r\n"
                               "[Tail]\r\n"
                               "z=1";
    Put("QUILLO.INI", before);
    // Names match whatever their case and blanks; the existing line is replaced.
    EXPECT_EQ(GetPrivateProfileInt(" ORVEK ", "x", 0, "QUILLO.INI"), 10);
    ASSERT_TRUE(WritePrivateProfileString("ORVEK", "x", "11", "QUILLO.INI"));
    ASSERT_TRUE(WritePrivateProfileString("ORVEK", "y", "22", "QUILLO.INI"));
    ASSERT_TRUE(WritePrivateProfileString("Tail", "w", "2", "QUILLO.INI"));
    EXPECT_EQ(Get("QUILLO.INI"), "; saved by hand\r\n"
                                 "[Colors]\r\n"
                                 "Face = 192 192 192\r\n"
                                 "junk line without equals\r\n"
                                 "\r\n"
                                 "[orvek]\r\n"
                                 "x=11\r\n"
                                 "; keep me\r\n"
                                 "other=keep\r\n"
                                 "y=22\r\n"
                                 "\r\n"
                                 "[Tail]\r\n"
                                 "z=1\r\n"
                                 "w=2\r\n");
    EXPECT_EQ(ReadString("colors", "FACE"), "192 192 192");
}

TEST_F(ProfileTest, NullValueDeletesKeyAndNullKeyDeletesSection) {
    Put("QUILLO.INI", "[A]\nk=1\nj=2\n[B]\nk=3\n");
    EXPECT_TRUE(WritePrivateProfileString("a", "K", nullptr, "QUILLO.INI"));
    EXPECT_EQ(Get("QUILLO.INI"), "[A]\nj=2\n[B]\nk=3\n");
    EXPECT_TRUE(WritePrivateProfileString("A", nullptr, nullptr, "QUILLO.INI"));
    EXPECT_EQ(Get("QUILLO.INI"), "[B]\nk=3\n");
    // Deleting what is not there succeeds and creates nothing.
    EXPECT_TRUE(WritePrivateProfileString("X", "y", nullptr, "OTHER.INI"));
    EXPECT_FALSE(fs::exists(dir_ / "OTHER.INI"));
}

TEST_F(ProfileTest, NamesAndValuesThatWouldCorruptTheFileAreRefused) {
    Put("QUILLO.INI", "[ORVEK]\nx=1\n");
    EXPECT_FALSE(WritePrivateProfileString("ORVEK", "x", "1\n[EVIL]\ny=2", "QUILLO.INI"));
    EXPECT_FALSE(WritePrivateProfileString("ORVEK", "a=b", "1", "QUILLO.INI"));
    EXPECT_FALSE(WritePrivateProfileString("OR]VEK", "x", "1", "QUILLO.INI"));
    EXPECT_FALSE(WritePrivateProfileString("", "x", "1", "QUILLO.INI"));
    EXPECT_EQ(Get("QUILLO.INI"), "[ORVEK]\nx=1\n");
}

TEST_F(ProfileTest, FolderPartsOfTheNameAreIgnored) {
    const char* names[] = {"../QUILLO.INI",      "../../QUILLO.INI",        "/etc/QUILLO.INI",
                           "sub/dir/QUILLO.INI", "C:\\WINDOWS\\QUILLO.INI", "..\\..\\QUILLO.INI"};
    for (const char* name : names) {
        ASSERT_TRUE(WritePrivateProfileString("ORVEK", "x", "5", name)) << name;
        EXPECT_EQ(FilesUnderRoot(), std::vector<std::string>{"config/orvek/QUILLO.INI"}) << name;
        EXPECT_EQ(GetPrivateProfileInt("ORVEK", "x", 0, name), 5) << name;
        fs::remove(dir_ / "QUILLO.INI");
    }
    for (const char* bad : {"", ".", "..", "dir/", "../..", "a/.."}) {
        EXPECT_FALSE(WritePrivateProfileString("ORVEK", "x", "5", bad)) << bad;
        EXPECT_EQ(GetPrivateProfileInt("ORVEK", "x", 7, bad), 7) << bad;
    }
    EXPECT_FALSE(WritePrivateProfileString("ORVEK", "x", "5", nullptr));
    EXPECT_TRUE(FilesUnderRoot().empty());
}

TEST_F(ProfileTest, StringReaderTruncatesAndListsNames) {
    Put("QUILLO.INI", "[S]\nlong=abcdef\nsecond=2\n[T]\n");
    char buf[4];
    EXPECT_EQ(GetPrivateProfileString("S", "long", "", buf, sizeof buf, "QUILLO.INI"), 3);
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(GetPrivateProfileString("S", "long", "", buf, 0, "QUILLO.INI"), 0);

    char list[64];
    int n = GetPrivateProfileString("s", nullptr, "", list, sizeof list, "QUILLO.INI");
    EXPECT_EQ(std::string(list, n + 1), std::string("long\0second\0\0", 13));
    n = GetPrivateProfileString(nullptr, nullptr, "", list, sizeof list, "QUILLO.INI");
    EXPECT_EQ(std::string(list, n + 1), std::string("S\0T\0\0", 5));
    // A list that does not fit still ends in two NULs inside the buffer.
    char small[8];
    memset(small, 'x', sizeof small);
    n = GetPrivateProfileString("S", nullptr, "", small, sizeof small, "QUILLO.INI");
    ASSERT_LE(n, 7);
    EXPECT_EQ(small[n], '\0');
    EXPECT_EQ(small[n - 1], '\0');
}

TEST_F(ProfileTest, GarbageFilesNeitherCrashNorHang) {
    std::string binary;
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 131) & 0xFF);
    std::string longLine(300000, 'k');
    struct Case {
        const char* what;
        std::string bytes;
        UINT expected;
    } cases[] = {
        {"binary", binary, 9},
        {"NUL in the value",
         std::string("[ORVEK]\nx=4\0"
                     "99\n",
                     13),
         4},
        {"NUL in the key", std::string("[ORVEK]\nx\0y=4\n", 14), 9},
        {"very long line first", longLine + "\n[ORVEK]\nx=3\n", 3},
        {"lone CRs and mixed ends", "[ORVEK]\r\r\nx=6\r\n\ry=1\n", 6},
        {"section without bracket", "[ORVEK\nx=8\n", 8},
        {"only brackets", "[[[[]]]]\n=\n==\n[", 9},
    };
    for (const auto& c : cases) {
        Put("QUILLO.INI", c.bytes);
        EXPECT_EQ(GetPrivateProfileInt("ORVEK", "x", 9, "QUILLO.INI"), c.expected) << c.what;
        // Writing keeps the file readable and the value reads back.
        ASSERT_TRUE(WritePrivateProfileString("ORVEK", "x", "12", "QUILLO.INI")) << c.what;
        EXPECT_EQ(GetPrivateProfileInt("ORVEK", "x", 9, "QUILLO.INI"), 12) << c.what;
    }
}

TEST_F(ProfileTest, OversizedFileIsReadUpToTheCapAndNeverRewritten) {
    std::string big =
        "[ORVEK]\nx=1\n" + std::string(platform::ProfileSizeCap, ';') + "\n[LATE]\nx=2\n";
    Put("QUILLO.INI", big);
    EXPECT_EQ(GetPrivateProfileInt("ORVEK", "x", 9, "QUILLO.INI"), 1);
    EXPECT_EQ(GetPrivateProfileInt("LATE", "x", 9, "QUILLO.INI"), 9);
    EXPECT_FALSE(WritePrivateProfileString("ORVEK", "x", "5", "QUILLO.INI"));
    EXPECT_EQ(Get("QUILLO.INI"), big);
}

TEST_F(ProfileTest, WithoutAnAbsoluteXdgConfigHomeTheFolderIsUnderHome) {
    std::string home = getenv("HOME") ? getenv("HOME") : "";
    setenv("HOME", root_.c_str(), 1);
    for (const char* xdg : std::initializer_list<const char*>{"", "relative/config", nullptr}) {
        if (xdg)
            setenv("XDG_CONFIG_HOME", xdg, 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(platform::ProfileDirectory(), (root_ / ".config" / "orvek").string())
            << (xdg ? xdg : "(unset)");
    }
    ASSERT_TRUE(WritePrivateProfileString("ORVEK", "x", "1", "QUILLO.INI"));
    EXPECT_TRUE(fs::exists(root_ / ".config" / "orvek" / "QUILLO.INI"));
    setenv("HOME", home.c_str(), 1);
}

TEST_F(ProfileTest, SpecialFilesUnderTheNameAreNotRead) {
    fs::create_directories(dir_);
    ASSERT_EQ(mkfifo((dir_ / "FIFO.INI").c_str(), 0600), 0);
    EXPECT_EQ(GetPrivateProfileInt("ORVEK", "x", 9, "FIFO.INI"), 9);
    EXPECT_FALSE(WritePrivateProfileString("ORVEK", "x", "1", "FIFO.INI"));
    fs::create_directories(dir_ / "DIR.INI");
    EXPECT_EQ(GetPrivateProfileInt("ORVEK", "x", 9, "DIR.INI"), 9);
    EXPECT_FALSE(WritePrivateProfileString("ORVEK", "x", "1", "DIR.INI"));
}

} // namespace
