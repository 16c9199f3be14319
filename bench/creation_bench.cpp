// velk benchmarks - building a model: the cost per created mass or link, and how it grows
// with the number of items, at the level of the model (what the creation handlers call,
// without the descriptions they emit).
//
//   masses           n masses with one Id, as a patch sends "mass a 1 1 x y" n times
//   masses_id64      n masses, a new Id every 64: the cost of the number index alone
//   links_numbered   n links with one Id between masses given by number ("link l i j K D1"):
//                    two lookups by number and the link
//   links_numbered_id64  the same with a new Id every 64 links
//   links_groups     one "link l a b K D1" between two Ids of sqrt(n) masses each: both groups
//                    copied, then a link for every pair, all with the Id l
//   links_hub        n links from one mass to n others, by number
//   delete_hub       "deleteMass" of that one mass: its n links, then the mass
//
// The masses for the link benchmarks are made before the clock runs. No model is destroyed
// while these benchmarks run: memory freed by an earlier model would come back in another
// layout than a fresh heap gives (which is what a patch building its network sees). Every model goes to the graveyard instead, freed when the
// process ends; these benchmarks run before the others.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "tests/support/scenes.h"

namespace velk_bench {
namespace {

using Model2 = Model<2>;
using Mass2 = Mass<2>;

std::vector<std::unique_ptr<Model2>> &graveyard()
{
    static std::vector<std::unique_ptr<Model2>> models;
    return models;
}

void bury(std::unique_ptr<Model2> &model) { graveyard().push_back(std::move(model)); }

void setCounters(benchmark::State &state, double items)
{
    state.counters["items"] = items;
    state.counters["time_per_item"] = timePerItem(items);
}

std::vector<velk::Id> idsPer64(const char *prefix, int n)
{
    std::vector<velk::Id> ids(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) ids[size_t(i)] = groupOf(prefix, uint32_t(i));
    return ids;
}

void createMasses(benchmark::State &state, int n, bool oneId)
{
    const std::vector<velk::Id> ids = oneId ? std::vector<velk::Id>(size_t(n), symbol("a")) : idsPer64("cm", n);
    for (auto _ : state) {
        state.PauseTiming();
        auto model = std::make_unique<Model2>();
        state.ResumeTiming();
        for (int i = 0; i < n; ++i) {
            const float pos[2] = {float(i % 1000), float(i / 1000)};
            model->addMass(massDef<2>(ids[size_t(i)], pos, true, 1.0f));
        }
        state.PauseTiming();
        bury(model);
        state.ResumeTiming();
    }
    setCounters(state, n);
}

// n links between n / 2 masses, each mass in about four of them, each end given by number.
void createNumberedLinks(benchmark::State &state, int n, bool oneId)
{
    const int masses = std::max(2, n / 2);
    const std::vector<velk::Id> massIds = idsPer64("cm", masses);
    const std::vector<velk::Id> ids = oneId ? std::vector<velk::Id>(size_t(n), symbol("l")) : idsPer64("cl", n);
    for (auto _ : state) {
        state.PauseTiming();
        auto model = std::make_unique<Model2>();
        for (int i = 0; i < masses; ++i) {
            const float pos[2] = {float(i % 1000), float(i / 1000)};
            model->addMass(massDef<2>(massIds[size_t(i)], pos, true, 1.0f));
        }
        state.ResumeTiming();
        for (int k = 0; k < n; ++k) {
            const int32_t a = k % masses;
            const int32_t b = (a + 1 + k / masses) % masses;
            const Mass2 *m1 = model->findMass(a);
            const Mass2 *m2 = model->findMass(b);
            if (m1 && m2) model->addLink(plainDef<2>(ids[size_t(k)], 0.1f, 0.01f), *m1, *m2);
        }
        state.PauseTiming();
        bury(model);
        state.ResumeTiming();
    }
    setCounters(state, n);
}

// The links from mass 0 to masses 1 to n.
void addHubLinks(Model2 &model, int n)
{
    const Mass2 *hub = model.findMass(0);
    for (int32_t k = 1; k <= n; ++k)
        if (const Mass2 *m = model.findMass(k)) model.addLink(plainDef<2>(symbol("spokes"), 0.1f, 0.01f), *hub, *m);
}

// n masses around one centre, each linked to it by number: the centre's lists grow to n.
std::unique_ptr<Model2> hubModel(int n, bool linked)
{
    auto model = std::make_unique<Model2>();
    const float centre[2] = {0, 0};
    model->addMass(massDef<2>(symbol("hub"), centre, true, 1.0f));
    for (int i = 0; i < n; ++i) {
        const float pos[2] = {1.0f + float(i % 1000), float(i / 1000)};
        model->addMass(massDef<2>(symbol("swarm"), pos, true, 1.0f));
    }
    if (linked) addHubLinks(*model, n);
    return model;
}
void createHubLinks(benchmark::State &state, int n, bool)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto model = hubModel(n, false);
        state.ResumeTiming();
        addHubLinks(*model, n);
        state.PauseTiming();
        bury(model);
        state.ResumeTiming();
    }
    setCounters(state, n);
}

