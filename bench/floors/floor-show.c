// SPDX-License-Identifier: GPL-3.0-or-later
/* floor-show SAVE EQUIPMENT: the JSON of `tarvik-cli show --json SAVE
 * --equipment EQUIPMENT`, byte for byte, written by a plain C reader: the
 * floor of what showing a saved game costs. */
#include "floor-save.h"
#include "scenarios.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Turns a saved game and an equipment catalogue into indented JSON on stdout. main checks the
// scenario byte and the save's size, finds the unit table from the scenario, and copies the
// catalogue into whole entries. The small writers then append to one growing buffer, which goes
// out in a single fwrite at the end, so input that fails the checks prints nothing. Key order and
// indentation are fixed in the calls and literals, so moving a call changes the output.
#define EQUIP_HEADER 52
#define EQUIP_SIZE 50

// `text` holds `size` used bytes of `cap` and has no terminating NUL; the length is what counts.
struct out {
    char* text;
    size_t size, cap;
};

// Makes room for n more bytes by doubling from 65536: a first request for 70000 gives 131072. The
// block may move, so pointers into `text` must be taken after the call.
static void grow(struct out* o, size_t n)
{
    if (o->size + n <= o->cap) return;
    while (o->size + n > o->cap) o->cap = o->cap ? o->cap * 2 : 1 << 16;
    o->text = realloc(o->text, o->cap);
    if (!o->text) exit(1);
}

static void put(struct out* o, const char* s, size_t n)
{
    grow(o, n);
    memcpy(o->text + o->size, s, n);
    o->size += n;
}

static void puts_(struct out* o, const char* s) { put(o, s, strlen(s)); }

static void num(struct out* o, long v)
{
    char b[32];
    put(o, b, (size_t)snprintf(b, sizeof b, "%ld", v));
}

/* Latin-1 bytes as a JSON string in UTF-8, escaped as QJsonDocument does. */
static void str(struct out* o, const unsigned char* s, size_t n)
{
    static const char hex[] = "0123456789abcdef";
    grow(o, 2 + 6 * n);
    char* p = o->text + o->size;
    *p++ = '"';
    // Bytes from 0x80 up become two UTF-8 bytes: 0xE9 gives 0xC3 0xA9.
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = s[i];
        if (c == '"' || c == '\\') {
            *p++ = '\\';
            *p++ = (char)c;
        } else if (c == '\b') { *p++ = '\\'; *p++ = 'b'; }
        else if (c == '\f') { *p++ = '\\'; *p++ = 'f'; }
        else if (c == '\n') { *p++ = '\\'; *p++ = 'n'; }
        else if (c == '\r') { *p++ = '\\'; *p++ = 'r'; }
        else if (c == '\t') { *p++ = '\\'; *p++ = 't'; }
        else if (c < 0x20) {
            memcpy(p, "\\u00", 4);
            p += 4;
            *p++ = hex[c >> 4];
            *p++ = hex[c & 15];
        } else if (c < 0x80) {
            *p++ = (char)c;
        } else {
            *p++ = (char)(0xC0 | (c >> 6));
            *p++ = (char)(0x80 | (c & 0x3F));
        }
    }
    *p++ = '"';
    o->size = (size_t)(p - o->text);
}

// A text that fills its whole field has no NUL, and its length is then the field's width.
static size_t upto_nul(const unsigned char* s, size_t width)
{
    const unsigned char* z = memchr(s, 0, width);
    return z ? (size_t)(z - s) : width;
}

// Low byte first: 0x34 0x12 reads as 0x1234.
static unsigned word(const unsigned char* b) { return (unsigned)b[0] | ((unsigned)b[1] << 8); }

struct catalogue {
    unsigned char* bytes; /* entries without the header, the tail padded */
    long count;
};

static void equipment(struct out* o, const struct catalogue* cat, unsigned no16, const char* key)
{
    // The number is taken as signed, so 0xFFFF prints as -1 and gets a null name, as 0 does.
    // Entries count from 1; number 1 lies at the start of `bytes`.
    const short no = (short)no16;
    puts_(o, "            \"");
    puts_(o, key);
    puts_(o, "\": {\n                \"name\": ");
    if (no >= 1 && no <= cat->count) {
        const unsigned char* e = cat->bytes + (size_t)(no - 1) * EQUIP_SIZE;
        const size_t n = upto_nul(e, EQUIP_SIZE);
        if (n) str(o, e, n);
        else puts_(o, "null");
    } else {
        puts_(o, "null");
    }
    puts_(o, ",\n                \"number\": ");
    num(o, no);
    puts_(o, "\n            },\n");
}

// `last` leaves out the comma after an object's final member. equipment and flag have no such
// switch and so can't come last.
static void field(struct out* o, const char* key, long v, int last)
{
    puts_(o, "            \"");
    puts_(o, key);
    puts_(o, "\": ");
    num(o, v);
    puts_(o, last ? "\n" : ",\n");
}

