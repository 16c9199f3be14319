#!/usr/bin/env python3
"""Writes the Max help patchers help/velk.maxhelp, help/velk2D.maxhelp and help/velk3D.maxhelp
(Max patcher JSON), with the content of the Pd help patches: a live example, the wrong messages
with the reports they print, and a reference of every message.

    python3 help/make_maxhelp.py           writes the three files
    python3 help/make_maxhelp.py --check   exits 1 if a file differs from what it would write

A new message is one line in MESSAGES. Text in {braces} depends on the dimension:
{xy} the coordinate names ("x", "x y", "x y z"), {pos} a position ("0", "0 0", "0 0 0"),
{dir} a direction ("1", "1 0", "1 0 0"), {dira} its names ("xa", "xa ya", "xa ya za"), {axes} the
axis names ("X", "X, Y", "X, Y, Z"), {yz} " Y", " Y Z" after X, {n} the dimension.
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CLASSES = {1: "velk", 2: "velk2D", 3: "velk3D"}
AXES = "XYZ"

# (group, selector, lowest dimension, arguments, what it does, example box or None)
MESSAGES = [
    ("building", "mass", 1, "Id mobile M {xy}", "one mass, fixed when mobile is 0, else mobile (echo: Mass).", "mass extra 1 1 {pos}"),
    ("building", "link", 1, "Id No/Id1 No/Id2 K D1 [pow [Lmin [Lmax]]]", "a link between two numbered masses (Link), or one for every pair taken from two Ids (iLink).", "link extra 1 3 0.1 0.01"),
    ("building", "iLink", 1, "Id Id1 Id2 K D1 [pow [Lmin [Lmax]]]", "one link for every pair of masses of Id1 and Id2 (iLink).", "iLink cross end string 0.01 0"),
    ("building", "tLink", 1, "Id No/Id1 No/Id2 K D1 {dira} [pow [Lmin [Lmax]]]", "tangential link, measuring and acting along the given direction only (tLink, or iLink for Ids).", "tLink along 0 2 0.1 0 {dir}"),
    ("building", "nLink", 1, "Id No/Id1 No/Id2 K D1 {dira} [pow [Lmin [Lmax]]]", "normal link, acting across the given normal (nLink).", "nLink across 1 3 0.1 0 {dir}"),
    ("driving masses", "forceX", 1, "No/Id value", "sets the X force for the next step only (it overwrites).", "forceX 2 0.1"),
    ("driving masses", "forceY", 2, "No/Id value", "the same along Y.", "forceY 2 0.2"),
    ("driving masses", "forceZ", 3, "No/Id value", "the same along Z.", "forceZ 2 0.2"),
    ("driving masses", "forceN", 1, "axis No/Id value", "the same, with an axis number (1 = X).", "forceN 1 string 0.05"),
    ("driving masses", "posX", 1, "No/Id value", "places the masses on X, at rest along it (within the limits).", "posX 2 2.5"),
    ("driving masses", "posY", 2, "No/Id value", "the same on Y.", "posY 2 0.5"),
    ("driving masses", "posZ", 3, "No/Id value", "the same on Z.", "posZ 2 0.5"),
    ("driving masses", "posN", 1, "axis No/Id value", "the same, with an axis number.", "posN 1 2 2"),
    ("driving masses", "Xmin", 1, "value", "lower bound of X (default -1e+10), from the next step on, kept through reset.", "Xmin -10"),
    ("driving masses", "Xmax", 1, "value", "upper bound of X (default 1e+10).", "Xmax 10"),
    ("driving masses", "Ymin", 2, "value", "lower bound of Y.", "Ymin -1"),
    ("driving masses", "Ymax", 2, "value", "upper bound of Y.", "Ymax 1"),
    ("driving masses", "Zmin", 3, "value", "lower bound of Z.", "Zmin -1"),
    ("driving masses", "Zmax", 3, "value", "upper bound of Z.", "Zmax 1"),
    ("driving masses", "Nmin", 1, "axis value", "a lower bound, with an axis number.", "Nmin 1 -10"),
    ("driving masses", "Nmax", 1, "axis value", "an upper bound, with an axis number.", "Nmax 1 10"),
    ("driving masses", "setFixed", 1, "No/Id", "pins the masses.", "setFixed 2"),
    ("driving masses", "setMobile", 1, "No/Id", "frees them.", "setMobile 2"),
    ("driving masses", "setMassId", 1, "No/Id NewId", "moves the masses to another Id.", "setMassId 2 middle"),
    ("driving masses", "grabMass", 2, "X Y click", "drags with a pointer: click 1 takes the mass nearest to (X, Y) and keeps moving it there, any other click lets go.", "grabMass 2 0.8 1"),
    ("tuning links", "setK", 1, "No/Id value", "stiffness K.", "setK spring 0.2"),
    ("tuning links", "setD", 1, "No/Id value", "length damping D1.", "setD spring 0.01"),
    ("tuning links", "setD2", 1, "Id value", "speed damping D2 (0 at creation), by Id only.", "setD2 spring 0.001"),
    ("tuning links", "setL", 1, "No/Id value", "rest length L.", "setL spring 0.5"),
    ("tuning links", "setLinkId", 1, "No/Id NewId", "moves the links to another Id.", "setLinkId 0 left"),
    ("queries", "get", 1, "key [No/Id ...]", "answers on the left outlet, one message per item: massesPos massesSpeeds massesForces (nr {xy}), linksPos (nr and both ends), linksLenghts (nr length); get massesPos 3 answers massesPosNo 3 ..., get massesPos foo massesPosId foo ... The keys massesPosMean massesPosStd (and the same for massesSpeeds, massesForces, linksLenghts) answer once, under their own name.", "get massesPos 2"),
    ("list outputs", "massesPosL", 1, "", "all positions in one flat list, by mass number.", "massesPosL"),
    ("list outputs", "massesPosXL", 1, "", "X of every mass.", "massesPosXL"),
    ("list outputs", "massesPosYL", 2, "", "Y of every mass.", "massesPosYL"),
    ("list outputs", "massesPosZL", 3, "", "Z of every mass.", "massesPosZL"),
    ("list outputs", "massesForcesL", 1, "", "force applied by the last step, {n} values a mass. The list outputs refuse once a mass has been deleted, until reset.", "massesForcesL"),
    ("list outputs", "massesSpeedsL", 1, "", "speed of every mass, {n} values a mass.", "massesSpeedsL"),
    ("list outputs", "linksPosL", 1, "", "both ends of every link, by link number.", "linksPosL"),
    ("list outputs", "linksLenghtsL", 1, "", "length of every link, by link number.", "linksLenghtsL"),
    ("whole model", "bang", 1, "", "one simulation step: all links add their forces, then every mass moves. Prints nothing.", "bang"),
    ("whole model", "infosL", 1, "", "describes every mass (Mass ...), then every link (Link ...), on the right outlet.", "infosL"),
    ("deleting", "deleteLink", 1, "link number", "Link deleted and its description on the right outlet, then the link goes.", "deleteLink 3"),
    ("deleting", "deleteMass", 1, "mass number", "Link deleted for every attached link, then Mass deleted and its description.", "deleteMass 4"),
    ("whole model", "save", 1, "", "sends the whole model on the right outlet as restoreLimits, restoreMass, restoreLink and restoreNumbers messages, which rebuild it exactly in an empty object.", "save"),
    ("whole model", "restoreLimits", 1, "min max per axis", "restores the limits (numbers as sent by save: plain, or x and 8 hex digits of the bits).", None),
    ("whole model", "restoreMass", 1, "nr Id mobile M pos pos2 speed force lastForce", "restores one mass under its number.", None),
    ("whole model", "restoreLink", 1, "nr Id kind mass1 mass2 K D1 D2 L prevLength pow Lmin Lmax dir1 dir2", "restores one link under its number.", None),
    ("whole model", "restoreNumbers", 1, "nextMassNr nextLinkNr massDeleted", "restores the numbering.", None),
    ("whole model", "reset", 1, "", "deletes everything; numbering restarts at 0, the axis limits are kept. Answers Reset on the right outlet.", "reset"),
    ("whole model", "threads", 1, "n", "how many threads step a big model (from about 16k links and masses): 0 automatic (one less than the cores, the default), 1 only Max's own, at most 64. The steps are the same, bit for bit, whatever n; kept through reset, not saved. Answers nothing.", "threads 1"),
]

# (message, report as it shows in the Max window); {c} is the class name
WRONG = [
    ("mass a 1 1", "mass : Id mobile mass X{yz}"),
    ("setK 99 0.5", "{c} - setK : Index not found"),
    ("get foo", "{c} - get : Syntax error"),
    ("forceX 2", "{c} - forceX Syntax : Id/Nomass value"),
    ("deleteMass 1 2", "{c} - deleteMass Syntax : Nomass"),
]

# (title, text): how the model moves, and what it says
ABOUT = [
    ("How the model moves",
     "A mass is mobile (moved by forces, with inverse mass 1/M, or 1 when M is 0) or fixed. Each bang "
     "integrates positions with the position Verlet rule x <- 2x - x_prev + F/M, then clamps them to the "
     "axis limits. One bang is one unit of time: there is no time-step parameter."),
    ("",
     "The spring force is K * |l - L|^pow, with the sign of l - L, where l is the length and L the rest "
     "length. D1 damps the change of length from one step to the next, and D2 damps each end mass's own "
     "speed. A link acts only while its length lies in [Lmin, Lmax]. Forces set by forceX and the like act "
     "during the next step only, and are then cleared."),
    ("Descriptions on the right outlet",
     "Mass nr Id mobile M {xy} - mobile is 1 or 0, M the value given at creation. Link nr Id mass1 mass2 K "
     "D1 [direction] [pow [Lmin [Lmax]]] - the direction ({n} values, the weights the link uses per axis) "
     "only for tangential and normal links; the tail leaves out trailing defaults. The same layouts follow "
     "iLink, tLink and nLink (creation), Mass deleted and Link deleted (deletion)."),
    ("Answering the object from its own outlets",
     "Every answer leaves the object while the message that caused it is still being handled, so a patch "
     "may send the object messages back from its outlets, even ones that create or delete masses and "
     "links, or reset. A mass or link is filed before its echo goes out, so a receiver of the echo can "
     "already select it."),
]

CHAR_W = 7.0   # Arial 12 in Max, a generous average
LINE_H = 15.0


def fill(text, n):
    xy = " ".join("xyz"[:n])
    return (text.replace("{xy}", xy)
                .replace("{pos}", " ".join(["0"] * n))
                .replace("{dir}", " ".join(["1"] + ["0"] * (n - 1)))
                .replace("{dira}", " ".join(a.lower() + "a" for a in AXES[:n]))
                .replace("{axes}", ", ".join(AXES[:n]))
                .replace("{yz}", "".join(" " + a for a in AXES[1:n]))
                .replace("{n}", str(n)))


class Patcher:
    def __init__(self):
        self.boxes = []
        self.lines = []

    def _add(self, box):
        box["id"] = "obj-%d" % (len(self.boxes) + 1)
        self.boxes.append({"box": box})
        return box["id"]

    def comment(self, x, y, text, width=None):
        width = width or min(CHAR_W * len(text) + 10, 420.0)
        lines = max(1, math.ceil(CHAR_W * len(text) / (width - 10)))
        box = {"maxclass": "comment", "text": text, "numinlets": 1, "numoutlets": 0,
               "patching_rect": [x, y, width, LINE_H * lines + 7]}
        if lines > 1:
            box["linecount"] = lines
        return self._add(box), y + LINE_H * lines + 7

    def message(self, x, y, text, varname=None):
        box = {"maxclass": "message", "text": text, "numinlets": 2, "numoutlets": 1, "outlettype": [""],
               "patching_rect": [x, y, CHAR_W * len(text) + 16, 22.0]}
        if varname:
            box["varname"] = varname
        return self._add(box), y + 22

    def obj(self, x, y, text, inlets, outlets, types=None, varname=None):
        box = {"maxclass": "newobj", "text": text, "numinlets": inlets, "numoutlets": outlets,
               "outlettype": types if types is not None else [""] * outlets,
               "patching_rect": [x, y, CHAR_W * len(text) + 16, 22.0]}
        if varname:
            box["varname"] = varname
        return self._add(box), y + 22

    def toggle(self, x, y):
        return self._add({"maxclass": "toggle", "numinlets": 1, "numoutlets": 1, "outlettype": ["int"],
                          "parameter_enable": 0, "patching_rect": [x, y, 24.0, 24.0]}), y + 24

    def connect(self, a, outlet, b, inlet):
        self.lines.append({"patchline": {"source": [a, outlet], "destination": [b, inlet]}})

    def json(self, width, height):
        return {"patcher": {
            "fileversion": 1,
            "appversion": {"major": 8, "minor": 5, "revision": 0, "architecture": "x64", "modernui": 1},
            "classnamespace": "box",
            "rect": [50.0, 80.0, width, height],
            "bglocked": 0, "openinpresentation": 0,
            "default_fontsize": 12.0, "default_fontface": 0, "default_fontname": "Arial",
            "gridonopen": 1, "gridsize": [15.0, 15.0], "gridsnaponopen": 1, "objectsnaponopen": 1,
            "statusbarvisible": 2, "toolbarvisible": 1, "boxanimatetime": 200,
            "description": "", "digest": "", "tags": "",
            "boxes": self.boxes, "lines": self.lines,
        }}


def build_messages(n):
    coords = [[str(i)] + ["0"] * (n - 1) for i in range(5)]
    masses = ["mass end 0 1 %s" % " ".join(coords[0])]
    masses += ["mass string 1 1 %s" % " ".join(coords[i]) for i in (1, 2, 3)]
    masses += ["mass end 0 1 %s" % " ".join(coords[4])]
    links = ["link spring %d %d 0.2 0.01" % (i, i + 1) for i in range(4)]
    return ["reset"] + masses + links + ["setL spring 0.5"]


def patcher(n):
    cls = CLASSES[n]
    p = Patcher()
    ids = {}
    # ---- title and live example (left column)
    x, y = 15.0, 10.0
    _, y = p.comment(x, y, "%s - point masses joined by spring-damper links, in %d-D" % (cls, n), 520)
    _, y = p.comment(x, y + 5, ("[%s] holds a network of point masses joined by spring-damper links. Every bang moves "
                               "the network on by one simulation step. You build the network with messages, drive it "
                               "(push, place, pin, free or drag masses, bound the space, retune the links) and read its "
                               "state back as messages: positions, speeds and forces of masses, link lengths, their means "
                               "and spreads, or flat lists of positions. [velk], [velk2D] and [velk3D] differ only in "
                               "the number of dimensions (%s here).") % (cls, fill("{axes}", n)), 520)
    y += 15
    _, y = p.comment(x, y, ("1) build a string: two fixed masses (Id end) with three mobile ones (Id string) between "
                            "them, joined by four links (Id spring), then halve the rest length of the links, so that "
                            "the string is under tension:"), 520)
    build, y = p.message(x, y + 4, ", ".join(build_messages(n)), varname="build")
    p.boxes[-1]["box"]["patching_rect"][2] = 520.0
    p.boxes[-1]["box"]["patching_rect"][3] = 22.0 + 15.0 * 5
    p.boxes[-1]["box"]["linecount"] = 6
    y += 15.0 * 5 + 15
    _, y = p.comment(x, y, "2) run it: one step per bang, then ask for the positions:", 520)
    tog, _ = p.toggle(x, y + 4)
    p.comment(x + 30, y + 6, "<= on/off", 80)
    metro, y = p.obj(x, y + 34, "metro 20", 2, 1, ["bang"])
    p.connect(tog, 0, metro, 0)
    step, _ = p.message(x + 120, y - 22, "bang", varname="live")
    p.comment(x + 170, y - 22, "<= one step", 90)
    y += 15
    _, y = p.comment(x, y, "3) pluck it, drive and tune it, ask:", 520)
    live = [step]
    row_y = y + 4
    for i, text in enumerate(["forceY 2 0.2" if n >= 2 else "forceX 2 0.2",
                              "posY 2 0.5" if n >= 2 else "posX 2 2.5",
                              "setFixed 2", "setMobile 2", "setK spring 0.05", "setK spring 0.2",
                              "get massesPos 2", "get massesSpeeds string", "get linksLenghts",
                              "massesPosL", "infosL"]):
        col, row = i % 2, i // 2
        b, _ = p.message(x + col * 260, row_y + row * 30, text, varname="live")
        live.append(b)
    y = row_y + 6 * 30 + 10
    velk, y = p.obj(x + 40, y + 10, cls, 1, 2, varname="live-object")
    p.comment(x + 40 + CHAR_W * len(cls) + 26, y - 22, "<= bang, reset, etc.", 150)
    p.connect(build, 0, velk, 0)
    p.connect(metro, 0, velk, 0)
    for b in live:
        p.connect(b, 0, velk, 0)
    info, _ = p.obj(x + 40, y + 40, "print %s-info" % cls, 1, 0, [])
    ctrl, _ = p.obj(x + 280, y + 40, "print %s-control" % cls, 1, 0, [])
    p.connect(velk, 0, info, 0)
    p.connect(velk, 1, ctrl, 0)
    y += 70
    _, y = p.comment(x, y, ("left outlet: infos on masses - the answers of get and the list outputs. "
                            "Right outlet: control - Reset, and the descriptions of masses and links "
                            "(Mass, Link, iLink, tLink, nLink, Mass deleted, Link deleted). "
                            "The answers show in the Max window."), 520)
    y += 10
    _, y = p.comment(x, y, ("Numbers: whole numbers are int atoms in Max, others float; the objects read both. "
                            "A number naming a mass or link is truncated (2.7 means 2). Masses and links are numbered "
                            "from 0 in creation order; a deleted number is not given out again until reset. "
                            "No/Id: a number selects the one mass or link with that number, a symbol every one of "
                            "that Id, in the order of their numbers. Creation arguments are ignored."), 520)
    bottom = y

    # ---- wrong messages (middle column)
    x, y = 570.0, 10.0
    _, y = p.comment(x, y, ("4) wrong messages: each one prints a report in the Max window and changes nothing:"), 330)
    y += 6
    for i, (text, report) in enumerate(WRONG, 1):
        b, y = p.message(x, y, text, varname="wrong-%d" % i)
        p.connect(b, 0, velk, 0)
        _, y = p.comment(x + 10, y + 2, fill(report, n).replace("{c}", cls), 330)
        p.boxes[-1]["box"]["varname"] = "wrong-%d-report" % i
        y += 10
    # how the model moves, and what it says
    for title, text in ABOUT:
        if title:
            _, y = p.comment(x, y + 12, title, 330)
        _, y = p.comment(x, y + 4, fill(text, n), 330)
    bottom = max(bottom, y)

    # ---- reference (right column): every message of the class
    x, y = 930.0, 10.0
    _, y = p.comment(x, y, "Reference: every message, each with an example (try them on the example's object):", 560)
    group = None
    for g, sel, lowest, args, what, example in MESSAGES:
        if n < lowest:
            continue
        if sel == "nLink" and n == 1:  # in the table, but there is no normal in 1-D
            what = "normal link: only reports an error in 1-D (No normal Link in 1D)."
            example = None
        if g != group:
            group = g
            _, y = p.comment(x, y + 8, group + ":", 200)
        text = (sel + " " + fill(args, n)).strip() + " - " + fill(what, n)
        if example:
            b, _ = p.message(x, y, fill(example, n), varname="reference")
            p.connect(b, 0, velk, 0)
            _, y2 = p.comment(x + 240, y, text, 340)
        else:
            _, y2 = p.comment(x + 240, y, text, 340)
        y = max(y + 24, y2) + 4
    bottom = max(bottom, y)
    return p.json(1540.0, min(bottom + 40, 1000.0))


def text_of(n):
    return json.dumps(patcher(n), indent="\t", sort_keys=False) + "\n"


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for n, cls in CLASSES.items():
        path = os.path.join(HERE, cls + ".maxhelp")
        text = text_of(n)
        if check:
            with open(path, encoding="utf-8") as f:
                if f.read() != text:
                    stale.append(path)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if stale:
        print("not up to date (run python3 help/make_maxhelp.py): " + " ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
