// velk - how a mass or a link is described on the control outlet, and "infosL".
#ifndef VELK_OBJECT_DESCRIPTIONS_H
#define VELK_OBJECT_DESCRIPTIONS_H

namespace velk {

// nr Id mobile M x [y [z]]
template <int N, bool Signal>
void velkN<N, Signal>::outmass(const t_symbol *sel, const MassT &m)
{
    t_atom atoms[4 + N];
    SetInt(atoms[0], m.nr);
    SetSymbol(atoms[1], symbolOfId(m.Id));
    SetInt(atoms[2], m.state().invM != 0 ? 1 : 0);
    SetFloat(atoms[3], m.M);
    for (int i = 0; i < N; ++i) SetFloat(atoms[4 + i], m.state().pos[i]);
    ToOutAnything(controlOutlet(), sel, 4 + N, atoms);
}

// nr Id mass1 mass2 K D1 [direction weights] [pow [Lmin [Lmax]]], trailing defaults left out
template <int N, bool Signal>
void velkN<N, Signal>::outlink(const t_symbol *sel, const LinkT &l)
{
    t_atom atoms[15];
    int n = 0;
    SetInt(atoms[n++], l.nr);
    SetSymbol(atoms[n++], symbolOfId(l.Id));
    SetInt(atoms[n++], l.mass1->nr);
    SetInt(atoms[n++], l.mass2->nr);
    SetFloat(atoms[n++], l.state().K);
    SetFloat(atoms[n++], l.state().D1);
    if (l.state().kind == tangentialLink || l.state().kind == normalLink) {
        for (int i = 0; i < N; ++i) SetFloat(atoms[n++], l.dir1()[i]);
        if (l.state().kind == normalLink && N == 3)
            for (int i = 0; i < N; ++i) SetFloat(atoms[n++], l.dir2()[i]);
    }
    int tail = 0;
    if (l.state().Lmax != 1e10f)
        tail = 3;
    else if (l.state().Lmin != 0)
        tail = 2;
    else if (l.state().pow != 1)
        tail = 1;
    const float optional[3] = {l.state().pow, l.state().Lmin, l.state().Lmax};
    for (int i = 0; i < tail; ++i) SetFloat(atoms[n++], optional[i]);
    ToOutAnything(controlOutlet(), sel, n, atoms);
}

template <int N, bool Signal>
void velkN<N, Signal>::m_info_dumpl()
{
    // Taken before the first reply: receivers may change the model while the list goes out.
    const std::vector<MassT *> masses = model.masses();
    const std::vector<LinkT *> links = model.links();
    Model<N>::forEachLive(masses, [this](const MassT &m) { outmass(out[selMass], m); });
    Model<N>::forEachLive(links, [this](const LinkT &l) { outlink(out[selLink], l); });
}

}  // namespace velk

#endif