// What "deleteMass 0" does to the centre: each of its links announced and taken away, then
// the mass; per link.
void deleteHub(benchmark::State &state, int n, bool)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto model = hubModel(n, true);
        state.ResumeTiming();
        const Mass2 *hub = model->findMass(0);
        model->deleteMass(*hub);
        model->collect();
        state.PauseTiming();
        bury(model);
        state.ResumeTiming();
    }
    setCounters(state, n);
}

// What "link l a b K D1" does between two Ids of side masses each: both groups copied in
// group order, then a link for every pair, all filed under one Id.
void createGroupLinks(benchmark::State &state, int side)
{
    const velk::Id a = symbol("ga"), b = symbol("gb"), l = symbol("gl");
    for (auto _ : state) {
        state.PauseTiming();
        auto model = std::make_unique<Model2>();
        for (int i = 0; i < 2 * side; ++i) {
            const float pos[2] = {float(i % side), float(i < side ? 0 : 1)};
            model->addMass(massDef<2>(i < side ? a : b, pos, true, 1.0f));
        }
        state.ResumeTiming();
        const std::vector<const Mass2 *> ends1 = model->massesOf(a);
        const std::vector<const Mass2 *> ends2 = model->massesOf(b);
        Model2::forEachLivePair(ends1, ends2, [&](const Mass2 &m1, const Mass2 &m2) {
            model->addLink(plainDef<2>(l, 0.1f, 0.01f), m1, m2);
        });
        state.PauseTiming();
        bury(model);
        state.ResumeTiming();
    }
    setCounters(state, double(side) * double(side));
}

std::string label(int n)
{
    if (n >= 1000000 && n % 1000000 == 0) return std::to_string(n / 1000000) + "M";
    return std::to_string(n / 1000) + "k";
}

void add(const std::string &name, int n, void (*fn)(benchmark::State &, int, bool), bool oneId)
{
    benchmark::RegisterBenchmark(("create/" + name + "/" + label(n)).c_str(),
                                 [n, fn, oneId](benchmark::State &s) { fn(s, n, oneId); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(n >= 100000 ? 1 : 5)
        ->Repetitions(n >= 100000 ? 1 : 3);
}

}  // namespace

void registerCreationBenchmarks(bool large)
{
    std::vector<int> oneIdSizes = {10000, 30000, 100000, 1000000};
    if (large) oneIdSizes.push_back(3000000);
    const std::vector<int> spreadSizes = {10000, 100000, 1000000};

    for (int n : oneIdSizes) add("masses", n, createMasses, true);
    for (int n : spreadSizes) add("masses_id64", n, createMasses, false);
    for (int n : oneIdSizes) add("links_numbered", n, createNumberedLinks, true);
    for (int n : spreadSizes) add("links_numbered_id64", n, createNumberedLinks, false);
    for (int n : spreadSizes) add("links_hub", n, createHubLinks, true);
    for (int n : spreadSizes) add("delete_hub", n, deleteHub, true);
    for (int n : oneIdSizes) {
        const int side = int(std::lround(std::sqrt(double(n))));
        benchmark::RegisterBenchmark(("create/links_groups/" + label(n)).c_str(),
                                     [side](benchmark::State &s) { createGroupLinks(s, side); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(n >= 100000 ? 1 : 5)
            ->Repetitions(n >= 100000 ? 1 : 3);
    }
}

}  // namespace velk_bench
