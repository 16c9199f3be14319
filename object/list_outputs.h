// velk - one flat list of a value of every mass, in mass number order.
#ifndef VELK_OBJECT_LIST_OUTPUTS_H
#define VELK_OBJECT_LIST_OUTPUTS_H

#include <algorithm>
#include <vector>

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
bool velkN<N, Signal>::fitsOneMessage(const char *sel, size_t atoms) const
{
    if (atoms <= hostMostAtoms) return true;
    report("%s - %s : List too long (%llu atoms, at most %llu in %s)", className, sel,
           static_cast<unsigned long long>(atoms), static_cast<unsigned long long>(hostMostAtoms), hostName);
    return false;
}

// The list carries no numbers: mass m fills atoms m*k to m*k+k-1. That holds only while the
// masses are numbered 0 to count-1, that is until the first deletion of a mass.
template <int N, bool Signal>
template <typename F>
void velkN<N, Signal>::listOut(const char *sel, const t_symbol *reply, int perMass, F &&write)
{
    if (model.massDeleted) {
        report("%s - %s : Message Forbidden when deletion is used", className, sel);
        return;
    }
    const size_t count = size_t(model.massIndex.size());
    if (!fitsOneMessage(sel, count * size_t(perMass))) return;
    std::vector<t_atom> atoms(count * size_t(perMass));
    for (typename IndexMap<MassT>::iterator it(model.massIndex); it; ++it) {
        const MassT &m = *it.data();
        if (size_t(m.nr) < count) write(m, &atoms[size_t(m.nr) * size_t(perMass)]);
    }
    ToOutAnything(infosOutlet(), reply, int(atoms.size()), atoms.data());
}

template <int N, bool Signal>
void velkN<N, Signal>::m_mass_dumpl()
{
    listOut("massesPosL", out[selMassesPosL], N, [](const MassT &m, t_atom *a) {
        for (int i = 0; i < N; ++i) SetFloat(a[i], m.state().pos[i]);
    });
}

template <int N, bool Signal>
void velkN<N, Signal>::m_mass_dump_xl()
{
    listOut("massesPosXL", out[selMassesPosXL], 1, [](const MassT &m, t_atom *a) { SetFloat(a[0], m.state().pos[0]); });
}

template <int N, bool Signal>
void velkN<N, Signal>::m_mass_dump_yl()
{
    if constexpr (N >= 2)
        listOut("massesPosYL", out[selMassesPosYL], 1,
                [](const MassT &m, t_atom *a) { SetFloat(a[0], m.state().pos[1]); });
}

template <int N, bool Signal>
void velkN<N, Signal>::m_mass_dump_zl()
{
    if constexpr (N >= 3)
        listOut("massesPosZL", out[selMassesPosZL], 1,
                [](const MassT &m, t_atom *a) { SetFloat(a[0], m.state().pos[2]); });
}

template <int N, bool Signal>
void velkN<N, Signal>::m_force_dumpl()
{
    listOut("massesForcesL", out[selMassesForcesL], N, [](const MassT &m, t_atom *a) {
        for (int i = 0; i < N; ++i) SetFloat(a[i], m.state().lastForce[i]);
    });
}

template <int N, bool Signal>
void velkN<N, Signal>::m_speed_dumpl()
{
    listOut("massesSpeedsL", out[selMassesSpeedsL], N, [](const MassT &m, t_atom *a) {
        for (int i = 0; i < N; ++i) SetFloat(a[i], m.state().speed[i]);
    });
}

// Links by ascending number, whatever links were deleted; refused like the lists of masses,
// whose numbers the receiver reads off the list's layout.
template <int N, bool Signal>
template <typename F>
void velkN<N, Signal>::linkListOut(const char *sel, const t_symbol *reply, int perLink, F &&write)
{
    if (model.massDeleted) {
        report("%s - %s : Message Forbidden when deletion is used", className, sel);
        return;
    }
    if (!fitsOneMessage(sel, size_t(model.linkIndex.size()) * size_t(perLink))) return;
    const std::vector<LinkT *> links = model.linksByNumber();
    std::vector<t_atom> atoms(links.size() * size_t(perLink));
    for (size_t k = 0; k < links.size(); ++k) write(*links[k], &atoms[k * size_t(perLink)]);
    ToOutAnything(infosOutlet(), reply, int(atoms.size()), atoms.data());
}

// pos of mass1, then pos of mass2, for every link
template <int N, bool Signal>
void velkN<N, Signal>::m_link_pos_dumpl()
{
    linkListOut("linksPosL", out[selLinksPosL], 2 * N, [](const LinkT &l, t_atom *a) {
        for (int i = 0; i < N; ++i) SetFloat(a[i], l.mass1->state().pos[i]);
        for (int i = 0; i < N; ++i) SetFloat(a[N + i], l.mass2->state().pos[i]);
    });
}

template <int N, bool Signal>
void velkN<N, Signal>::m_link_length_dumpl()
{
    linkListOut("linksLenghtsL", out[selLinksLenghtsL], 1,
                [](const LinkT &l, t_atom *a) { SetFloat(a[0], l.state().prevLength); });
}

}  // namespace velk

#endif
