// "threads n", in velk, velk2D and velk3D: how many threads step a big model. It answers
// nothing; what is not a count of threads reports the syntax and changes nothing. A model big
// enough to be stepped by several threads gives, line for line, what it gives on one.
#include "pd_harness.h"
#include "script.h"
#include "velk_test_support.h"

#include <string>
#include <vector>

using namespace velk::pdtest;

namespace {

class Threads : public EachClass {};

class Script : public ScriptBase<Script> {
public:
    explicit Script(int n) : ScriptBase(n) {}
};

TEST_P(Threads, CountsAreTakenSilentlyAndTheRestIsReported)
{
    Script s(n());
    const std::string syntax = " Syntax : Nthreads";
    // counts: truncated, and more than the model takes are taken as its most
    for (const char *count : {"0", "1", "2", "3.7", "64", "65", "1e+09", "@inf", "@-0", "0.5"})
        s.send(std::string("threads ") + count);
    // no count of threads: nothing, two numbers, a symbol, a negative number, not-a-number
    for (const char *wrong :
         {"threads", "threads 1 2", "threads a", "threads -1", "threads -0.5", "threads @-inf", "threads @nan"})
        s.send(wrong).report("threads", syntax);
    // the object steps as before
    s.send("mass a 1 1 " + at(0, 0, 0)).out1("Mass 0 a 1 1 " + at(0, 0, 0));
    s.send("forceX 0 0.5").send("bang").send("get massesPos 0").out0("massesPosNo 0 " + at(0.5f, 0, 0));
    EXPECT_SCRIPT(s);
}

// 200 mobile masses and 200 fixed ones, every mobile mass linked to every fixed one: 40,000
// links, so that a step takes four threads where it may, each mobile mass adding 200 shares.
// Stepped, and read back exactly ([velkprobe] prints floats with 9 digits), under thread
// settings that change between steps; the same with "threads 1" all along.
std::vector<std::string> bigModel(const Threads &t, const std::vector<std::string> &settings)
{
    std::vector<std::string> m;
    for (int i = 0; i < 200; ++i) {
        const float x = float(i % 20) * 0.5f, y = float(i / 20) * 0.7f, z = float(i % 7) * 0.3f;
        m.push_back("mass a 1 1 " + t.at(x, y, z));
        m.push_back("mass b 0 1 " + t.at(x + 0.25f, y - 0.35f, z + 1.0f));
    }
    m.push_back("iLink l a b 0.0005 0.001");
    m.push_back("setL l 2");
    for (size_t k = 0; k < settings.size(); ++k) {
        m.push_back("threads " + settings[k]);
        m.push_back("bang");
        m.push_back("bang");
        m.push_back("massesPosL");
        m.push_back("massesForcesL");
    }
    m.push_back("linksLenghtsL");
    m.push_back("massesSpeedsL");
    return m;
}

TEST_P(Threads, ABigModelStepsTheSameOnOneThreadAndOnMany)
{
    const RunResult one = run(bigModel(*this, {"1", "1", "1", "1", "1"}));
    const RunResult many = run(bigModel(*this, {"4", "4", "2", "0", "8"}));
    ASSERT_PD_OK(one);
    ASSERT_PD_OK(many);
    const std::vector<std::string> lines = one.from("out0");
    ASSERT_EQ(lines.size(), 12u);  // 5 times positions and forces, lengths, speeds
    EXPECT_NE(lines[0], lines[2]) << "the model does not move";
    EXPECT_TRUE(SameLines(lines, many.from("out0")));
    EXPECT_EQ(one.errors(), std::vector<std::string>{});
    EXPECT_EQ(many.errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Objects, Threads, ::testing::Values(1, 2, 3), classNamed);

}  // namespace
