// velk - "save" and the restore messages: the whole model as messages that rebuild it exactly.
#ifndef VELK_OBJECT_SAVING_H
#define VELK_OBJECT_SAVING_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "text_numbers.h"

namespace velk {

// Numbers in the saved messages, exact through any text. A float goes out as a float atom
// where Pd's text gives back its bits (text::survivesText), and otherwise as the symbol x
// followed by the two 16-bit halves of its bits, whole numbers that every host's text keeps:
// 1.00000012 is "x 16256 1", -0 "x 32768 0". A whole number (an item's number, a counter, a
// flag, a link's kind) goes out as a float atom where the text keeps it, and otherwise as x
// and the halves of its own 32 bits: 16777217 is "x 256 1". No symbol is made per value, so
// saving a big model leaves nothing behind in the host. Restoring reads these, whole numbers
// as Max's integer atoms by their full value, and the older exact form: x and 8 lowercase
// hexadecimal digits, in one symbol.
namespace saved {

// A field takes one atom, or three in the exact form; a message takes at most 18 fields and
// an Id (restoreLink).
constexpr int atomsPerField = 3;
constexpr int mostAtoms = 18 * atomsPerField + 1;

// One saved message, field by field; mark is the symbol x, in front of two halves.
class Writer {
public:
    explicit Writer(const t_symbol *mark) : mark_(mark) {}
    void number(float f)
    {
        const uint32_t bits = bitsOf(f);
        if (text::survivesText(bits))
            flext::SetFloat(atoms_[n_++], f);
        else
            halves(bits);
    }
    void whole(uint32_t v)
    {
        if (text::wholeSurvivesText(v))
            flext::SetFloat(atoms_[n_++], float(v));
        else
            halves(v);
    }
    void symbol(const t_symbol *s) { flext::SetSymbol(atoms_[n_++], s); }
    void numbers(const float *v, int count)
    {
        for (int i = 0; i < count; ++i) number(v[i]);
    }

    int count() const { return n_; }
    t_atom *atoms() { return atoms_; }

private:
    void halves(uint32_t bits)
    {
        const text::Halves h = text::halvesOf(bits);
        flext::SetSymbol(atoms_[n_++], mark_);
        flext::SetFloat(atoms_[n_++], float(h.high));
        flext::SetFloat(atoms_[n_++], float(h.low));
    }

    const t_symbol *mark_;
    t_atom atoms_[mostAtoms];
    int n_ = 0;
};

// A whole number read from a field beyond every count: larger than 2^32 - 1.
constexpr uint64_t beyondCounts = uint64_t(1) << 32;

// A saved message read field by field; any field that is not what it should be, or atoms
// left over or missing, make the whole message fail.
class Reader {
public:
    Reader(int argc, const t_atom *argv, const t_symbol *mark) : at(argv), end(argv + argc), mark(mark) {}

