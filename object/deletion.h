// velk - "deleteLink" and "deleteMass".
#ifndef VELK_OBJECT_DELETION_H
#define VELK_OBJECT_DELETION_H

#include "velkN.h"

namespace velk {

// Announced once, while the link still stands; a receiver may delete it meanwhile, and
// a deletion nested in the announcement (or made by another thread while it goes out)
// deletes it without a second notice.
template <int N, bool Signal>
void velkN<N, Signal>::announceLinkDeleted(const LinkT &l)
{
    for (const Announcement *a = announcing; a; a = a->outer)
        if (a->link == &l) return;
    struct Scope {
        velkN &o;
        Announcement here;
        Scope(velkN &obj, const LinkT &link) : o(obj), here{&link, obj.announcing} { o.announcing = &here; }
        // Unchained wherever it stands: an announcement of another thread may have begun
        // while this one went out, and may still be going out.
        ~Scope()
        {
            Announcement **p = &o.announcing;
            while (*p != &here) p = &(*p)->outer;
            *p = here.outer;
        }
    } scope(*this, l);
    outlink(out[selLinkDeleted], l);
}

template <int N, bool Signal>
void velkN<N, Signal>::m_delete_link(const Row &row, int, const t_atom *argv)
{
    const LinkT *l = model.findLink(readItemNumber(argv[0]));
    if (!l) {
        reportIndexNotFound(row);
        return;
    }
    model.deleteLink(*l, [this](const LinkT &link) { announceLinkDeleted(link); });
    reportLostBindings(row);
}

// Its links are announced one by one as they go, and the mass last (Model::deleteMass).
template <int N, bool Signal>
void velkN<N, Signal>::m_delete_mass(const Row &row, int, const t_atom *argv)
{
    const MassT *m = model.findMass(readItemNumber(argv[0]));
    if (!m) {
        reportIndexNotFound(row);
        return;
    }
    model.deleteMass(
        *m, [this](const LinkT &link) { announceLinkDeleted(link); },
        [this](const MassT &mass) { outmass(out[selMassDeleted], mass); });
    reportLostBindings(row);
}

}  // namespace velk

#endif
