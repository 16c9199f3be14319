// velk benchmarks - main: runs the registered benchmarks with the console reporter and then
// prints a summary in Markdown: nanoseconds per link-step for each scene and way of stepping,
// with the ratio real/ideal, and nanoseconds per created item with its growth.
//
// Options of its own (the rest go to Google Benchmark):
//   --velk_summary=FILE      also write the summary to FILE
//   --velk_figures=FILE      write every step figure to FILE, one line each, for bench/targets.sh:
//                            step <scene> <variant> <size> <how> <ns per link-step> <masses> <links>
//                            after the line "width <width of the real step>"
//   --velk_large_creation    add 3M items to the creation sizes
// The summary takes, for every benchmark, the fastest of its repetitions: on a shared
// machine the fastest run is the one least disturbed.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench_support.h"

namespace {

struct Measured {
    double nsPerIteration = 0;
    std::map<std::string, double> counters;
    int runs = 0;
};

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    // In colour only on a terminal: the output usually goes to a log.
    SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    std::vector<std::string> order;  // names in the order they first ran
    std::map<std::string, Measured> results;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        benchmark::ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred || r.iterations == 0) continue;
            const std::string name = r.run_name.function_name;
            const double ns = r.real_accumulated_time / double(r.iterations) * 1e9;
            auto it = results.find(name);
            if (it == results.end()) {
                order.push_back(name);
                it = results.emplace(name, Measured{}).first;
                it->second.nsPerIteration = ns;
            }
            Measured &m = it->second;
            m.nsPerIteration = std::min(m.nsPerIteration, ns);
            ++m.runs;
            for (const auto &c : r.counters) m.counters[c.first] = c.second.value;
        }
    }
};

std::vector<std::string> split(const std::string &s)
{
    std::vector<std::string> parts;
    std::stringstream in(s);
    std::string p;
    while (std::getline(in, p, '/')) parts.push_back(p);
    return parts;
}

std::string fixed(double v, int digits)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

std::string summary(const SummaryReporter &rep)
{
    std::ostringstream out;

    // step/<scene>/<variant>/<size>/<how>
    struct Row {
        std::string scene;
        double masses = 0, links = 0;
        std::map<std::string, double> nsPerLink;
    };
    std::vector<Row> rows;
    std::vector<std::string> widths;  // of the ways real_<width>: the real step at a set width
    for (const std::string &name : rep.order) {
        const std::vector<std::string> p = split(name);
        if (p.size() != 5 || p[0] != "step") continue;
        if (p[4].compare(0, 5, "real_") == 0 && std::find(widths.begin(), widths.end(), p[4].substr(5)) == widths.end())
            widths.push_back(p[4].substr(5));
        const std::string scene = p[1] + " " + p[2] + " " + p[3];
        if (rows.empty() || rows.back().scene != scene) rows.push_back(Row{scene, 0, 0, {}});
        const Measured &m = rep.results.at(name);
        Row &row = rows.back();
        row.masses = m.counters.count("masses") ? m.counters.at("masses") : 0;
        row.links = m.counters.count("links") ? m.counters.at("links") : 0;
        if (row.links > 0) row.nsPerLink[p[4]] = m.nsPerIteration / row.links;
    }
    if (!rows.empty()) {
        out << "### One step, nanoseconds per link-step\n\n"
            << "The real step's width: " << velk_bench::stepWidthInUse() << ", the widest this processor can do.\n\n"
            << "| scene | masses | links | real (Model::step) | ";
        for (const std::string &w : widths) out << "real, " << w << " | ";
        out << "literal step | literal, through pointers | literal, number order (other bits) | ideal kernel | real / "
               "ideal "
               "|\n"
            << "|---|---:|---:|---:|";
        for (size_t i = 0; i < widths.size(); ++i) out << "---:|";
        out << "---:|---:|---:|---:|---:|\n";
        for (const Row &r : rows) {
            auto cell = [&](const char *how) {
                auto it = r.nsPerLink.find(how);
                return it == r.nsPerLink.end() ? std::string("") : fixed(it->second, 2);
            };
            std::string ratio;
            if (r.nsPerLink.count("real") && r.nsPerLink.count("ideal") && r.nsPerLink.at("ideal") > 0)
                ratio = fixed(r.nsPerLink.at("real") / r.nsPerLink.at("ideal"), 2);
            out << "| " << r.scene << " | " << fixed(r.masses, 0) << " | " << fixed(r.links, 0) << " | "
                << cell("real");
            for (const std::string &w : widths) out << " | " << cell(("real_" + w).c_str());
            out << " | " << cell("literal") << " | " << cell("records_reversed") << " | " << cell("records_by_number")
                << " | " << cell("ideal") << " | " << ratio << " |\n";
        }
        out << "\n";
    }

    // create/<what>/<items>
    std::map<std::string, std::vector<std::pair<double, double>>> creation;  // what -> (items, ns/item)
    std::vector<std::string> whats;
    for (const std::string &name : rep.order) {
        const std::vector<std::string> p = split(name);
        if (p.size() != 3 || p[0] != "create") continue;
        const Measured &m = rep.results.at(name);
        const double items = m.counters.count("items") ? m.counters.at("items") : 0;
        if (items <= 0) continue;
        if (!creation.count(p[1])) whats.push_back(p[1]);
        creation[p[1]].emplace_back(items, m.nsPerIteration / items);
    }
    if (!whats.empty()) {
        out << "### Creation, nanoseconds per created item\n\n"
            << "| what | items | ns per item | growth of ns per item vs the previous size |\n"
            << "|---|---:|---:|---|\n";
        for (const std::string &w : whats) {
            const auto &points = creation.at(w);
            for (size_t i = 0; i < points.size(); ++i) {
                std::string growth;
                if (i > 0) {
                    const double items = points[i].first / points[i - 1].first;
                    const double cost = points[i].second / points[i - 1].second;
                    growth = "x" + fixed(cost, 2) + " for x" + fixed(items, 1) + " items";
                }
                out << "| " << w << " | " << fixed(points[i].first, 0) << " | " << fixed(points[i].second, 1) << " | "
                    << growth << " |\n";
            }
        }
        out << "\n";
    }
    return out.str();
}

