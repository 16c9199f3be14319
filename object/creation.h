// velk - "mass", "link", "iLink", "tLink", "nLink": building the network by message.
#ifndef VELK_OBJECT_CREATION_H
#define VELK_OBJECT_CREATION_H

#include <cstdint>
#include <vector>

#include "velkN.h"

namespace velk {

// The most links that one message may make: 2^24 links take about 1.7 GB of memory (see
// doc/robustness.md), more than a patch means to make by accident, and beyond what a step
// can run in real time.
constexpr uint64_t maxLinksPerMessage = uint64_t(1) << 24;

// The masses that one end of a link message names.
template <int N>
struct EndSelection {
    std::vector<const Mass<N> *> masses;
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
        if (const Mass<N> *m = model.findMass(readItemNumber(a)))
            sel.masses.push_back(m);
        else
            sel.missing = true;
    }
    return sel;
}

template <int N, bool Signal>
void velkN<N, Signal>::m_mass(const Row &row, int, const t_atom *argv)
{
    MassDef<N> def;
    def.id = symbolOf(argv[0]);
    def.mobile = readInteger(argv[1]) != 0;
    def.M = readNumber(argv[2]);
    for (int i = 0; i < N; ++i) def.pos[i] = readNumber(argv[3 + i]);
    // filed before it is announced, so that a receiver answering the echo finds it
    const MassT *m = model.addMass(def);
    if (!m) {
        reportRefusal(row, Refusal::indexOutOfRange);
        return;
    }
    outmass(out[selMass], *m);
}

template <int N, bool Signal>
void velkN<N, Signal>::m_link(const Row &row, int argc, const t_atom *argv)
{
    createLinks(row, argc, argv, plainLink, false, out[selLink], out[selILink]);
}

template <int N, bool Signal>
void velkN<N, Signal>::m_ilink(const Row &row, int argc, const t_atom *argv)
{
    createLinks(row, argc, argv, plainLink, true, out[selILink], out[selILink]);
}

template <int N, bool Signal>
void velkN<N, Signal>::m_tlink(const Row &row, int argc, const t_atom *argv)
{
    createLinks(row, argc, argv, tangentialLink, false, out[selTLink], out[selILink]);
}

template <int N, bool Signal>
void velkN<N, Signal>::m_nlink(const Row &row, int argc, const t_atom *argv)
{
    if (N == 1) {
        report("%s - %s : No normal Link in 1D", className, row.sel);
        return;
    }
    createLinks(row, argc, argv, normalLink, false, out[selNLink], out[selNLink]);
}

// Arguments: Id end1 end2 K D1 [direction, N components] [pow [Lmin [Lmax]]], counts checked.
template <int N, bool Signal>
void velkN<N, Signal>::createLinks(const Row &row, int argc, const t_atom *argv, int32_t kind, bool byIdOnly,
                                   const t_symbol *numbered, const t_symbol *grouped)
{
    LinkDef<N> def;
    def.id = symbolOf(argv[0]);
    def.kind = kind;
    def.K = readNumber(argv[3]);
    def.D1 = readNumber(argv[4]);
    float direction[3] = {0, 0, 0};
    int next = 5;
    if (kind != plainLink)
        for (int i = 0; i < N; ++i) direction[i] = readNumber(argv[next++]);
    if (argc > next) def.pow = readNumber(argv[next]);
    if (argc > next + 1) def.Lmin = readNumber(argv[next + 1]);
    if (argc > next + 2) def.Lmax = readNumber(argv[next + 2]);

    switch (def.direct(direction[0], direction[1], direction[2])) {
    case Direction::valid:
        break;
    case Direction::null:
        report("%s - %s : Null direction", className, row.sel);
        return;
    case Direction::invalid:
        report("%s - %s : Invalid direction", className, row.sel);
        return;
    }

    const EndSelection<N> ends1 = selectEnd(model, argv[1], byIdOnly);
    const EndSelection<N> ends2 = selectEnd(model, argv[2], byIdOnly);
    if (ends1.missing || ends2.missing) {
        reportIndexNotFound(row);
        return;
    }
    const uint64_t count = uint64_t(ends1.masses.size()) * uint64_t(ends2.masses.size());
    if (count > maxLinksPerMessage) {
        report("%s - %s : Too many links (%llu, at most %llu in one message)", className, row.sel,
               static_cast<unsigned long long>(count), static_cast<unsigned long long>(maxLinksPerMessage));
        return;
    }
    if (count > model.numbersLeftForLinks()) {  // the numbers would run out
        reportRefusal(row, Refusal::indexOutOfRange);
        return;
    }
    const bool byNumbers = !isSymbol(argv[1]) && !isSymbol(argv[2]) && !byIdOnly;
    const t_symbol *echo = byNumbers ? numbered : grouped;
    // Each link is announced before the next is made; a receiver may delete masses (or
    // reset, or make links of its own) meanwhile, and the loop goes on with the masses that
    // are still there, as long as there are numbers.
    bool numbersLeft = true;
    Model<N>::forEachLivePair(ends1.masses, ends2.masses, [&](const MassT &m1, const MassT &m2) {
        if (!numbersLeft) return;
        if (const LinkT *l = model.addLink(def, m1, m2)) {
            outlink(echo, *l);
        }
        else {
            reportRefusal(row, Refusal::indexOutOfRange);
            numbersLeft = false;
        }
    });
}

}  // namespace velk

#endif
