// The three objects in one Pd: loading, creation, "bang" and "reset".
#include "pd_harness.h"

using namespace velk::pdtest;

TEST(Object, AllThreeLoadTogether)
{
    Patch p;
    p.wired("velk", "in1", {"a0", "a1"});
    p.wired("velk2D", "in2", {"b0", "b1"});
    p.wired("velk3D", "in3", {"c0", "c1"});
    p.send("in1", "mass a 1 1 5").send("in2", "mass a 1 1 5 6").send("in3", "mass a 1 1 5 6 7").send("in3", "bang");
    p.send("in1", "reset").send("in2", "reset").send("in3", "reset");
    RunResult r = p.run();
    EXPECT_PD_LINES(r, {"a1: Mass 0 a 1 1 5", "b1: Mass 0 a 1 1 5 6", "c1: Mass 0 a 1 1 5 6 7", "a1: Reset",
                        "b1: Reset", "c1: Reset"});
}
