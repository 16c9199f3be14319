// velk tests - a host program for the Windows objects, on the stand-in for Max's C API (not Max).
//
//   velk_max_host.exe EXTERNALS_DIR [SCRIPT]      (the script from stdin without SCRIPT)
//
// Reads a script, one line each:
//   #script NAME          frees the objects of the script before, prints "=== NAME"
//   #mark NAME            prints "=== NAME" (the objects stay)
//   #new CLASS [ARGS]     loads CLASS.mxe64 from EXTERNALS_DIR once (ext_main, else main) and
//                         makes an object of it, as Max makes one for an object box: the
//                         object of the script, which plain messages go to
//   #object NAME CLASS [ARGS]   the same, an object of that name beside the others; a line
//                         "NAME: MESSAGE" goes to it, and what it sends prints as "NAME.outN:"
//   #entry main           loads the objects after this through main, as older Max does
//   #on OUTLET SEL MSG    from now on, whenever the object sends SEL out of OUTLET, MSG goes back
//                         into the object at once, from inside that outlet call; $1..$9 in MSG
//                         stand for the atoms SEL came with (as [route SEL] into a message box)
//   #cord FROM OUTLET SEL TO MSG   the same between objects named FROM and TO
//   #free [NAME]          frees the object (of the script, or named)
//   #denormals flush      from now on, on this thread, subnormal floats count as 0 in
//                         arithmetic and results that would be subnormal become 0 (the SSE FTZ
//                         and DAZ bits), as in Pd
//   #mode                 prints "host: float mode XXXX" (this thread's MXCSR, without its flags);
//                         from then on an answer that reaches the host in another mode than the
//                         thread's own prints "host: an answer in the float mode XXXX"
//   #regions              prints "host: deepest critical region nesting N" (so far)
//   #assist [NAME]        prints the assist text of each inlet and outlet, as Max asks for them
//   #version CLASS        prints the version resource of CLASS.mxe64, as Windows reads it
//   #threads mark|count   notes how many threads the process has; prints how many more it has
//                         now ("host: N threads more")
// Two threads, as Max's main and scheduler threads:
//   #scheduler [audio]    the lines up to #go are the scheduler thread's (with audio, it is
//                         also Max's audio thread, as with "Scheduler in Audio Interrupt")
//   #go                   prints "=== go" and starts the scheduler thread on its lines, beside
//                         the main thread, which goes on with the lines after #go
//   #join                 waits until the scheduler thread has run its lines, prints "=== joined"
//   #hold NAME OUTLET SEL the first time NAME sends SEL out of OUTLET on the scheduler thread,
//                         that thread stops inside the outlet call until freeing NAME has begun
//                         (and 50 ms more), as if the patch were slow to take the answer
//   #wait-held            the main thread waits until the scheduler thread stops so
//   #wait-inside NAME     the main thread waits until another thread is inside NAME's region,
//                         or has been since #go (a short visit may end before the main thread
//                         looks: on a loaded machine it can be kept from running for longer)
// Every line the scheduler thread prints starts with "sched: ". A run that makes no progress
// for 60 s (a deadlock) prints "host: no progress for 60 s" and ends with status 3.
// Signals, on a third thread, the audio thread (MSP's part is the stand-in's MaxAudio.dll):
//   #source [NAME:]INLET ramp|V0 V1 ...   what signal inlet INLET (from 1) of the object
//                         carries from the start of DSP on: the samples given (0 after them),
//                         or with ramp sample k is k
//   #dsp SR VECTOR        starts DSP, as MSP does: every signal object of the script, in the
//                         order they were made, is asked for its perform routine (dsp64) at
//                         that sample rate and vector size; the sources start, every signal
//                         outlet is recorded from the first block on
//   #dsp off              stops it
//   #blocks N             the audio thread runs N blocks; the main thread waits for them
//   #audio start|stop     the audio thread runs blocks in real time (one each vector size over
//                         the sample rate, as an audio device asks for them) until stop, while
//                         the other threads go on with their lines
//   #wait-blocks N        the main thread waits until the audio thread has run N blocks more
//   #sleep MS             the main thread sleeps MS milliseconds, as between two clicks
//   #taps [NAME]          prints what each signal outlet K (from 1) of the object carried, every
//                         sample since DSP started, as the Pd harness prints a table: "tapK:
//                         list V0 V1 ..." ("NAME.tapK: ..." for a named object)
//   #region NAME enter|exit   the main thread enters or leaves the object's own critical
//                         region, as a handler that takes long holds it
//   anything else         a message into the object's left inlet, as a Max message box sends
//                         it: words that are whole numbers become A_LONG atoms, other numbers
//                         A_FLOAT, the rest A_SYM; a leading number makes an "int", "float" or
//                         "list" message. @inf @-inf @nan @big @-big @huge @-huge @max @-max @min
//                         @denorm @-0 become floats, and @@name the symbol @name.
// and prints, one line each and as the Pd test harness compares them: "outN: SEL ATOMS" for
// every message out of outlet N (counted among the message outlets, which stand right of a
// signal object's signal outlets), "error: TEXT" for every object_error(), TEXT for every
// object_post(). Numbers print as the Pd harness's probe prints them: integers as integers,
// floats with %.9g of their 32-bit value, "nan", "inf", "-inf", "-0".
#include <windows.h>
// after windows.h, which it needs
#include <tlhelp32.h>
#include <xmmintrin.h>

