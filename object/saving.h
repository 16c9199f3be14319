// velk - "save" and the restore messages: the whole model as messages that rebuild it exactly.
#ifndef VELK_OBJECT_SAVING_H
#define VELK_OBJECT_SAVING_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../model/bits.h"

namespace velk {

// Exact numbers in text. Pd writes a float atom into a patch or text file with "%g" (six
// significant digits) and reads it back with atof, so a number goes out as a plain float atom
// only where that gives back its bits (finite, not subnormal, not -0); any other goes out as
// the symbol x followed by 8 lowercase hexadecimal digits: the IEEE-754 bits of a float, the
// 32-bit value of a count (numbers, counters, flags, kind).
namespace exact {

using velk::bitsOf;
using velk::floatOf;

inline bool survivesText(float f)
{
    if (f == 0) return !std::signbit(f);
    if (!std::isnormal(f)) return false;
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(f));
    return bitsOf(float(std::atof(text))) == bitsOf(f);
}

inline void setHex(t_atom &a, uint32_t bits)
{
    char text[16];
    std::snprintf(text, sizeof text, "x%08x", unsigned(bits));
    flext::SetSymbol(a, flext::MakeSymbol(text));
}

inline void setFloat(t_atom &a, float f)
{
    if (survivesText(f))
        flext::SetFloat(a, f);
    else
        setHex(a, bitsOf(f));
}

inline void setCount(t_atom &a, uint32_t v)
{
    if (v <= (1u << 24) && survivesText(float(v)))
        flext::SetFloat(a, float(v));
    else
        setHex(a, v);
}

// x and exactly 8 lowercase hexadecimal digits
inline bool readHex(const t_atom &a, uint32_t &bits)
{
    if (!flext::IsSymbol(a)) return false;
    const char *s = flext::GetString(flext::GetSymbol(a));
    if (!s || s[0] != 'x' || std::strlen(s) != 9) return false;
    uint32_t v = 0;
    for (int i = 1; i < 9; ++i) {
        const char c = s[i];
        uint32_t d;
        if (c >= '0' && c <= '9')
            d = uint32_t(c - '0');
        else if (c >= 'a' && c <= 'f')
            d = uint32_t(c - 'a' + 10);
        else
            return false;
        v = (v << 4) | d;
    }
    bits = v;
    return true;
}

inline bool readFloat(const t_atom &a, float &f)
{
    uint32_t bits;
    if (flext::IsFloat(a))
        f = flext::GetFloat(a);
    else if (flext::IsInt(a))
        f = float(flext::GetInt(a));
    else if (readHex(a, bits))
        f = floatOf(bits);
    else
        return false;
    return true;
}

// A whole number from 0 to 2^32 - 1.
inline bool readCount(const t_atom &a, uint32_t &v)
{
    if (flext::IsFloat(a)) {
        const double f = double(flext::GetFloat(a));
        if (!(f >= 0 && f <= 4294967295.0) || f != std::floor(f)) return false;
        v = uint32_t(f);
        return true;
    }
    if (flext::IsInt(a)) {
        if (flext::GetInt(a) < 0) return false;
        v = uint32_t(flext::GetInt(a));
        return true;
    }
    return readHex(a, v);
}

// Atoms read in order; any atom that is not what its field takes makes the whole read fail.
class Reader {
public:
    explicit Reader(const t_atom *argv) : at(argv) {}
    float number()
    {
        float f = 0;
        ok = readFloat(*at++, f) && ok;
        return f;
    }
    uint32_t count()
    {
        uint32_t v = 0;
        ok = readCount(*at++, v) && ok;
        return v;
    }
    bool flag()
    {
        const uint32_t v = count();
        ok = v <= 1 && ok;
        return v != 0;
    }
    const t_symbol *symbol()
    {
        const t_atom &a = *at++;
        if (flext::IsSymbol(a)) return flext::GetSymbol(a);
        ok = false;
        return nullptr;
    }
    void numbers(float *dst, int n)
    {
        for (int i = 0; i < n; ++i) dst[i] = number();
    }
    bool good() const { return ok; }

private:
    const t_atom *at;
    bool ok = true;
};

}  // namespace exact

