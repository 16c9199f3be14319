// velk model tests - blocks of samples (signal_step.h): bit for bit the steps with the
// drives' samples set or placed before each, as "forceX" and "posX" do; what the taps carry;
// bindings that deletion unbinds and "reset" keeps; a buffer that is an inlet and an outlet
// at once; outlets that hold their last values; and no system call in a block.
#include <cmath>
#include <limits>
#include <vector>

#if defined(__linux__)
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "model/signal_step.h"
#include "tests/support/model_support.h"

namespace {

using velk::DriveKey;
using velk::Link;
using velk::Mass;
using velk::Model;
using velk::SignalBinding;
using velk::TapKey;
using velk_test::openLimits;
using velk_test::point;
using velk_test::same;

template <typename T>
class SignalStep : public ::testing::Test {
protected:
    static constexpr int N = T::value;
    velk_test::Symbols sym;
    const std::array<velk::Bounds, N> limits = openLimits<N>();
    velk_test::FloatMode mode{true};  // as in Pd

    // Masses 0 (fixed) to 4 in a chain, 1 and 2 of Id a, 3 of b; links 0-3 of Id l.
    void build(Model<N> &m)
    {
        makeItems(m);
        m.signals().setCounts(3, 6);
    }
    void makeItems(Model<N> &m)
    {
        for (int k = 0; k < 5; ++k) {
            const auto p = point<N>(float(k), 0.1f * float(k * k), -0.2f * float(k));
            velk::MassDef<N> def;
            def.id = sym(k == 1 || k == 2 ? "a" : k == 3 ? "b" : "w");
            def.mobile = k != 0;
            def.M = 1 + 0.5f * float(k);
            for (int i = 0; i < N; ++i) def.pos[i] = p[size_t(i)];
            m.addMass(def);
        }
        for (int k = 0; k < 4; ++k) {
            velk::LinkDef<N> def;
            def.id = sym("l");
            def.K = 0.2f + 0.05f * float(k);
            def.D1 = 0.01f;
            m.addLink(def, *m.findMass(k), *m.findMass(k + 1));
        }
    }
    static SignalBinding mass(uint8_t key, int nr, int axis = 0)
    {
        SignalBinding b;
        b.key = key;
        b.nr = nr;
        b.axis = uint8_t(axis);
        return b;
    }
    SignalBinding massesOf(uint8_t key, const char *id, int axis = 0)
    {
        SignalBinding b = mass(key, 0, axis);
        b.byId = true;
        b.id = sym(id);
        return b;
    }
    static SignalBinding link(int nr)
    {
        SignalBinding b = mass(uint8_t(TapKey::linkLength), nr);
        b.onLinks = true;
        return b;
    }

    // A block of `frames` samples, inlets from `in`, into fresh outlets.
    std::vector<std::vector<float>> run(Model<N> &m, const std::vector<std::vector<float>> &in, size_t frames)
    {
        std::vector<const float *> inlets;
        for (const auto &v : in) inlets.push_back(v.data());
        std::vector<std::vector<float>> out(m.signals().outlets(), std::vector<float>(frames, 99.0f));
        std::vector<float *> outlets;
        for (auto &v : out) outlets.push_back(v.data());
        m.stepSignals(limits.data(), inlets.data(), outlets.data(), frames);
        return out;
    }