#include "ext.h"
#include "z_dsp.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "standin.h"

namespace {

using Words = std::vector<std::string>;

std::string externalsDir;

// The objects of the script by name ("" the object of #new); an entry stays, its object null,
// once freed. Changed only by the main thread, read by both under the lock.
struct Object {
    std::string name;
    t_object *op;
};
std::vector<Object> objects;
std::mutex objectsLock;

t_object *objectNamed(const std::string &name)
{
    std::lock_guard<std::mutex> lock(objectsLock);
    for (const Object &o : objects)
        if (o.name == name) return o.op;
    return nullptr;
}

bool nameOf(const t_object *op, std::string &name)
{
    std::lock_guard<std::mutex> lock(objectsLock);
    for (const Object &o : objects)
        if (o.op == op) {
            name = o.name;
            return true;
        }
    return false;
}

struct Rule {
    std::string from;
    int outlet;
    std::string selector;
    std::string to;
    Words words;
};
std::vector<Rule> rules;  // set before the scheduler thread starts, cleared after it ends
std::atomic<int> feedbacks{0};
const int feedbackLimit = 10000;

thread_local bool onScheduler = false;
thread_local bool onAudio = false;
std::atomic<unsigned long> progress{0};
std::mutex printLock;

void printLine(const std::string &line)
{
    std::lock_guard<std::mutex> lock(printLock);
    if (onScheduler) std::fputs("sched: ", stdout);
    if (onAudio) std::fputs("audio: ", stdout);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void printFromMax(const char *line) { printLine(line); }

std::string hex(unsigned v)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04x", v);
    return text;
}

// MXCSR without its exception flags: rounding, flush-to-zero, denormals-are-zero, the masks.
unsigned floatMode() { return _mm_getcsr() & ~0x3fu; }
thread_local unsigned threadMode = 0;
thread_local bool watchMode = false;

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

Words words(const std::string &line)
{
    std::istringstream in(line);
    Words out;
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

void send(t_object *to, const Words &ws)
{
    if (ws.empty() || !to) return;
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
    typedmess(to, sel, argc, argv);
}

// "NAME: message" to the object so named, anything else to the object of the script.
void sendLine(const Words &ws)
{
    if (!ws.empty() && ws[0].size() > 1 && ws[0].back() == ':')
        send(objectNamed(ws[0].substr(0, ws[0].size() - 1)), Words(ws.begin() + 1, ws.end()));
    else
        send(objectNamed(""), ws);
    ++progress;
}

// #hold: the scheduler thread, inside an outlet call, until freeing has begun.
struct Hold {
    std::string object;
    int outlet = -1;
    std::string selector;
    std::atomic<bool> held{false};
    std::atomic<bool> freeing{false};
} hold;

bool waitFor(const std::atomic<bool> &flag, int seconds)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!flag.load()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void fromOutlet(t_object *owner, int outlet, const t_symbol *s, short ac, const t_atom *av)
{
    std::string name;
    const bool known = nameOf(owner, name);
    outlet -= standin_signal_outlet_count(owner);
    std::string line = (known && !name.empty() ? name + "." : std::string()) + "out" + std::to_string(outlet) + ": " +
                       (s ? s->s_name : "");
    for (short i = 0; i < ac; ++i) line += " " + atomText(av[i]);
    printLine(line);
    if (watchMode && floatMode() != threadMode) printLine("host: an answer in the float mode " + hex(floatMode()));
    if (!known || !s) return;
    if (onScheduler && !hold.held && hold.object == name && hold.outlet == outlet && hold.selector == s->s_name) {
        hold.held = true;
        if (!waitFor(hold.freeing, 30)) printLine("host: the object held was never freed");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    for (const Rule &r : rules) {
        if (r.from != name || r.outlet != outlet || r.selector != s->s_name) continue;
        if (++feedbacks > feedbackLimit) {
            if (feedbacks == feedbackLimit + 1) printLine("host: feedback limit reached");
            return;
        }
        Words msg;
        for (const std::string &w : r.words) {
            if (w.size() == 2 && w[0] == '$' && w[1] >= '1' && w[1] <= '9') {
                int k = w[1] - '1';
                msg.push_back(k < ac ? atomText(av[k]) : "0");
            }
            else {
                msg.push_back(w);
            }
        }
        send(objectNamed(r.to), msg);
    }
}

std::map<std::string, bool> loaded;
bool byMain = false;

std::string dllPath(const std::string &cls) { return externalsDir + "\\" + cls + ".mxe64"; }

bool load(const std::string &cls)
{
    if (loaded.count(cls)) return loaded[cls];
    std::string path = dllPath(cls);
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

void freeObject(const std::string &name)
{
    t_object *op = objectNamed(name);
    if (!op) return;
    if (name == hold.object) hold.freeing = true;
    freeobject(op);
    std::lock_guard<std::mutex> lock(objectsLock);
    for (Object &o : objects)
        if (o.name == name) o.op = nullptr;
}

void freeAll()
{
    std::vector<std::string> names;
    {
        std::lock_guard<std::mutex> lock(objectsLock);
        for (const Object &o : objects) names.push_back(o.name);
    }
    for (const std::string &n : names) freeObject(n);
    std::lock_guard<std::mutex> lock(objectsLock);
    objects.clear();
    rules.clear();
    feedbacks = 0;
}

void makeObject(const std::string &name, const std::string &cls, const Words &args)
{
    freeObject(name);
    if (!load(cls)) return;
    std::vector<t_atom> atoms;
    for (const std::string &a : args) atoms.push_back(wordAtom(a));
    t_object *op = standin_new(cls.c_str(), short(atoms.size()), atoms.data());
    if (!op) printLine("host: " + cls + " could not be created");
    std::lock_guard<std::mutex> lock(objectsLock);
    for (Object &o : objects)
        if (o.name == name) {
            o.op = op;
            return;
        }
    objects.push_back(Object{name, op});
}

void printAssist(const std::string &name)
{
    t_object *op = objectNamed(name);
    if (!op) return;
    char text[512];
    // a control object has one inlet, a signal object one for each signal; Max asks for each
    // inlet and outlet a box shows
    const int inlets = standin_method(op, "dsp64") ? std::max(1, int(reinterpret_cast<t_pxobject *>(op)->z_count)) : 1;
    for (int i = 0; i < inlets; ++i)
        if (standin_assist(op, 1, i, text)) printLine("host: assist inlet " + std::to_string(i) + ": " + text);
    for (int i = 0; i < standin_outlet_count(op); ++i)
        if (standin_assist(op, 2, i, text)) printLine("host: assist outlet " + std::to_string(i) + ": " + text);
}

void printVersion(const std::string &cls)
{
    const std::string path = dllPath(cls);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    std::vector<char> data(size ? size : 1);
    if (!size || !GetFileVersionInfoA(path.c_str(), 0, size, data.data())) {
        printLine("host: " + cls + ".mxe64 has no version resource");
        return;
    }
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    if (VerQueryValueA(data.data(), "\\", reinterpret_cast<void **>(&fixed), &length) && fixed) {
        printLine("host: " + cls + ".mxe64 file version " + std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                  std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                  std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." +
                  std::to_string(LOWORD(fixed->dwFileVersionLS)));
    }
    struct Translation {
        WORD language, codePage;
    } *translations = nullptr;
    if (!VerQueryValueA(data.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void **>(&translations), &length) ||
        length < sizeof(Translation)) {
        printLine("host: " + cls + ".mxe64 has no translation table");
        return;
    }
    char block[64];
    std::snprintf(block, sizeof block, "\\StringFileInfo\\%04x%04x\\", translations[0].language,
                  translations[0].codePage);
    for (const char *key : {"FileDescription", "FileVersion", "ProductName", "ProductVersion", "InternalName",
                            "OriginalFilename", "LegalCopyright"}) {
        char *value = nullptr;
        if (VerQueryValueA(data.data(), (std::string(block) + key).c_str(), reinterpret_cast<void **>(&value),
                           &length) &&
            value)
            printLine("host: " + cls + ".mxe64 " + key + ": " + value);
    }
}

int threadCount()
{
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snap == INVALID_HANDLE_VALUE) return -1;
    THREADENTRY32 entry;
    entry.dwSize = sizeof entry;
    int n = 0;
    for (BOOL more = Thread32First(snap, &entry); more; more = Thread32Next(snap, &entry))
        n += entry.th32OwnerProcessID == GetCurrentProcessId();
    CloseHandle(snap);
    return n;
}
int threadsMarked = 0;

// ---- signals: the audio thread ----------------------------------------------------------

// What a signal inlet carries: samples given, or a ramp.
struct Source {
    bool ramp = false;
    std::vector<double> samples;
    double at(long k) const { return ramp ? double(k) : size_t(k) < samples.size() ? samples[size_t(k)] : 0.0; }
};

// A signal object while DSP runs: its sources, by inlet, and what each outlet carried.
struct SignalObject {
    std::string name;
    t_object *op;
    std::vector<Source> sources;
    std::vector<std::vector<double>> taps;
};

// The objects, sources, vector size and rate change on the main thread only while the audio
// thread runs no block; the audio thread writes the position, the taps and the count of blocks.
struct Audio {
    std::vector<SignalObject> objects;
    std::map<std::string, std::vector<Source>> sources;  // by object name, set by #source
    long vector = 64;
    long position = 0;  // samples since DSP started

    std::mutex lock;
    std::condition_variable changed;
    double rate = 44100;
    long blocksToRun = 0;
    long blocksRun = 0;
    bool running = false;  // #audio start
    std::chrono::steady_clock::time_point started;  // of #audio start, and the samples since then
    long startedAt = 0;
    bool busy = false;  // inside a block
    bool quit = false;
    std::thread thread;
} audio;

void aroundPerform(t_object *op, double **in, long ins, double **out, long outs, long frames, int after)
{
    for (SignalObject &o : audio.objects) {
        if (o.op != op) continue;
        if (!after) {
            for (long i = 0; i < ins; ++i)
                for (long k = 0; k < frames; ++k)
                    in[i][k] = size_t(i) < o.sources.size() ? o.sources[size_t(i)].at(audio.position + k) : 0.0;
        }
        else {
            o.taps.resize(size_t(outs));
            for (long i = 0; i < outs; ++i) o.taps[size_t(i)].insert(o.taps[size_t(i)].end(), out[i], out[i] + frames);
        }
    }
}

void audioThread()
{
    onAudio = true;
    standin_set_audio_thread(1);
    std::unique_lock<std::mutex> lock(audio.lock);
    for (;;) {
        audio.changed.wait(lock, [] { return audio.blocksToRun > 0 || audio.running || audio.quit; });
        if (audio.quit) return;
        audio.busy = true;
        lock.unlock();
        standin_dsp_run(audio.vector, aroundPerform);
        audio.position += audio.vector;
        ++progress;
        lock.lock();
        audio.busy = false;
        ++audio.blocksRun;
        if (audio.blocksToRun > 0)
            --audio.blocksToRun;
        else if (audio.running)
            audio.changed.wait_until(lock, audio.started + std::chrono::duration<double>(
                                                                 double(audio.position - audio.startedAt) / audio.rate),
                                     [] { return !audio.running || audio.quit; });
        audio.changed.notify_all();
    }
}

// Until the audio thread runs no block and has none to run.
void audioIdle()
{
    std::unique_lock<std::mutex> lock(audio.lock);
    audio.running = false;
    audio.changed.notify_all();
    audio.changed.wait(lock, [] { return audio.blocksToRun == 0 && !audio.busy; });
}

void startDsp(double rate, long vector)
{
    audioIdle();
    std::vector<t_object *> ops;
    audio.objects.clear();
    {
        std::lock_guard<std::mutex> lock(objectsLock);
        for (const Object &o : objects) {
            if (!o.op || !standin_method(o.op, "dsp64")) continue;
            ops.push_back(o.op);
            auto source = audio.sources.find(o.name);
            audio.objects.push_back(SignalObject{o.name, o.op,
                                                 source == audio.sources.end() ? std::vector<Source>() : source->second,
                                                 {}});
        }
    }
    audio.vector = vector;
    audio.rate = rate;
    audio.position = 0;
    standin_dsp_start(ops.data(), int(ops.size()), rate, vector);
    if (!audio.thread.joinable()) audio.thread = std::thread(audioThread);
}

void printTaps(const std::string &name)
{
    audioIdle();
    for (const SignalObject &o : audio.objects) {
        if (o.name != name) continue;
        for (size_t k = 0; k < o.taps.size(); ++k) {
            std::string line = (name.empty() ? "" : name + ".") + "tap" + std::to_string(k + 1) + ": list";
            for (double v : o.taps[k]) line += " " + floatText(v);
            printLine(line);
        }
    }
}

// #source [NAME:]INLET ramp|V0 V1 ...
void setSource(const Words &ws)
{
    std::string name, inlet = ws[1];
    const size_t colon = inlet.find(':');
    if (colon != std::string::npos) {
        name = inlet.substr(0, colon);
        inlet = inlet.substr(colon + 1);
    }
    const int k = std::atoi(inlet.c_str()) - 1;
    if (k < 0) {
        printLine("host: no inlet " + inlet);
        return;
    }
    std::vector<Source> &sources = audio.sources[name];
    if (sources.size() <= size_t(k)) sources.resize(size_t(k) + 1);
    Source &s = sources[size_t(k)];
    s = Source();
    if (ws.size() == 3 && ws[2] == "ramp")
        s.ramp = true;
    else
        for (size_t i = 2; i < ws.size(); ++i) s.samples.push_back(std::strtod(ws[i].c_str(), nullptr));
}

long regionsHeld = 0;  // by the main thread, #region

// Directives of the audio thread, given on the main thread.
bool audioDirective(const Words &ws)
{
    const std::string &d = ws[0];
    if (d == "#source" && ws.size() > 2) {
        setSource(ws);
    }
    else if (d == "#dsp" && ws.size() > 1 && ws[1] == "off") {
        audioIdle();
        standin_dsp_stop();
    }
    else if (d == "#dsp" && ws.size() > 2) {
        startDsp(std::strtod(ws[1].c_str(), nullptr), std::atol(ws[2].c_str()));
    }
    else if (d == "#blocks" && ws.size() > 1) {
        std::unique_lock<std::mutex> lock(audio.lock);
        audio.blocksToRun += std::atol(ws[1].c_str());
        audio.changed.notify_all();
        audio.changed.wait(lock, [] { return audio.blocksToRun == 0 && !audio.busy; });
    }
    else if (d == "#audio" && ws.size() > 1) {
        if (ws[1] == "start") {
            std::lock_guard<std::mutex> lock(audio.lock);
            audio.running = true;
            audio.started = std::chrono::steady_clock::now();
            audio.startedAt = audio.position;
            audio.changed.notify_all();
        }
        else {
            audioIdle();
        }
    }
    else if (d == "#wait-blocks" && ws.size() > 1) {
        std::unique_lock<std::mutex> lock(audio.lock);
        const long until = audio.blocksRun + std::atol(ws[1].c_str());
        audio.changed.wait(lock, [until] { return audio.blocksRun >= until || !audio.running; });
    }
    else if (d == "#sleep" && ws.size() > 1) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atol(ws[1].c_str())));
    }
    else if (d == "#taps") {
        printTaps(ws.size() > 1 ? ws[1] : std::string());
    }
    else if (d == "#region" && ws.size() > 2) {
        if (t_object *op = objectNamed(ws[1])) {
            standin_object_region(op, ws[2] == "enter");
            regionsHeld += ws[2] == "enter" ? 1 : -1;
        }
    }
    else {
        return false;
    }
    return true;
}

