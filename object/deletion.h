// velk - "deleteLink" and "deleteMass".
#ifndef VELK_OBJECT_DELETION_H
#define VELK_OBJECT_DELETION_H

namespace velk {

// Announced once, while the link still stands; a receiver may delete it meanwhile, and
// a deletion nested in the announcement deletes it without a second notice.
template <int N>
void velkN<N>::deleteLinkNoticed(LinkT *l)
{
    if (!l->leaving) {
        l->leaving = true;
        outlink(out[selLinkDeleted], *l);
    }
    if (!l->dead) model.deleteLink(l);
}

template <int N>
void velkN<N>::m_delete_link(int, const t_atom *argv)
{
    LinkT *l = model.findLink(readItemNumber(argv[0]));
    if (!l) {
        reportIndexNotFound("deleteLink");
        return;
    }
    deleteLinkNoticed(l);
}

// The mass leaves the registries first, so that nothing sent back while its links are
// announced can select it, link to it or delete it twice; then its links go, in order of
// attachment, and it is announced last.
template <int N>
void velkN<N>::m_delete_mass(int, const t_atom *argv)
{
    MassT *m = model.findMass(readItemNumber(argv[0]));
    if (!m) {
        reportIndexNotFound("deleteMass");
        return;
    }
    model.unfileMass(m);
    while (!m->links.empty()) deleteLinkNoticed(m->links.front());
    outmass(out[selMassDeleted], *m);
    model.deleteMass(m);
}

}  // namespace velk

#endif
