// SPDX-License-Identifier: GPL-3.0-or-later
/* floor-set SAVE BACKUP GENERATION OFFSET VALUE: one byte of a saved game
 * set to VALUE through the crash-safe file work, as a whole process. */
#include "floor-save.h"

#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv)
{
    if (argc != 6) {
        fprintf(stderr, "usage: floor-set SAVE BACKUP GENERATION OFFSET VALUE\n");
        return 2;
    }
    const unsigned char value = (unsigned char)atoi(argv[5]);
    if (floor_save(argv[1], argv[2], argv[3], atol(argv[4]), &value, 1) != 0) {
        perror("floor-set");
        return 1;
    }
    return 0;
}
