// velk - "get": positions, forces, speeds and lengths by item, and their statistics.
#ifndef VELK_OBJECT_QUERIES_H
#define VELK_OBJECT_QUERIES_H

#include <cmath>

namespace velk {

enum class Quantity { massPos, massForce, massSpeed, linkPos, linkLength };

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

inline const StatisticKey statisticKeys[] = {
    {selMassesPosMean, Quantity::massPos, false},       {selMassesPosStd, Quantity::massPos, true},
    {selMassesForcesMean, Quantity::massForce, false},  {selMassesForcesStd, Quantity::massForce, true},
    {selMassesSpeedsMean, Quantity::massSpeed, false},  {selMassesSpeedsStd, Quantity::massSpeed, true},
    {selLinksLenghtsMean, Quantity::linkLength, false}, {selLinksLenghtsStd, Quantity::linkLength, true},
};

inline bool isLinkQuantity(Quantity q) { return q == Quantity::linkPos || q == Quantity::linkLength; }

template <int N>
const float *massValues(const Mass<N> &m, Quantity q)
{
    if (q == Quantity::massForce) return m.state().lastForce;
    if (q == Quantity::massSpeed) return m.state().speed;
    return m.state().pos;
}

// The values of one item, as float atoms; returns how many.
template <int N>
int writeValues(const Mass<N> &m, Quantity q, t_atom *dst)
{
    const float *v = massValues(m, q);
    for (int i = 0; i < N; ++i) flext::SetFloat(dst[i], v[i]);
    return N;
}

template <int N>
int writeValues(const Link<N> &l, Quantity q, t_atom *dst)
{
    if (q == Quantity::linkLength) {
        flext::SetFloat(dst[0], l.state().prevLength);
        return 1;
    }
    for (int i = 0; i < N; ++i) flext::SetFloat(dst[i], l.mass1->state().pos[i]);
    for (int i = 0; i < N; ++i) flext::SetFloat(dst[N + i], l.mass2->state().pos[i]);
    return 2 * N;
}

// Running sums over one registry in a single pass: mean S/c, population deviation
// sqrt(Q/c - mean^2), the root in double. Rounding can make the variance slightly negative
// when all values are (nearly) equal: that is a deviation of 0. An empty registry gives 0.
template <int N, typename T, typename Values>
void statistic(const IndexMap<T> &index, bool deviation, int width, Values values, float *result)
{
    float S[N] = {}, Q[N] = {};
    uint32_t c = 0;
    for (typename IndexMap<T>::iterator it(index); it; ++it) {
        const float *v = values(*it.data());
        ++c;
        for (int j = 0; j < width; ++j) {
            S[j] = S[j] + v[j];
            if (deviation) Q[j] = Q[j] + v[j] * v[j];
        }
    }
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
void velkN<N, Signal>::m_get(int argc, const t_atom *argv)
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
        report("%s - %s : Syntax error", className, "get");
        report("%s - %s : Keys massesPos massesForces massesSpeeds linksPos linksLenghts massesPosMean massesPosStd "
               "massesForcesMean massesForcesStd massesSpeedsMean massesSpeedsStd linksLenghtsMean linksLenghtsStd",
               className, "get");
        return;
    }

    if (stat) {
        float result[N];
        t_atom atoms[N];
        int width = 1;
        if (isLinkQuantity(stat->quantity))
            statistic<N>(
                model.linkIndex, stat->deviation, 1, [](const LinkT &l) { return &l.state().prevLength; }, result);
        else {
            width = N;
            const Quantity q = stat->quantity;
            statistic<N>(
                model.massIndex, stat->deviation, N, [q](const MassT &m) { return massValues(m, q); }, result);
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
        ToOutAnything(infosOutlet(), out[sel], 1 + writeValues(it, q, atoms + 1), atoms);
    };
    auto replyId = [&](const auto &it) {
        SetSymbol(atoms[0], symbolOfId(it.Id));
        ToOutAnything(infosOutlet(), out[item->byId], 1 + writeValues(it, q, atoms + 1), atoms);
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
            if (LinkT *l = model.findLink(readItemNumber(a))) replyNr(item->byNumber, *l);
        }
        else if (MassT *m = model.findMass(readItemNumber(a)))
            replyNr(item->byNumber, *m);
    }
}

}  // namespace velk

#endif
