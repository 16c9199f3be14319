// velk cross-host tests: every script of the table below goes through the Pd build in a real,
// headless Pd and through the Windows build in the stand-in for Max's C API under Wine
// (cross_host.h); both must print the same lines, in the same order. Besides, what only the
// Windows build shows: its exports and imports, its entry points, its float mode, the Max
// package it installs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cross_host.h"

namespace velk::pdtest {
namespace {

// Scripts in the table run in both hosts; every number in them is written as Max's message
// boxes would type it (2 is an integer atom in Max, a float in Pd: the objects read both).
// A rule's $1.. must stand for numbers: [route] and a message box treat a symbol in front as
// a selector, and Pd's message box then differs from a plain substitution.
const Script kScripts[] = {
    {"creation_1D",
     "velk",
     {"mass a 1 1 0", "mass a 0 2 1.5", "mass b 1 0.5 -2", "link l 0 1 10 0.5", "link l 1 2 10 0.5 2",
      "link m 0 2 5 0.1 1 0.5", "link m 2 0 5 0.1 1 0.5 3", "tLink t 0 1 3 0.2 1", "tLink t 0 1 3 0.2 -2 2 0 4",
      "iLink i a b 1 0", "link j a a 1 0", "nLink n 0 1 1 0 1", "mass c 1 1.25e-3 1e10", "mass d 1 -1 -1e11"}},
    {"creation_2D",
     "velk2D",
     {"mass a 1 1 0 0", "mass a 1 2 1 0.5", "mass b 0 1 -1 2", "link l 0 1 10 0.5", "link l 0 2 10 0.5 2 0.1 9",
      "tLink t 0 1 3 0.2 1 1", "tLink t 1 2 3 0.2 0 0", "nLink n 0 1 3 0.2 1 0 1.5", "nLink n a b 3 0.2 0.6 0.8",
      "iLink i a b 1 0", "link j a b 1 0 1 0 10", "iLink k a a 2 0"}},
    {"creation_3D",
     "velk3D",
     {"mass a 1 1 0 0 0", "mass a 1 2 1 0.5 -0.25", "mass b 0 1 -1 2 3", "link l 0 1 10 0.5", "tLink t 0 1 3 0.2 1 2 2",
      "nLink n 0 2 3 0.2 0 0 1", "nLink n 1 2 3 0.2 1 1 1 2 0 5", "iLink i a b 1 0", "link j b a 1 0 0.5"}},
    {"creation_arguments", "velk2D 1 2 foo", {"bang", "infosL", "mass a 1 1 0 0", "infosL"}},
    {"descriptions",
     "velk3D",
     {"mass a 1 1 0 0 0", "mass b 0 3 1 1 1", "mass a 1 0.5 2 0 -1", "link l 0 1 1 0.1", "tLink t 1 2 2 0.2 0 1 0 3",
      "nLink n 0 2 1 0 0 0 1 1 0.5 7", "infosL", "setMassId 0 z", "setLinkId t u", "setFixed z", "infosL"}},
    {"driving_2D",
     "velk2D",
     {"mass a 1 1 0 0",
      "mass a 1 2 1 0",
      "mass b 0 1 0.5 1",
      "link l 0 1 10 0.5",
      "link l 1 2 5 0.25 1.5",
      "link m 0 2 1 0.1 1 0 0.8",
      "forceX 0 3",
      "forceY a -1.5",
      "bang",
      "bang",
      "get massesPos",
      "get massesSpeeds",
      "get massesForces",
      "forceN 1 1 2",
      "forceN 2 b 0.5",
      "posN 1 0 0.25",
      "posX 2 -3",
      "posY a 0.125",
      "bang",
      "get massesPos",
      "setFixed 1",
      "setMobile b",
      "Xmin -0.5",
      "Ymax 0.75",
      "Nmin 2 -1",
      "Nmax 1 2",
      "forceX a 100",
      "forceY b 100",
      "bang",
      "bang",
      "get massesPos",
      "grabMass 0.9 0 1",
      "grabMass 5 5 1",
      "grabMass 0 0 0",
      "bang",
      "get massesPos",
      "get massesSpeeds"}},
    {"driving_3D_steps",
     "velk3D",
     {"mass a 1 1 0 0 0",
      "mass a 1 1.5 1 0 0",
      "mass a 1 0.75 0 1 0",
      "mass f 0 1 0 0 1",
      "link l 0 1 0.3 0.05",
      "link l 1 2 0.2 0.02 1.3",
      "link l 2 3 0.4 0.01 0.7 0.1 5",
      "tLink t 0 3 0.1 0.01 0 0 1",
      "nLink n 1 3 0.1 0.01 1 0 0",
      "forceX 0 1",
      "forceZ a 0.5",
      "forceY 2 -0.25",
      "bang",
      "bang",
      "bang",
      "bang",
      "bang",
      "bang",
      "bang",
      "bang",
      "bang",
      "bang",
      "get massesPos",
      "get massesSpeeds",
      "get linksLenghts",
      "bang",
      "bang",
      "bang",
      "bang",
      "bang",
      "get massesPosMean",
      "get massesPosStd",
      "get massesSpeedsMean",
      "get massesForcesStd",
      "massesPosL"}},
    {"tuning",
     "velk2D",
     {"mass a 1 1 0 0",
      "mass a 1 1 1 0",
      "mass a 1 1 2 0",
      "link l 0 1 10 0.5",
      "link l 1 2 10 0.5",
      "link m 0 2 2 0.1",
      "setK l 20",
      "setD 0 0.25",
      "setL m 1.5",
      "setD2 l 0.01",
      "setLinkId 1 m",
      "setK m 4",
      "forceX 2 1",
      "bang",
      "bang",
      "bang",
      "get linksLenghts",
      "get linksLenghtsMean",
      "get linksLenghtsStd",
      "get linksPos",
      "infosL",
      "setK 7 1",
      "setK x 1",
      "setD2 0 1"}},
    {"get", "velk2D", {"mass a 1 1 0 0",       "mass b 1 2 1 0.5",
                       "mass a 0 1 -1 2",      "mass b 1 3 0.25 -0.75",
                       "link l 0 1 10 0.5",    "link k 2 3 1 0",
                       "link l 1 3 2 0",       "forceX 1 1",
                       "forceY 3 -1",          "bang",
                       "get massesPos",        "get massesPos 1",
                       "get massesPos a",      "get massesPos 3 b 0 x",
                       "get massesSpeeds 1 3", "get massesSpeeds b",
                       "get massesForces 3",   "get massesForces a",
                       "get linksPos",         "get linksPos 0 l",
                       "get linksLenghts",     "get linksLenghts l 1",
                       "get massesPosMean",    "get massesPosStd",
                       "get massesForcesMean", "get massesForcesStd",
                       "get massesSpeedsMean", "get massesSpeedsStd",
                       "get linksLenghtsMean", "get linksLenghtsStd",
                       "get massesPos 9",      "get linksLenghts 9",
                       "get nothing",          "get",
                       "get massesPosMean 1"}},
    {"get_empty",
     "velk3D",
     {"get massesPos", "get massesPosMean", "get massesPosStd", "get linksLenghtsMean", "get linksLenghtsStd",
      "massesPosL", "infosL"}},
    {"list_outputs_1D",
     "velk",
     {"mass a 1 1 0.5", "mass a 1 1 -1", "mass b 0 2 3", "forceX 0 1", "bang", "massesPosL", "massesPosXL",
      "massesForcesL", "forceX 1 2", "massesForcesL", "deleteMass 2", "massesPosL", "massesPosXL", "massesForcesL",
      "reset", "massesPosL", "mass a 1 1 7", "massesPosL"}},
    {"list_outputs_3D",
     "velk3D",
     {"mass a 1 1 0 1 2", "mass a 1 1 3 4 5", "mass a 1 1 6 7 8", "link l 0 1 1 0", "link l 1 2 1 0", "bang",
      "massesPosL", "massesPosXL", "massesPosYL", "massesPosZL", "massesForcesL", "deleteLink 0", "massesPosL",
      "deleteMass 1", "massesPosZL"}},
    {"deletion",
     "velk2D",
     {"mass a 1 1 0 0",
      "mass a 1 1 1 0",
      "mass b 1 1 2 0",
      "mass b 1 1 3 0",
      "link l 0 1 1 0",
      "link l 1 2 1 0",
      "link m 2 3 1 0",
      "link m 1 3 1 0",
      "iLink i a b 1 0",
      "deleteLink 2",
      "deleteLink 2",
      "deleteLink x",
      "deleteLink",
      "deleteMass 1",
      "deleteMass 1",
      "deleteMass a",
      "deleteMass",
      "deleteMass 0 1",
      "infosL",
      "deleteMass 4294967296",
      "deleteMass -4294967296",
      "deleteMass 2147483648",
      "deleteLink 4294967299",
      "deleteMass @nan",
      "deleteMass @inf",
      "deleteMass 3.9",
      "infosL",
      "reset",
      "mass c 1 1 0 0",
      "infosL"}},
    {"deletion_3D",
     "velk3D",
     {"mass a 1 1 0 0 0", "mass a 1 1 1 0 0", "mass a 1 1 0 1 0", "iLink i a a 1 0", "deleteMass 0", "infosL",
      "get linksLenghts", "deleteLink 8", "infosL"}},
    // Pd sets the SSE flush-to-zero and denormals-are-zero bits for its whole process: there a
    // subnormal float counts as 0 in arithmetic, and a result that would be one is 0. In Max
    // the objects set them for every handler themselves, whatever the thread's own mode (the
    // host's thread here has them off): a step of about 1e-40 comes out 0 in both.
    {"subnormal_results_flushed",
     "velk2D",
     {"mass a 1 1e10 0 0", "mass b 1 1 1 1", "forceY a 1e-30", "forceX b 1e-40", "bang", "get massesPos",
      "get massesSpeeds", "bang", "get massesPos", "massesForcesL"}},
    {"feedback_creation",
     "velk2D",
     {"#on 1 Mass get massesPos $1", "#on 1 Link get linksLenghts $1", "mass a 1 1 0 0", "mass a 1 1 3 4",
      "link l 0 1 1 0", "iLink i a a 1 0"}},
    {"feedback_delete_while_listing",
     "velk2D",
     {"mass a 1 1 0 0", "mass a 1 1 1 0", "mass b 1 1 2 0", "mass b 1 1 3 0", "link l 0 1 1 0", "link l 2 3 1 0",
      "iLink i a b 1 0", "#on 0 massesPos deleteMass $1", "get massesPos", "infosL", "get massesPos", "mass c 1 1 5 5",
      "infosL"}},
    {"feedback_delete_links_while_listing",
     "velk3D",
     {"mass a 1 1 0 0 0", "mass a 1 1 1 0 0", "mass a 1 1 0 1 0", "iLink i a a 1 0",
      "#on 0 linksLenghtsNo deleteLink $1", "get linksLenghts 1 5 5 0 8", "get linksLenghts i", "infosL",
      "#on 1 Link deleteMass $3", "link l 0 1 1 0", "infosL"}},
    {"feedback_tuning_from_echo",
     "velk",
     {"#on 1 Link setK $1 5", "#on 1 Mass forceX $1 2", "mass a 1 1 0", "mass a 1 1 1", "link l 0 1 1 0", "bang",
      "get massesPos", "infosL"}},
    {"save_restore_and_link_lists",
     "velk2D",
     {"mass a 1 1 0 0",
      "mass a 1 3 1.00000012 -0.333333343",
      "mass b 0 1 2 1",
      "tLink t 0 1 0.3 0.1 1 2",
      "nLink n 1 2 0.2 0 1 1",
      "link l 0 2 0.5 0.05 1.5",
      "setD2 l 0.01",
      "forceX 0 0.3",
      "bang",
      "bang",
      "forceY 1 -0.7",
      "Xmin -5",
      "deleteLink 0",
      "save",
      "massesSpeedsL",
      "linksPosL",
      "linksLenghtsL",
      "reset",
      "restoreLimits -2 x40400001 -1e+10 1e+10",
      "restoreMass 0 a 1 1 x3f800001 0 x3f800001 0 0 0 0 0 0 0",
      "restoreMass 2 b 0 0 1 1 1 1 0 0 0 0 0 0",
      "restoreLink 4 l 0 0 2 0.1 0 0 1 1 1 0 1e+10 0 0 0 0 0 0",
      "massesPosL",
      "restoreNumbers 3 5 1",
      "save",
      "bang",
      "get massesPos",
      "get linksLenghts",
      "restoreMass 2 b 0 0 1 1 1 1 0 0 0 0 0 0",
      "restoreLink 5 l 0 0 9 0.1 0 0 1 1 1 0 1e+10 0 0 0 0 0 0",
      "restoreNumbers 1 5 1",
      "foo",
      "reset 1",
      "1",
      "infosL"}},
    // Whole numbers in restore messages, as a save reads back from text: integer atoms in Max,
    // floats in Pd, both read by their full value (-10000000000 is the float -1e10, 4294967040
    // names no mass rather than a wrapped one); numbers past 2^31 - 2 and 2^32 refused alike,
    // the exact form x and two halves, and the older x and 8 hexadecimal digits. The save is
    // then restored once more from its lines as Pd's text has them.
    {"restore_whole_numbers",
     "velk2D",
     {"restoreLimits -10000000000 10000000000 -5 5",
      "restoreMass 0 a 1 1 x 16256 1 0 x 16256 1 0 0 0 0 0 0 0",
      "restoreMass 1 a 1 3 x3f800001 x3e2aaaab x3f800001 x3e2aaaab 0 0 0 0 0 0",
      "restoreMass 2147483520 b 0 2 1 1 1 1 0 0 0 0 0 0",
      "restoreMass 4294967296 c 1 1 0 0 0 0 0 0 0 0 0 0",
      "restoreMass 4294967295 c 1 1 0 0 0 0 0 0 0 0 0 0",
      "restoreMass 2147483648 c 1 1 0 0 0 0 0 0 0 0 0 0",
      "restoreMass 9007199254740993 c 1 1 0 0 0 0 0 0 0 0 0 0",
      "restoreMass -1 c 1 1 0 0 0 0 0 0 0 0 0 0",
      "restoreMass 1.5 c 1 1 0 0 0 0 0 0 0 0 0 0",
      "restoreLink 6 l 2 0 4294967040 0.1 0 0 1 1 1 0 1e+10 0 1 0 0 0 0",
      "restoreLink 6 l 0 0 2147483520 0.1 0 0 1 1 1 0 10000000000 0 0 0 0 0 0",
      "restoreLink 7 t 1 2147483520 1 0.2 0.01 0 0.5 x 16258 30528 1 0 1e+10 x 16185 37211 x 16227 32134 0 0 0 0",
      "restoreLink 4294967296 l 0 0 1 0.1 0 0 1 1 1 0 1e+10 0 0 0 0 0 0",
      "restoreLink 8 l 0 0 1 0.1 0 0 1 1 1 0 1e+10 0 0 0 0 0 0 0",
      "restoreNumbers x 32767 65535 9 1",
      "save",
      "reset",
      "restoreLimits -1e+10 1e+10 -5 5",
      "restoreMass 0 a 1 1 x 16256 1 0 x 16256 1 0 0 0 0 0 0 0",
      "restoreMass 1 a 1 3 x 16256 1 x 15914 43691 x 16256 1 x 15914 43691 0 0 0 0 0 0",
      "restoreMass x 32767 65408 b 0 2 1 1 1 1 0 0 0 0 0 0",
      "restoreLink 6 l 0 0 x 32767 65408 0.100000001 0 0 1 1 1 0 1e+10 0 0 0 0 0 0",
      "restoreLink 7 t 1 x 32767 65408 1 0.200000003 0.00999999978 0 0.5 x 16258 30528 1 0 1e+10 x 16185 37211 x "
      "16227 32134 0 0 0 0",
      "restoreNumbers x 32767 65535 9 1",
      "save",
      "bang",
      "get massesPos 0 1",
      "get linksLenghts 6 7"}},
    // The numbers of masses and links end at 2147483646 (x 32767 65534): beyond, every message
    // that makes one is refused, and a message that would make more links than numbers are
    // left makes none; the saved counters restore.
    {"numbers_at_the_end",
     "velk3D",
     {"restoreMass x 32767 65532 a 1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
      "restoreMass x 32767 65533 a 1 1 1 0 0 1 0 0 0 0 0 0 0 0 0 0 0",
      "restoreMass x7ffffffe b 1 1 0 1 0 0 1 0 0 0 0 0 0 0 0 0 0",
      "mass c 1 1 0 0 2",
      "restoreMass x 32767 65535 c 1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
      "restoreMass 2147483647 c 1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
      "restoreNumbers x 32767 65535 x 32767 65533 1",
      "link l a a 1 0",
      "nLink n a a 1 0 1 0 0",
      "restoreLink x 32767 65533 t 1 x 32767 65532 x 32767 65534 1 0 0 0 1 1 0 1e+10 0 0 1 0 0 0",
      "restoreLink x 32767 65534 t 1 x 32767 65533 x 32767 65534 1 0 0 0 1 1 0 1e+10 0 0 1 0 0 0",
      "link l b a 1 0",
      "tLink t a b 1 0 0 0 1",
      "restoreLink x 32767 65535 l 0 0 0 0.1 0 0 1 1 1 0 1e+10 0 0 0 0 0 0",
      "restoreNumbers x 32767 65535 x 32768 0 1",
      "restoreNumbers 4294967295 5 1",
      "forceZ b 1",
      "bang",
      "bang",
      "save",
      "reset",
      "restoreLimits -1e+10 1e+10 -1e+10 1e+10 -1e+10 1e+10",
      "restoreMass x 32767 65532 a 1 1 0 0 1 0 0 0 0 0 1 0 0 0 0 0 1",
      "restoreMass x 32767 65533 a 1 1 1 0 1 1 0 0 0 0 1 0 0 0 0 0 1",
      "restoreMass x 32767 65534 b 1 1 0 1 0 0 1 1 0 0 -1 0 0 0 0 0 -2",
      "restoreLink x 32767 65533 t 1 x 32767 65532 x 32767 65534 1 0 0 0 1 1 0 1e+10 0 0 1 0 0 0",
      "restoreLink x 32767 65534 t 1 x 32767 65533 x 32767 65534 1 0 0 0 1 1 0 1e+10 0 0 1 0 0 0",
      "restoreNumbers x 32767 65535 x 32767 65535 1",
      "save",
      "bang",
      "get massesPosMean",
      "get linksLenghtsMean",
      "mass d 1 1 0 0 0",
      "iLink i a b 1 0"}},
    // Values no text keeps plainly, subnormals of both signs, -0, infinities and not-a-numbers,
    // saved in their exact form; restored links held to the directions tLink and nLink take;
    // and a save answered with reset on its first line, which still sends the whole model.
    {"save_exact_and_answered",
     "velk2D",
     {"#on 1 restoreLimits reset", "restoreLimits x 32768 1 x 0 1 -5 x 32640 0",
      "restoreMass 0 a 1 x 32895 65535 x 0 1 x 32768 1 x 127 65535 x 32768 0 x 32704 0 x 65408 0 0 0 0 0",
      "restoreMass 1 b 0 1 1 1 1 1 0 0 0 0 0 0", "restoreLink 0 t 1 0 1 x 0 1 0 0 1 1 1 0 1e+10 0.6 0.8 0 0 0 0",
      "restoreLink 1 l 1 0 1 0.1 0 0 1 1 1 0 1e+10 0 0 0 0 0 0",
      "restoreLink 1 l 1 0 1 0.1 0 0 1 1 1 0 1e+10 1e+30 0 0 0 0 0",
      "restoreLink 1 l 2 0 1 0.1 0 0 1 1 1 0 1e+10 1 0 0 -1 0 0",
      "restoreLink 1 l 0 0 1 0.1 0 0 1 1 1 0 1e+10 0 0 0 0 x 65408 0 0", "restoreNumbers 2 1 0", "save", "infosL"}},
    {"wrong_messages_1D",
     "velk",
     {"forceY 0 1",
      "posZ 0 1",
      "Ymax 1",
      "massesPosYL",
      "grabMass 1 1 1",
      "nLink n 0 1 1 0 1",
      "mass",
      "mass a 1",
      "mass a 1 1 0 0",
      "link l 0",
      "iLink i a",
      "tLink t 0 1 1 0",
      "forceX 0",
      "forceX 0 1",
      "posX",
      "Xmax",
      "Nmax 2 1",
      "Nmin 0 1",
      "forceN 2 0 1",
      "setMobile",
      "setFixed 0 1",
      "setMassId 0",
      "setK 0",
      "setD",
      "setL 1",
      "setD2 a",
      "setLinkId 0",
      "get massesPoss",
      "reset 1",
      "infosL 1",
      "massesPosL 2",
      "foo",
      "foo 1 bar",
      "2",
      "2.5",
      "1 2 3",
      "a b c"}},
    {"wrong_messages_2D",
     "velk2D",
     {"mass a 1 1 0 0",
      "forceZ 0 1",
      "massesPosZL",
      "mass a 1 1 0",
      "mass a 1 1 0 0 0",
      "grabMass 1 1",
      "grabMass",
      "tLink t 0 0 1 0 1",
      "tLink t 0 0 1 0 0 0",
      "nLink n 0 0 1 0 0 0",
      "nLink n 0 0 1 0 @nan 1",
      "tLink t 0 0 1 0 @inf 1",
      "link l 0 7 1 0",
      "link l 7 0 1 0",
      "forceN 3 0 1",
      "forceN @nan 0 1",
      "posN 0 0 1",
      "Nmax 3 1",
      "posX 5 1",
      "posX x 1",
      "forceX @nan 1",
      "setK 3 1",
      "setFixed 9",
      "setMassId 9 b",
      "setMassId 0 7",
      "setLinkId 0 7",
      "get massesPos 4 0",
      "get linksPos 3",
      "deleteLink @-0",
      "deleteMass @-0",
      "infosL"}},
    // "bang" takes its atoms and leaves them, as Pd hands it to every object; a float message is
    // unknown, with or without more atoms
    {"bang_and_float_with_atoms",
     "velk2D",
     {"mass a 1 1 0 0", "forceX 0 1", "bang 1", "get massesPos", "bang x 2 3", "get massesPos", "float 1 2",
      "reset 1 2", "infosL"}},
    {"wrong_messages_3D",
     "velk3D",
     {"mass a 1 1 0 0",
      "mass a 1 1 0 0 0 0",
      "mass a 1 1 0 0 0",
      "tLink t 0 0 1 0 1 1",
      "nLink n 0 0 1 0 1 1",
      "forceN 4 0 1",
      "forceN 0 0 1",
      "Nmin 4 1",
      "Nmin -1 1",
      "grabMass 1 1 1 1",
      "posZ 0 @inf",
      "get massesPos",
      "Zmin 0",
      "Zmax -1",
      "bang",
      "get massesPos",
      "reset",
      "get massesPos",
      "mass a 1 1 0 0 5",
      "get massesPos"}},
};

// A 6 x 6 mesh of velk3D, its corners pinned, struck once and left ringing for 600 steps: the
// float arithmetic of both builds, step by step (a fused multiply-add or another order of
// summing would show in the last digits within a few steps).
Script meshScript()
{
    Script s{"mesh_600_steps", "velk3D", {}};
    const int side = 6;
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            bool corner = (r == 0 || r == side - 1) && (c == 0 || c == side - 1);
            s.lines.push_back(std::string("mass ") + (corner ? "pin 0 " : "net 1 ") + "1.5 " + std::to_string(c) + " " +
                              std::to_string(r) + " " + std::to_string((r * c) % 3) + ".25");
        }
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            int m = r * side + c;
            if (c + 1 < side)
                s.lines.push_back("link h " + std::to_string(m) + " " + std::to_string(m + 1) + " 0.3 0.02");
            if (r + 1 < side)
                s.lines.push_back("link v " + std::to_string(m) + " " + std::to_string(m + side) + " 0.2 0.01 1.5");
        }
    s.lines.push_back("setD2 v 0.001");
    s.lines.push_back("forceZ 14 3.5");
    s.lines.push_back("forceX net 0.01");
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 200; ++i) s.lines.push_back("bang");
        s.lines.push_back("massesPosL");
        s.lines.push_back("massesForcesL");
        s.lines.push_back("get linksLenghtsMean");
        s.lines.push_back("get massesSpeedsStd");
    }
    s.lines.push_back("get massesPos net");
    return s;
}

