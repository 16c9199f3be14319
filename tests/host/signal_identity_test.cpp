// velk~, velk2D~ and velk3D~ step exactly as their control siblings: S samples with drives
// give, bit for bit, what S bangs give with the drives' samples sent as "forceN" and "posN"
// before each bang (several bangs a sample with "stepsPerSample"). Every tap key, by number
// and by Id, is held to what "get" answers after the same step, and "save" at the end to
// "save" of the control object; messages sent between two blocks (a force, a tuning, a bang)
// act as they act between two bangs. A big model stepped on several threads gives the signals
// it gives on one.
#include "signal_patch.h"

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

using namespace velk::pdtest;

namespace {

struct Binding {
    std::string key, item;
    int axis;  // from 1; 0 for a link's length
};

struct Case {
    const char *name;
    std::vector<Binding> drives;  // inlet 1 fed by osc~, inlet 2 by noise~
    unsigned stepsPerSample;
};

// Taps of every key, by number and by Id (the axis the last of the class where it has one).
std::vector<Binding> taps(int n)
{
    return {{"massesPos", "1", 1},    {"massesSpeeds", "a", n}, {"massesForces", "3", 1}, {"linksLenghts", "2", 0},
            {"linksLenghts", "k", 0}, {"massesPos", "a", 1},    {"massesForces", "b", n}, {"massesSpeeds", "2", n}};
}

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

const Case cases[] = {
    {"DrivesByIdAndNumber", {{"massesForces", "a", 1}, {"massesPos", "0", 0}}, 1},
    {"DrivesByNumberAndId", {{"massesForces", "2", 0}, {"massesPos", "w", 1}}, 1},
    {"TwoStepsASample", {{"massesForces", "b", 0}, {"massesPos", "0", 1}}, 2},
};

class Identity : public ::testing::TestWithParam<std::tuple<int, Case>> {
protected:
    int n() const { return std::get<0>(GetParam()); }
    const Case &c() const { return std::get<1>(GetParam()); }
    std::string at(float x, float y, float z) const { return comps(n(), {x, y, z}); }
    // An axis of 0 stands for the class's last.
    int axis(const Binding &b) const { return b.axis == 0 ? n() : b.axis; }

