// velk - one flat list of a value of every mass, in mass number order.
#ifndef VELK_OBJECT_LIST_OUTPUTS_H
#define VELK_OBJECT_LIST_OUTPUTS_H

#include <algorithm>
#include <vector>

#include "velkN.h"

namespace velk {

// The most atoms one message may carry: Max's outlet_anything() takes the count as a short,
// Pd's as an int. A longer list is refused with a report, never cut or wrapped.
#if FLEXT_SYS == FLEXT_SYS_MAX
inline constexpr size_t hostMostAtoms = 32767;
inline constexpr const char *hostName = "Max";
#else
inline constexpr size_t hostMostAtoms = 2147483647;
inline constexpr const char *hostName = "Pd";
#endif

template <int N, bool Signal>
bool velkN<N, Signal>::fitsOneMessage(const Row &row, size_t atoms) const
{
    if (atoms <= hostMostAtoms) return true;
    report("%s - %s : List too long (%llu atoms, at most %llu in %s)", className, row.sel,
           static_cast<unsigned long long>(atoms), static_cast<unsigned long long>(hostMostAtoms), hostName);
    return false;
}

// The list carries no numbers: mass m fills atoms m*k to m*k+k-1. That holds only while the
// masses are numbered 0 to count-1, that is until the first deletion of a mass.
// write(state, atoms) writes the k atoms of a mass from its state.
template <int N, bool Signal>
template <typename F>
void velkN<N, Signal>::listOut(const Row &row, const t_symbol *reply, int perMass, F &&write)
{
    if (model.numbers().massDeleted) {
        report("%s - %s : Message Forbidden when deletion is used", className, row.sel);
        return;
    }
    const size_t count = model.massCount();
    if (!fitsOneMessage(row, count * size_t(perMass))) return;
    std::vector<t_atom> atoms(count * size_t(perMass));
    model.visitMasses([&](const MassT &m) {
        if (size_t(m.nr) < count) write(model.state(m), &atoms[size_t(m.nr) * size_t(perMass)]);
    });
    ToOutAnything(infosOutlet(), reply, int(atoms.size()), atoms.data());
}

template <int N, bool Signal>
void velkN<N, Signal>::m_mass_dumpl(const Row &row)
{
    listOut(row, out[selMassesPosL], N, [](const MassState<N> &s, t_atom *a) {
        for (int i = 0; i < N; ++i) SetFloat(a[i], s.pos[i]);
    });
}

template <int N, bool Signal>
void velkN<N, Signal>::m_mass_dump_xl(const Row &row)
{
    listOut(row, out[selMassesPosXL], 1, [](const MassState<N> &s, t_atom *a) { SetFloat(a[0], s.pos[0]); });
}

template <int N, bool Signal>
void velkN<N, Signal>::m_mass_dump_yl(const Row &row)
{
    if constexpr (N >= 2)
        listOut(row, out[selMassesPosYL], 1, [](const MassState<N> &s, t_atom *a) { SetFloat(a[0], s.pos[1]); });
}

template <int N, bool Signal>
void velkN<N, Signal>::m_mass_dump_zl(const Row &row)
{
    if constexpr (N >= 3)
        listOut(row, out[selMassesPosZL], 1, [](const MassState<N> &s, t_atom *a) { SetFloat(a[0], s.pos[2]); });
}

template <int N, bool Signal>
void velkN<N, Signal>::m_force_dumpl(const Row &row)
{
    listOut(row, out[selMassesForcesL], N, [](const MassState<N> &s, t_atom *a) {
        for (int i = 0; i < N; ++i) SetFloat(a[i], s.lastForce[i]);
    });
}

template <int N, bool Signal>
void velkN<N, Signal>::m_speed_dumpl(const Row &row)
{
    listOut(row, out[selMassesSpeedsL], N, [](const MassState<N> &s, t_atom *a) {
        for (int i = 0; i < N; ++i) SetFloat(a[i], s.speed[i]);
    });
}

// Links by ascending number, whatever links were deleted; refused like the lists of masses,
// whose numbers the receiver reads off the list's layout.
template <int N, bool Signal>
template <typename F>
void velkN<N, Signal>::linkListOut(const Row &row, const t_symbol *reply, int perLink, F &&write)
{
    if (model.numbers().massDeleted) {
        report("%s - %s : Message Forbidden when deletion is used", className, row.sel);
        return;
    }
    if (!fitsOneMessage(row, model.linkCount() * size_t(perLink))) return;
    const std::vector<const LinkT *> links = model.linksByNumber();
    std::vector<t_atom> atoms(links.size() * size_t(perLink));
    for (size_t k = 0; k < links.size(); ++k) write(*links[k], &atoms[k * size_t(perLink)]);
    ToOutAnything(infosOutlet(), reply, int(atoms.size()), atoms.data());
}

// pos of mass1, then pos of mass2, for every link
template <int N, bool Signal>
void velkN<N, Signal>::m_link_pos_dumpl(const Row &row)
{
    linkListOut(row, out[selLinksPosL], 2 * N, [this](const LinkT &l, t_atom *a) {
        const MassState<N> first = model.state(model.mass1(l)), second = model.state(model.mass2(l));
        for (int i = 0; i < N; ++i) SetFloat(a[i], first.pos[i]);
        for (int i = 0; i < N; ++i) SetFloat(a[N + i], second.pos[i]);
    });
}

template <int N, bool Signal>
void velkN<N, Signal>::m_link_length_dumpl(const Row &row)
{
    linkListOut(row, out[selLinksLenghtsL], 1,
                [this](const LinkT &l, t_atom *a) { SetFloat(a[0], model.state(l).prevLength); });
}

}  // namespace velk

#endif