// 200 mobile masses of velk2D, each linked to each of 200 fixed ones: 40,000 links, which
// "threads 3" steps on three threads (the host's and two helpers) in both builds; each mobile
// mass adds 200 shares in the same order on every thread.
Script threadsScript()
{
    Script s{"threads_3", "velk2D", {"threads 3"}};
    for (int i = 0; i < 200; ++i) {
        const std::string x = std::to_string(i % 20) + ".5", y = std::to_string(i / 20) + ".25";
        s.lines.push_back("mass a 1 1 " + x + " " + y);
        s.lines.push_back("mass b 0 1 " + y + " " + x);
    }
    s.lines.push_back("iLink l a b 0.0005 0.001");
    s.lines.push_back("setL l 2");
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 5; ++i) s.lines.push_back("bang");
        s.lines.push_back("massesPosL");
        s.lines.push_back("massesForcesL");
    }
    s.lines.push_back("get linksLenghtsMean");
    s.lines.push_back("get massesSpeedsStd");
    return s;
}

std::vector<Script> allScripts()
{
    std::vector<Script> all(std::begin(kScripts), std::end(kScripts));
    all.push_back(meshScript());
    all.push_back(threadsScript());
    return all;
}

class CrossHost : public ::testing::TestWithParam<Script> {};

