// velk - the velk, velk2D and velk3D objects: a mass-spring network driven by messages.
//
// The class is one template over the dimension N. Handlers live in one header per group:
// descriptions.h (what a mass or link looks like on the control outlet), creation.h
// (masses and links), and class_setup.h, which holds the whole message table.
#ifndef VELK_OBJECT_VELKN_H
#define VELK_OBJECT_VELKN_H

#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "flext_host.h"

#include "../model/model.h"
#include "atoms.h"

namespace velk {

// Output selectors, interned once per class in this order.
enum OutSelector {
    selReset,
    selMass,
    selLink,
    selILink,
    selTLink,
    selNLink,
    selMassDeleted,
    selLinkDeleted,
    selMassesPos,
    selMassesPosMean,
    selMassesPosStd,
    selMassesPosNo,
    selMassesPosId,
    selLinksPos,
    selLinksPosNo,
    selLinksPosId,
    selLinksLenghts,
    selLinksLenghtsMean,
    selLinksLenghtsStd,
    selLinksLenghtsNo,
    selLinksLenghtsId,
    selMassesForces,
    selMassesForcesMean,
    selMassesForcesStd,
    selMassesForcesNo,
    selMassesForcesId,
    selMassesSpeeds,
    selMassesSpeedsMean,
    selMassesSpeedsStd,
    selMassesSpeedsNo,
    selMassesSpeedsId,
    selMassesPosL,
    selMassesPosXL,
    selMassesPosYL,
    selMassesPosZL,
    selMassesForcesL,
    outSelectorCount
};

inline const char *const outSelectorNames[outSelectorCount] = {
    "Reset",
    "Mass",
    "Link",
    "iLink",
    "tLink",
    "nLink",
    "Mass deleted",
    "Link deleted",
    "massesPos",
    "massesPosMean",
    "massesPosStd",
    "massesPosNo",
    "massesPosId",
    "linksPos",
    "linksPosNo",
    "linksPosId",
    "linksLenghts",
    "linksLenghtsMean",
    "linksLenghtsStd",
    "linksLenghtsNo",
    "linksLenghtsId",
    "massesForces",
    "massesForcesMean",
    "massesForcesStd",
    "massesForcesNo",
    "massesForcesId",
    "massesSpeeds",
    "massesSpeedsMean",
    "massesSpeedsStd",
    "massesSpeedsNo",
    "massesSpeedsId",
    "massesPosL",
    "massesPosXL",
    "massesPosYL",
    "massesPosZL",
    "massesForcesL",
};

template <int N> struct ClassName;
template <> struct ClassName<1> { static constexpr const char *text = "velk"; };
template <> struct ClassName<2> { static constexpr const char *text = "velk2D"; };
template <> struct ClassName<3> { static constexpr const char *text = "velk3D"; };

template <int N>
class velkN : public flext_base {
    FLEXT_HEADER_S(velkN, flext_base, setup)

public:
    using MassT = Mass<N>;
    using LinkT = Link<N>;

    static constexpr const char *className = ClassName<N>::text;

    velkN(int argc, t_atom *argv);
    ~velkN() override;

    // Registers the class with flext; called by the external's setup entry and main.
    static void registerClass();

private:
    static void setup(t_classid c);
    static const t_symbol *out[outSelectorCount];

    Model<N> model;
    Bounds limits[N];
    bool grabbing = false;
    int32_t grabbedNr = 0;

    // --- reports: on the host's error output, with the object attached where the host can
    void report(const char *format, ...) const;
    void reportIndexNotFound(const char *sel) const { report("%s - %s : Index not found", className, sel); }

    // --- the whole model
    void m_bang();
    void m_reset();

    // --- descriptions
    void outmass(const t_symbol *sel, const MassT &m) const;
    void outlink(const t_symbol *sel, const LinkT &l) const;
    void m_info_dumpl();

    // --- creation
    void m_mass(int argc, const t_atom *argv);
    void m_link(int argc, const t_atom *argv);
    void m_ilink(int argc, const t_atom *argv);
    void m_tlink(int argc, const t_atom *argv);
    void m_nlink(int argc, const t_atom *argv);
    void createLinks(const char *sel, int argc, const t_atom *argv, int32_t kind, bool byIdOnly,
                     const t_symbol *numbered, const t_symbol *grouped);
    void createLink(const t_symbol *sel, const t_symbol *id, MassT *m1, MassT *m2, float k, float d1,
                    int32_t kind, const float *direction, float pow, float lmin, float lmax);
};

template <int N> const t_symbol *velkN<N>::out[outSelectorCount];

} // namespace velk

#include "lifecycle.h"
#include "descriptions.h"
#include "creation.h"
#include "class_setup.h"

#endif