// Directives either thread may run.
bool threadDirective(const Words &ws)
{
    const std::string &d = ws[0];
    if (d == "#denormals" && ws.size() > 1 && ws[1] == "flush") {
        _mm_setcsr(_mm_getcsr() | 0x8040);  // flush to zero (bit 15), denormals are zero (bit 6)
    }
    else if (d == "#mode") {
        threadMode = floatMode();
        watchMode = true;
        printLine("host: float mode " + hex(threadMode));
    }
    else {
        return false;
    }
    return true;
}

// How often each object's region had been entered when the scheduler thread started.
std::map<std::string, long> entriesAtGo;

// The scheduler thread and its lines.
struct Scheduler {
    std::vector<Words> lines;
    bool audio = false;
    std::thread thread;
} scheduler;
bool collecting = false;

void runScheduler()
{
    onScheduler = true;
    standin_set_audio_thread(scheduler.audio ? 1 : 0);
    for (const Words &ws : scheduler.lines) {
        if (ws[0][0] == '#') {
            if (!threadDirective(ws)) printLine("host: not a directive of the scheduler thread: " + ws[0]);
        }
        else {
            sendLine(ws);
        }
        if (standin_region_depth() != 0) printLine("host: still inside a critical region after a message");
    }
}

void directive(const Words &ws)
{
    const std::string &d = ws[0];
    ++progress;
    if (threadDirective(ws) || audioDirective(ws)) return;
    if (d == "#script") {
        freeAll();
        printLine("=== " + (ws.size() > 1 ? ws[1] : std::string()));
    }
    else if (d == "#entry" && ws.size() > 1) {
        byMain = ws[1] == "main";
    }
    else if (d == "#mark") {
        printLine("=== " + (ws.size() > 1 ? ws[1] : std::string()));
    }
    else if (d == "#new" && ws.size() > 1) {
        rules.erase(std::remove_if(rules.begin(), rules.end(), [](const Rule &r) { return r.from.empty(); }),
                    rules.end());
        feedbacks = 0;
        makeObject("", ws[1], Words(ws.begin() + 2, ws.end()));
    }
    else if (d == "#object" && ws.size() > 2) {
        makeObject(ws[1], ws[2], Words(ws.begin() + 3, ws.end()));
    }
    else if (d == "#on" && ws.size() > 3) {
        rules.push_back(Rule{"", std::atoi(ws[1].c_str()), ws[2], "", Words(ws.begin() + 3, ws.end())});
    }
    else if (d == "#cord" && ws.size() > 5) {
        rules.push_back(Rule{ws[1], std::atoi(ws[2].c_str()), ws[3], ws[4], Words(ws.begin() + 5, ws.end())});
    }
    else if (d == "#regions") {
        printLine("host: deepest critical region nesting " + std::to_string(standin_region_deepest()));
    }
    else if (d == "#free") {
        freeObject(ws.size() > 1 ? ws[1] : std::string());
    }
    else if (d == "#assist") {
        printAssist(ws.size() > 1 ? ws[1] : std::string());
    }
    else if (d == "#version" && ws.size() > 1) {
        printVersion(ws[1]);
    }
    else if (d == "#threads" && ws.size() > 1) {
        if (ws[1] == "mark")
            threadsMarked = threadCount();
        else
            printLine("host: " + std::to_string(threadCount() - threadsMarked) + " threads more");
    }
    else if (d == "#scheduler") {
        scheduler.lines.clear();
        scheduler.audio = ws.size() > 1 && ws[1] == "audio";
        collecting = true;
    }
    else if (d == "#go") {
        printLine("=== go");
        entriesAtGo.clear();
        for (const Object &o : objects)
            if (o.op) entriesAtGo[o.name] = standin_region_entries(o.op);
        scheduler.thread = std::thread(runScheduler);
    }
    else if (d == "#join") {
        if (scheduler.thread.joinable()) scheduler.thread.join();
        printLine("=== joined");
    }
    else if (d == "#hold" && ws.size() > 3) {
        hold.object = ws[1];
        hold.outlet = std::atoi(ws[2].c_str());
        hold.selector = ws[3];
    }
    else if (d == "#wait-held") {
        if (!waitFor(hold.held, 30)) printLine("host: the scheduler thread never stopped inside the object");
    }
    else if (d == "#wait-inside" && ws.size() > 1) {
        t_object *op = objectNamed(ws[1]);
        const unsigned long me = GetCurrentThreadId();
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        unsigned long holder;
        while (op && ((holder = standin_region_holder(op)) == 0 || holder == me) &&
               standin_region_entries(op) == entriesAtGo[ws[1]]) {
            if (std::chrono::steady_clock::now() > until) {
                printLine("host: no other thread came inside " + ws[1]);
                break;
            }
            std::this_thread::yield();
        }
    }
    else {
        printLine("host: unknown directive " + d);
    }
}