// The step figures as lines for bench/targets.sh.
std::string figures(const SummaryReporter &rep)
{
    std::ostringstream out;
    out << "width " << velk_bench::stepWidthInUse() << "\n";
    for (const std::string &name : rep.order) {
        const std::vector<std::string> p = split(name);
        if (p.size() != 5 || p[0] != "step") continue;
        const Measured &m = rep.results.at(name);
        const double links = m.counters.count("links") ? m.counters.at("links") : 0;
        const double masses = m.counters.count("masses") ? m.counters.at("masses") : 0;
        if (links <= 0) continue;
        out << "step " << p[1] << " " << p[2] << " " << p[3] << " " << p[4] << " " << fixed(m.nsPerIteration / links, 3)
            << " " << fixed(masses, 0) << " " << fixed(links, 0) << "\n";
    }
    return out.str();
}

bool writeFile(const std::string &file, const std::string &text)
{
    std::ofstream f(file);
    f << text;
    f.close();
    if (!f) std::cerr << "velk_bench: cannot write " << file << "\n";
    return bool(f);
}

}  // namespace

int main(int argc, char **argv)
{
    std::string summaryFile, figuresFile;
    bool large = false;
    std::vector<char *> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--velk_summary=", 15) == 0)
            summaryFile = argv[i] + 15;
        else if (std::strncmp(argv[i], "--velk_figures=", 15) == 0)
            figuresFile = argv[i] + 15;
        else if (std::strcmp(argv[i], "--velk_large_creation") == 0)
            large = true;
        else
            args.push_back(argv[i]);
    }
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;

    // creation first, on a heap that nothing has been freed to yet (see creation_bench.cpp)
    velk_bench::registerCreationBenchmarks(large);
    velk_bench::registerStepBenchmarks();

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const std::string text = summary(reporter);
    std::cout << "\n" << text << std::flush;
    int status = 0;
    if (!summaryFile.empty() && !writeFile(summaryFile, text)) status = 1;
    if (!figuresFile.empty() && !writeFile(figuresFile, figures(reporter))) status = 1;
    // The models of the creation benchmarks are left to the system: freeing them one item
    // at a time would only take long.
    std::cout.flush();
    std::_Exit(status);
}
