// Writes the objects' message table as text, one selector a line: "selector lowest-dimension
// kind". The checks of the Max help patchers read it (maxhelp_test.py).
#include <cstdio>

#include "../../object/messages.h"

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    std::FILE *f = std::fopen(argv[1], "w");
    if (!f) return 1;
    for (const velk::messages::Row &r : velk::messages::rows)
        std::fprintf(f, "%s %d %s\n", r.sel, r.minN, r.kind == velk::messages::Kind::list ? "list" : "none");
    return std::fclose(f) == 0 ? 0 : 1;
}
