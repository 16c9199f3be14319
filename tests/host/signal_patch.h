// velk host tests - signal runs: signal objects stepped by Pd's DSP in a headless Pd, with
// their signal outlets and the signals that drive them recorded into tables and printed at
// full precision.
//
// A run holds its objects in a canvas of their own, with a [block~] of the run's block size.
// Each object takes messages from its receiver (through [velkatoms]), prints its message
// outlets as "<prefix>out0" and "<prefix>out1", and has signal inlet k fed by a source box
// (for example "osc~ 441" or "tabplay~ name", which starts with the recording; a table of the
// run's own, filled with given samples before the DSP starts, can be its name). From the first
// block on, every signal outlet k is recorded into the table "<prefix>tap<k>" and the source
// of inlet k into "<prefix>source<k>". Pd's DSP runs for a given number of ticks of 64 samples, counted by a
// [bang~] beside the canvas; messages can be sent after any tick (between two blocks, as every
// message in Pd is), and after the last the DSP stops, every table is printed (the probe tag
// is the table's name) and the last messages are sent.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "patch_file.h"
#include "pd_harness.h"
#include "velk_test_support.h"

namespace velk::pdtest {

struct SignalObject {
    std::string text;  // "velk2D~ 2 3"
    int outlets = 1;  // its signal outlets, before the two message outlets
    std::string receiver = "in";
    std::string prefix;  // of its probe tags and table names
    std::vector<std::string> sources;  // per signal inlet, a box ("" for none)
};

class SignalPatch {
public:
    static constexpr double tickMs = 64 * 1000.0 / 44100;  // Pd's rate in -batch mode

    std::vector<SignalObject> objects;
    int record = 256;  // samples recorded of every outlet and source
    int block = 64;  // the block size of the objects' canvas
    int upsample = 1;  // its sample rate, times the patch's
    int ticks = 0;  // ticks of 64 samples that the DSP runs; 0: enough to record
    std::map<std::string, std::vector<float>> filled;  // tables filled before the DSP starts

    SignalPatch &add(const SignalObject &o)
    {
        objects.push_back(o);
        return *this;
    }
    // Before the DSP starts, after tick k, after the DSP stopped: messages in order.
    SignalPatch &before(const std::string &receiver, const std::vector<std::string> &messages)
    {
        for (const std::string &m : messages) before_.push_back(receiver + " " + m);
        return *this;
    }
    SignalPatch &at(int tick, const std::string &receiver, const std::vector<std::string> &messages)
    {
        for (const std::string &m : messages) at_[tick].push_back(receiver + " " + m);
        return *this;
    }
    SignalPatch &after(const std::string &receiver, const std::vector<std::string> &messages)
    {
        for (const std::string &m : messages) after_.push_back(receiver + " " + m);
        return *this;
    }

    int tickCount() const { return ticks > 0 ? ticks : (record + 63) / 64 + block / 64 + 1; }

    Patch patch() const
    {
        Patch p;
        std::vector<std::string> tables;
        p.raw(canvas(tables), 1);
        for (const SignalObject &o : objects)
            for (const char *out : {"out0", "out1"}) p.add_tag(o.prefix + out);
        // ticks counted after each one, then what comes after tick k
        const int tick = p.obj("bang~");
        const int count = p.obj("f");
        const int next = p.obj("+ 1");
        p.connect(tick, 0, count, 0);
        p.connect(count, 0, next, 0);
        p.connect(next, 0, count, 1);
        std::map<int, std::vector<std::string>> at = at_;
        at[tickCount()];  // the last tick, handled below
        for (const auto &[k, messages] : at) {
            const int sel = p.obj("sel " + std::to_string(k));
            p.connect(next, 0, sel, 0);
            if (k != tickCount()) {
                p.connect(sel, 0, p.msg(semicolons(messages)), 0);
                continue;
            }
            // the last: the DSP stops, the tables are printed, the last messages go
            const int t = p.obj("t b b b");
            p.connect(sel, 0, t, 0);
            p.connect(t, 2, p.msg(semicolons({"pd dsp 0"})), 0);
            for (const std::string &name : tables) {
                const int get = p.obj("array get " + name);
                p.connect(t, 1, get, 0);
                p.probe(get, 0, name);
            }
            if (!after_.empty()) p.connect(t, 0, p.msg(semicolons(after_)), 0);
        }
        for (const auto &[name, values] : filled) {
            std::string fill = "0";
            char num[32];
            for (float v : values) {
                std::snprintf(num, sizeof num, " %.9g", double(v));
                fill += num;
            }
            p.send(name, fill);
        }
        for (const std::string &m : before_) p.send(first(m), rest(m));
        p.send("velk_record", "bang");
        p.send("pd", "dsp 1");
        p.settle_ms(tickMs * (tickCount() + 2) + 10);
        return p;
    }
    // The canvas of the objects is freed before Pd quits, which gives back all but a few bytes
    // of Pd's own (gstub_new, see patch_file.h).
    RunResult run() const
    {
        ScratchDir scratch;
        return patch().run(closingRunOptions(scratch, {"gstub_new"}));
    }

private:
    std::vector<std::string> before_, after_;
    std::map<int, std::vector<std::string>> at_;

