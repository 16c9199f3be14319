// Writes the objects' message table as text, one line per class and selector, its fields apart
// by tabs: "class selector kind fewest most shape usage" (the class by its name, velk ...
// velk3D~; fewest and most -1 for any count, usage empty where the table reports no syntax).
// help/make_maxhelp.py writes the reference pages from it, and the checks of the Max help
// patchers read it (maxhelp_test.py).
#include <cstdio>

#include "../../object/messages.h"

namespace {

void write(std::FILE *f, const char *cls, int n, const velk::messages::Signature &s)
{
    using velk::messages::Kind;
    if (s.minN <= n)
        std::fprintf(f, "%s\t%s\t%s\t%d\t%d\t%s\t%s\n", cls, s.sel, s.kind == Kind::list ? "list" : "none", s.fewest,
                     s.most, s.shape, s.usage ? s.usage : "");
}

// The control class with N axes, then the signal class, which answers its rows and its own.
template <int N>
void write(std::FILE *f)
{
    using namespace velk::messages;
    const char *cls = perN<N>("velk", "velk2D", "velk3D"), *signal = perN<N>("velk~", "velk2D~", "velk3D~");
    for (const Signature &s : signatures<N>) write(f, cls, N, s);
    for (const Signature &s : signatures<N>) write(f, signal, N, s);
    for (const Signature &s : signalSignatures<N>) write(f, signal, N, s);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    std::FILE *f = std::fopen(argv[1], "w");
    if (!f) return 1;
    write<1>(f);
    write<2>(f);
    write<3>(f);
    return std::fclose(f) == 0 ? 0 : 1;
}