    // Every bit of every mass and link the same.
    static void expectSameState(const Model<N> &x, const Model<N> &y, size_t s)
    {
        const auto mx = x.massesByNumber(), my = y.massesByNumber();
        ASSERT_EQ(mx.size(), my.size());
        for (size_t k = 0; k < mx.size(); ++k) {
            const auto a = x.state(*mx[k]), b = y.state(*my[k]);
            for (int i = 0; i < N; ++i) {
                EXPECT_TRUE(same(a.pos[i], b.pos[i]) && same(a.pos2[i], b.pos2[i]) && same(a.speed[i], b.speed[i]) &&
                            same(a.force[i], b.force[i]) && same(a.lastForce[i], b.lastForce[i]))
                    << "sample " << s << ", mass " << k << ", axis " << i;
            }
        }
        const auto lx = x.linksByNumber(), ly = y.linksByNumber();
        ASSERT_EQ(lx.size(), ly.size());
        for (size_t k = 0; k < lx.size(); ++k)
            EXPECT_TRUE(same(x.state(*lx[k]).prevLength, y.state(*ly[k]).prevLength)) << "sample " << s << ", link " << k;
    }
};
TYPED_TEST_SUITE(SignalStep, velk_test::Dims, velk_test::DimName);

// Drives by number and by Id, forces and positions; samples of every sign, zeros of both
// signs among them, and huge ones. The literal model sets each force (the accumulator is 0
// after a step) and places each position inside the limits, then steps; two forces on one
// mass add, the first as it is.
TYPED_TEST(SignalStep, SamplesAreStepsWithTheDrivesSetBeforeEach)
{
    constexpr int N = TestFixture::N;
    const int last = N - 1;
    for (unsigned steps : {1u, 3u}) {
        Model<N> sig, lit;
        this->build(sig);
        this->build(lit);
        sig.signals().setStepsPerSample(steps);
        sig.signals().bindDrive(0, this->massesOf(uint8_t(DriveKey::massForce), "a", last));
        sig.signals().bindDrive(1, this->mass(uint8_t(DriveKey::massPos), 4, 0));
        sig.signals().bindDrive(2, this->mass(uint8_t(DriveKey::massForce), 2, last));  // on a mass of a again
        sig.signals().bindTap(0, this->mass(uint8_t(TapKey::massPos), 1, last));
        sig.signals().bindTap(1, this->massesOf(uint8_t(TapKey::massSpeed), "a"));
        sig.signals().bindTap(2, this->mass(uint8_t(TapKey::massForce), 2, last));
        sig.signals().bindTap(3, this->link(2));
        SignalBinding links = this->link(0);
        links.byId = true;
        links.id = this->sym("l");
        sig.signals().bindTap(4, links);  // tap 5 stays unbound
        const float nz = -0.0f;
        const std::vector<std::vector<float>> in = {
            {0.25f, nz, 0.0f, -0.5f, 1e-3f, nz, 3.0f, -0.125f},
            {4.5f, 4.25f, 2e10f, nz, 3.0f, -2e10f, 4.0f, 0.0f},
            {nz, nz, 0.5f, 0.0f, -1e-3f, 0.25f, nz, 1.0f},
        };
        const size_t frames = in[0].size();
        const auto out = this->run(sig, in, frames);
        for (size_t s = 0; s < frames; ++s) {
            for (unsigned k = 0; k < steps; ++k) {
                for (const Mass<N> *m : lit.massesOf(this->sym("a"))) lit.setForce(*m, last, in[0][s]);
                const float v = in[1][s];
                if (this->limits[0].admits(v)) lit.place(*lit.findMass(4), 0, v);
                const Mass<N> &two = *lit.findMass(2);
                const float f = lit.state(two).force[last];
                lit.setForce(two, last, f == 0 ? in[2][s] : f + in[2][s]);
                lit.step(this->limits.data());
            }
            float speeds = 0, lengths = 0;
            for (const Mass<N> *m : lit.massesOf(this->sym("a"))) speeds = speeds + lit.state(*m).speed[0];
            for (const Link<N> *l : lit.linksOf(this->sym("l"))) lengths = lengths + lit.state(*l).prevLength;
            EXPECT_TRUE(same(out[0][s], lit.state(*lit.findMass(1)).pos[last])) << s;
            EXPECT_TRUE(same(out[1][s], speeds)) << s;
            EXPECT_TRUE(same(out[2][s], lit.state(*lit.findMass(2)).lastForce[last])) << s;
            EXPECT_TRUE(same(out[3][s], lit.state(*lit.findLink(2)).prevLength)) << s;
            EXPECT_TRUE(same(out[4][s], lengths)) << s;
            EXPECT_EQ(velk::bitsOf(out[5][s]), 0u) << s;
        }
        this->expectSameState(sig, lit, frames);
    }
}

// A force drive of -0 on its own leaves the force of the step -0, as "forceX nr -0" does.
TYPED_TEST(SignalStep, AForceOfNegativeZeroIsKeptAsItIs)
{
    constexpr int N = TestFixture::N;
    Model<N> m;
    this->build(m);
    m.signals().bindDrive(0, this->mass(uint8_t(DriveKey::massForce), 4, 0));
    m.signals().bindTap(0, this->mass(uint8_t(TapKey::massForce), 4, 0));
    const auto out = this->run(m, {{-0.0f}, {0.0f}, {0.0f}}, 1);
    EXPECT_EQ(velk::bitsOf(out[0][0]), velk::bitsOf(-0.0f));
}

// Pd may hand an inlet and an outlet the same buffer: every inlet's sample is read before any
// outlet's is written, so the signals are those of separate buffers.
TYPED_TEST(SignalStep, AnInletAndAnOutletMayShareTheirBuffer)
{
    constexpr int N = TestFixture::N;
    Model<N> apart, shared;
    for (Model<N> *m : {&apart, &shared}) {
        this->build(*m);
        m->signals().bindDrive(0, this->mass(uint8_t(DriveKey::massForce), 3, 0));
        m->signals().bindTap(0, this->mass(uint8_t(TapKey::massPos), 3, 0));
        m->signals().bindTap(1, this->mass(uint8_t(TapKey::massPos), 2, 0));
    }
    const std::vector<float> samples = {0.5f, -0.25f, 1.0f, 0.125f};
    const auto separate = this->run(apart, {samples, samples, samples}, samples.size());
    std::vector<float> buffer = samples, second(samples.size()), other(samples.size());
    const float *in[3] = {buffer.data(), buffer.data(), buffer.data()};
    float *out[6] = {buffer.data(), second.data(), other.data(), other.data(), other.data(), other.data()};
    shared.stepSignals(this->limits.data(), in, out, samples.size());
    EXPECT_EQ(buffer, separate[0]);
    EXPECT_EQ(second, separate[1]);
}

// Deleting a mass or a link unbinds what names it by number, and marks it lost once; an Id
// keeps its binding and loses the member. "reset" (clear) keeps every binding: numbers name
// the items made again. A block with nothing bound to an item carries 0; one that is held
// carries what the last block ended with.
TYPED_TEST(SignalStep, BindingsFollowDeletionAndReset)
{
    constexpr int N = TestFixture::N;
    Model<N> m;
    this->build(m);
    m.signals().bindTap(0, this->mass(uint8_t(TapKey::massPos), 3, 0));
    m.signals().bindTap(1, this->massesOf(uint8_t(TapKey::massPos), "a"));
    m.signals().bindTap(2, this->link(2));
    m.signals().bindDrive(1, this->mass(uint8_t(DriveKey::massPos), 3, 0));
    m.setMobile(*m.findMass(3), false);  // placed, it stays there
    const std::vector<std::vector<float>> none = {{0}, {3.5f}, {0}};
    auto out = this->run(m, none, 1);
    EXPECT_EQ(out[0][0], 3.5f);
    EXPECT_EQ(out[1][0], m.state(*m.findMass(1)).pos[0] + m.state(*m.findMass(2)).pos[0]);
    std::vector<float> held(6);
    float *heldOut[6];
    for (size_t k = 0; k < 6; ++k) heldOut[k] = &held[k];
    m.holdSignals(heldOut, 1);
    EXPECT_EQ(held[0], 3.5f);
    EXPECT_EQ(held[1], out[1][0]);
    EXPECT_EQ(held[2], out[2][0]);

    m.deleteMass(*m.findMass(3));  // with links 2 and 3
    m.deleteMass(*m.findMass(2));
    std::vector<std::pair<bool, size_t>> lost;
    m.signals().takeLost([&](bool tap, size_t k) { lost.emplace_back(tap, k); });
    EXPECT_EQ(lost, (std::vector<std::pair<bool, size_t>>{{true, 0}, {true, 2}, {false, 1}}));
    lost.clear();
    m.signals().takeLost([&](bool tap, size_t k) { lost.emplace_back(tap, k); });
    EXPECT_TRUE(lost.empty());
    EXPECT_FALSE(m.signals().tap(0).bound);
    EXPECT_TRUE(m.signals().tap(1).bound);
    m.collect();
    out = this->run(m, none, 1);
    EXPECT_EQ(out[0][0], 0);
    EXPECT_EQ(out[1][0], m.state(*m.findMass(1)).pos[0]);
    EXPECT_EQ(out[2][0], 0);

    m.signals().bindTap(0, this->mass(uint8_t(TapKey::massPos), 1, 0));
    m.clear();
    m.collect();
    out = this->run(m, none, 1);
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(out[k][0], 0) << k;
    EXPECT_TRUE(m.signals().tap(0).bound && m.signals().tap(1).bound);
}

// "reset" keeps the bindings: the items made again under the same numbers and Ids are tapped.
TYPED_TEST(SignalStep, ResetKeepsTheBindingsForTheItemsMadeAgain)
{
    constexpr int N = TestFixture::N;
    Model<N> m, fresh;
    this->build(m);
    this->build(fresh);
    for (Model<N> *x : {&m, &fresh}) {
        x->signals().bindTap(0, this->mass(uint8_t(TapKey::massPos), 3, 0));
        x->signals().bindTap(1, this->massesOf(uint8_t(TapKey::massSpeed), "a", N - 1));
        x->signals().bindDrive(0, this->massesOf(uint8_t(DriveKey::massForce), "a", 0));
    }
    const std::vector<std::vector<float>> in = {{0.5f, 0.25f, -1}, {0, 0, 0}, {0, 0, 0}};
    this->run(m, in, 3);
    m.clear();
    m.collect();
    this->makeItems(m);
    const auto again = this->run(m, in, 3), first = this->run(fresh, in, 3);
    for (size_t k = 0; k < 2; ++k)
        for (size_t s = 0; s < 3; ++s) EXPECT_TRUE(same(again[k][s], first[k][s])) << k << " " << s;
}

#if defined(__linux__)
// A block of samples makes no system call: a child process runs blocks under the kernel's
// strict secure computing mode, in which any system call but read, write and exit kills it.
TYPED_TEST(SignalStep, ABlockOfSamplesMakesNoSystemCall)
{
    constexpr int N = TestFixture::N;
    Model<N> m;
    this->build(m);
    m.signals().bindDrive(0, this->massesOf(uint8_t(DriveKey::massForce), "a", N - 1));
    m.signals().bindDrive(1, this->mass(uint8_t(DriveKey::massPos), 4, 0));
    m.signals().bindTap(0, this->massesOf(uint8_t(TapKey::massPos), "a"));
    m.signals().bindTap(1, this->link(1));
    m.signals().setStepsPerSample(2);
    std::vector<float> in(64, 0.01f), out(64);
    const float *inlets[3] = {in.data(), in.data(), in.data()};
    float *outlets[6] = {out.data(), out.data(), out.data(), out.data(), out.data(), out.data()};
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (prctl(PR_SET_SECCOMP, SECCOMP_MODE_STRICT) != 0) syscall(SYS_exit, 2);
        for (int b = 0; b < 16; ++b) m.stepSignals(this->limits.data(), inlets, outlets, 64);
        m.holdSignals(outlets, 64);
        syscall(SYS_exit, 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2) GTEST_SKIP() << "no strict secure computing mode here";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << (WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                                : "exited with " + std::to_string(WEXITSTATUS(status)));
}
#endif

}  // namespace