TEST_P(CrossHost, SameLines)
{
    const Script &s = GetParam();
    RunResult pd = runInPd(s);
    ASSERT_PD_OK(pd);
    MaxRun max = runInMax(s);
    ASSERT_TRUE(max.ok) << max.command;
    // a script that prints nothing compares nothing
    ASSERT_FALSE(pd.lines.empty());
    EXPECT_TRUE(SameLines(pd.lines, asInPd(max.lines))) << "Pd above (-), Max below (+); " << max.command;
    RecordProperty("lines", int(pd.lines.size()));
    std::printf("compared %zu lines\n", pd.lines.size());
}

INSTANTIATE_TEST_SUITE_P(Scripts, CrossHost, ::testing::ValuesIn(allScripts()),
                         [](const ::testing::TestParamInfo<Script> &info) { return std::string(info.param.name); });

// Lists longer than Max can carry in one message (outlet_anything() counts atoms in a short):
// up to 32767 atoms they come out alike in both hosts; one atom more, the Windows build
// reports the count and the limit and sends nothing, while Pd sends the whole list. The
// lines of one value per item still fit where a list of two or six per item no longer does.
struct LongList {
    const char *name;
    const char *cls;
    Lines lines;
    std::string refused;  // the selector of the list that is too long for Max
    size_t atoms;  // its count
};
void PrintTo(const LongList &l, std::ostream *os) { *os << l.name; }

