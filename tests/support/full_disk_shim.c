/* A disk that fills up, as the system makes one: preloaded into a test's
 * process, it lets the files under the path that LW_FULL_DISK_UNDER names
 * grow by LW_FULL_DISK_ROOM bytes in all; a write that would grow one
 * further writes what fits and the next fails with ENOSPC, as a file system
 * with no free block left does (ext4 and tmpfs refuse the write itself).
 * Writes within a file's size take no room and succeed, as they do there.
 * Both variables are read at each call, so a test fills the disk where and
 * when it wants to; unsetting the path ends the fault and the next one
 * counts its room afresh. Without the path every call goes straight through. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

/* Tells a test that the shim is in its process. */
int lw_full_disk_shim_loaded = 1;

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static char armedUnder[PATH_MAX];
static unsigned long long grown;

static void* Next(const char* name)
{
    return dlsym(RTLD_NEXT, name);
}

/* Whether the descriptor is a file under the armed path. */
static int Watched(int fd, const char* under)
{
    char link[64];
    char path[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length <= 0) {
        return 0;
    }
    path[length] = '\0';
    return strncmp(path, under, strlen(under)) == 0;
}

/* How many of `wanted` bytes written at `offset` of `fd` (-1: at its file
 * position) the disk takes: all of them for a file it does not watch or
 * within its size, else up to the room left. */
static size_t Granted(int fd, off_t offset, size_t wanted, unsigned long long* took)
{
    *took = 0;
    const char* under = getenv("LW_FULL_DISK_UNDER");
    if (under == NULL || under[0] == '\0') {
        pthread_mutex_lock(&lock);
        armedUnder[0] = '\0';
        pthread_mutex_unlock(&lock);
        return wanted;
    }
    struct stat st;
    if (wanted == 0 || !Watched(fd, under) || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        return wanted;
    }
    if (offset < 0) {
        offset = lseek(fd, 0, SEEK_CUR);
        if (offset < 0) {
            offset = st.st_size;
        }
    }
    const unsigned long long start = (unsigned long long)offset;
    const unsigned long long size = (unsigned long long)st.st_size;
    const unsigned long long end = start + wanted;
    const unsigned long long growth = end > size ? end - (start > size ? start : size) : 0;
    const char* roomText = getenv("LW_FULL_DISK_ROOM");
    const unsigned long long room = roomText != NULL ? strtoull(roomText, NULL, 10) : 0;
    pthread_mutex_lock(&lock);
    if (strncmp(armedUnder, under, sizeof armedUnder) != 0) {
        snprintf(armedUnder, sizeof armedUnder, "%s", under);
        grown = 0;
    }
    const unsigned long long left = grown < room ? room - grown : 0;
    const unsigned long long taken = growth < left ? growth : left;
    grown += taken;
    *took = taken;
    pthread_mutex_unlock(&lock);
    return wanted - (size_t)(growth - taken);
}

/* Gives back room a call was granted and did not use. */
static void GiveBack(unsigned long long unused)
{
    pthread_mutex_lock(&lock);
    grown = unused < grown ? grown - unused : 0;
    pthread_mutex_unlock(&lock);
}

#define FULL_WHEN_NONE_FITS(granted, wanted)                                                       \
    if ((granted) == 0 && (wanted) > 0) {                                                          \
        errno = ENOSPC;                                                                            \
        return -1;                                                                                 \
    }

ssize_t write(int fd, const void* bytes, size_t count)
{
    static ssize_t (*next)(int, const void*, size_t);
    if (next == NULL) {
        next = (ssize_t(*)(int, const void*, size_t))Next("write");
    }
    unsigned long long took;
    const size_t granted = Granted(fd, -1, count, &took);
    FULL_WHEN_NONE_FITS(granted, count);
    return next(fd, bytes, granted);
}

ssize_t pwrite64(int fd, const void* bytes, size_t count, off_t offset)
{
    static ssize_t (*next)(int, const void*, size_t, off_t);
    if (next == NULL) {
        next = (ssize_t(*)(int, const void*, size_t, off_t))Next("pwrite64");
    }
    unsigned long long took;
    const size_t granted = Granted(fd, offset, count, &took);
    FULL_WHEN_NONE_FITS(granted, count);
    return next(fd, bytes, granted, offset);
}

ssize_t pwrite(int fd, const void* bytes, size_t count, off_t offset)
{
    return pwrite64(fd, bytes, count, offset);
}

ssize_t writev(int fd, const struct iovec* vector, int count)
{
    static ssize_t (*next)(int, const struct iovec*, int);
    if (next == NULL) {
        next = (ssize_t(*)(int, const struct iovec*, int))Next("writev");
    }
    size_t wanted = 0;
    for (int i = 0; i < count; ++i) {
        wanted += vector[i].iov_len;
    }
    unsigned long long took;
    const size_t granted = Granted(fd, -1, wanted, &took);
    FULL_WHEN_NONE_FITS(granted, wanted);
    if (granted < wanted) {
        /* What fits of the first part: a short write, as the system makes one. */
        GiveBack(took);
        return write(fd, vector[0].iov_base, granted < vector[0].iov_len ? granted : vector[0].iov_len);
    }
    return next(fd, vector, count);
}

ssize_t copy_file_range(int in, off_t* inOffset, int out, off_t* outOffset, size_t count,
                        unsigned int flags)
{
    static ssize_t (*next)(int, off_t*, int, off_t*, size_t, unsigned int);
    if (next == NULL) {
        next = (ssize_t(*)(int, off_t*, int, off_t*, size_t, unsigned int))Next("copy_file_range");
    }
    /* The kernel is asked for more than the source holds; what it does not
     * copy takes no room. */
    struct stat source;
    if (fstat(in, &source) == 0 && S_ISREG(source.st_mode)) {
        const off_t at = inOffset != NULL ? *inOffset : lseek(in, 0, SEEK_CUR);
        const off_t rest = at >= 0 && at < source.st_size ? source.st_size - at : 0;
        if ((off_t)count > rest) {
            count = (size_t)rest;
        }
    }
    if (count == 0) {
        return next(in, inOffset, out, outOffset, count, flags);
    }
    unsigned long long took;
    const size_t granted = Granted(out, outOffset != NULL ? *outOffset : -1, count, &took);
    FULL_WHEN_NONE_FITS(granted, count);
    return next(in, inOffset, out, outOffset, granted, flags);
}