    std::vector<std::string> model() const
    {
        const std::string dir = n() == 1 ? "1" : n() == 2 ? "1 1" : "1 1 0";
        return {"mass w 0 1 " + at(0, 0, 0),
                "mass a 1 1 " + at(1, 0.2f, 0.1f),
                "mass a 1 2 " + at(2, -0.1f, 0.3f),
                "mass b 1 0.5 " + at(3, 0.4f, -0.2f),
                "mass w 0 1 " + at(4, 0, 0),
                "link l 0 1 0.3 0.02",
                "link l 1 2 0.2 0.01",
                "link k 2 3 0.25 0.03 1.5",
                "link k 3 4 0.3 0.02",
                "setD2 k 0.01",
                "tLink t 1 3 0.05 0.01 " + dir,
                "Xmax 50"};
    }
    // Between blocks 3 and 4, or after bang 192 of every step of the control object.
    std::vector<std::string> between() const { return {"forceN 1 3 0.25", "setK l 0.35", "forceN 1 2 0.5", "bang"}; }
};

TEST_P(Identity, SamplesAreBangsWithTheDrivesSentBeforeEach)
{
    const int samplesRun = 512, betweenAt = 3;
    const std::vector<Binding> tapped = taps(n());
    SignalPatch p;
    p.record = samplesRun;
    p.ticks = samplesRun / 64;
    const std::string cls = className(n());
    p.add({cls + "~ 2 " + str(int(tapped.size())), int(tapped.size()), "in", "", {"osc~ 1000", "noise~"}});
    std::vector<std::string> setup = model();
    for (size_t k = 0; k < tapped.size(); ++k) {
        const Binding &t = tapped[k];
        setup.push_back("tap " + str(int(k + 1)) + " " + t.key + " " + t.item +
                        (t.key == "linksLenghts" ? "" : " " + str(axis(t))));
    }
    for (size_t k = 0; k < c().drives.size(); ++k)
        setup.push_back("drive " + str(int(k + 1)) + " " + c().drives[k].key + " " + c().drives[k].item + " " +
                        str(axis(c().drives[k])));
    setup.push_back("stepsPerSample " + str(int(c().stepsPerSample)));
    p.before("in", setup);
    p.at(betweenAt, "in", between());
    p.after("in", {"save"});
    const RunResult sig = p.run();
    ASSERT_PD_OK(sig);
    ASSERT_EQ(sig.errors(), Lines{});
    std::vector<std::vector<float>> sources, signals;
    for (int k = 1; k <= 2; ++k) sources.push_back(samples(sig, "source" + str(k)));
    for (size_t k = 1; k <= tapped.size(); ++k) signals.push_back(samples(sig, "tap" + str(int(k))));
    for (const auto &v : sources) ASSERT_EQ(v.size(), size_t(samplesRun));
    for (const auto &v : signals) ASSERT_EQ(v.size(), size_t(samplesRun));

    // the control object: the drives as messages before every bang, then what each tap reads
    std::vector<std::string> msgs = model();
    for (int s = 0; s < samplesRun; ++s) {
        if (s == betweenAt * 64) append(msgs, between());
        for (unsigned step = 0; step < c().stepsPerSample; ++step) {
            for (size_t k = 0; k < c().drives.size(); ++k) {
                const Binding &d = c().drives[k];
                msgs.push_back(std::string(d.key == "massesPos" ? "posN " : "forceN ") + str(axis(d)) + " " + d.item +
                               " " + num(sources[k][size_t(s)]));
            }
            msgs.push_back("bang");
        }
        for (const Binding &t : tapped) msgs.push_back("get " + t.key + " " + t.item);
        msgs.push_back("mark");
    }
    msgs.push_back("save");
    const RunResult bangs = run_object(cls, msgs);
    ASSERT_PD_OK(bangs);

    // each sample's answers, up to the mark (an unknown message, reported after them)
    std::vector<Lines> answers(1);
    for (const std::string &line : bangs.lines) {
        if (line == unknownMessage(n(), "mark"))
            answers.emplace_back();
        else if (startsWith(line, "out0: "))
            answers.back().push_back(line.substr(6));
    }
    ASSERT_EQ(answers.size(), size_t(samplesRun + 1));
    size_t differing = 0;
    for (int s = 0; s < samplesRun; ++s) {
        // the answers of every tap in order: one line by number, one per member by Id
        const Lines &lines = answers[size_t(s)];
        size_t at = 0;
        for (size_t k = 0; k < tapped.size(); ++k) {
            const Binding &t = tapped[k];
            const bool byId = !std::isdigit(static_cast<unsigned char>(t.item[0]));
            const int column = t.key == "linksLenghts" ? 0 : axis(t) - 1;
            float sum = 0;
            do {
                ASSERT_LT(at, lines.size()) << "sample " << s;
                const std::vector<std::string> w = words(lines[at]);
                const size_t first = 2;  // keyNo nr values, keyId Id values
                ASSERT_GT(w.size(), first + size_t(column)) << lines[at];
                const float v = std::strtof(w[first + size_t(column)].c_str(), nullptr);
                sum = byId ? sum + v : v;
                ++at;
            } while (byId && at < lines.size() && startsWith(lines[at], t.key + "Id " + t.item + " "));
            if (num(signals[k][size_t(s)]) != num(sum) && differing++ < 10)
                ADD_FAILURE() << "sample " << s << ", tap " << k + 1 << " (" << t.key << " " << t.item << "): signal "
                              << num(signals[k][size_t(s)]) << ", bangs " << num(sum);
        }
        EXPECT_EQ(at, lines.size()) << "sample " << s;
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_NE(num(signals[0][10]), num(signals[0][300])) << "the model does not move";
    // the whole model at the end
    Lines saved, savedByBangs;
    for (const std::string &l : sig.from("out1"))
        if (startsWith(l, "restore")) saved.push_back(l);
    for (const std::string &l : bangs.from("out1"))
        if (startsWith(l, "restore")) savedByBangs.push_back(l);
    EXPECT_EQ(saved.size(), 1 + 5 + 5 + 1u);
    EXPECT_TRUE(SameLines(savedByBangs, saved));
}

INSTANTIATE_TEST_SUITE_P(Objects, Identity, ::testing::Combine(::testing::Values(1, 2, 3), ::testing::ValuesIn(cases)),
                         [](const ::testing::TestParamInfo<std::tuple<int, Case>> &i) {
                             return className(std::get<0>(i.param)) + "_" + std::get<1>(i.param).name;
                         });

// 200 mobile masses and 200 fixed ones, every mobile mass linked to every fixed one: 40,000
// links, which a step splits over four threads where it may. Driven and tapped by Ids, the
// signals are the same with "threads 4" and "threads 1".
TEST(IdentityOnThreads, ABigModelGivesTheSameSignalsOnOneThreadAndOnMany)
{
    auto run = [](const std::string &threads) {
        std::vector<std::string> m;
        for (int i = 0; i < 200; ++i) {
            const float x = float(i % 20) * 0.5f, y = float(i / 20) * 0.7f;
            m.push_back("mass a 1 1 " + num(x) + " " + num(y));
            m.push_back("mass b 0 1 " + num(x + 0.25f) + " " + num(y - 0.35f));
        }
        append(m, {"iLink l a b 0.0005 0.001", "setL l 2", "threads " + threads, "drive 1 massesForces a 2",
                   "tap 1 massesPos a 1", "tap 2 massesSpeeds a 2", "tap 3 linksLenghts l"});
        SignalPatch p;
        p.record = 128;
        p.add({"velk2D~ 1 3", 3, "in", "", {"osc~ 300"}});
        p.before("in", m);
        const RunResult r = p.run();
        EXPECT_PD_OK(r);
        EXPECT_EQ(r.errors(), Lines{});
        std::vector<std::vector<float>> taps;
        for (int k = 1; k <= 3; ++k) taps.push_back(samples(r, "tap" + str(k)));
        return taps;
    };
    const auto one = run("1");
    ASSERT_EQ(one.size(), 3u);
    for (const auto &t : one) ASSERT_EQ(t.size(), 128u);
    EXPECT_NE(one[1][5], one[1][100]) << "the model does not move";
    EXPECT_EQ(run("4"), one);
}

}  // namespace
