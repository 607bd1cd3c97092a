// SPDX-License-Identifier: GPL-3.0-or-later
/* floor-apply SAVE BACKUP GENERATION EDITS: the edits the bench gives
 * `tarvik-cli apply` ({"units": [{"slot": N, "fuel": V, "ammunition": V},
 * ...]}) applied to the saved game through the crash-safe file work, as a
 * whole process: the floor of applying them. */
#include "floor-save.h"
#include "scenarios.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

struct edits {
    const char* text;
};

/* The number after the next "key": from *at on; -1 when there is none. */
static long next_value(const char** at, const char* key)
{
    const char* k = strstr(*at, key);
    if (!k) return -1;
    const char* p = k + strlen(key);
    while (*p == '"' || *p == ':' || *p == ' ') ++p;
    char* end = NULL;
    const long v = strtol(p, &end, 10);
    *at = end;
    return v;
}

static int apply(unsigned char* b, size_t size, void* context)
{
    const struct edits* e = context;
    if (size <= FLOOR_SCENARIO_OFFSET) return -1;
    const int scenario = b[FLOOR_SCENARIO_OFFSET];
    if (scenario < 1 || scenario > 39) return -1;
    const long U = floor_scenarios[scenario - 1].unit_table;
    if ((long)size < U + FLOOR_MIN_AFTER_U) return -1;
    const char* at = e->text;
    for (;;) {
        const long slot = next_value(&at, "\"slot\"");
        if (slot < 0) return 0;
        const long fuel = next_value(&at, "\"fuel\"");
        const long ammo = next_value(&at, "\"ammunition\"");
        if (slot < 1 || slot > FLOOR_SLOTS || fuel < 0 || fuel > 255 || ammo < 0 || ammo > 255) return -1;
        unsigned char* r = b + U + (long)FLOOR_UNIT_SIZE * (slot - 1);
        r[35] = (unsigned char)fuel;
        r[36] = (unsigned char)ammo;
    }
}

int main(int argc, char** argv)
{
    if (argc != 5) {
        fprintf(stderr, "usage: floor-apply SAVE BACKUP GENERATION EDITS\n");
        return 2;
    }
    size_t n = 0;
    char* text = (char*)floor_read_file(argv[4], &n);
    if (!text) return 1;
    text[n] = 0;
    struct edits e = {text};
    if (floor_save_edited(argv[1], argv[2], argv[3], apply, &e) != 0) {
        perror("floor-apply");
        return 1;
    }
    return 0;
}
