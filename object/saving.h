// velk - "save" and the restore messages: the whole model as messages that rebuild it exactly.
#ifndef VELK_OBJECT_SAVING_H
#define VELK_OBJECT_SAVING_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "text_numbers.h"
#include "velkN.h"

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

// A whole number as a count of 32 bits: beyond 2^32 - 1, 2^32 - 1, which is beyond every
// number and counter the model takes.
inline uint32_t count(uint64_t v) { return v > UINT32_MAX ? UINT32_MAX : uint32_t(v); }

}  // namespace saved

// Limits, masses by number, links by number, then the counters, all on the control outlet.
// The whole model is copied before the first line goes out: a receiver may answer any line
// with any message (reset, deletions, restores, a step), and what follows is still the model
// as it was when "save" came.
template <int N, bool Signal>
void velkN<N, Signal>::m_save(const Row &)
{
    Bounds bounds[N];
    std::copy(limits, limits + N, bounds);
    const Numbers numbers = model.numbers();
    std::vector<SavedMass<N>> masses;
    std::vector<SavedLink<N>> links;
    masses.reserve(model.massCount());
    links.reserve(model.linkCount());
    for (const MassT *m : model.massesByNumber()) masses.push_back(model.saved(*m));
    for (const LinkT *l : model.linksByNumber()) links.push_back(model.saved(*l));

    {
        saved::Writer line(out[selExactMark]);
        for (const Bounds &b : bounds) {
            line.number(b.min);
            line.number(b.max);
        }
        ToOutAnything(controlOutlet(), out[selRestoreLimits], line.count(), line.atoms());
    }
    for (const SavedMass<N> &m : masses) {
        saved::Writer line(out[selExactMark]);
        line.whole(m.nr);
        line.symbol(symbolOfId(m.def.id));
        line.whole(m.def.mobile ? 1 : 0);
        line.number(m.def.M);
        const MassState<N> &s = m.state;
        for (const float *v : {s.pos, s.pos2, s.speed, s.force, s.lastForce}) line.numbers(v, N);
        ToOutAnything(controlOutlet(), out[selRestoreMass], line.count(), line.atoms());
    }
    for (const SavedLink<N> &l : links) {
        saved::Writer line(out[selExactMark]);
        line.whole(l.nr);
        line.symbol(symbolOfId(l.def.id));
        line.whole(l.kind);
        line.whole(l.mass1);
        line.whole(l.mass2);
        const LinkDef<N> &d = l.def;
        for (float v : {d.K, d.D1, l.D2, l.L, l.prevLength, d.pow, d.Lmin, d.Lmax}) line.number(v);
        line.numbers(d.weights.dir1, 3);
        line.numbers(d.weights.dir2, 3);
        ToOutAnything(controlOutlet(), out[selRestoreLink], line.count(), line.atoms());
    }
    saved::Writer line(out[selExactMark]);
    line.whole(numbers.nextMass);
    line.whole(numbers.nextLink);
    line.whole(numbers.massDeleted ? 1 : 0);
    ToOutAnything(controlOutlet(), out[selRestoreNumbers], line.count(), line.atoms());
}

// Xmin Xmax [Ymin Ymax [Zmin Zmax]]
template <int N, bool Signal>
void velkN<N, Signal>::m_restore_limits(const Row &row, int argc, const t_atom *argv)
{
    saved::Reader in(argc, argv, out[selExactMark]);
    float v[2 * N];
    in.numbers(v, 2 * N);
    if (!in.good()) {
        reportSyntax(row);
        return;
    }
    for (int i = 0; i < N; ++i) limits[i] = Bounds{v[2 * i], v[2 * i + 1]};
}

// nr Id mobile M pos pos2 speed force lastForce, each vector N values
template <int N, bool Signal>
void velkN<N, Signal>::m_restore_mass(const Row &row, int argc, const t_atom *argv)
{
    saved::Reader in(argc, argv, out[selExactMark]);
    SavedMass<N> saved;
    saved.nr = saved::count(in.whole());
    saved.def.id = in.symbol();
    saved.def.mobile = in.flag();
    saved.def.M = in.number();
    MassState<N> &s = saved.state;
    for (float *v : {s.pos, s.pos2, s.speed, s.force, s.lastForce}) in.numbers(v, N);
    for (int i = 0; i < N; ++i) saved.def.pos[i] = s.pos[i];
    if (!in.good()) {
        reportSyntax(row);
        return;
    }
    reportRefusal(row, model.restoreMass(saved));
}

// nr Id kind mass1 mass2 K D1 D2 L prevLength pow Lmin Lmax dir1(3) dir2(3)
template <int N, bool Signal>
void velkN<N, Signal>::m_restore_link(const Row &row, int argc, const t_atom *argv)
{
    saved::Reader in(argc, argv, out[selExactMark]);
    SavedLink<N> saved;
    saved.nr = saved::count(in.whole());
    saved.def.id = in.symbol();
    saved.kind = saved::count(in.whole());
    saved.mass1 = saved::count(in.whole());
    saved.mass2 = saved::count(in.whole());
    LinkDef<N> &d = saved.def;
    for (float *v : {&d.K, &d.D1, &saved.D2, &saved.L, &saved.prevLength, &d.pow, &d.Lmin, &d.Lmax}) *v = in.number();
    in.numbers(d.weights.dir1, 3);
    in.numbers(d.weights.dir2, 3);
    if (!in.good()) {
        reportSyntax(row);
        return;
    }
    reportRefusal(row, model.restoreLink(saved));
}

// nextMassNr nextLinkNr massDeleted
template <int N, bool Signal>
void velkN<N, Signal>::m_restore_numbers(const Row &row, int argc, const t_atom *argv)
{
    saved::Reader in(argc, argv, out[selExactMark]);
    Numbers saved;
    saved.nextMass = saved::count(in.whole());
    saved.nextLink = saved::count(in.whole());
    saved.massDeleted = in.flag();
    if (!in.good()) {
        reportSyntax(row);
        return;
    }
    reportRefusal(row, model.restoreNumbers(saved));
}

}  // namespace velk

#endif