    static std::string first(const std::string &m) { return m.substr(0, m.find(' ')); }
    static std::string rest(const std::string &m)
    {
        const size_t at = m.find(' ');
        return at == std::string::npos ? "" : m.substr(at + 1);
    }
    static std::string semicolons(const std::vector<std::string> &messages)
    {
        std::string s;
        for (const std::string &m : messages) s += "; " + m;
        return s;
    }

    // The canvas of the objects, its tables' names in tables.
    std::string canvas(std::vector<std::string> &tables) const
    {
        std::ostringstream os;
        std::vector<std::string> connects;
        int boxes = 0;
        auto box = [&](const char *kind, const std::string &text) {
            os << "#X " << kind << " " << 20 + 160 * (boxes % 4) << " " << 20 + 25 * boxes << " "
               << escape_box_text(text) << ";\n";
            return boxes++;
        };
        auto connect = [&](int from, int outlet, int to, int inlet) {
            connects.push_back("#X connect " + std::to_string(from) + " " + std::to_string(outlet) + " " +
                               std::to_string(to) + " " + std::to_string(inlet) + ";");
        };
        os << "#N canvas 0 0 800 600 signals 0;\n";
        box("obj", "block~ " + std::to_string(block) + " 1 " + std::to_string(upsample));
        for (const auto &[name, values] : filled) box("obj", "table " + name + " " + std::to_string(values.size()));
        const int start = box("obj", "r velk_record");
        auto recorded = [&](int from, int outlet, const std::string &name) {
            box("obj", "table " + name + " " + std::to_string(record));
            const int w = box("obj", "tabwrite~ " + name);
            connect(from, outlet, w, 0);
            connect(start, 0, w, 0);
            tables.push_back(name);
        };
        for (const SignalObject &o : objects) {
            const int obj = box("obj", o.text);
            const int r = box("obj", "r " + o.receiver);
            const int atoms = box("obj", "velkatoms");
            connect(r, 0, atoms, 0);
            connect(atoms, 0, obj, 0);
            for (int i = 0; i < 2; ++i)
                connect(obj, o.outlets + i, box("obj", "velkprobe " + o.prefix + "out" + std::to_string(i)), 0);
            for (size_t k = 0; k < o.sources.size(); ++k) {
                if (o.sources[k].empty()) continue;
                const int source = box("obj", o.sources[k]);
                connect(source, 0, obj, int(k));
                if (o.sources[k].rfind("tabplay~", 0) == 0) connect(start, 0, source, 0);
                recorded(source, 0, o.prefix + "source" + std::to_string(k + 1));
            }
            for (int k = 0; k < o.outlets; ++k) recorded(obj, k, o.prefix + "tap" + std::to_string(k + 1));
        }
        for (const std::string &c : connects) os << c << "\n";
        os << "#X restore 20 20 pd signals;";
        return os.str();
    }
};

// The samples a table printed.
inline std::vector<float> samples(const RunResult &r, const std::string &table)
{
    const std::vector<std::string> lines = r.from(table);
    std::vector<float> v;
    if (lines.size() != 1) return v;
    const std::vector<std::string> w = words(lines[0]);
    for (size_t i = 1; i < w.size(); ++i) v.push_back(std::strtof(w[i].c_str(), nullptr));
    return v;
}

}  // namespace velk::pdtest