// Ends the run when neither thread has sent a message or run a directive for a minute.
void watchdog()
{
    unsigned long seen = progress;
    auto since = std::chrono::steady_clock::now();
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (progress != seen) {
            seen = progress;
            since = std::chrono::steady_clock::now();
        }
        else if (std::chrono::steady_clock::now() - since > std::chrono::seconds(60)) {
            printLine("host: no progress for 60 s");
            std::fflush(stdout);
            TerminateProcess(GetCurrentProcess(), 3);
        }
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
    std::thread(watchdog).detach();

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
        Words ws = words(line);
        if (ws.empty()) continue;
        if (collecting && ws[0] != "#go") {
            scheduler.lines.push_back(ws);
            continue;
        }
        collecting = false;
        if (ws[0][0] == '#')
            directive(ws);
        else
            sendLine(ws);
        while (standin_run_clocks() > 0) {}
        if (standin_region_depth() != regionsHeld) printLine("host: still inside a critical region after a message");
    }
    if (scheduler.thread.joinable()) scheduler.thread.join();
    audioIdle();
    standin_dsp_stop();
    if (audio.thread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(audio.lock);
            audio.quit = true;
            audio.changed.notify_all();
        }
        audio.thread.join();
    }
    freeAll();
    std::fflush(stdout);
    return 0;
}