    float number()
    {
        const Field f = field();
        if (f.kind == Field::exact) return floatOf(f.bits);
        if (f.kind == Field::integerAtom) return float(f.integer);
        return f.number;
    }
    // A whole number from 0 up; beyond 2^32 - 1, beyondCounts.
    uint64_t whole()
    {
        const Field f = field();
        switch (f.kind) {
        case Field::exact:
            return f.bits;
        case Field::integerAtom:
            if (f.integer >= 0) return std::min(uint64_t(f.integer), beyondCounts);
            break;
        case Field::floatAtom:
            if (f.number >= 0 && std::isfinite(f.number) && f.number == std::floor(f.number))
                return f.number >= 4294967296.0f ? beyondCounts : uint64_t(f.number);
            break;
        case Field::missing:
            break;
        }
        ok = false;
        return 0;
    }
    bool flag()
    {
        const uint64_t v = whole();
        ok = v <= 1 && ok;
        return v != 0;
    }
    const t_symbol *symbol()
    {
        if (at != end && flext::IsSymbol(*at)) return flext::GetSymbol(*at++);
        ok = false;
        return nullptr;
    }
    void numbers(float *v, int count)
    {
        for (int i = 0; i < count; ++i) v[i] = number();
    }
    bool good() const { return ok && at == end; }

private:
    struct Field {
        enum Kind { missing, floatAtom, integerAtom, exact } kind = missing;
        float number = 0;  // a float atom
        int64_t integer = 0;  // an integer atom (Max)
        uint32_t bits = 0;  // the exact form
    };
    Field field()
    {
        Field f;
        if (at == end) {
            ok = false;
            return f;
        }
        const t_atom &a = *at++;
        uint32_t bits;
        if (flext::IsFloat(a)) {
            f.kind = Field::floatAtom;
            f.number = flext::GetFloat(a);
        }
        else if (flext::IsInt(a)) {
            f.kind = Field::integerAtom;
            f.integer = integerValue(a);
        }
        else if (flext::IsSymbol(a) && flext::GetSymbol(a) == mark) {
            const uint32_t high = half(), low = half();
            f.kind = Field::exact;
            f.bits = text::bitsOfHalves(high, low);
        }
        else if (flext::IsSymbol(a) && text::readHexBits(flext::GetString(flext::GetSymbol(a)), bits)) {
            f.kind = Field::exact;
            f.bits = bits;
        }
        else {
            ok = false;
        }
        return f;
    }
    // one of the two halves after the mark: a whole number from 0 to 65535, as an atom
    uint32_t half()
    {
        if (at == end || !isNumber(*at)) {
            ok = false;
            return 0;
        }
        const t_atom &a = *at++;
        const double v = flext::IsInt(a) ? double(integerValue(a)) : double(flext::GetFloat(a));
        if (!(v >= 0 && v <= 65535 && v == std::floor(v))) {
            ok = false;
            return 0;
        }
        return uint32_t(v);
    }

    const t_atom *at;
    const t_atom *end;
    const t_symbol *mark;
    bool ok = true;
};

// What save sends of a mass and of a link, copied from the model before the first line.
template <int N>
struct Mass {
    uint32_t nr;
    Id id;
    bool mobile;
    float M;
    float vectors[5][N];  // pos pos2 speed force lastForce

    explicit Mass(const velk::Mass<N> &m) : nr(uint32_t(m.nr)), id(m.Id), mobile(m.state().invM != 0), M(m.M)
    {
        const MassState<N> &s = m.state();
        const float *from[5] = {s.pos, s.pos2, s.speed, s.force, s.lastForce};
        for (int k = 0; k < 5; ++k) std::copy(from[k], from[k] + N, vectors[k]);
    }
};

template <int N>
struct Link {
    uint32_t nr;
    Id id;
    uint32_t kind, mass1, mass2;
    float values[8];  // K D1 D2 L prevLength pow Lmin Lmax
    float weights[6];  // dir1 dir2

