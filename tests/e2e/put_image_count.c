/* Preloaded into the program under test: follows the requests it writes to
 * its X connection and keeps the bytes of its PutImage requests (the
 * pictures it sends) in the file $PUT_IMAGE_LOG, rewritten after each write. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

enum { PutImage = 72 };

static int x_fd = -1;
static unsigned long long put_bytes;

/* The connection's first bytes are its setup: 12 bytes, then the padded
 * authorisation name and data. Requests follow: opcode, a byte, a 16-bit
 * length in words; length 0 means a 32-bit length follows (BIG-REQUESTS). */
static unsigned char head[12];
static size_t head_len, skip, in_setup = 1;
static int opcode = -1;

static void follow(const unsigned char* p, size_t n) {
    while (n) {
        if (skip) {
            size_t k = skip < n ? skip : n;
            if (opcode == PutImage) put_bytes += k;
            p += k, n -= k, skip -= k;
            continue;
        }
        head[head_len++] = *p++, --n;
        if (in_setup) {
            if (head_len < 12) continue;
            int lsb = head[0] == 'l';
            unsigned name = lsb ? head[6] | head[7] << 8 : head[6] << 8 | head[7];
            unsigned data = lsb ? head[8] | head[9] << 8 : head[8] << 8 | head[9];
            skip = ((name + 3) & ~3u) + ((data + 3) & ~3u);
            opcode = -1, in_setup = 0, head_len = 0;
            continue;
        }
        if (head_len == 4) {
            uint32_t words = head[2] | head[3] << 8; /* our own byte order */
            if (words == 0) continue;
            opcode = head[0];
            if (opcode == PutImage) put_bytes += 4;
            skip = words * 4 - 4, head_len = 0;
        } else if (head_len == 8) {
            uint32_t words = head[4] | head[5] << 8 | head[6] << 16 | (uint32_t)head[7] << 24;
            opcode = head[0];
            if (opcode == PutImage) put_bytes += 8;
            skip = words * 4 - 8, head_len = 0;
        }
    }
}

static void report(void) {
    const char* path = getenv("PUT_IMAGE_LOG");
    if (!path) return;
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    char line[32];
    int len = snprintf(line, sizeof line, "%llu\n", put_bytes);
    if (len > 0) (void)!write(fd, line, (size_t)len);
    close(fd);
}

ssize_t writev(int fd, const struct iovec* iov, int count) {
    static ssize_t (*real)(int, const struct iovec*, int);
    if (!real) real = (ssize_t(*)(int, const struct iovec*, int))dlsym(RTLD_NEXT, "writev");
    ssize_t n = real(fd, iov, count);
    struct stat st;
    if (n <= 0 || (x_fd >= 0 && fd != x_fd)) return n;
    if (x_fd < 0) {
        if (fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) return n;
        x_fd = fd;
    }
    size_t left = (size_t)n;
    for (int i = 0; i < count && left; ++i) {
        size_t k = iov[i].iov_len < left ? iov[i].iov_len : left;
        follow(iov[i].iov_base, k);
        left -= k;
    }
    report();
    return n;
}
