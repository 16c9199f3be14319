// velk benchmarks - what a class that faust generates needs around it, and the one way the
// peer benchmark calls it: Faust's own architecture files bring a host (a sound card, Pd);
// this one brings nothing but the base class, its metadata and a user interface that takes
// no controls (the scenes have none).
#ifndef VELK_BENCH_FAUST_PEER_DSP_H
#define VELK_BENCH_FAUST_PEER_DSP_H

#ifndef FAUSTFLOAT
#define FAUSTFLOAT float
#endif

struct Meta {
    virtual ~Meta() = default;
    virtual void declare(const char *, const char *) {}
};

struct Soundfile;

struct UI {
    virtual ~UI() = default;
    virtual void openTabBox(const char *) {}
    virtual void openHorizontalBox(const char *) {}
    virtual void openVerticalBox(const char *) {}
    virtual void closeBox() {}
    virtual void addButton(const char *, FAUSTFLOAT *) {}
    virtual void addCheckButton(const char *, FAUSTFLOAT *) {}
    virtual void addVerticalSlider(const char *, FAUSTFLOAT *, FAUSTFLOAT, FAUSTFLOAT, FAUSTFLOAT, FAUSTFLOAT) {}
    virtual void addHorizontalSlider(const char *, FAUSTFLOAT *, FAUSTFLOAT, FAUSTFLOAT, FAUSTFLOAT, FAUSTFLOAT) {}
    virtual void addNumEntry(const char *, FAUSTFLOAT *, FAUSTFLOAT, FAUSTFLOAT, FAUSTFLOAT, FAUSTFLOAT) {}
    virtual void addHorizontalBargraph(const char *, FAUSTFLOAT *, FAUSTFLOAT, FAUSTFLOAT) {}
    virtual void addVerticalBargraph(const char *, FAUSTFLOAT *, FAUSTFLOAT, FAUSTFLOAT) {}
    virtual void addSoundfile(const char *, const char *, Soundfile **) {}
    virtual void declare(FAUSTFLOAT *, const char *, const char *) {}
};

class dsp {
public:
    virtual ~dsp() = default;
    virtual int getNumInputs() = 0;
    virtual int getNumOutputs() = 0;
    virtual void init(int sample_rate) = 0;
    virtual void compute(int count, FAUSTFLOAT **inputs, FAUSTFLOAT **outputs) = 0;
};

namespace velk_peer {

// A scene as faust compiled it: one input (the force on the driven mass), one output (the
// position of the heard mass).
struct FaustScene {
    const char *name;  // as in bench/faust/: chain10, mesh16, ...
    dsp *(*make)();
};

}  // namespace velk_peer

#endif