Lines repeated(int from, int to, const std::string &format)
{
    Lines lines;
    char text[128];
    for (int i = from; i < to; ++i) {
        std::snprintf(text, sizeof text, format.c_str(), i);
        lines.push_back(text);
    }
    return lines;
}

std::vector<LongList> longLists()
{
    return {
        {"velk_massesPosXL", "velk",
         joined(
             {repeated(0, 32767, "mass a 1 1 %d"), {"massesPosXL", "mass a 1 1 -1", "massesPosXL", "linksLenghtsL"}}),
         "massesPosXL", 32768},
        {"velk2D_massesPosL", "velk2D",
         joined({repeated(0, 16383, "mass a 1 1 %d 0.5"),
                 {"massesPosL", "mass a 1 1 -1 -1", "massesPosL", "massesPosXL", "massesPosYL"}}),
         "massesPosL", 32768},
        {"velk3D_linksPosL", "velk3D",
         joined({repeated(0, 43, "mass a 0 1 %d 0 0"),
                 repeated(0, 127, "mass b 1 1 0 %d 1"),
                 {"iLink l a b 0.1 0", "linksPosL", "link m 0 1 0.1 0", "linksPosL", "linksLenghtsL"}}),
         "linksPosL", 32772},
    };
}

class LongLists : public ::testing::TestWithParam<LongList> {};

