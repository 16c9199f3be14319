// velk - "mass", "link", "iLink", "tLink", "nLink": building the network by message.
#ifndef VELK_OBJECT_CREATION_H
#define VELK_OBJECT_CREATION_H

#include <cstdint>
#include <vector>

namespace velk {

// The most links that one message may make: 2^24 links take about 7 GB of memory (see
// doc/robustness.md), more than a patch means to make by accident, and beyond what a step
// can run in real time.
constexpr uint64_t maxLinksPerMessage = uint64_t(1) << 24;

// The masses that one end of a link message names.
template <int N>
struct EndSelection {
    std::vector<Mass<N> *> masses;
    bool missing = false;  // a number that no mass carries
};

// A symbol selects its group (a copy, in group order); anything else one mass by number.
template <int N>
EndSelection<N> selectEnd(const Model<N> &model, const t_atom &a, bool byIdOnly)
{
    EndSelection<N> sel;
    if (isSymbol(a))
        sel.masses = model.massesOf(symbolOf(a));
    else if (!byIdOnly) {
        if (Mass<N> *m = model.findMass(readItemNumber(a)))
            sel.masses.push_back(m);
        else
            sel.missing = true;
    }
    return sel;
}

template <int N, bool Signal>
void velkN<N, Signal>::m_mass(int, const t_atom *argv)
{
    float position[N];
    for (int i = 0; i < N; ++i) position[i] = readNumber(argv[3 + i]);
    const bool mobile = readInteger(argv[1]) != 0;
    // filed before it is announced, so that a receiver answering the echo finds it
    MassT *m = model.addMass(symbolOf(argv[0]), mobile, readNumber(argv[2]), position);
    if (!m) {
        reportOutOfRange("mass");
        return;
    }
    outmass(out[selMass], *m);
}

template <int N, bool Signal>
void velkN<N, Signal>::m_link(int argc, const t_atom *argv)
{
    createLinks("link", argc, argv, plainLink, false, out[selLink], out[selILink]);
}

template <int N, bool Signal>
void velkN<N, Signal>::m_ilink(int argc, const t_atom *argv)
{
    createLinks("iLink", argc, argv, plainLink, true, out[selILink], out[selILink]);
}

template <int N, bool Signal>
void velkN<N, Signal>::m_tlink(int argc, const t_atom *argv)
{
    createLinks("tLink", argc, argv, tangentialLink, false, out[selTLink], out[selILink]);
}

template <int N, bool Signal>
void velkN<N, Signal>::m_nlink(int argc, const t_atom *argv)
{
    if (N == 1) {
        report("%s - %s : No normal Link in 1D", className, "nLink");
        return;
    }
    createLinks("nLink", argc, argv, normalLink, false, out[selNLink], out[selNLink]);
}

// Arguments: Id end1 end2 K D1 [direction, N components] [pow [Lmin [Lmax]]], counts checked.
template <int N, bool Signal>
void velkN<N, Signal>::createLinks(const char *sel, int argc, const t_atom *argv, int32_t kind, bool byIdOnly,
                                   const t_symbol *numbered, const t_symbol *grouped)
{
    const float k = readNumber(argv[3]);
    const float d1 = readNumber(argv[4]);
    float direction[3] = {0, 0, 0};
    int next = 5;
    if (kind != plainLink)
        for (int i = 0; i < N; ++i) direction[i] = readNumber(argv[next++]);
    const float pow = argc > next ? readNumber(argv[next]) : 1.0f;
    const float lmin = argc > next + 1 ? readNumber(argv[next + 1]) : 0.0f;
    const float lmax = argc > next + 2 ? readNumber(argv[next + 2]) : 1e10f;

    switch (LinkT::checkDirection(kind, direction[0], direction[1], direction[2])) {
    case LinkT::Direction::valid:
        break;
    case LinkT::Direction::null:
        report("%s - %s : Null direction", className, sel);
        return;
    case LinkT::Direction::invalid:
        report("%s - %s : Invalid direction", className, sel);
        return;
    }

    const EndSelection<N> ends1 = selectEnd(model, argv[1], byIdOnly);
    const EndSelection<N> ends2 = selectEnd(model, argv[2], byIdOnly);
    if (ends1.missing || ends2.missing) {
        reportIndexNotFound(sel);
        return;
    }
    const uint64_t count = uint64_t(ends1.masses.size()) * uint64_t(ends2.masses.size());
    if (count > maxLinksPerMessage) {
        report("%s - %s : Too many links (%llu, at most %llu in one message)", className, sel,
               static_cast<unsigned long long>(count), static_cast<unsigned long long>(maxLinksPerMessage));
        return;
    }
    if (count > uint64_t(highestNr) + 1 - model.nextLinkNr) {  // the numbers would run out
        reportOutOfRange(sel);
        return;
    }
    const bool byNumbers = !isSymbol(argv[1]) && !isSymbol(argv[2]) && !byIdOnly;
    const t_symbol *echo = byNumbers ? numbered : grouped;
    const t_symbol *id = symbolOf(argv[0]);
    // Each link is announced before the next is made; a receiver may delete masses (or
    // reset, or make links of its own) meanwhile, and the loop goes on with the masses that
    // are still there, as long as there are numbers.
    bool numbersLeft = true;
    Model<N>::forEachLivePair(ends1.masses, ends2.masses, [&](MassT &m1, MassT &m2) {
        if (numbersLeft && !createLink(echo, id, &m1, &m2, k, d1, kind, direction, pow, lmin, lmax)) {
            reportOutOfRange(sel);
            numbersLeft = false;
        }
    });
}

// False, making nothing, once the numbers have run out.
template <int N, bool Signal>
bool velkN<N, Signal>::createLink(const t_symbol *sel, const t_symbol *id, MassT *m1, MassT *m2, float k, float d1,
                                  int32_t kind, const float *direction, float pow, float lmin, float lmax)
{
    LinkT *l = model.addLink(id, m1, m2, k, d1, kind, direction, pow, lmin, lmax);
    if (!l) return false;
    outlink(sel, *l);
    return true;
}

}  // namespace velk

#endif
