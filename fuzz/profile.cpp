// The profile file's reader and writer on arbitrary files and names. A write
// that is refused leaves the file as it was; one that succeeds changes only
// the lines it is about (every other section, key and comment stays, in
// order) and its value reads back. Reads always fit their buffer.
//
// Input: op byte, read-buffer size byte, then section, key and value, each
// as a length byte and its bytes, then the file's bytes.
//   op & 3: 0 set a value, 1 delete a key, 2 delete a section, 3 only read
//   op & 4: no file on disk at all
#include "fuzz/support/fuzz_check.h"
#include "platform/kernel/profile.h"
#include "win16.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* File = "FUZZ.INI";

struct Input {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    std::string Field() {
        size_t n = Byte();
        if (n > size - at) n = size - at;
        std::string s(reinterpret_cast<const char*>(data + at), n);
        at += n;
        return s;
    }
    std::string Rest() { return std::string(reinterpret_cast<const char*>(data + at), size - at); }
};

std::string g_dir, g_path;

void RemoveFolder() {
    if (g_dir.empty()) return;
    // The folder holds at most the profile and the folder the writer made.
    unlink(g_path.c_str());
    rmdir((g_dir + "/orvek").c_str());
    rmdir(g_dir.c_str());
}

void SetUpOnce() {
    if (!g_dir.empty()) return;
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string tmpl = std::string(base) + "/orvek-fuzz-XXXXXX";
    if (!mkdtemp(tmpl.data())) std::abort();
    g_dir = tmpl;
    setenv("XDG_CONFIG_HOME", g_dir.c_str(), 1);
    if (!platform::ProfilePath(File, g_path)) std::abort();
    atexit(RemoveFolder);
}

bool ReadFile(std::string& out) {
    out.clear();
    int fd = open(g_path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    close(fd);
    return true;
}

void WriteFile(const std::string& bytes) {
    mkdir((g_dir + "/orvek").c_str(), 0700);
    int fd = open(g_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) std::abort();
    if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
    close(fd);
}

// Only the profile itself may be in the folder: no temporary file is left.
int FilesInFolder() {
    DIR* d = opendir((g_dir + "/orvek").c_str());
    if (!d) return 0;
    int n = 0;
    while (dirent* e = readdir(d))
        if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) ++n;
    closedir(d);
    return n;
}

// Lines as the file's text between line feeds, without the CRs that end
// them (a last line without its LF may gain one after a stray CR).
std::vector<std::string_view> Lines(std::string_view s) {
    std::vector<std::string_view> out;
    size_t pos = 0;
    while (pos < s.size()) {
        size_t nl = s.find('\n', pos);
        if (nl == std::string_view::npos) nl = s.size();
        std::string_view line = s.substr(pos, nl - pos);
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        out.push_back(line);
        pos = nl + 1;
    }
    return out;
}

// How many lines the edit took out of the old file and put into the new
// one: what is left between their longest common start and end.
struct Change {
    size_t removed, added;
};
Change Compare(const std::vector<std::string_view>& before,
               const std::vector<std::string_view>& after) {
    size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
    size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    return {before.size() - head - tail, after.size() - head - tail};
}

void CheckReads(const char* section, const char* key, int size) {
    std::vector<char> buf(static_cast<size_t>(size) + 1, '\x7f');
    int n = GetPrivateProfileString(section, key, "dflt", buf.data(), size, File);
    FUZZ_CHECK(buf[static_cast<size_t>(size)] == '\x7f'); // nothing past the buffer
    if (size == 0) {
        FUZZ_CHECK(n == 0);
        return;
    }
    FUZZ_CHECK(n >= 0 && n < size);
    FUZZ_CHECK(buf[static_cast<size_t>(n)] == '\0');
    if (key) FUZZ_CHECK(strlen(buf.data()) == static_cast<size_t>(n));
    // A list ends in two NULs inside the buffer, or one when it is empty.
    if (!key && n > 0) FUZZ_CHECK(buf[static_cast<size_t>(n) - 1] == '\0');
    UINT v = GetPrivateProfileInt(section, key, 7, File);
    FUZZ_CHECK(v <= 0xFFFF || (!section || !key));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpOnce();
    Input in{data, size};
    uint8_t op = in.Byte();
    int bufferSize = in.Byte();
    std::string section = in.Field(), key = in.Field(), value = in.Field();
    std::string file = in.Rest();
    bool noFile = op & 4;
    // Names arrive as C strings.
    const char* sec = section.c_str();
    const char* k = key.c_str();
    const char* v = value.c_str();

    if (noFile)
        unlink(g_path.c_str());
    else
        WriteFile(file);

    CheckReads(sec, k, bufferSize);
    CheckReads(sec, nullptr, bufferSize);
    CheckReads(nullptr, nullptr, bufferSize);

    std::string before, after;
    bool existed = ReadFile(before);
    BOOL ok = TRUE;
    switch (op & 3) {
    case 0:
        ok = WritePrivateProfileString(sec, k, v, File);
        break;
    case 1:
        ok = WritePrivateProfileString(sec, k, nullptr, File);
        break;
    case 2:
        ok = WritePrivateProfileString(sec, nullptr, nullptr, File);
        break;
    default:
        break;
    }
    bool exists = ReadFile(after);
    FUZZ_CHECK(FilesInFolder() <= 1);
    if (!ok) {
        FUZZ_CHECK(exists == existed && after == before);
        return 0;
    }
    if (!exists) {
        // Only a set makes a file, and deleting from nothing makes none.
        FUZZ_CHECK(!existed && (op & 3) != 0);
        return 0;
    }
    Change c = Compare(Lines(before), Lines(after));
    switch (op & 3) {
    case 0: {
        // The key's old line at most goes; a blank line, a section header
        // and the entry at most come in.
        FUZZ_CHECK(c.removed <= 1 && c.removed <= c.added && c.added <= 3);
        char buf[300];
        GetPrivateProfileString(sec, k, "\x01", buf, sizeof buf, File);
        std::string_view want(v);
        while (!want.empty() && strchr(" \t\r\v\f", want.front())) want.remove_prefix(1);
        while (!want.empty() && strchr(" \t\r\v\f", want.back())) want.remove_suffix(1);
        FUZZ_CHECK(want == buf);
        break;
    }
    case 1:
        FUZZ_CHECK(c.removed <= 1 && c.added == 0);
        break;
    case 2:
        FUZZ_CHECK(c.added == 0);
        break;
    default:
        FUZZ_CHECK(after == before);
        break;
    }
    return 0;
}