TEST_P(LongLists, OnePastWhatMaxCarries)
{
    const LongList &l = GetParam();
    const Script s{l.name, l.cls, l.lines};
    RunResult pd = runInPd(s);
    ASSERT_PD_OK(pd);
    MaxRun max = runInMax(s);
    ASSERT_TRUE(max.ok) << max.command;
    Lines expected;
    int refusals = 0;
    for (const std::string &line : pd.lines) {
        if (startsWith(line, "out0: " + l.refused + " ") && words(line).size() == l.atoms + 2) {
            expected.push_back("error: " + std::string(l.cls) + " - " + l.refused + " : List too long (" +
                               std::to_string(l.atoms) + " atoms, at most 32767 in Max)");
            ++refusals;
        }
        else {
            expected.push_back(line);
        }
    }
    EXPECT_EQ(refusals, 1) << "Pd sends the whole list once";
    EXPECT_TRUE(SameLines(expected, max.lines)) << max.command;
    std::printf("compared %zu lines\n", pd.lines.size());
}

INSTANTIATE_TEST_SUITE_P(Max, LongLists, ::testing::ValuesIn(longLists()),
                         [](const ::testing::TestParamInfo<LongList> &info) { return std::string(info.param.name); });

std::string objdump(const std::string &file)
{
    std::string cmd = std::string("'") + VELK_OBJDUMP + "' -p '" + file + "'";
    FILE *pipe = popen(cmd.c_str(), "r");
    std::string text;
    if (!pipe) return text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) text.append(buf, n);
    if (pclose(pipe) != 0) text.clear();
    return text;
}

