// velk - how a mass or a link is described on the control outlet, and "infosL".
#ifndef VELK_OBJECT_DESCRIPTIONS_H
#define VELK_OBJECT_DESCRIPTIONS_H

#include "velkN.h"

namespace velk {

// nr Id mobile M x [y [z]]
template <int N, bool Signal>
void velkN<N, Signal>::outmass(const t_symbol *sel, const MassT &m)
{
    const MassState<N> s = model.state(m);
    t_atom atoms[4 + N];
    SetInt(atoms[0], m.nr);
    SetSymbol(atoms[1], symbolOfId(model.idOf(m)));
    SetInt(atoms[2], s.invM != 0 ? 1 : 0);
    SetFloat(atoms[3], m.M);
    for (int i = 0; i < N; ++i) SetFloat(atoms[4 + i], s.pos[i]);
    ToOutAnything(controlOutlet(), sel, 4 + N, atoms);
}

// nr Id mass1 mass2 K D1 [direction weights] [pow [Lmin [Lmax]]], trailing defaults left out
template <int N, bool Signal>
void velkN<N, Signal>::outlink(const t_symbol *sel, const LinkT &l)
{
    const LinkState<N> s = model.state(l);
    t_atom atoms[15];
    int n = 0;
    SetInt(atoms[n++], l.nr);
    SetSymbol(atoms[n++], symbolOfId(model.idOf(l)));
    SetInt(atoms[n++], model.mass1(l).nr);
    SetInt(atoms[n++], model.mass2(l).nr);
    SetFloat(atoms[n++], s.K);
    SetFloat(atoms[n++], s.D1);
    if (s.kind == tangentialLink || s.kind == normalLink) {
        const LinkWeights w = model.weights(l);
        for (int i = 0; i < N; ++i) SetFloat(atoms[n++], w.dir1[i]);
        if (s.kind == normalLink && N == 3)
            for (int i = 0; i < N; ++i) SetFloat(atoms[n++], w.dir2[i]);
    }
    int tail = 0;
    if (s.Lmax != 1e10f)
        tail = 3;
    else if (s.Lmin != 0)
        tail = 2;
    else if (s.pow != 1)
        tail = 1;
    const float optional[3] = {s.pow, s.Lmin, s.Lmax};
    for (int i = 0; i < tail; ++i) SetFloat(atoms[n++], optional[i]);
    ToOutAnything(controlOutlet(), sel, n, atoms);
}

template <int N, bool Signal>
void velkN<N, Signal>::m_info_dumpl(const Row &)
{
    // Taken before the first reply: receivers may change the model while the list goes out.
    const std::vector<const MassT *> masses = model.masses();
    const std::vector<const LinkT *> links = model.links();
    Model<N>::forEachLive(masses, [this](const MassT &m) { outmass(out[selMass], m); });
    Model<N>::forEachLive(links, [this](const LinkT &l) { outlink(out[selLink], l); });
}

}  // namespace velk

#endif
