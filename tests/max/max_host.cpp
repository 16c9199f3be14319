// velk tests - a host program for the Windows objects, on the stand-in for Max's C API (not Max).
//
//   velk_max_host.exe EXTERNALS_DIR [SCRIPT]      (the script from stdin without SCRIPT)
//
// Reads a script, one line each:
//   #script NAME          frees the object of the script before, prints "=== NAME"
//   #mark NAME            prints "=== NAME" (the object stays)
//   #new CLASS [ARGS]     loads CLASS.mxe64 from EXTERNALS_DIR once (ext_main, else main) and
//                         makes an object of it, as Max makes one for an object box
//   #entry main           loads the objects after this through main, as older Max does
//   #on OUTLET SEL MSG    from now on, whenever the object sends SEL out of OUTLET, MSG goes back
//                         into the object at once, from inside that outlet call; $1..$9 in MSG
//                         stand for the atoms SEL came with (as [route SEL] into a message box)
//   #free                 frees the object
//   #denormals flush      from now on, subnormal floats count as 0 in arithmetic and results
//                         that would be subnormal become 0 (the SSE FTZ and DAZ bits), as in Pd
//   #regions              prints "host: deepest critical region nesting N" (so far)
//   anything else         a message into the object's left inlet, as a Max message box sends
//                         it: words that are whole numbers become A_LONG atoms, other numbers
//                         A_FLOAT, the rest A_SYM; a leading number makes an "int", "float" or
//                         "list" message. @inf @-inf @nan @big @-big @huge @-huge @max @-max @min
//                         @denorm @-0 become floats, and @@name the symbol @name.
// and prints, one line each and as the Pd test harness compares them: "outN: SEL ATOMS" for
// every message out of outlet N, "error: TEXT" for every object_error(), TEXT for every
// object_post(). Numbers print as the Pd harness's probe prints them: integers as integers,
// floats with %.9g of their 32-bit value, "nan", "inf", "-inf", "-0".
#include <windows.h>
#include <xmmintrin.h>

#include "ext.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "standin.h"

