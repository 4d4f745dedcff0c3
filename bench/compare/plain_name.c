/* The colour namer anyone writes first, for side-by-side timing: the table
 * as "name<TAB>#rrggbb" lines, then one colour text a line on standard input
 * (fgets, sscanf), a linear pass for the nearest entry (the first of equally
 * near ones), and printf of the same line `tintaro name` prints: the input,
 * the name, its colour text and the closeness. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

struct entry {
    char name[256];
    char text[64];
    int r, g, b;
};

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: plain_name TABLE.tsv < colours\n");
        return 2;
    }
    FILE* table = fopen(argv[1], "r");
    if (!table) {
        perror(argv[1]);
        return 1;
    }
    struct entry* entries = NULL;
    size_t count = 0, room = 0;
    char line[512];
    while (fgets(line, sizeof line, table)) {
        char* tab = strchr(line, '\t');
        if (!tab)
            continue;
        *tab = '\0';
        if (count == room) {
            room = room ? room * 2 : 256;
            entries = realloc(entries, room * sizeof *entries);
        }
        struct entry* e = &entries[count];
        snprintf(e->name, sizeof e->name, "%s", line);
        sscanf(tab + 1, "%63s", e->text);
        if (sscanf(e->text + 1, "%2x%2x%2x", (unsigned*)&e->r, (unsigned*)&e->g, (unsigned*)&e->b) == 3)
            ++count;
    }
    fclose(table);
    const int spacing = (int)(255.0 / pow((double)count, 0.3333333));
    const long scale = 3L * spacing * spacing;

    while (fgets(line, sizeof line, stdin)) {
        line[strcspn(line, "\r\n")] = '\0';
        unsigned r, g, b;
        if (sscanf(line + 1, "%2x%2x%2x", &r, &g, &b) != 3) {
            fprintf(stderr, "bad colour: %s\n", line);
            continue;
        }
        long best = -1;
        size_t at = 0;
        for (size_t i = 0; i < count; ++i) {
            const long dr = entries[i].r - (long)r, dg = entries[i].g - (long)g, db = entries[i].b - (long)b;
            const long d = dr * dr + dg * dg + db * db;
            if (best < 0 || d < best) {
                best = d;
                at = i;
            }
        }
        printf("%s\t%s\t%s\t%ld\n", line, entries[at].name, entries[at].text, 100 - (100 * best) / scale);
    }
    free(entries);
    return 0;
}