static void flag(struct out* o, const char* key, int v)
{
    puts_(o, "            \"");
    puts_(o, key);
    puts_(o, v ? "\": true,\n" : "\": false,\n");
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: floor-show SAVE EQUIPMENT\n");
        return 2;
    }
    size_t size = 0, esize = 0;
    unsigned char* b = floor_read_file(argv[1], &size);
    unsigned char* e = floor_read_file(argv[2], &esize);
    if (!b || !e || size <= FLOOR_SCENARIO_OFFSET) return 1;
    const int scenario = b[FLOOR_SCENARIO_OFFSET];
    if (scenario < 1 || scenario > 39) return 1;
    const long U = floor_scenarios[scenario - 1].unit_table;
    // The prestige and unit reads below have no bounds checks of their own and rely on this one.
    if ((long)size < U + FLOOR_MIN_AFTER_U) return 1;

    /* The catalogue's entries; a last piece shorter than an entry lies over
     * the bytes of the entry before it. */
    struct catalogue cat = {0, 0};
    if (esize > EQUIP_HEADER) {
        const size_t body = esize - EQUIP_HEADER;
        // Rounded up so that a partial entry counts: a body of 120 bytes gives 3 entries, the last
        // with 20 bytes of its own.
        cat.count = (long)((body + EQUIP_SIZE - 1) / EQUIP_SIZE);
        cat.bytes = calloc((size_t)cat.count, EQUIP_SIZE);
        memcpy(cat.bytes, e + EQUIP_HEADER, body);
        // In that example, bytes 20 to 49 of entry 3 are copied from the same places in entry 2. A
        // lone partial entry has none before it and keeps calloc's zeros.
        if (body % EQUIP_SIZE && cat.count > 1) {
            const size_t tail = body % EQUIP_SIZE;
            unsigned char* last = cat.bytes + (size_t)(cat.count - 1) * EQUIP_SIZE;
            memcpy(last + tail, last - EQUIP_SIZE + tail, EQUIP_SIZE - tail);
        }
    }

    struct out o = {0, 0, 0};
    puts_(&o, "{\n    \"equipment\": ");
    str(&o, (const unsigned char*)argv[2], strlen(argv[2]));
    puts_(&o, ",\n    \"file\": ");
    str(&o, (const unsigned char*)argv[1], strlen(argv[1]));
    puts_(&o, ",\n    \"format\": 2,\n    \"prestige\": {\n        \"allied\": ");
    num(&o, word(b + U + FLOOR_PRESTIGE));
    puts_(&o, ",\n        \"axis\": ");
    num(&o, word(b + U + FLOOR_PRESTIGE + 2));
    puts_(&o, "\n    },\n    \"scenario\": {\n        \"name\": ");
    str(&o, (const unsigned char*)floor_scenarios[scenario - 1].name, strlen(floor_scenarios[scenario - 1].name));
    puts_(&o, ",\n        \"number\": ");
    num(&o, scenario);
    puts_(&o, "\n    },\n    \"units\": [\n");
    int first = 1;
    for (int slot = 1; slot <= FLOOR_SLOTS; ++slot) {
        const unsigned char* r = b + U + (long)FLOOR_UNIT_SIZE * (slot - 1);
        const unsigned char c = r[0];
        // A slot counts as used only if its name starts with a space, an ASCII digit or an ASCII
        // letter. Skipped slots still use up their number, so "slot" can have gaps.
        if (!(c == ' ' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) continue;
        // The comma is written before each unit but the first, because whether another used slot
        // follows isn't known yet.
        puts_(&o, first ? "        {\n" : ",\n        {\n");
        first = 0;
        flag(&o, "alive", r[31] > 0);
        field(&o, "ammunition", r[36], 0);
        equipment(&o, &cat, word(r + 21), "class");
        field(&o, "entrenchment", r[37], 0);
        // Experience is split into hundreds and a rest: r[40] = 2 and r[39] = 50 give 250.
        field(&o, "experience", 100L * r[40] + r[39], 0);
        field(&o, "fuel", r[35], 0);
        flag(&o, "moved", r[44] == 1);
        field(&o, "movement", r[41], 0);
        puts_(&o, "            \"name\": ");
        // The name takes at most 21 bytes, since the class number starts at byte 21.
        str(&o, r, upto_nul(r, 21));
        puts_(&o, ",\n            \"side\": ");
        // The side isn't read from the record: odd slots are allied, even ones axis.
        puts_(&o, slot % 2 ? "\"allied\"" : "\"axis\"");
        puts_(&o, ",\n");
        field(&o, "slot", slot, 0);
        field(&o, "strength", r[31], 0);
        equipment(&o, &cat, word(r + 23), "transport");
        field(&o, "x", word(r + 27), 0);
        field(&o, "y", word(r + 29), 1);
        puts_(&o, "        }");
    }
    // With no used slot, the line break after "[" is already there, so only the bracket's
    // indentation follows.
    puts_(&o, first ? "    ]\n}\n" : "\n    ]\n}\n");
    fwrite(o.text, 1, o.size, stdout);
    return 0;
}
