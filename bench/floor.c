/* orbbench-floor: the least file work a night's run can do, the benchmark's floor.
 *
 *   orbbench-floor                (in a benchmark working directory holding floor.dat)
 *   orbbench-floor -z ARCHIVE     the same, after reading ARCHIVE's central directory
 *   orbbench-floor -l DIR         the same, after reading DIR's listing once
 *   orbbench-floor -n             starts and stops: the start-up alone
 *
 * With -z it first does the one thing any reader of a ZIP archive must: it finds the end record
 * in the archive's last bytes and reads the whole central directory into memory once, without
 * looking at a single entry in it. With -l it reads the names in a directory once, as a swapper
 * that matches names without regard to case must (nothing is looked at beyond the listing).
 *
 * floor.dat names the display directory on its first line, then holds each display file the run
 * leaves as a line "NAME SIZE" followed by its SIZE bytes. Each is written whole to a temporary
 * file beside its place, the old file is removed and the new one renamed into its place (a rename
 * over the old file costs more on ext4, which then starts writing the new file out at once); then
 * SWAP.DAT is read, written back to a temporary file, flushed to disk and renamed over the old one.
 * Nothing is chosen, nothing is decoded, no directory is read: what is left is what any swapper
 * must do. */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static void fail(const char* what) {
    perror(what);
    exit(1);
}

static char* slurp(const char* file, size_t* size) {
    int fd = open(file, O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) fail(file);
    char* bytes = malloc((size_t)st.st_size + 1);
    size_t done = 0;
    while (done < (size_t)st.st_size) {
        ssize_t n = read(fd, bytes + done, (size_t)st.st_size - done);
        if (n <= 0) fail(file);
        done += (size_t)n;
    }
    close(fd);
    bytes[done] = '\0';
    *size = done;
    return bytes;
}

static void put(const char* dir, const char* name, const char* bytes, size_t size, int is_data_file) {
    char destination[4096], temp[4096];
    snprintf(destination, sizeof destination, "%s/%s", dir, name);
    snprintf(temp, sizeof temp, "%s/.%s.floor0", dir, name);
    int fd = open(temp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) fail(temp);
    while (size > 0) {
        ssize_t n = write(fd, bytes, size);
        if (n <= 0) fail(temp);
        bytes += n;
        size -= (size_t)n;
    }
    if (is_data_file && fdatasync(fd) != 0) fail(temp);
    if (close(fd) != 0) fail(temp);
    if (!is_data_file) unlink(destination);
    if (rename(temp, destination) != 0) fail(destination);
}

static void read_at(int fd, unsigned char* out, size_t size, off_t offset, const char* file) {
    while (size > 0) {
        ssize_t n = pread(fd, out, size, offset);
        if (n <= 0) fail(file);
        out += n;
        size -= (size_t)n;
        offset += n;
    }
}

static unsigned read_le(const unsigned char* p, int bytes) {
    unsigned v = 0;
    while (bytes-- > 0) v = (v << 8) | p[bytes];
    return v;
}

/* The central directory of `file`, read into memory; its size. */
static size_t read_directory(const char* file) {
    int fd = open(file, O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) fail(file);
    size_t tail_size = st.st_size < 22 + 65535 ? (size_t)st.st_size : 22 + 65535;
    unsigned char* tail = malloc(tail_size);
    read_at(fd, tail, tail_size, st.st_size - (off_t)tail_size, file);
    size_t at = tail_size < 22 ? 0 : tail_size - 22 + 1;
    while (at-- > 0)
        if (memcmp(tail + at, "PK\5\6", 4) == 0) break;
    if (at == (size_t)-1) fail(file);
    size_t size = read_le(tail + at + 12, 4);
    off_t offset = read_le(tail + at + 16, 4);
    unsigned char* directory = malloc(size > 0 ? size : 1);
    read_at(fd, directory, size, offset, file);
    free(tail);
    free(directory);
    close(fd);
    return size;
}

/* The number of names in `dir`, read once. */
static size_t read_listing(const char* dir) {
    DIR* d = opendir(dir);
    if (d == NULL) fail(dir);
    size_t names = 0;
    while (readdir(d) != NULL) ++names;
    closedir(d);
    return names;
}

int main(int argc, char** argv) {
    if (argc > 1 && strcmp(argv[1], "-n") == 0) return 0;
    if (argc > 2 && strcmp(argv[1], "-z") == 0 && read_directory(argv[2]) == 0) fail(argv[2]);
    if (argc > 2 && strcmp(argv[1], "-l") == 0 && read_listing(argv[2]) == 0) fail(argv[2]);
    size_t size;
    char* plan = slurp("floor.dat", &size);
    char* end = plan + size;
    char* at = strchr(plan, '\n');
    if (at == NULL) fail("floor.dat");
    *at++ = '\0';
    const char* dir = plan;
    while (at < end) {
        char name[256];
        size_t bytes;
        char* line_end = memchr(at, '\n', (size_t)(end - at));
        if (line_end == NULL) fail("floor.dat");
        *line_end = '\0';
        if (sscanf(at, "%255s %zu", name, &bytes) != 2 || (size_t)(end - line_end - 1) < bytes) fail("floor.dat");
        at = line_end + 1;
        put(dir, name, at, bytes, 0);
        at += bytes;
    }
    char* targets = slurp("SWAP.DAT", &size);
    put(".", "SWAP.DAT", targets, size, 1);
    return 0;
}