// Limits, masses by number, links by number, then the counters, all on the control outlet.
template <int N>
void velkN<N>::m_save()
{
    t_atom a[19];
    for (int i = 0; i < N; ++i) {
        exact::setFloat(a[2 * i], limits[i].min);
        exact::setFloat(a[2 * i + 1], limits[i].max);
    }
    ToOutAnything(1, out[selRestoreLimits], 2 * N, a);

    // Taken before the first message: receivers may change the model while it goes out.
    const std::vector<MassT *> masses = model.massesByNumber();
    const std::vector<LinkT *> links = model.linksByNumber();
    for (const MassT *m : masses) {
        if (m->dead) continue;
        int n = 0;
        exact::setCount(a[n++], uint32_t(m->nr));
        SetSymbol(a[n++], symbolOfId(m->Id));
        exact::setCount(a[n++], m->state().invM != 0 ? 1 : 0);
        exact::setFloat(a[n++], m->M);
        for (const float *v :
             {m->state().pos, m->state().pos2, m->state().speed, m->state().force, m->state().lastForce})
            for (int i = 0; i < N; ++i) exact::setFloat(a[n++], v[i]);
        ToOutAnything(1, out[selRestoreMass], n, a);
    }
    for (const LinkT *l : links) {
        if (l->dead) continue;
        int n = 0;
        exact::setCount(a[n++], uint32_t(l->nr));
        SetSymbol(a[n++], symbolOfId(l->Id));
        exact::setCount(a[n++], uint32_t(l->state().kind));
        exact::setCount(a[n++], uint32_t(l->mass1->nr));
        exact::setCount(a[n++], uint32_t(l->mass2->nr));
        for (float v : {l->state().K, l->state().D1, l->state().D2, l->state().L, l->state().prevLength, l->state().pow,
                        l->state().Lmin, l->state().Lmax})
            exact::setFloat(a[n++], v);
        for (int i = 0; i < 3; ++i) exact::setFloat(a[n++], l->dir1()[i]);
        for (int i = 0; i < 3; ++i) exact::setFloat(a[n++], l->dir2()[i]);
        ToOutAnything(1, out[selRestoreLink], n, a);
    }
    exact::setCount(a[0], model.nextMassNr);
    exact::setCount(a[1], model.nextLinkNr);
    exact::setCount(a[2], model.massDeleted ? 1 : 0);
    ToOutAnything(1, out[selRestoreNumbers], 3, a);
}

// Xmin Xmax [Ymin Ymax [Zmin Zmax]]
template <int N>
void velkN<N>::m_restore_limits(int, const t_atom *argv)
{
    exact::Reader in(argv);
    float v[2 * N];
    in.numbers(v, 2 * N);
    if (!in.good()) {
        reportSyntax("restoreLimits");
        return;
    }
    for (int i = 0; i < N; ++i) limits[i] = Bounds{v[2 * i], v[2 * i + 1]};
}

// nr Id mobile M pos pos2 speed force lastForce, each vector N values
template <int N>
void velkN<N>::m_restore_mass(int, const t_atom *argv)
{
    exact::Reader in(argv);
    const uint32_t nr = in.count();
    const t_symbol *id = in.symbol();
    const bool mobile = in.flag();
    const float M = in.number();
    float pos[N], pos2[N], speed[N], force[N], lastForce[N];
    for (float *v : {pos, pos2, speed, force, lastForce}) in.numbers(v, N);
    if (!in.good()) {
        reportSyntax("restoreMass");
        return;
    }
    if (nr > highestNr) {
        reportOutOfRange("restoreMass");
        return;
    }
    if (model.findMass(int32_t(nr))) {
        report("%s - %s : Index already used", className, "restoreMass");
        return;
    }
    MassT *m = model.addMass(nr, id, mobile, M, pos);
    for (int i = 0; i < N; ++i) {
        m->state().pos2[i] = pos2[i];
        m->state().speed[i] = speed[i];
        m->state().force[i] = force[i];
        m->state().lastForce[i] = lastForce[i];
    }
    // a gap in the numbers: lists by mass number would put masses in the wrong places
    if (uint32_t(model.massIndex.size()) != model.nextMassNr) model.massDeleted = true;
}

