// SPDX-License-Identifier: GPL-3.0-or-later
#define _GNU_SOURCE
#include "floor-save.h"

#include <errno.h>
#include <fcntl.h>
#include <libgen.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

// Replaces a saved game so that a crash leaves either the old or the new file under its name.
// floor_save_edited reads the save, lets a callback edit a copy in memory, then writes the old
// bytes as the backup and the edited ones as the save through replace_in, and the old bytes again
// as the generation. floor_save is the same path with lay_patch as the callback. Both return 0
// only when the last fsync has succeeded.
unsigned char* floor_read_file(const char* path, size_t* size)
{
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return NULL;
    struct stat st;
    if (fstat(fd, &st) != 0) {
        close(fd);
        return NULL;
    }
    // The spare byte gives callers such as floor-apply room for a terminating NUL, and keeps the
    // request above zero for an empty file.
    unsigned char* bytes = malloc((size_t)st.st_size + 1);
    size_t have = 0;
    while (bytes && have < (size_t)st.st_size) {
        ssize_t got = read(fd, bytes + have, (size_t)st.st_size - have);
        if (got <= 0) {
            free(bytes);
            bytes = NULL;
            break;
        }
        have += (size_t)got;
    }
    close(fd);
    *size = have;
    return bytes;
}

static int write_all(int fd, const unsigned char* bytes, size_t size)
{
    // write may take fewer bytes than asked, so the loop goes on with the rest.
    while (size) {
        ssize_t put = write(fd, bytes, size);
        if (put <= 0) return -1;
        bytes += put;
        size -= (size_t)put;
    }
    return 0;
}

static const char* name_of(const char* path)
{
    const char* slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

/* Writes `bytes` under a fresh name in the folder `dirfd`, fsyncs it and
 * renames it to `name`. */
static int replace_in(int dirfd, const char* name, const unsigned char* bytes, size_t size)
{
    char temp[512];
    snprintf(temp, sizeof temp, ".%s.%ld.tmp", name, (long)getpid());
    int fd = openat(dirfd, temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    // The data must be on disk before the rename, or a crash could leave `name` pointing at
    // incomplete contents.
    if (write_all(fd, bytes, size) != 0 || fsync(fd) != 0) {
        close(fd);
        unlinkat(dirfd, temp, 0);
        return -1;
    }
    close(fd);
    return renameat(dirfd, temp, dirfd, name);
}

int floor_save_edited(const char* save, const char* backup, const char* generation,
                      int (*edit)(unsigned char* bytes, size_t size, void* context), void* context)
{
    size_t size = 0;
    unsigned char* old = floor_read_file(save, &size);
    if (!old) return -1;
    unsigned char* fresh = malloc(size ? size : 1);
    int result = -1;
    char folder[4096];
    // dirname may modify its argument, so it gets a copy.
    snprintf(folder, sizeof folder, "%s", save);
    int dirfd = open(dirname(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fresh && dirfd >= 0) {
        memcpy(fresh, old, size);
        // The order matters: an edit that refuses leaves the disk untouched, and the old bytes are
        // in the backup before the save is replaced.
        if (edit(fresh, size, context) == 0 && replace_in(dirfd, name_of(backup), old, size) == 0
            && replace_in(dirfd, name_of(save), fresh, size) == 0 && fsync(dirfd) == 0) {
            // O_EXCL below fails on an existing name, so an earlier generation goes first.
            unlink(generation);
            int fd = open(generation, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd >= 0) {
                if (write_all(fd, old, size) == 0 && fsync(fd) == 0) result = 0;
                close(fd);
            }
        }
    }
    if (dirfd >= 0) close(dirfd);
    free(fresh);
    free(old);
    return result;
}

struct patch {
    long offset;
    const unsigned char* bytes;
    size_t size;
};

static int lay_patch(unsigned char* bytes, size_t size, void* context)
{
    const struct patch* p = context;
    // The sign is checked before the cast. In 100 bytes, a one-byte patch fits at offset 99 but
    // not at 100.
    if (p->offset < 0 || (size_t)p->offset + p->size > size) {
        errno = EINVAL;
        return -1;
    }
    memcpy(bytes + p->offset, p->bytes, p->size);
    return 0;
}

int floor_save(const char* save, const char* backup, const char* generation, long offset,
               const unsigned char* patch, size_t patch_len)
{
    struct patch p = {offset, patch, patch_len};
    return floor_save_edited(save, backup, generation, lay_patch, &p);
}