// The names a PE file exports, in objdump's order (by name).
Lines exportsOf(const std::string &text)
{
    Lines names;
    size_t table = text.find("[Ordinal/Name Pointer] Table");
    if (table == std::string::npos) return names;
    std::istringstream in(text.substr(table));
    std::string line;
    std::getline(in, line);
    std::smatch m;
    std::regex entry("^\\s*\\[\\s*\\d+\\]\\s+(\\S+)\\s*$");
    while (std::getline(in, line) && std::regex_match(line, m, entry)) names.push_back(m[1]);
    return names;
}

// DLL name -> the functions a PE file imports from it.
std::map<std::string, std::set<std::string>> importsOf(const std::string &text)
{
    std::map<std::string, std::set<std::string>> imports;
    std::istringstream in(text);
    std::string line, dll;
    std::smatch m;
    std::regex name("^\\s*DLL Name: (\\S+)"), function("^\\s*[0-9a-f]+\\s+\\d+\\s+(\\S+)\\s*$");
    while (std::getline(in, line)) {
        if (std::regex_search(line, m, name)) {
            dll = m[1];
            imports[dll];
        }
        else if (line.find_first_not_of(" \t") == std::string::npos) {
            dll.clear();
        }
        else if (!dll.empty() && std::regex_match(line, m, function)) {
            imports[dll].insert(m[1]);
        }
    }
    return imports;
}

const char *const kObjects[] = {"velk", "velk2D", "velk3D", "velk~", "velk2D~", "velk3D~"};