// nr Id kind mass1 mass2 K D1 D2 L prevLength pow Lmin Lmax dir1(3) dir2(3)
template <int N>
void velkN<N>::m_restore_link(int, const t_atom *argv)
{
    exact::Reader in(argv);
    const uint32_t nr = in.count();
    const t_symbol *id = in.symbol();
    const uint32_t kind = in.count();
    const uint32_t nr1 = in.count();
    const uint32_t nr2 = in.count();
    float f[8], weights[6];
    in.numbers(f, 8);
    in.numbers(weights, 6);
    if (!in.good()) {
        reportSyntax("restoreLink");
        return;
    }
    if (kind == normalLink && N == 1) {
        report("%s - %s : No normal Link in 1D", className, "restoreLink");
        return;
    }
    if (kind > normalLink) {
        report("%s - %s : No such link kind", className, "restoreLink");
        return;
    }
    // the weights must be those of a direction that tLink or nLink would take
    switch (LinkT::checkWeights(int32_t(kind), weights, weights + 3)) {
    case LinkT::Direction::valid:
        break;
    case LinkT::Direction::null:
        report("%s - %s : Null direction", className, "restoreLink");
        return;
    case LinkT::Direction::invalid:
        report("%s - %s : Invalid direction", className, "restoreLink");
        return;
    }
    if (nr > highestNr) {
        reportOutOfRange("restoreLink");
        return;
    }
    if (model.findLink(int32_t(nr))) {
        report("%s - %s : Index already used", className, "restoreLink");
        return;
    }
    MassT *m1 = nr1 <= highestNr ? model.findMass(int32_t(nr1)) : nullptr;
    MassT *m2 = nr2 <= highestNr ? model.findMass(int32_t(nr2)) : nullptr;
    if (!m1 || !m2) {
        reportIndexNotFound("restoreLink");
        return;
    }
    // any valid direction: the stored weights replace what it gives
    const float someDirection[3] = {1, 1, 1};
    LinkT *l = model.addLink(nr, id, m1, m2, f[0], f[1], int32_t(kind), someDirection, f[5], f[6], f[7], weights);
    l->state().D2 = f[2];
    l->state().L = f[3];
    l->state().prevLength = f[4];
}

// nextMassNr nextLinkNr massDeleted
template <int N>
void velkN<N>::m_restore_numbers(int, const t_atom *argv)
{
    exact::Reader in(argv);
    const uint32_t nextMass = in.count();
    const uint32_t nextLink = in.count();
    const bool deleted = in.flag();
    if (!in.good()) {
        reportSyntax("restoreNumbers");
        return;
    }
    if (nextMass > highestNr + 1 || nextLink > highestNr + 1) {
        reportOutOfRange("restoreNumbers");
        return;
    }
    uint32_t massesBelow = 0, linksBelow = 0;  // one past the highest live number
    for (typename IndexMap<MassT>::iterator it(model.massIndex); it; ++it)
        massesBelow = std::max(massesBelow, uint32_t(it.data()->nr) + 1);
    for (typename IndexMap<LinkT>::iterator it(model.linkIndex); it; ++it)
        linksBelow = std::max(linksBelow, uint32_t(it.data()->nr) + 1);
    if (nextMass < massesBelow || nextLink < linksBelow) {
        report("%s - %s : Number of a live item", className, "restoreNumbers");
        return;
    }
    if (!deleted && uint32_t(model.massIndex.size()) != nextMass) {
        report("%s - %s : Masses not numbered 0 to count-1", className, "restoreNumbers");
        return;
    }
    model.nextMassNr = nextMass;
    model.nextLinkNr = nextLink;
    model.massDeleted = deleted;
}

}  // namespace velk

#endif