    explicit Link(const velk::Link<N> &l)
        : nr(uint32_t(l.nr)), id(l.Id), kind(uint32_t(l.state().kind)), mass1(uint32_t(l.mass1->nr)),
          mass2(uint32_t(l.mass2->nr))
    {
        const LinkState<N> &s = l.state();
        const float v[8] = {s.K, s.D1, s.D2, s.L, s.prevLength, s.pow, s.Lmin, s.Lmax};
        std::copy(v, v + 8, values);
        std::copy(l.dir1(), l.dir1() + 3, weights);
        std::copy(l.dir2(), l.dir2() + 3, weights + 3);
    }
};

template <typename Saved, typename T>
std::vector<Saved> copies(const std::vector<T *> &items)
{
    std::vector<Saved> out;
    out.reserve(items.size());
    for (const T *item : items) out.emplace_back(*item);
    return out;
}

}  // namespace saved

// Limits, masses by number, links by number, then the counters, all on the control outlet.
// The whole model is copied before the first line goes out: a receiver may answer any line
// with any message (reset, deletions, restores, a step), and what follows is still the model
// as it was when "save" came.
template <int N, bool Signal>
void velkN<N, Signal>::m_save()
{
    Bounds bounds[N];
    std::copy(limits, limits + N, bounds);
    const uint32_t nextMass = model.nextMassNr, nextLink = model.nextLinkNr;
    const bool deleted = model.massDeleted;
    const std::vector<saved::Mass<N>> masses = saved::copies<saved::Mass<N>>(model.massesByNumber());
    const std::vector<saved::Link<N>> links = saved::copies<saved::Link<N>>(model.linksByNumber());

    {
        saved::Writer line(out[selExactMark]);
        for (const Bounds &b : bounds) {
            line.number(b.min);
            line.number(b.max);
        }
        ToOutAnything(controlOutlet(), out[selRestoreLimits], line.count(), line.atoms());
    }
    for (const saved::Mass<N> &m : masses) {
        saved::Writer line(out[selExactMark]);
        line.whole(m.nr);
        line.symbol(symbolOfId(m.id));
        line.whole(m.mobile ? 1 : 0);
        line.number(m.M);
        for (const float *v : m.vectors) line.numbers(v, N);
        ToOutAnything(controlOutlet(), out[selRestoreMass], line.count(), line.atoms());
    }
    for (const saved::Link<N> &l : links) {
        saved::Writer line(out[selExactMark]);
        line.whole(l.nr);
        line.symbol(symbolOfId(l.id));
        line.whole(l.kind);
        line.whole(l.mass1);
        line.whole(l.mass2);
        line.numbers(l.values, 8);
        line.numbers(l.weights, 6);
        ToOutAnything(controlOutlet(), out[selRestoreLink], line.count(), line.atoms());
    }
    saved::Writer line(out[selExactMark]);
    line.whole(nextMass);
    line.whole(nextLink);
    line.whole(deleted ? 1 : 0);
    ToOutAnything(controlOutlet(), out[selRestoreNumbers], line.count(), line.atoms());
}

// Xmin Xmax [Ymin Ymax [Zmin Zmax]]
template <int N, bool Signal>
void velkN<N, Signal>::m_restore_limits(int argc, const t_atom *argv)
{
    saved::Reader in(argc, argv, out[selExactMark]);
    float v[2 * N];
    in.numbers(v, 2 * N);
    if (!in.good()) {
        reportSyntax("restoreLimits");
        return;
    }
    for (int i = 0; i < N; ++i) limits[i] = Bounds{v[2 * i], v[2 * i + 1]};
}

// nr Id mobile M pos pos2 speed force lastForce, each vector N values
template <int N, bool Signal>
void velkN<N, Signal>::m_restore_mass(int argc, const t_atom *argv)
{
    saved::Reader in(argc, argv, out[selExactMark]);
    const uint64_t nr = in.whole();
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
    MassT *m = model.addMass(uint32_t(nr), id, mobile, M, pos);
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
template <int N, bool Signal>
void velkN<N, Signal>::m_restore_link(int argc, const t_atom *argv)
{
    saved::Reader in(argc, argv, out[selExactMark]);
    const uint64_t nr = in.whole();
    const t_symbol *id = in.symbol();
    const uint64_t kind = in.whole();
    const uint64_t nr1 = in.whole();
    const uint64_t nr2 = in.whole();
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
    LinkT *l =
        model.addLink(uint32_t(nr), id, m1, m2, f[0], f[1], int32_t(kind), someDirection, f[5], f[6], f[7], weights);
    l->state().D2 = f[2];
    l->state().L = f[3];
    l->state().prevLength = f[4];
}

// nextMassNr nextLinkNr massDeleted
template <int N, bool Signal>
void velkN<N, Signal>::m_restore_numbers(int argc, const t_atom *argv)
{
    saved::Reader in(argc, argv, out[selExactMark]);
    const uint64_t nextMass = in.whole();
    const uint64_t nextLink = in.whole();
    const bool deleted = in.flag();
    if (!in.good()) {
        reportSyntax("restoreNumbers");
        return;
    }
    if (nextMass > highestNr + uint64_t(1) || nextLink > highestNr + uint64_t(1)) {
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
    model.nextMassNr = uint32_t(nextMass);
    model.nextLinkNr = uint32_t(nextLink);
    model.massDeleted = deleted;
}

}  // namespace velk

#endif
