// SPDX-License-Identifier: GPL-3.0-or-later
/* The floor of a crash-safe save: the file work the editor's save does,
 * written out in plain system calls and nothing else. */
#ifndef TARVIK_FLOOR_SAVE_H
#define TARVIK_FLOOR_SAVE_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Reads the saved game at `save`, writes its bytes as the backup `backup`
 * (a fresh O_EXCL name in the same folder, fsync, rename), the bytes with
 * `patch` (`patch_len` bytes) laid over them at `offset` as the new saved
 * game (likewise), fsyncs the folder once, and writes the old bytes as the
 * generation `generation` (O_EXCL, fsync). Returns 0, or -1 with errno. */
int floor_save(const char* save, const char* backup, const char* generation, long offset,
               const unsigned char* patch, size_t patch_len);

/* The same with the new bytes made by `edit` from the old ones (in place,
 * `size` bytes); `edit` returns 0 to go on. */
int floor_save_edited(const char* save, const char* backup, const char* generation,
                      int (*edit)(unsigned char* bytes, size_t size, void* context), void* context);

/* The whole file at `path` in a fresh malloc'd block; NULL with errno. */
unsigned char* floor_read_file(const char* path, size_t* size);

#ifdef __cplusplus
}
#endif

#endif