// What each DLL offers Max and asks of Windows: Max's two entry points; the two Max DLLs, the
// system and the C runtime, no MinGW runtime DLL beside them. And the stand-in offers exactly
// what the six import from Max and MSP, and its own functions for the host.
TEST(WindowsBuild, ExportsOnlyTheEntryPointsAndImportsOnlyMaxAndTheSystem)
{
    std::set<std::string> fromMax, fromMaxAudio;
    for (const char *name : kObjects) {
        std::string text = objdump(std::string(VELK_MAX_EXTERNALS) + "/" + name + ".mxe64");
        ASSERT_FALSE(text.empty()) << name;
        EXPECT_EQ(exportsOf(text), (Lines{"ext_main", "main"})) << name;
        auto imports = importsOf(text);
        Lines dlls;
        for (const auto &[dll, functions] : imports) dlls.push_back(dll);
        EXPECT_EQ(dlls, (Lines{"KERNEL32.dll", "MaxAPI.dll", "MaxAudio.dll", "msvcrt.dll"})) << name;
        fromMax.insert(imports["MaxAPI.dll"].begin(), imports["MaxAPI.dll"].end());
        fromMaxAudio.insert(imports["MaxAudio.dll"].begin(), imports["MaxAudio.dll"].end());
    }
    std::set<std::string> standin, standinAudio;
    for (const std::string &e : exportsOf(objdump(std::string(VELK_MAX_EXTERNALS) + "/MaxAPI.dll")))
        if (e.rfind("standin_", 0) != 0) standin.insert(e);
    for (const std::string &e : exportsOf(objdump(std::string(VELK_MAX_EXTERNALS) + "/MaxAudio.dll")))
        if (e.rfind("standin_", 0) != 0) standinAudio.insert(e);
    EXPECT_EQ(standin, fromMax);
    EXPECT_EQ(standinAudio, fromMaxAudio);
}

// flext enters an object's critical region for every message, and the object leaves it while
// an answer goes out: an answer sent back into the object from its outlet enters the region
// afresh, never inside it (the stand-in also checks, for every script, that no object sends
// from inside its own region).
TEST(StandIn, AnAnswerLeavesTheObjectsRegion)
{
    MaxRun r = runInMax(
        Script{"regions", "velk2D", {"#regions", "#on 1 Mass get massesPos $1", "mass a 1 1 0 0", "#regions"}});
    ASSERT_TRUE(r.ok) << r.command;
    EXPECT_EQ(r.lines, (Lines{"host: deepest critical region nesting 1", "out1: Mass 0 a 1 1 0 0",
                              "out0: massesPosNo 0 0 0", "host: deepest critical region nesting 1"}));
}

// The objects compute in one float mode, subnormal floats flushed, whatever the mode of the
// thread that sends: the same lines as Pd's with the thread's flush bits off (Max's default)
// and on, the thread's own mode back after the messages, and the patch in it during every
// answer (the host prints a line for an answer in another mode).
TEST(WindowsBuild, TheFloatModeIsTheObjectsWhateverTheThreads)
{
    const Script s{"float_mode",
                   "velk2D",
                   {"mass a 1 1e10 0 0", "mass b 1 1 3e-38 0", "mass c 0 1 0 0", "link l 1 2 0.3 0", "setL l 0",
                    "forceY a 1e-30", "bang", "get massesPos", "bang", "get massesPos", "massesForcesL",
                    "get linksLenghts"}};
    RunResult pd = runInPd(s);
    ASSERT_PD_OK(pd);
    for (const char *mode : {"", "#denormals flush"}) {
        Script watched = s;
        watched.lines.insert(watched.lines.begin(), "#mode");
        watched.lines.push_back("#mode");
        MaxRun r = runInMax(watched, mode);
        ASSERT_TRUE(r.ok) << r.command;
        ASSERT_GE(r.lines.size(), 2u);
        EXPECT_EQ(r.lines.front(), r.lines.back()) << "the thread's mode changed";
        EXPECT_TRUE(SameLines(pd.lines, Lines(r.lines.begin() + 1, r.lines.end() - 1))) << mode;
    }
}

// What Windows reads of each DLL's version resource (GetFileVersionInfo, under Wine).
TEST(WindowsBuild, EachObjectHasAVersionResource)
{
    for (const std::string cls : kObjects) {
        MaxRun r = runMaxLines({"#version " + cls});
        ASSERT_TRUE(r.ok) << r.command;
        const std::string v = VELK_VERSION, at = "host: " + cls + ".mxe64 ";
        const std::string what = cls.back() == '~' ? "point masses joined by spring-damper links, stepped once per "
                                                     "audio sample, for Max"
                                                   : "point masses joined by spring-damper links, for Max";
        EXPECT_EQ(r.lines,
                  (Lines{at + "file version " + v + ".0", at + "FileDescription: " + cls + ": " + what,
                         at + "FileVersion: " + v, at + "ProductName: velk", at + "ProductVersion: " + v,
                         at + "InternalName: " + cls, at + "OriginalFilename: " + cls + ".mxe64",
                         at + "LegalCopyright: GPL-2.0-or-later"}));
    }
}

