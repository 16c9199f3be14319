// velk cross-host tests of the signal objects, velk~, velk2D~ and velk3D~: every script of the
// table below runs through the Pd build in a headless Pd (DSP at 44.1 kHz, 64 samples a block)
// and through the Windows build in the stand-in of Max's C API under Wine (the host's signal
// chain and audio thread, max_host.cpp), at vector sizes 1, 64 and 1024: the messages' lines
// must be the same, and every signal outlet the same, sample by sample. Then what only Max's
// threads show: blocks that find a message being handled keep their outlets' last values,
// messages sent while the audio thread runs blocks see whole blocks, and an object freed while
// blocks run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cross_host.h"
#include "signal_patch.h"

namespace velk::pdtest {
namespace {

constexpr double kRate = 44100;

// Deterministic signals, as floats (the scripts write them with nine digits, which both hosts
// read back to the same float).
std::vector<float> sine(int n, double hz, double amplitude, double offset = 0)
{
    std::vector<float> v(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) v[size_t(k)] = float(offset + amplitude * std::sin(2 * M_PI * hz * k / kRate));
    return v;
}
std::vector<float> noise(int n, uint32_t seed, double amplitude)
{
    std::vector<float> v(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        seed = seed * 1664525u + 1013904223u;
        v[size_t(k)] = float(amplitude * (double(int32_t(seed)) / 2147483648.0));
    }
    return v;
}

std::string samplesText(const std::vector<float> &v)
{
    std::string text;
    char num[32];
    for (float f : v) {
        std::snprintf(num, sizeof num, " %.9g", double(f));
        text += num;
    }
    return text;
}

// One signal object of a script: its name ("" for the script's own object, which plain
// messages go to; else lines "NAME: message" go to it), its box, its signal outlets, and the
// samples that each signal inlet carries from the start of DSP on (none: nothing connected).
struct Box {
    std::string name;
    std::string text;
    int outlets;
    std::vector<std::vector<float>> sources;
};

// Messages before the DSP starts, after that many samples (a multiple of 1024, so that the
// messages fall between two blocks at every vector size), and after the DSP has stopped.
struct SignalScript {
    const char *name;
    std::vector<Box> boxes;
    Lines before;
    std::vector<std::pair<int, Lines>> at;
    Lines after;
    int samples;
};
void PrintTo(const SignalScript &s, std::ostream *os) { *os << s.name; }

std::string receiverOf(const std::string &name) { return name.empty() ? "in" : "in_" + name; }
std::string prefixOf(const std::string &name) { return name.empty() ? "" : name + "."; }

// "NAME: message" to the object so named, anything else to the script's own.
std::pair<std::string, std::string> routed(const std::string &line)
{
    const size_t colon = line.find(": ");
    if (colon != std::string::npos && line.find(' ') == colon + 1)
        return {receiverOf(line.substr(0, colon)), line.substr(colon + 2)};
    return {"in", line};
}

// Pd: the objects in a canvas of 64 samples a block, each inlet played from a table of its
// samples, each outlet recorded; the DSP runs for exactly the script's samples.
RunResult runSignalsInPd(const SignalScript &s)
{
    SignalPatch p;
    p.record = s.samples;
    p.ticks = s.samples / 64;
    for (const Box &b : s.boxes) {
        SignalObject o{b.text, b.outlets, receiverOf(b.name), prefixOf(b.name), {}};
        for (size_t k = 0; k < b.sources.size(); ++k) {
            const std::string table = prefixOf(b.name) + "play" + std::to_string(k + 1);
            o.sources.push_back("tabplay~ " + table);
            p.filled[table] = b.sources[k];
        }
        p.add(o);
    }
    for (const std::string &line : s.before) {
        const auto [to, message] = routed(line);
        p.before(to, {message});
    }
    for (const auto &[sample, lines] : s.at)
        for (const std::string &line : lines) {
            const auto [to, message] = routed(line);
            p.at(sample / 64, to, {message});
        }
    for (const std::string &line : s.after) {
        const auto [to, message] = routed(line);
        p.after(to, {message});
    }
    return p.run();
}

// The host: the objects made in order, their sources, the messages, DSP at the vector size,
// the blocks between the messages, then the recorded outlets.
Lines maxLinesOf(const SignalScript &s, int vector)
{
    Lines lines;
    for (const Box &b : s.boxes) {
        lines.push_back(b.name.empty() ? "#new " + b.text : "#object " + b.name + " " + b.text);
        for (size_t k = 0; k < b.sources.size(); ++k)
            lines.push_back("#source " + (b.name.empty() ? "" : b.name + ":") + std::to_string(k + 1) +
                            samplesText(b.sources[k]));
    }
    append(lines, s.before);
    lines.push_back("#dsp 44100 " + std::to_string(vector));
    int done = 0;
    for (const auto &[sample, messages] : s.at) {
        lines.push_back("#blocks " + std::to_string((sample - done) / vector));
        append(lines, messages);
        done = sample;
    }
    lines.push_back("#blocks " + std::to_string((s.samples - done) / vector));
    lines.push_back("#dsp off");
    for (const Box &b : s.boxes) lines.push_back("#taps" + (b.name.empty() ? "" : " " + b.name));
    append(lines, s.after);
    return lines;
}

// A run's lines apart from its recorded signals, and the signals by table name ("tap1",
// "a.tap2"), each sample as the probe prints it. Pd also records its sources: left out.
struct Output {
    Lines lines;
    std::map<std::string, Lines> taps;
};

Output outputOf(const Lines &all, const SignalScript &s)
{
    Output out;
    for (const std::string &line : all) {
        const size_t colon = line.find(": list");
        bool recorded = false;
        for (const Box &b : s.boxes) {
            const std::string prefix = prefixOf(b.name);
            if (colon == std::string::npos || line.compare(0, prefix.size(), prefix) != 0) continue;
            const std::string table = line.substr(0, colon);
            const std::string rest = table.substr(prefix.size());
            if (rest.rfind("tap", 0) == 0 || rest.rfind("source", 0) == 0) {
                recorded = true;
                if (rest.rfind("tap", 0) == 0) {
                    const Lines w = words(line.substr(colon + 2));
                    out.taps[table] = Lines(w.begin() + 1, w.end());
                }
            }
        }
        if (!recorded) out.lines.push_back(line);
    }
    return out;
}

// Sample by sample; the first difference, if any, with the samples around it.
::testing::AssertionResult SameSamples(const std::string &table, const Lines &pd, const Lines &max)
{
    if (pd.size() != max.size())
        return ::testing::AssertionFailure() << table << ": " << pd.size() << " samples in Pd, " << max.size()
                                             << " in the stand-in";
    for (size_t k = 0; k < pd.size(); ++k)
        if (pd[k] != max[k]) {
            auto failure = ::testing::AssertionFailure();
            failure << table << " differs from sample " << k << ":";
            for (size_t i = k; i < pd.size() && i < k + 4; ++i) failure << " Pd " << pd[i] << " / Max " << max[i] << ";";
            return failure;
        }
    return ::testing::AssertionSuccess();
}

const int kSamples = 4096;

std::vector<SignalScript> signalScripts()
{
    return {
        // Every key of both, by number and by Id, on both axes of velk2D~: a string of three
        // mobile masses pushed along X at mass 2, mass 3 placed on Y, the Id pushed on Y; then
        // retuned, two steps a sample, a force for one step, one step a sample again, and mass 2
        // deleted (its drive and the taps of it and of its links unbound).
        {"taps_and_drives_2D",
         {{"", "velk2D~ 3 6", 6, {noise(kSamples, 1, 1e-4), sine(kSamples, 300, 0.01), noise(kSamples, 2, 1e-4)}}},
         {"mass f 0 1 0 0", "mass m 1 1 0.1 0", "mass m 1 1 0.2 0", "mass m 1 2 0.3 0", "mass f 0 1 0.4 0",
          "link l 0 1 0.02 0.001", "link l 1 2 0.02 0.001", "link l 2 3 0.03 0.001", "link l 3 4 0.02 0.001",
          "setL l 0.08", "drive 1 massesForces 2", "drive 2 massesPos 3 2", "drive 3 massesForces m 2",
          "tap 1 massesPos 1", "tap 2 massesSpeeds m 2", "tap 3 massesForces 2", "tap 4 linksLenghts 1",
          "tap 5 linksLenghts l", "tap 6 massesPos m 2", "bindingsL"},
         {{1024, {"setK l 0.05", "stepsPerSample 2"}},
          {2048, {"setD l 0.01", "forceX 1 0.001", "stepsPerSample 1"}},
          {3072, {"deleteMass 2"}}},
         {"bindingsL", "get massesPos", "save"},
         kSamples},
        // velk~ four steps a sample, its position drive held inside the limits (a sample
        // outside them places nothing), a force on the Id; reset while the DSP runs (the
        // bindings stay, and carry 0), the model made again (they carry it again), one step a
        // sample, an outlet and an inlet unbound.
        {"steps_limits_and_reset_1D",
         {{"", "velk~ 2 3", 3, {sine(kSamples, 50, 0.1, 0.02), noise(kSamples, 3, 1e-3)}}},
         {"mass a 1 1 0", "mass a 1 1 0.1", "mass e 0 1 0.2", "link s 0 1 0.1 0.01", "link s 1 2 0.1 0.01",
          "stepsPerSample 4", "Xmin -0.05", "Xmax 0.3", "drive 1 massesPos 0", "drive 2 massesForces a",
          "tap 1 massesPos a", "tap 2 massesSpeeds 1", "tap 3 massesForces 0"},
         {{1024, {"reset", "get massesPos"}},
          {2048, {"mass a 1 1 0", "mass a 1 1 0.1", "mass e 0 1 0.2", "link s 0 1 0.1 0.01", "link s 1 2 0.1 0.01"}},
          {3072, {"stepsPerSample 1", "untap 2", "undrive 1"}}},
         {"bindingsL", "get massesPos", "get massesSpeeds"},
         kSamples},
        // velk3D~ along Z: an Id pushed, a fixed mass moved as a boundary, the sum of an Id's
        // links; a member deleted with its links (the Ids' sums lose them, the tap of mass 2
        // goes), a new member and a new link joining the Ids, a tapped link deleted, then the
        // new mass tapped and driven by number.
        {"deletion_and_ids_3D",
         {{"", "velk3D~ 2 4", 4, {noise(kSamples, 4, 1e-4), sine(kSamples, 120, 0.02)}}},
         {"mass f 0 1 0 0 0", "mass g 1 1 0.1 0 0", "mass g 1 1 0.2 0 0", "mass g 1 1.5 0.3 0 0",
          "mass f 0 1 0.4 0 0", "link k 0 1 0.03 0.001", "link k 1 2 0.03 0.001", "link k 2 3 0.03 0.001",
          "link k 3 4 0.03 0.001", "setL k 0.09", "drive 1 massesForces g 3", "drive 2 massesPos 4 3",
          "tap 1 massesPos g 3", "tap 2 linksLenghts k", "tap 3 massesSpeeds 2 3", "tap 4 linksLenghts 0"},
         {{1024, {"deleteMass 2"}},
          {2048, {"mass g 1 1 0.2 0 0.01", "link k 5 4 0.03 0.001", "deleteLink 0"}},
          {3072, {"tap 4 massesForces 5 3", "drive 1 massesForces 5 3"}}},
         {"bindingsL", "infosL"},
         kSamples},
        // Two objects in one chain, each with its own sources and messages.
        {"two_objects",
         {{"a", "velk~ 1 1", 1, {noise(2048, 5, 1e-3)}},
          {"b", "velk2D~ 2 2", 2, {sine(2048, 440, 1e-3), noise(2048, 6, 1e-4)}}},
         {"a: mass m 1 1 0", "a: mass f 0 1 0.1", "a: link l 0 1 0.2 0.01", "a: drive 1 massesForces 0",
          "a: tap 1 massesPos 0", "b: mass m 1 1 0 0", "b: mass f 0 1 0.1 0.1", "b: link l 0 1 0.1 0.001",
          "b: drive 1 massesForces 0 2", "b: drive 2 massesForces m", "b: tap 1 massesPos 0 2",
          "b: tap 2 linksLenghts l"},
         {{1024, {"b: stepsPerSample 3", "a: setK l 0.05"}}},
         {"a: get massesPos", "b: get massesPos"},
         2048},
        // Wrong arguments and wrong bindings, each reported and harmless: the signals that follow
        // are those of the bindings made right.
        {"wrong_bindings_2D",
         {{"", "velk2D~ 2 3 1", 3, {sine(1024, 200, 1e-3), noise(1024, 7, 1e-3)}}},
         {"mass a 1 1 0 0", "mass f 0 1 0.1 0", "link l 0 1 0.1 0.01", "tap 1 massesPos 0", "drive 1 massesForces 0",
          "tap 0 massesPos 0", "tap 4 massesPos 0", "tap 1 massesPos 9", "tap 1 linksLenghts 0 1",
          "tap 1 massesPoss 0", "tap 1 massesPos 0 3", "tap 2 linksLenghts 5", "drive 1 massesSpeeds 0",
          "drive 3 massesPos 0", "drive 1 massesPos 0 0", "drive 2 linksLenghts 0", "drive 2 massesPos 7",
          "untap 0", "untap 4", "undrive 3", "stepsPerSample 0", "stepsPerSample @nan", "tap 1", "drive",
          "stepsPerSample 100", "stepsPerSample 1", "tap 2 massesPos 0 2", "drive 2 massesPos 1 2",
          "bindingsL", "bindingsL 1", "tap x massesPos 0", "undrive x"},
         {},
         {"bindingsL"},
         1024},
    };
}

class CrossHostSignals : public ::testing::TestWithParam<SignalScript> {};

TEST_P(CrossHostSignals, SameLinesAndSamples)
{
    const SignalScript &s = GetParam();
    const RunResult pd = runSignalsInPd(s);
    ASSERT_PD_OK(pd);
    const Output want = outputOf(pd.lines, s);
    ASSERT_FALSE(want.taps.empty());
    size_t samples = 0;
    for (const auto &[table, v] : want.taps) samples += v.size();
    for (int vector : {1, 64, 1024}) {
        const MaxRun max = runMaxLines(maxLinesOf(s, vector));
        ASSERT_TRUE(max.ok) << max.command;
        const Output got = outputOf(asInPd(max.lines), s);
        EXPECT_TRUE(SameLines(want.lines, got.lines)) << "vector " << vector << "; " << max.command;
        for (const auto &[table, v] : want.taps) {
            const auto found = got.taps.find(table);
            ASSERT_NE(found, got.taps.end()) << table << ", vector " << vector;
            EXPECT_TRUE(SameSamples(table, v, found->second)) << "vector " << vector << "; " << max.command;
        }
        EXPECT_EQ(got.taps.size(), want.taps.size());
    }
    RecordProperty("lines", int(want.lines.size()));
    RecordProperty("samples", int(samples));
    std::printf("compared %zu lines and %zu samples, at vector sizes 1, 64 and 1024\n", want.lines.size(), samples);
}

INSTANTIATE_TEST_SUITE_P(Scripts, CrossHostSignals, ::testing::ValuesIn(signalScripts()),
                         [](const ::testing::TestParamInfo<SignalScript> &info) { return std::string(info.param.name); });

// ---- Max's audio thread beside the message threads -------------------------------------

// The samples that the host printed for a table ("a.tap1").
std::vector<float> tapOf(const MaxRun &r, const std::string &table)
{
    for (const std::string &line : r.lines)
        if (startsWith(line, table + ": list")) {
            std::vector<float> v;
            const Lines w = words(line);
            for (size_t i = 2; i < w.size(); ++i) v.push_back(std::strtof(w[i].c_str(), nullptr));
            return v;
        }
    return {};
}

// The stand-in's complaints, and the host's (a deadlock, a thread that never came).
Lines complaints(const MaxRun &r)
{
    Lines out;
    for (const std::string &line : r.lines)
        if (line.find("stand-in:") != std::string::npos || line.find("host:") != std::string::npos)
            out.push_back(line);
    return out;
}

std::vector<float> without(std::vector<float> v, size_t from, size_t count)
{
    v.erase(v.begin() + long(from), v.begin() + long(from + count));
    return v;
}

// A block that finds the object's region held by a handler (here the main thread holds it, as
// a handler that takes long would) never waits for it: it keeps every outlet at its last value,
// and its drive's samples act on nothing. For the model the block never was: the blocks after
// it are those of a run whose source lacks those samples.
TEST(AudioThread, ABlockThatFindsAHandlerKeepsTheOutletsLastValues)
{
    const int block = 64, before = 2, held = 3, after = 3;
    const std::vector<float> source = noise(block * (before + held + after), 8, 1e-3);
    const Lines model = {"#object a velk~ 1 2",     "a: mass m 1 1 0",         "a: mass f 0 1 0.1",
                         "a: link l 0 1 0.01 0.001", "a: drive 1 massesForces 0", "a: tap 1 massesPos 0",
                         "a: tap 2 linksLenghts 0"};
    const MaxRun r = runMaxLines(joined({model,
                                         {"#source a:1" + samplesText(source), "#dsp 44100 64", "#blocks 2",
                                          "#region a enter", "#blocks 3", "#region a exit", "#blocks 3", "#dsp off",
                                          "#taps a", "a: get massesPos"}}));
    ASSERT_TRUE(r.ok) << r.command;
    const MaxRun ref = runMaxLines(
        joined({model,
                {"#source a:1" + samplesText(without(source, size_t(block * before), size_t(block * held))),
                 "#dsp 44100 64", "#blocks 5", "#dsp off", "#taps a", "a: get massesPos"}}));
    ASSERT_TRUE(ref.ok) << ref.command;
    EXPECT_EQ(complaints(r), Lines{});
    for (const char *table : {"a.tap1", "a.tap2"}) {
        const std::vector<float> got = tapOf(r, table), stepped = tapOf(ref, table);
        ASSERT_EQ(got.size(), size_t(block * (before + held + after))) << table;
        ASSERT_EQ(stepped.size(), size_t(block * (before + after))) << table;
        std::vector<float> want(stepped.begin(), stepped.begin() + block * before);
        want.insert(want.end(), size_t(block * held), want.back());
        want.insert(want.end(), stepped.begin() + block * before, stepped.end());
        EXPECT_EQ(got, want) << table;
        EXPECT_NE(stepped[size_t(block * before)], stepped.back()) << table << " does not move";
    }
    // the model's own answer after the run: the same steps
    EXPECT_EQ(r.lines.back(), ref.lines.back());
    EXPECT_TRUE(startsWith(r.lines.back(), "a.out0: massesPos 1 ")) << r.lines.back();
}

// The audio thread runs blocks in real time while the main thread reads the model and saves it
// and the scheduler thread makes, taps, pushes, steps and deletes masses of its own. Two masses
// of Id r are placed by a drive on the ramp of the sample numbers, so the model says how many
// samples it has taken. Every block is either a whole one (outlet 1 carries the block's own
// sample numbers, outlet 2 their sum for both masses) or held (both keep their last values).
// Every answer is of whole blocks: a read of a mass is at the last sample of a block and never
// goes back, a saved model has both masses at the same sample. Every answer leaves on the thread of its message, at once,
// and no perform routine waits, sends or asks for memory (the stand-in says so).
TEST(AudioThread, MessagesWhileBlocksRunSeeWholeBlocks)
{
    const int block = 64, rounds = 1000;
    Lines lines = {"#object a velk2D~ 1 3",     "a: mass r 1 1 0 0",     "a: mass r 1 1 0 0",
                   "a: drive 1 massesPos r",   "a: tap 1 massesPos 0",  "a: tap 2 massesPos r",
                   "#source a:1 ramp",          "#dsp 44100 64",         "#audio start",
                   "#wait-blocks 4",            "#scheduler"};
    for (int i = 0; i < rounds; ++i) {
        const std::string nr = std::to_string(2 + i);
        append(lines, {"a: mass d 1 1 0.5 0", "a: tap 3 massesSpeeds " + nr + " 2", "a: forceY " + nr + " 0.1",
                       "a: bang", "a: deleteMass " + nr});
    }
    lines.push_back("#go");
    for (int i = 0; i < rounds; ++i) append(lines, {"a: get massesPos 0", "a: get massesPos 1", "a: save"});
    append(lines, {"#join", "#wait-blocks 4", "#audio stop", "#dsp off", "#taps a"});
    const MaxRun r = runMaxLines(lines);
    ASSERT_TRUE(r.ok) << r.command;
    EXPECT_EQ(complaints(r), Lines{});

    // the scheduler thread's answers: on its own thread, each message's in its order
    Lines scheduler;
    for (const std::string &line : r.lines)
        if (startsWith(line, "sched: ")) scheduler.push_back(line.substr(7));
    ASSERT_EQ(scheduler.size(), size_t(3 * rounds));
    for (int i = 0; i < rounds; ++i) {
        const std::string nr = std::to_string(2 + i);
        EXPECT_EQ(scheduler[size_t(3 * i)], "a.out1: Mass " + nr + " d 1 1 0.5 0");
        EXPECT_TRUE(startsWith(scheduler[size_t(3 * i + 1)], "a.out1: Mass deleted " + nr + " d 1 1 0.5 "))
            << scheduler[size_t(3 * i + 1)];
        EXPECT_EQ(scheduler[size_t(3 * i + 2)], "error: velk2D~ - deleteMass : Signal outlet 3 unbound");
    }

    // the main thread's: every read of a whole number of blocks, never going back; both masses
    // of a save at the same sample
    auto wholeBlocks = [&](float x) { return x == 0 || (x == std::floor(x) && long(x) % block == block - 1); };
    std::map<std::string, float> last;
    size_t reads = 0, saves = 0;
    for (const std::string &line : r.lines) {
        if (startsWith(line, "sched: ")) continue;
        const Lines w = words(line);
        if (startsWith(line, "a.out0: massesPosNo ")) {
            ASSERT_EQ(w.size(), 5u) << line;
            const float x = std::strtof(w[3].c_str(), nullptr);
            EXPECT_TRUE(wholeBlocks(x)) << line;
            EXPECT_GE(x, last[w[2]]) << line;
            EXPECT_EQ(w[4], "0") << line;
            last[w[2]] = x;
            ++reads;
        }
        else if (startsWith(line, "a.out1: restoreMass 0 r 1 1 ")) {
            ++saves;
        }
    }
    EXPECT_EQ(reads, size_t(2 * rounds));
    EXPECT_EQ(saves, size_t(rounds));
    for (size_t k = 0; k + 1 < r.lines.size(); ++k) {
        if (!startsWith(r.lines[k], "a.out1: restoreMass 0 r 1 1 ")) continue;
        // the next line of the same thread is mass 1's
        size_t next = k + 1;
        while (next < r.lines.size() && startsWith(r.lines[next], "sched: ")) ++next;
        ASSERT_LT(next, r.lines.size());
        const Lines zero = words(r.lines[k]), one = words(r.lines[next]);
        ASSERT_TRUE(startsWith(r.lines[next], "a.out1: restoreMass 1 r 1 1 ")) << r.lines[next];
        EXPECT_EQ(Lines(zero.begin() + 6, zero.end()), Lines(one.begin() + 6, one.end())) << r.lines[k];
    }

    // the blocks: whole or held
    const std::vector<float> one = tapOf(r, "a.tap1"), both = tapOf(r, "a.tap2");
    ASSERT_EQ(one.size(), both.size());
    ASSERT_EQ(one.size() % block, 0u);
    size_t stepped = 0, kept = 0;
    float lastValue = 0;
    for (size_t b = 0; b * block < one.size(); ++b) {
        const size_t first = b * block;
        bool whole = true, same = true;
        for (size_t k = first; k < first + block; ++k) {
            whole = whole && one[k] == float(k) && both[k] == 2 * float(k);
            same = same && one[k] == lastValue && both[k] == 2 * lastValue;
        }
        EXPECT_TRUE(whole || same) << "block " << b << " is neither whole nor held: " << one[first] << " ...";
        stepped += whole;
        kept += same && !whole;
        lastValue = one[first + block - 1];
    }
    EXPECT_GE(stepped, 8u);  // the 4 blocks before the messages and the 4 after, at least
    RecordProperty("blocks", int(one.size() / block));
    RecordProperty("held", int(kept));
    std::printf("%zu blocks: %zu whole, %zu held; %zu reads and %zu saves on the main thread, %d rounds on the "
                "scheduler thread\n",
                one.size() / block, stepped, kept, reads, saves, rounds);
}

// An object freed on the main thread while the audio thread runs blocks: freeing waits for a
// block in progress, and the object's blocks stop there (those between the start of freeing
// and the end of its last block may be held). The other object of the chain goes on as alone.
TEST(AudioThread, AnObjectFreedWhileBlocksRun)
{
    const Lines a = {"#object a velk2D~ 1 1", "a: mass m 1 1 0 0", "a: mass f 0 1 0.1 0", "a: link l 0 1 0.05 0.001",
                     "a: drive 1 massesForces 0 2", "a: tap 1 massesPos 0 2", "#source a:1 ramp"};
    const Lines b = {"#object b velk~ 1 1", "b: mass m 1 1 0", "b: mass f 0 1 0.1", "b: link l 0 1 0.02 0",
                     "b: drive 1 massesForces 0", "b: tap 1 massesSpeeds 0", "#source b:1 ramp"};
    const MaxRun r = runMaxLines(joined({a, b,
                                         {"#dsp 44100 64", "#audio start", "#wait-blocks 10", "#free a",
                                          "#wait-blocks 10", "#audio stop", "#dsp off", "#taps b", "b: bindingsL"}}));
    ASSERT_TRUE(r.ok) << r.command;
    EXPECT_EQ(complaints(r), Lines{});
    ASSERT_GE(r.lines.size(), 2u);
    EXPECT_EQ(Lines(r.lines.end() - 2, r.lines.end()),
              (Lines{"b.out1: tap 1 massesSpeeds 0 1", "b.out1: drive 1 massesForces 0 1"}));
    const std::vector<float> went = tapOf(r, "b.tap1");
    ASSERT_GE(went.size(), size_t(20 * 64));
    const MaxRun alone = runMaxLines(
        joined({b, {"#dsp 44100 64", "#blocks " + std::to_string(went.size() / 64), "#dsp off", "#taps b"}}));
    ASSERT_TRUE(alone.ok) << alone.command;
    EXPECT_EQ(went, tapOf(alone, "b.tap1"));
}

}  // namespace
}  // namespace velk::pdtest
