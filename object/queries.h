// velk - "get": positions, forces, speeds and lengths by item, and their statistics.
#ifndef VELK_OBJECT_QUERIES_H
#define VELK_OBJECT_QUERIES_H

#include <cmath>

#include "velkN.h"

namespace velk {

// Answers the "get" message. The first atom is a key, matched against two tables that tie output
// selectors to a Quantity. A statistic key, which must stand alone, is worked out in one pass over
// a registry and sent as a single message. An item key sends one message per mass or link: for the
// whole model, or for the numbers and Ids that follow it. Replies leave on outlet 0, and the
// handler itself writes nothing to the model.
enum class Quantity { massPos, massForce, massSpeed, linkPos, linkLength };

// Only the selector in all is compared with the incoming key; byNumber and byId just name the
// replies, so "massesPosNo" is not accepted as a key.
struct ItemKey {
    OutSelector all, byNumber, byId;
    Quantity quantity;
};

inline const ItemKey itemKeys[] = {
    {selMassesPos, selMassesPosNo, selMassesPosId, Quantity::massPos},
    {selMassesForces, selMassesForcesNo, selMassesForcesId, Quantity::massForce},
    {selMassesSpeeds, selMassesSpeedsNo, selMassesSpeedsId, Quantity::massSpeed},
    {selLinksPos, selLinksPosNo, selLinksPosId, Quantity::linkPos},
    {selLinksLenghts, selLinksLenghtsNo, selLinksLenghtsId, Quantity::linkLength},
};

struct StatisticKey {
    OutSelector key;
    Quantity quantity;
    bool deviation;  // standard deviation, else mean
};

// linkPos must have no row here: m_get treats a link statistic as the one-value length.
inline const StatisticKey statisticKeys[] = {
    {selMassesPosMean, Quantity::massPos, false},       {selMassesPosStd, Quantity::massPos, true},
    {selMassesForcesMean, Quantity::massForce, false},  {selMassesForcesStd, Quantity::massForce, true},
    {selMassesSpeedsMean, Quantity::massSpeed, false},  {selMassesSpeedsStd, Quantity::massSpeed, true},
    {selLinksLenghtsMean, Quantity::linkLength, false}, {selLinksLenghtsStd, Quantity::linkLength, true},
};

inline bool isLinkQuantity(Quantity q) { return q == Quantity::linkPos || q == Quantity::linkLength; }

// The quantity of a mass's state: its N values.
template <int N>
const float *massValues(const MassState<N> &s, Quantity q)
{
    if (q == Quantity::massForce) return s.lastForce;
    if (q == Quantity::massSpeed) return s.speed;
    return s.pos;
}

// The values of one item, as float atoms; returns how many.
template <int N>
int writeValues(const Model<N> &model, const Mass<N> &m, Quantity q, t_atom *dst)
{
    const MassState<N> s = model.state(m);
    const float *v = massValues(s, q);
    for (int i = 0; i < N; ++i) flext::SetFloat(dst[i], v[i]);
    return N;
}

template <int N>
int writeValues(const Model<N> &model, const Link<N> &l, Quantity q, t_atom *dst)
{
    if (q == Quantity::linkLength) {
        flext::SetFloat(dst[0], model.state(l).prevLength);
        return 1;
    }
    const MassState<N> a = model.state(model.mass1(l)), b = model.state(model.mass2(l));
    for (int i = 0; i < N; ++i) flext::SetFloat(dst[i], a.pos[i]);
    for (int i = 0; i < N; ++i) flext::SetFloat(dst[N + i], b.pos[i]);
    return 2 * N;
}

// Running sums over one kind of item, visited in registry order (visit(f) calls f with the
// values of each) in a single pass: mean S/c, population deviation sqrt(Q/c - mean^2), the
// root in double. Rounding can make the variance slightly negative when all values are
// (nearly) equal: that is a deviation of 0. No items give 0.
template <int N, typename Visit>
void statistic(Visit &&visit, bool deviation, int width, float *result)
{
    float S[N] = {}, Q[N] = {};
    uint32_t c = 0;
    visit([&](const float *v) {
        ++c;
        for (int j = 0; j < width; ++j) {
            S[j] = S[j] + v[j];
            if (deviation) Q[j] = Q[j] + v[j] * v[j];
        }
    });
    for (int j = 0; j < width; ++j) {
        if (c == 0) {
            result[j] = 0;
            continue;
        }
        const float mean = S[j] / float(c);
        if (!deviation) {
            result[j] = mean;
            continue;
        }
        const float variance = Q[j] / float(c) - mean * mean;
        result[j] = variance < 0 ? 0.0f : float(std::sqrt(double(variance)));
    }
}

template <int N, bool Signal>
void velkN<N, Signal>::m_get(const Row &row, int argc, const t_atom *argv)
{
    if (argc == 0) return;
    const t_symbol *key = isSymbol(argv[0]) ? symbolOf(argv[0]) : nullptr;
    const ItemKey *item = nullptr;
    const StatisticKey *stat = nullptr;
    for (const ItemKey &k : itemKeys)
        if (key == out[k.all]) item = &k;
    for (const StatisticKey &k : statisticKeys)
        if (key == out[k.key]) stat = &k;
    if (!item && !(stat && argc == 1)) {
        report("%s - %s : Syntax error", className, row.sel);
        report("%s - %s : Keys massesPos massesForces massesSpeeds linksPos linksLenghts massesPosMean massesPosStd "
               "massesForcesMean massesForcesStd massesSpeedsMean massesSpeedsStd linksLenghtsMean linksLenghtsStd",
               className, row.sel);
        return;
    }

    if (stat) {
        float result[N];
        t_atom atoms[N];
        int width = 1;
        if (isLinkQuantity(stat->quantity))
            statistic<N>(
                [this](auto &&add) {
                    model.visitLinks([&](const LinkT &l) {
                        const float length = model.state(l).prevLength;
                        add(&length);
                    });
                },
                stat->deviation, 1, result);
        else {
            width = N;
            const Quantity q = stat->quantity;
            statistic<N>(
                [this, q](auto &&add) {
                    model.visitMasses([&](const MassT &m) { add(massValues(model.state(m), q)); });
                },
                stat->deviation, N, result);
        }
        for (int j = 0; j < width; ++j) SetFloat(atoms[j], result[j]);
        ToOutAnything(infosOutlet(), out[stat->key], width, atoms);
        return;
    }

    // one reply per item, from one small buffer: the number or Id, then the values
    t_atom atoms[1 + 2 * N];
    const Quantity q = item->quantity;
    auto replyNr = [&](OutSelector sel, const auto &it) {
        SetInt(atoms[0], it.nr);
        ToOutAnything(infosOutlet(), out[sel], 1 + writeValues(model, it, q, atoms + 1), atoms);
    };
    auto replyId = [&](const auto &it) {
        SetSymbol(atoms[0], symbolOfId(model.idOf(it)));
        ToOutAnything(infosOutlet(), out[item->byId], 1 + writeValues(model, it, q, atoms + 1), atoms);
    };
    // Receivers may change the model between replies: loops run over copies of their
    // selection and pass over what was deleted meanwhile.
    const bool links = isLinkQuantity(q);
    if (argc == 1) {
        if (links)
            model.forEachLink([&](const LinkT &l) { replyNr(item->all, l); });
        else
            model.forEachMass([&](const MassT &m) { replyNr(item->all, m); });
        return;
    }
    for (int i = 1; i < argc; ++i) {
        const t_atom &a = argv[i];
        if (isSymbol(a)) {
            if (links)
                model.forEachLinkOf(symbolOf(a), replyId);
            else
                model.forEachMassOf(symbolOf(a), replyId);
        }
        else if (links) {
            if (const LinkT *l = model.findLink(readItemNumber(a))) replyNr(item->byNumber, *l);
        }
        else if (const MassT *m = model.findMass(readItemNumber(a)))
            replyNr(item->byNumber, *m);
    }
}

}  // namespace velk

#endif