// The texts Max shows when the pointer rests on an inlet or an outlet (the assist method): a
// signal object's signal inlets, the left one taking the messages too, then its signal
// outlets, then the message outlets.
TEST(WindowsBuild, EachObjectTellsMaxWhatItsInletsAndOutletsCarry)
{
    for (const char *cls : {"velk", "velk2D", "velk3D"}) {
        MaxRun r = runInMax(Script{"assist", cls, {"#assist"}});
        ASSERT_TRUE(r.ok) << r.command;
        EXPECT_EQ(r.lines, (Lines{"host: assist inlet 0: bang, reset, etc.", "host: assist outlet 0: infos on masses",
                                  "host: assist outlet 1: control"}))
            << cls;
    }
    for (const char *cls : {"velk~ 2 1", "velk2D~ 1 0", "velk3D~"}) {
        MaxRun r = runInMax(Script{"assist", cls, {"#assist"}});
        ASSERT_TRUE(r.ok) << r.command;
        const std::map<std::string, Lines> expected = {
            {"velk~ 2 1",
             {"host: assist inlet 0: signal 1 (drive), bang, reset, etc.", "host: assist inlet 1: signal 2 (drive)",
              "host: assist outlet 0: signal 1 (tap)", "host: assist outlet 1: infos on masses",
              "host: assist outlet 2: control"}},
            {"velk2D~ 1 0",
             {"host: assist inlet 0: signal 1 (drive), bang, reset, etc.", "host: assist outlet 0: infos on masses",
              "host: assist outlet 1: control"}},
            {"velk3D~",
             {"host: assist inlet 0: signal 1 (drive), bang, reset, etc.", "host: assist outlet 0: signal 1 (tap)",
              "host: assist outlet 1: infos on masses", "host: assist outlet 2: control"}},
        };
        EXPECT_EQ(r.lines, expected.at(cls)) << cls;
    }
}

// A float message whose first atom is a symbol reaches the object in Max, which reports it as
// unknown, as any float message; in Pd it never reaches an object: Pd refuses it itself (the
// host tests' ObjectN.MessagesWithExtraAtoms).
TEST(WindowsBuild, AFloatMessageOfSymbolsIsUnknown)
{
    MaxRun r = runInMax(Script{"float", "velk2D", {"float a b", "mass a 1 1 0 0", "infosL"}});
    ASSERT_TRUE(r.ok) << r.command;
    EXPECT_EQ(r.lines,
              (Lines{"error: velk2D - float : Unknown message", "out1: Mass 0 a 1 1 0 0", "out1: Mass 0 a 1 1 0 0"}));
}

// Current Max looks for ext_main first; older Max calls main. Either registers the class.
TEST(WindowsBuild, EachObjectStartsFromMainAsWellAsFromExtMain)
{
    for (int k = 0; k < 6; ++k) {
        std::string at;
        for (int i = 0; i <= k % 3; ++i) at += " 1";
        MaxRun r = runInMax(Script{"main", kObjects[k], {"mass a 1 1" + at}}, "#entry main\n");
        ASSERT_TRUE(r.ok) << r.command;
        EXPECT_EQ(r.lines, (Lines{"out1: Mass 0 a 1 1" + at})) << kObjects[k];
    }
}

std::string slurp(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// cmake --install of the Windows build writes one Max package folder, velk/, whose objects
// load and answer from there.
TEST(MaxPackage, InstallsIntoAPrefixAndItsObjectsLoad)
{
    const std::string prefix = VELK_INSTALL_SCRATCH;
    ASSERT_EQ(std::system(("rm -rf '" + prefix + "'").c_str()), 0);
    const std::string install = std::string("'") + VELK_CMAKE_COMMAND + "' --install '" + VELK_MAX_BUILD_DIR +
                                "' --prefix '" + prefix + "' --component velk > /dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0) << install;

    FILE *pipe = popen(("cd '" + prefix + "' && find velk -type f | sort").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    Lines files;
    char buf[1024];
    while (std::fgets(buf, sizeof buf, pipe)) {
        std::string f = buf;
        f.erase(f.find_last_not_of("\r\n") + 1);
        files.push_back(f);
    }
    pclose(pipe);
    Lines expected = {"velk/LICENSE", "velk/README.md", "velk/package-info.json", "velk/examples/net.maxpat",
                      "velk/examples/string.maxpat"};
    for (const std::string object : kObjects) {
        expected.push_back("velk/docs/refpages/" + object + ".maxref.xml");
        expected.push_back("velk/externals/" + object + ".mxe64");
        expected.push_back("velk/help/" + object + ".maxhelp");
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files, expected);
    // valid JSON, naming only what this build makes: 64-bit Windows
    const std::string read = "python3 -c 'import json, sys; d = json.load(open(sys.argv[1])); "
                             "print(d[\"name\"], d[\"version\"], json.dumps(d[\"os\"], sort_keys=True))' '" +
                             prefix + "/velk/package-info.json'";
    pipe = popen(read.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string info;
    while (std::fgets(buf, sizeof buf, pipe)) info += buf;
    EXPECT_EQ(pclose(pipe), 0) << slurp(prefix + "/velk/package-info.json");
    EXPECT_EQ(info, std::string("velk ") + VELK_VERSION +
                        " {\"windows\": {\"min_version\": \"none\", \"platform\": [\"x64\"]}}\n");

    for (int k = 0; k < 6; ++k) {
        std::string at;
        for (int i = 0; i <= k % 3; ++i) at += " 0.5";
        Script s{"installed", kObjects[k], {"mass a 1 1" + at, "infosL"}};
        setenv("VELK_MAX_EXTERNALS", (prefix + "/velk/externals").c_str(), 1);
        MaxRun r = runInMax(s);
        unsetenv("VELK_MAX_EXTERNALS");
        ASSERT_TRUE(r.ok) << r.command;
        // the creation echo, then infosL's description of the same mass
        EXPECT_EQ(r.lines, (Lines{"out1: Mass 0 a 1 1" + at, "out1: Mass 0 a 1 1" + at})) << kObjects[k];
    }
}

}  // namespace
}  // namespace velk::pdtest