namespace {

std::string externalsDir;
t_object *object = nullptr;
std::string objectClass;

struct Rule {
    int outlet;
    std::string selector;
    std::vector<std::string> words;
};
std::vector<Rule> rules;
int feedbacks = 0;
const int feedbackLimit = 10000;

void printLine(const std::string &line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void printFromMax(const char *line) { printLine(line); }

std::string floatText(double value)
{
    float f = float(value);
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    bool negative = (bits >> 31) != 0;
    uint32_t exponent = (bits >> 23) & 0xff, mantissa = bits & 0x7fffff;
    char num[64];
    if (exponent == 0xff)
        std::strcpy(num, mantissa ? "nan" : (negative ? "-inf" : "inf"));
    else if (exponent == 0 && mantissa)
        std::snprintf(num, sizeof num, "%.9g", (negative ? -1.0 : 1.0) * std::ldexp(double(mantissa), -149));
    else
        std::snprintf(num, sizeof num, "%.9g", double(f));
    return num;
}

std::string atomText(const t_atom &a)
{
    switch (a.a_type) {
    case A_LONG:
        return std::to_string(static_cast<long long>(a.a_w.w_long));
    case A_FLOAT:
        return floatText(a.a_w.w_float);
    case A_SYM:
        return a.a_w.w_sym ? a.a_w.w_sym->s_name : "";
    default:
        return "(atomtype " + std::to_string(int(a.a_type)) + ")";
    }
}

const std::map<std::string, float> &specials()
{
    static const std::map<std::string, float> values = {
        {"@inf", INFINITY},  {"@-inf", -INFINITY}, {"@nan", NAN},       {"@big", 3e38f},
        {"@-big", -3e38f},   {"@huge", 1e10f},     {"@-huge", -1e10f},  {"@max", FLT_MAX},
        {"@-max", -FLT_MAX}, {"@min", FLT_MIN},    {"@denorm", 1e-45f}, {"@-0", -0.0f},
    };
    return values;
}

// Set by hand: the stand-in has only what the objects import, and they import no atom_set*().
void setLong(t_atom *a, t_atom_long v)
{
    a->a_type = A_LONG;
    a->a_w.w_long = v;
}
void setFloat(t_atom *a, double v)
{
    a->a_type = A_FLOAT;
    a->a_w.w_float = v;
}
void setSym(t_atom *a, t_symbol *s)
{
    a->a_type = A_SYM;
    a->a_w.w_sym = s;
}

t_atom wordAtom(const std::string &w)
{
    t_atom a;
    auto special = specials().find(w);
    if (special != specials().end()) {
        setFloat(&a, special->second);
        return a;
    }
    if (w.rfind("@@", 0) == 0) {
        setSym(&a, gensym(w.substr(1).c_str()));
        return a;
    }
    const char *s = w.c_str();
    char *end = nullptr;
    long long i = std::strtoll(s, &end, 10);
    if (!w.empty() && *end == 0 && w.find_first_of("0123456789") != std::string::npos) {
        setLong(&a, t_atom_long(i));
        return a;
    }
    double d = std::strtod(s, &end);
    if (!w.empty() && *end == 0 && w.find_first_of("0123456789") != std::string::npos) {
        setFloat(&a, d);
        return a;
    }
    setSym(&a, gensym(s));
    return a;
}

std::vector<std::string> words(const std::string &line)
{
    std::istringstream in(line);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

void send(const std::vector<std::string> &ws)
{
    if (ws.empty() || !object) return;
    std::vector<t_atom> atoms;
    for (const std::string &w : ws) atoms.push_back(wordAtom(w));
    t_symbol *sel;
    t_atom *argv = atoms.data();
    short argc = short(atoms.size());
    if (atoms[0].a_type == A_SYM) {
        sel = atoms[0].a_w.w_sym;
        ++argv;
        --argc;
    }
    else if (atoms.size() == 1) {
        sel = gensym(atoms[0].a_type == A_LONG ? "int" : "float");
    }
    else {
        sel = gensym("list");
    }
    typedmess(object, sel, argc, argv);
}

void fromOutlet(t_object *owner, int outlet, const t_symbol *s, short ac, const t_atom *av)
{
    std::string line = "out" + std::to_string(outlet) + ": " + (s ? s->s_name : "");
    for (short i = 0; i < ac; ++i) line += " " + atomText(av[i]);
    printLine(line);
    if (owner != object) return;
    for (const Rule &r : rules) {
        if (r.outlet != outlet || !s || r.selector != s->s_name) continue;
        if (++feedbacks > feedbackLimit) {
            if (feedbacks == feedbackLimit + 1) printLine("host: feedback limit reached");
            return;
        }
        std::vector<std::string> msg;
        for (const std::string &w : r.words) {
            if (w.size() == 2 && w[0] == '$' && w[1] >= '1' && w[1] <= '9') {
                int k = w[1] - '1';
                msg.push_back(k < ac ? atomText(av[k]) : "0");
            }
            else {
                msg.push_back(w);
            }
        }
        send(msg);
    }
}

std::map<std::string, bool> loaded;
bool byMain = false;

bool load(const std::string &cls)
{
    if (loaded.count(cls)) return loaded[cls];
    std::string path = externalsDir + "\\" + cls + ".mxe64";
    HMODULE dll = LoadLibraryA(path.c_str());
    bool ok = false;
    if (!dll) {
        printLine("host: cannot load " + path + " (error " + std::to_string(GetLastError()) + ")");
    }
    else {
        standin_loading(cls.c_str());
        FARPROC extMain = byMain ? nullptr : GetProcAddress(dll, "ext_main");
        if (FARPROC entry = extMain) {
            reinterpret_cast<void (*)(void *)>(reinterpret_cast<void *>(entry))(nullptr);
            ok = true;
        }
        else if (FARPROC entry = GetProcAddress(dll, "main")) {
            reinterpret_cast<int (*)()>(reinterpret_cast<void *>(entry))();
            ok = true;
        }
        else {
            printLine("host: " + cls + ".mxe64 has neither ext_main nor main");
        }
    }
    loaded[cls] = ok;
    return ok;
}

void freeObject()
{
    if (object) freeobject(object);
    object = nullptr;
    rules.clear();
    feedbacks = 0;
}

void directive(const std::vector<std::string> &ws)
{
    const std::string &d = ws[0];
    if (d == "#script") {
        freeObject();
        printLine("=== " + (ws.size() > 1 ? ws[1] : std::string()));
    }
    else if (d == "#entry" && ws.size() > 1) {
        byMain = ws[1] == "main";
    }
    else if (d == "#mark") {
        printLine("=== " + (ws.size() > 1 ? ws[1] : std::string()));
    }
    else if (d == "#new" && ws.size() > 1) {
        freeObject();
        objectClass = ws[1];
        if (!load(objectClass)) return;
        std::vector<t_atom> args;
        for (size_t i = 2; i < ws.size(); ++i) args.push_back(wordAtom(ws[i]));
        object = standin_new(objectClass.c_str(), short(args.size()), args.data());
        if (!object) printLine("host: " + objectClass + " could not be created");
    }
    else if (d == "#on" && ws.size() > 3) {
        rules.push_back(Rule{std::atoi(ws[1].c_str()), ws[2], std::vector<std::string>(ws.begin() + 3, ws.end())});
    }
    else if (d == "#denormals" && ws.size() > 1 && ws[1] == "flush") {
        _mm_setcsr(_mm_getcsr() | 0x8040);  // flush to zero (bit 15), denormals are zero (bit 6)
    }
    else if (d == "#regions") {
        printLine("host: deepest critical region nesting " + std::to_string(standin_region_deepest()));
    }
    else if (d == "#free") {
        freeObject();
    }
    else {
        printLine("host: unknown directive " + d);
    }
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: velk_max_host EXTERNALS_DIR [SCRIPT]\n");
        return 2;
    }
    externalsDir = argv[1];
    standin_set_print(printFromMax);
    standin_set_outlet_hook(fromOutlet);

    std::ifstream file;
    if (argc > 2) {
        file.open(argv[2]);
        if (!file) {
            std::fprintf(stderr, "velk_max_host: cannot read %s\n", argv[2]);
            return 2;
        }
    }
    std::istream &in = argc > 2 ? static_cast<std::istream &>(file) : std::cin;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> ws = words(line);
        if (ws.empty()) continue;
        if (ws[0][0] == '#')
            directive(ws);
        else
            send(ws);
        while (standin_run_clocks() > 0) {}
        if (standin_region_depth() != 0) printLine("host: still inside a critical region after a message");
    }
    freeObject();
    return 0;
}
