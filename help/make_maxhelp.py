#!/usr/bin/env python3
"""Writes what Max shows of the objects, from the objects' message table and one table of texts:

  help/velk.maxhelp, velk2D.maxhelp, velk3D.maxhelp     the help patchers, in tabs
  help/velk~.maxhelp, velk2D~.maxhelp, velk3D~.maxhelp  those of the signal objects
  help/velk.maxref.xml ... velk3D~.maxref.xml           the reference pages, in Max's format
  examples/max/string.maxpat, net.maxpat                examples for Max

    python3 help/make_maxhelp.py [--messages FILE]           writes them
    python3 help/make_maxhelp.py [--messages FILE] --check   exits 1 if a file differs

FILE is the message table as the build writes it (tests/max/message_list.cpp, from
object/messages.h), by default build/tests/max/messages.txt: which selectors each class answers,
and their argument counts and shapes. MESSAGES below holds what each message does, its
arguments and an example; a selector of the table without a line there, a line for a selector
the table does not have, or arguments that disagree with the table's counts stop the script.

Text in {braces} depends on the dimension: {xy} the coordinate names ("x", "x y", "x y z"),
{pos} a position ("0", "0 0", "0 0 0"), {dir} a direction ("1", "1 0", "1 0 0"), {dira} its
names ("xa", "xa ya", "xa ya za"), {axes} the axis names ("X", "X, Y", "X, Y, Z"), {yz} " Y",
" Y Z" after X, {n} the dimension, {limits} "Xmin Xmax" and so on for each axis, {v:name} the
name once per axis ("posX posY").
"""
import json
import math
import os
import re
import sys
from xml.sax.saxutils import escape, quoteattr

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
CLASSES = {1: "velk", 2: "velk2D", 3: "velk3D"}
SIGNAL_CLASSES = {1: "velk~", 2: "velk2D~", 3: "velk3D~"}
ALL_CLASSES = list(CLASSES.values()) + list(SIGNAL_CLASSES.values())


def dimension(cls):
    return {c: n for n, c in list(CLASSES.items()) + list(SIGNAL_CLASSES.items())}[cls]


def is_signal(cls):
    return cls.endswith("~")
AXES = "XYZ"

# The tabs of a help patcher past the first, in order: (name, title); a tab without messages of
# the class is left out (signals: the signal objects' own).
TABS = [
    ("signals", "Signal inlets and outlets"),
    ("building", "Building and deleting"),
    ("driving", "Driving masses"),
    ("limits", "Limits of the space"),
    ("tuning", "Tuning links"),
    ("asking", "Asking: get and the list outputs"),
    ("model", "The whole model"),
]

# (tab, selector, arguments, what it does, example box or None)
MESSAGES = [
    ("building", "mass", "Id mobile M {xy}", "Makes one mass, fixed when mobile is 0, else mobile (echo: Mass).", "mass extra 1 1 {pos}"),
    ("building", "link", "Id No/Id1 No/Id2 K D1 [pow [Lmin [Lmax]]]", "Makes a link between two numbered masses (Link), or one for every pair taken from two Ids (iLink).", "link extra 1 3 0.1 0.01"),
    ("building", "iLink", "Id Id1 Id2 K D1 [pow [Lmin [Lmax]]]", "Makes one link for every pair of masses of Id1 and Id2 (iLink).", "iLink cross end string 0.01 0"),
    ("building", "tLink", "Id No/Id1 No/Id2 K D1 {dira} [pow [Lmin [Lmax]]]", "Makes a tangential link, measuring and acting along the given direction only (tLink, or iLink for Ids).", "tLink along 0 2 0.1 0 {dir}"),
    ("building", "nLink", "Id No/Id1 No/Id2 K D1 {dira} [pow [Lmin [Lmax]]]", "Makes a normal link, acting across the given normal (nLink).", "nLink across 1 3 0.1 0 {dir}"),
    ("building", "deleteLink", "nr", "Deletes a link by number: Link deleted and its description on the right outlet, then the link goes.", "deleteLink 3"),
    ("building", "deleteMass", "nr", "Deletes a mass by number: Link deleted for every attached link, then Mass deleted and its description.", "deleteMass 4"),
    ("driving", "forceX", "No/Id value", "Sets the X force for the next step only (it overwrites).", "forceX 2 0.1"),
    ("driving", "forceY", "No/Id value", "The same along Y.", "forceY 2 0.2"),
    ("driving", "forceZ", "No/Id value", "The same along Z.", "forceZ 2 0.2"),
    ("driving", "forceN", "axis No/Id value", "The same, with an axis number (1 = X).", "forceN 1 string 0.05"),
    ("driving", "posX", "No/Id value", "Places the masses on X, at rest along it (within the limits).", "posX 2 2.5"),
    ("driving", "posY", "No/Id value", "The same on Y.", "posY 2 0.5"),
    ("driving", "posZ", "No/Id value", "The same on Z.", "posZ 2 0.5"),
    ("driving", "posN", "axis No/Id value", "The same, with an axis number.", "posN 1 2 2"),
    ("driving", "setFixed", "No/Id", "Pins the masses.", "setFixed 2"),
    ("driving", "setMobile", "No/Id", "Frees them.", "setMobile 2"),
    ("driving", "setMassId", "No/Id NewId", "Moves the masses to another Id.", "setMassId 2 middle"),
    ("driving", "grabMass", "X Y click", "Drags with a pointer: click 1 takes the mass nearest to (X, Y) and keeps moving it there, any other click lets go.", "grabMass 2 0.8 1"),
    ("limits", "Xmin", "value", "Sets the lower bound of X (default -1e+10), from the next step on; kept through reset.", "Xmin -10"),
    ("limits", "Xmax", "value", "Sets the upper bound of X (default 1e+10).", "Xmax 10"),
    ("limits", "Ymin", "value", "Sets the lower bound of Y.", "Ymin -1"),
    ("limits", "Ymax", "value", "Sets the upper bound of Y.", "Ymax 1"),
    ("limits", "Zmin", "value", "Sets the lower bound of Z.", "Zmin -1"),
    ("limits", "Zmax", "value", "Sets the upper bound of Z.", "Zmax 1"),
    ("limits", "Nmin", "axis value", "Sets a lower bound, with an axis number.", "Nmin 1 -10"),
    ("limits", "Nmax", "axis value", "Sets an upper bound, with an axis number.", "Nmax 1 10"),
    ("tuning", "setK", "No/Id value", "Sets the stiffness K.", "setK spring 0.2"),
    ("tuning", "setD", "No/Id value", "Sets the length damping D1.", "setD spring 0.01"),
    ("tuning", "setD2", "Id value", "Sets the speed damping D2 (0 at creation), by Id only.", "setD2 spring 0.001"),
    ("tuning", "setL", "No/Id value", "Sets the rest length L.", "setL spring 0.5"),
    ("tuning", "setLinkId", "No/Id NewId", "Moves the links to another Id.", "setLinkId 0 left"),
    ("asking", "get", "key [No/Id ...]", "Answers on the left outlet, one message per item: massesPos massesSpeeds massesForces (nr {xy}), linksPos (nr and both ends), linksLenghts (nr length); get massesPos 3 answers massesPosNo 3 ..., get massesPos foo massesPosId foo ... The keys massesPosMean massesPosStd (and the same for massesSpeeds, massesForces, linksLenghts) answer once, under their own name.", "get massesPos 2"),
    ("asking", "massesPosL", "", "Sends all positions in one flat list, by mass number.", "massesPosL"),
    ("asking", "massesPosXL", "", "Sends X of every mass.", "massesPosXL"),
    ("asking", "massesPosYL", "", "Sends Y of every mass.", "massesPosYL"),
    ("asking", "massesPosZL", "", "Sends Z of every mass.", "massesPosZL"),
    ("asking", "massesForcesL", "", "Sends the force applied by the last step, {n} values a mass. The list outputs refuse once a mass has been deleted, until reset; in Max, a list of more than 32767 numbers is refused too (use get, or the lists of one axis).", "massesForcesL"),
    ("asking", "massesSpeedsL", "", "Sends the speed of every mass, {n} values a mass.", "massesSpeedsL"),
    ("asking", "linksPosL", "", "Sends both ends of every link, by link number.", "linksPosL"),
    ("asking", "linksLenghtsL", "", "Sends the length of every link, by link number.", "linksLenghtsL"),
    ("model", "bang", "[any ...]", "One simulation step: all links add their forces, then every mass moves. Prints nothing.", "bang"),
    ("model", "infosL", "", "Describes every mass (Mass ...), then every link (Link ...), on the right outlet.", "infosL"),
    ("model", "save", "", "Sends the whole model on the right outlet as restoreLimits, restoreMass, restoreLink and restoreNumbers messages, which rebuild it exactly in an empty object.", "save"),
    ("model", "restoreLimits", "{limits}", "Restores the limits (numbers as sent by save: plain, or x and the two 16-bit halves of the bits).", None),
    ("model", "restoreMass", "nr Id mobile M {v:pos} {v:pos2} {v:speed} {v:force} {v:lastForce}", "Restores one mass under its number.", None),
    ("model", "restoreLink", "nr Id kind mass1 mass2 K D1 D2 L prevLength pow Lmin Lmax dir1X dir1Y dir1Z dir2X dir2Y dir2Z", "Restores one link under its number.", None),
    ("model", "restoreNumbers", "nextMassNr nextLinkNr massDeleted", "Restores the numbering.", None),
    ("model", "reset", "", "Deletes everything; numbering restarts at 0, the axis limits are kept. Answers Reset on the right outlet.", "reset"),
    ("model", "threads", "n", "Sets how many threads step a big model (from about 16k links and masses): 0 automatic (one less than the cores, the default), 1 only Max's own, at most 64. The steps are the same, bit for bit, whatever n; kept through reset, not saved. Answers nothing.", "threads 1"),
    ("signals", "tap", "outlet key No/Id [axis]", "Signal outlet outlet (from 1) carries, after each step, what get answers for the key: massesPos, massesSpeeds or massesForces along the axis (from 1, X when left out), or linksLenghts (no axis). An Id carries the float sum over its members, in the order of their numbers, like a pickup along a string.", "tap 1 massesPos 2"),
    ("signals", "untap", "outlet", "The outlet carries 0.", "untap 3"),
    ("signals", "drive", "inlet key No/Id [axis]", "Before each step, the inlet's sample places the masses on the axis (massesPos, as posX does, never outside the limits) or is added to their force for that step (massesForces, exactly what forceX sets).", "drive 1 massesForces 2"),
    ("signals", "undrive", "inlet", "The inlet acts on nothing.", "undrive 2"),
    ("signals", "stepsPerSample", "n", "Steps each sample takes: 1 by default, at most 64 (more is taken as 64). The drives act before every step, the taps read after the last: a faster time scale, or a stiff model.", "stepsPerSample 2"),
    ("signals", "bindingsL", "", "Every bound tap in outlet order, then every drive, on the control outlet as tap outlet key No/Id axis and drive inlet key No/Id axis: sent back, they bind again. A deleted item unbinds what names it by number (Signal outlet k unbound, once); an Id keeps its binding, reset keeps them all.", "bindingsL"),
]

# The examples of the signals tab, beyond its one box per message: more keys, Ids, axes.
SIGNAL_EXAMPLES = ["tap 2 massesSpeeds string", "tap 3 linksLenghts spring", "drive 2 massesPos 0", "stepsPerSample 1"]

# (message, report as it shows in the Max window); {c} is the class name
WRONG = [
    ("mass a 1 1", "mass : Id mobile mass X{yz}"),
    ("setK 99 0.5", "{c} - setK : Index not found"),
    ("get foo", "{c} - get : Syntax error"),
    ("forceX 2", "{c} - forceX Syntax : Id/Nomass value"),
    ("deleteMass 1 2", "{c} - deleteMass Syntax : Nomass"),
]

# The signal objects' wrong messages, for an object of 1 inlet and 2 signal outlets.
SIGNAL_WRONG = [
    ("tap 3 massesSpeeds 2", "{c} - tap : Outlet out of range"),
    ("tap 1 massesSpeeds 99", "{c} - tap : Index not found"),
    ("drive 1 linksLenghts 0", "{c} - drive Syntax : Ninlet massesPos/massesForces Id/Nomass (axis)"),
    ("drive 1 massesPos 2 9", "{c} - drive : Axis out of range"),
    ("stepsPerSample 0", "{c} - stepsPerSample Syntax : Nsteps"),
]

# (title, text): how the model moves, what it says, and Max's threads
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
    ("Max's threads",
     "Messages may come from the main thread (a click) and the scheduler thread (a metro, with "
     "Overdrive) at once: each is handled whole against a whole step, and the object never waits for "
     "another while its answers go out, so objects may feed each other from both threads. Between two "
     "answers of one message (get, infosL, save), a message of the other thread may be handled: save a "
     "running model from the thread that steps it. Every step computes the same numbers, whichever "
     "thread sends the bang."),
    ("Big models",
     "One Max message carries at most 32767 numbers: a list output that would be longer is refused "
     "with a report (List too long). The lists of one axis (massesPosXL ...) carry one number per mass; "
     "get massesPos answers mass by mass."),
]

# The same for the signal objects.
SIGNAL_ABOUT = [
    ("The pitch of a model",
     "A step moves a mass by position Verlet, x <- 2x - x_prev + F/M. A mass M on a spring K to a fixed point "
     "so rings at w radians a sample where cos(w) = 1 - K/(2M): f = w sr / 2pi at the sample rate sr. A string "
     "of n masses between two fixed ends, every link K, has its modes k = 1 to n at cos(w_k) = 1 - (2K/M) "
     "sin^2(k pi / (2(n + 1))), below the harmonics of the first. Two steps a sample double every frequency."),
    ("Exactly the control object",
     "S samples are S bangs of [{ctl}] with the drives' samples sent as pos{a} and force{a} before each, bit for "
     "bit, at any vector size and sample rate: a force drive adds to the force (onto the 0 a step leaves: the "
     "force itself), a position drive places as pos{a} does, inside the limits. Every message of [{ctl}] works "
     "the same, with the same answers on the same two message outlets, which come after the signal outlets."),
    ("Max's samples",
     "MSP hands 64-bit samples; the model computes in 32-bit floats: each sample of an inlet is rounded to the "
     "nearest float as a drive reads it, and every value a tap writes is exact in 64 bits. A tap of an Id sums "
     "its members in the order of their numbers."),
    ("The audio thread",
     "The model steps on MSP's audio thread while messages come from the main and scheduler threads. A block "
     "never waits for a message: it steps only if no message is being handled in the object as it begins, and "
     "else every signal outlet keeps its last value for that block, and the block's samples at the inlets act "
     "on nothing (the model pauses for one vector). No message sees a block half done; messages that answer "
     "several times (get, infosL) may see blocks pass between two answers, save and the list outputs are one "
     "moment. A big model (from about 16k links and masses) steps on the audio thread alone."),
    ("Inlets and outlets",
     "[{cls} 2 4] has 2 signal inlets and 4 signal outlets (1 and 1 by default, inlets 1 to 64, outlets 0 to "
     "64). The left inlet takes every message and signal 1. Unlike Pd, where a number alone at the left inlet "
     "is signal 1 where none is connected, a number alone here is a message the object does not know: use "
     "[sig~]. In messages, inlets and outlets count from 1, as axes do. DSP off: no step; bang steps once."),
]

# The window: a laptop's screen less Max's menu bar and dock; the patch inside it, less the
# toolbars around it and the row of tabs.
WINDOW = (50.0, 80.0, 940.0, 600.0)
CONTENT_W, CONTENT_H = 920.0, 580.0
CHAR_W = 7.0   # Arial 12 in Max, a generous average
LINE_H = 15.0


def fill(text, n, cls=None):
    if cls:
        text = text.replace("{cls}", cls).replace("{ctl}", cls.rstrip("~")).replace("{a}", AXES[0])
    xy = " ".join("xyz"[:n])
    text = re.sub(r"\{v:(\w+)\}", lambda m: " ".join(m.group(1) + a for a in AXES[:n]), text)
    return (text.replace("{xy}", xy)
                .replace("{pos}", " ".join(["0"] * n))
                .replace("{dir}", " ".join(["1"] + ["0"] * (n - 1)))
                .replace("{dira}", " ".join(a.lower() + "a" for a in AXES[:n]))
                .replace("{axes}", ", ".join(AXES[:n]))
                .replace("{yz}", "".join(" " + a for a in AXES[1:n]))
                .replace("{limits}", " ".join(a + b for a in AXES[:n] for b in ("min", "max")))
                .replace("{n}", str(n)))


# ---- the message table, as the build writes it --------------------------------------------

def read_table(path):
    """{class: {selector: row}} with row = dict(kind, fewest, most, shape, usage), in table order."""
    table = {cls: {} for cls in ALL_CLASSES}
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if len(fields) != 7 or fields[0] not in table:
                raise SystemExit("%s: not a line of the message table: %r" % (path, line))
            cls, sel, kind, fewest, most, shape, usage = fields
            table[cls][sel] = dict(kind=kind, fewest=int(fewest), most=int(most), shape=shape, usage=usage)
    if not all(table.values()):
        raise SystemExit("%s holds no selector for some class" % path)
    return table


def arguments(args, n):
    """The arguments of a line of MESSAGES: [(name, optional, repeated)]."""
    out = []
    depth = 0
    for word in fill(args, n).split():
        if word == "...":
            out[-1] = (out[-1][0], out[-1][1], True)
            continue
        opens = word.count("[")
        depth += opens
        name = word.strip("[]")
        if name == "...":
            out[-1] = (out[-1][0], out[-1][1], True)
        elif name:
            out.append((name, depth > 0, False))
        depth -= word.count("]")
    return out


INTEGERS = {"mobile", "axis", "click", "nr", "n", "kind", "mass1", "mass2", "nextMassNr", "nextLinkNr",
            "massDeleted", "inlet", "outlet"}
SYMBOLS = {"Id", "Id1", "Id2", "NewId", "key"}


def arg_type(sel, name, shape_char):
    if name == "any":
        return "anything"
    if shape_char == "s" or name in SYMBOLS:
        return "symbol"
    if "/" in name:
        return "atom"  # a number or an Id
    if sel.startswith("restore"):
        return "atom"  # a number, or x and the two halves of its bits
    if name in INTEGERS:
        return "int"
    return "float"


def extra_atoms(sel, args):
    """The atoms beyond one per argument that a message may take: a number of a restore message
    comes in one atom or in three, its exact form (x and the two halves of its bits)."""
    if not sel.startswith("restore"):
        return 0
    return 2 * sum(1 for name, optional, repeated in args if name not in SYMBOLS)


def check_rows(table):
    """The lines of MESSAGES against the table: the same selectors, and arguments that agree
    with the table's counts for every class."""
    described = [m[1] for m in MESSAGES]
    problems = []
    every = set().union(*(set(t) for t in table.values()))
    for sel in sorted(every - set(described)):
        problems.append("%s is in the message table but not in MESSAGES" % sel)
    for sel in sorted(set(described) - every):
        problems.append("%s is in MESSAGES but not in the message table" % sel)
    for tab, sel, args, what, example in MESSAGES:
        if tab not in dict(TABS):
            problems.append("%s: no tab %s" % (sel, tab))
        for cls in ALL_CLASSES:
            n = dimension(cls)
            row = table[cls].get(sel)
            if not row:
                continue
            a = arguments(args, n)
            required = sum(1 for name, optional, repeated in a if not optional)
            if row["kind"] == "none":
                ok = not a
            elif row["fewest"] < 0:
                ok = any(repeated for _, _, repeated in a)
            else:
                ok = required == row["fewest"] and len(a) + extra_atoms(sel, a) == row["most"]
            if not ok:
                problems.append("%s in %s: MESSAGES gives %d to %d arguments (%s), the table %d to %d" % (
                    sel, cls, required, len(a), fill(args, n), row["fewest"], row["most"]))
    if problems:
        raise SystemExit("help/make_maxhelp.py: the texts and the message table disagree:\n  " +
                         "\n  ".join(problems))


def messages_of(cls, table):
    """The lines of MESSAGES that the class answers, filled for its dimension."""
    n = dimension(cls)
    out = []
    for tab, sel, args, what, example in MESSAGES:
        if sel not in table[cls]:
            continue
        if sel == "nLink" and n == 1:  # in the table, but there is no normal in 1-D
            what = "Only reports an error in 1-D (No normal Link in 1D)."
            example = None
        out.append((tab, sel, fill(args, n), fill(what, n), fill(example, n) if example else None))
    return out


# ---- patchers -----------------------------------------------------------------------------

def text_lines(text, width):
    return max(1, math.ceil(CHAR_W * len(text) / (width - 10)))


class Patcher:
    def __init__(self, ids):
        self.ids = ids  # shared by a patcher and its subpatchers: ids unique in the file
        self.boxes = []
        self.lines = []

    def _add(self, box):
        self.ids[0] += 1
        box["id"] = "obj-%d" % self.ids[0]
        self.boxes.append({"box": box})
        return box

    def comment(self, x, y, text, width=None, varname=None):
        width = width or min(CHAR_W * len(text) + 10, 420.0)
        lines = text_lines(text, width)
        box = {"maxclass": "comment", "text": text, "numinlets": 1, "numoutlets": 0,
               "patching_rect": [x, y, width, LINE_H * lines + 7]}
        if lines > 1:
            box["linecount"] = lines
        if varname:
            box["varname"] = varname
        return self._add(box)["id"], y + LINE_H * lines + 7

    def message(self, x, y, text, width=None, varname=None):
        width = width or CHAR_W * len(text) + 16
        lines = text_lines(text, width)
        box = {"maxclass": "message", "text": text, "numinlets": 2, "numoutlets": 1, "outlettype": [""],
               "patching_rect": [x, y, width, 22.0 + LINE_H * (lines - 1)]}
        if lines > 1:
            box["linecount"] = lines
        if varname:
            box["varname"] = varname
        return self._add(box)["id"], y + 22.0 + LINE_H * (lines - 1)

    def obj(self, x, y, text, inlets, outlets, types=None, varname=None):
        box = {"maxclass": "newobj", "text": text, "numinlets": inlets, "numoutlets": outlets,
               "outlettype": types if types is not None else [""] * outlets,
               "patching_rect": [x, y, CHAR_W * len(text) + 16, 22.0]}
        if varname:
            box["varname"] = varname
        return self._add(box)["id"], y + 22

    def ui(self, x, y, maxclass, w, h, outlets, attributes=None):
        box = {"maxclass": maxclass, "numinlets": 1, "numoutlets": len(outlets), "outlettype": outlets,
               "parameter_enable": 0, "patching_rect": [x, y, w, h]}
        box.update(attributes or {})
        return self._add(box)["id"], y + h

    def toggle(self, x, y):
        return self.ui(x, y, "toggle", 24.0, 24.0, ["int"])

    def button(self, x, y):
        return self.ui(x, y, "button", 24.0, 24.0, ["bang"])

    def subpatcher(self, x, y, name, inner, varname):
        box = {"maxclass": "newobj", "text": "p " + name, "numinlets": 0, "numoutlets": 0,
               "patcher": inner, "patching_rect": [x, y, CHAR_W * (len(name) + 2) + 16, 22.0],
               "saved_object_attributes": {"description": "", "digest": "", "globalpatchername": "", "tags": ""},
               "varname": varname}
        return self._add(box)["id"], y + 22

    def connect(self, a, outlet, b, inlet, midpoints=None):
        line = {"source": [a, outlet], "destination": [b, inlet]}
        if midpoints:
            line["midpoints"] = midpoints
        self.lines.append({"patchline": line})

    def rect(self, box_id):
        return next(b["box"]["patching_rect"] for b in self.boxes if b["box"]["id"] == box_id)

    def connect_down(self, a, b, bus):
        """a's outlet into b's left inlet below it, along the line x = bus left of the boxes in
        between: down from a, left to the bus, down the bus, across to above b, down into it."""
        ax, ay, aw, ah = self.rect(a)
        bx, by, bw, bh = self.rect(b)
        points = [ax + 4, ay + ah + 4, bus, ay + ah + 4, bus, by - 6, bx + 4, by - 6]
        self.connect(a, 0, b, 0, points)

    def bottom(self):
        return max((b["box"]["patching_rect"][1] + b["box"]["patching_rect"][3] for b in self.boxes), default=0)

    def json(self, on_tab=False, rect=WINDOW):
        p = {
            "fileversion": 1,
            "appversion": {"major": 8, "minor": 5, "revision": 0, "architecture": "x64", "modernui": 1},
            "classnamespace": "box",
            "rect": list(rect),
            "bglocked": 0, "openinpresentation": 0,
            "default_fontsize": 12.0, "default_fontface": 0, "default_fontname": "Arial",
            "gridonopen": 1, "gridsize": [15.0, 15.0], "gridsnaponopen": 1, "objectsnaponopen": 1,
            "statusbarvisible": 2, "toolbarvisible": 1, "boxanimatetime": 200,
            "description": "", "digest": "", "tags": "",
        }
        if on_tab:
            p["showontab"] = 1
        p["boxes"] = self.boxes
        p["lines"] = self.lines
        return p


def build_messages(n):
    coords = [[str(i)] + ["0"] * (n - 1) for i in range(5)]
    masses = ["mass end 0 1 %s" % " ".join(coords[0])]
    masses += ["mass string 1 1 %s" % " ".join(coords[i]) for i in (1, 2, 3)]
    masses += ["mass end 0 1 %s" % " ".join(coords[4])]
    links = ["link spring %d %d 0.2 0.01" % (i, i + 1) for i in range(4)]
    return ["reset"] + masses + links + ["setL spring 0.5"]


BUS = 15.0  # where the cords run down into a tab's object, left of the boxes at MARGIN
MARGIN = 25.0


def signal_counts(box):
    """The signal inlets and outlets of a box of a signal class ("velk~ 2 3": 2 and 3)."""
    words = box.split()[1:] + ["1", "1"]
    return int(words[0]), int(words[1])


def velk_box(p, x, y, box, varname):
    """A box of a velk class: a signal class's signal inlets and outlets, then its two message
    outlets."""
    cls = box.split()[0]
    inlets, outlets = signal_counts(box) if is_signal(cls) else (1, 0)
    return p.obj(x, y, box, inlets, outlets + 2, ["signal"] * outlets + ["", ""], varname=varname)


def object_with_prints(p, box, y, tab):
    """The tab's own object, its inlet under the bus, and its prints below its message outlets;
    returns its id."""
    x = BUS - 4
    cls = box.split()[0]
    velk, _ = velk_box(p, x, y, box, tab + "-object")
    first = signal_counts(box)[1] if is_signal(cls) else 0
    p.comment(x + CHAR_W * len(box) + 26, y, "<= %sbang, reset, etc." % ("signal 1, " if first else ""),
              230 if first else 150)
    info, _ = p.obj(x, y + 40, "print %s-info" % cls, 1, 0, [])
    ctrl, _ = p.obj(x + 190, y + 40, "print %s-control" % cls, 1, 0, [])
    p.connect(velk, first, info, 0)
    p.connect(velk, first + 1, ctrl, 0)
    return velk


def basic_tab(n, cls, ids):
    p = Patcher(ids)
    x, y = MARGIN, 10.0
    _, y = p.comment(x, y, "%s - point masses joined by spring-damper links, in %d-D" % (cls, n), 430)
    _, y = p.comment(x, y + 4, ("1) build a string: two fixed masses (Id end) with three mobile ones (Id string) between "
                                "them, joined by four links (Id spring), then halve the rest length of the links, so that "
                                "the string is under tension:"), 430)
    build, y = p.message(x, y + 4, ", ".join(build_messages(n)), 430, varname="basic-build")
    _, y = p.comment(x, y + 10, "2) run it: one step per bang", 430)
    tog, _ = p.toggle(x, y + 4)
    p.comment(x + 30, y + 6, "<= on/off", 80)
    metro, _ = p.obj(x, y + 36, "metro 20", 2, 1, ["bang"])
    p.connect(tog, 0, metro, 0)
    step, _ = p.message(x + 220, y + 36, "bang")
    p.comment(x + 270, y + 36, "<= one step", 90)
    _, y = p.comment(x, y + 68, "3) pluck it, drive it, tune it, ask:", 200)
    columns = [(x, metro), (x + 220, step)]
    texts = ["forceY 2 0.2" if n >= 2 else "forceX 2 0.2", "posY 2 0.5" if n >= 2 else "posX 2 2.5",
             "setFixed 2", "setMobile 2", "setK spring 0.05", "setK spring 0.2",
             "get massesPos 2", "get massesSpeeds string", "get linksLenghts", "massesPosL", "infosL"]
    boxes = [[metro], [step]]
    for i, text in enumerate(texts):
        col, row = i % 2, i // 2
        b, _ = p.message(columns[col][0], y + 4 + row * 28, text)
        boxes[col].append(b)
    y += 4 + 6 * 28 + 14
    velk = object_with_prints(p, cls, y, "basic")
    p.connect_down(build, velk, BUS)
    for col, column in enumerate(boxes):
        for b in column:
            p.connect_down(b, velk, BUS if col == 0 else columns[1][0] - 10)

    x, y = 480.0, 10.0
    _, y = p.comment(x, y, ("[%s] holds a network of point masses joined by spring-damper links. Every bang moves "
                            "the network on by one simulation step. You build the network with messages, drive it "
                            "(push, place, pin, free or drag masses, bound the space, retune the links) and read its "
                            "state back as messages: positions, speeds and forces of masses, link lengths, their "
                            "means and spreads, or flat lists of positions. [velk], [velk2D] and [velk3D] differ only "
                            "in the number of dimensions (%s here).") % (cls, fill("{axes}", n)), 430)
    _, y = p.comment(x, y + 10, ("Left outlet: infos on masses - the answers of get and the list outputs. "
                                 "Right outlet: control - Reset, and the descriptions of masses and links "
                                 "(Mass, Link, iLink, tLink, nLink, Mass deleted, Link deleted). "
                                 "The answers show in the Max window."), 430)
    _, y = p.comment(x, y + 10, ("Numbers: whole numbers are int atoms in Max, others float; the objects read both. "
                                 "A number naming a mass or link is truncated (2.7 means 2). Masses and links are "
                                 "numbered from 0 in creation order; a deleted number is not given out again until "
                                 "reset. No/Id: a number selects the one mass or link with that number, a symbol "
                                 "every one of that Id, in the order of their numbers. Creation arguments are "
                                 "ignored."), 430)
    _, y = p.comment(x, y + 10, ("The other tabs show every message, each with an example for an object of its "
                                 "own, the wrong messages with the reports they print, and how the model moves."), 430)
    return p


# The string of the signal objects' first tab: MASSES mobile masses SPACING apart between two
# fixed ones, links of K and D1; struck on its first mobile mass, heard through the speeds of
# the second and the fifth.
MASSES, K, D1, SPACING = 6, 0.00496, 0.0001, 0.1
STRIKE = "3e-05, 0 1"  # into line~: a force of 3e-05 that falls to 0 in 1 ms


def string_pitch(rate, masses=MASSES, k=K, m=1.0):
    """The first mode of a string of masses between fixed ends, by the step's own relation
    cos(w_1) = 1 - (2K/M) sin^2(pi / (2(n + 1))), in Hz at the rate."""
    s = math.sin(math.pi / (2 * (masses + 1)))
    return math.acos(1 - 2 * k / m * s * s) * rate / (2 * math.pi)


def signal_build_messages(n):
    def at(i):
        return " ".join(["%g" % (i * SPACING)] + ["0"] * (n - 1))
    masses = ["mass end 0 1 " + at(0)] + ["mass string 1 1 " + at(i) for i in range(1, MASSES + 1)]
    masses.append("mass end 0 1 " + at(MASSES + 1))
    links = ["link spring %d %d %g %g" % (i, i + 1, K, D1) for i in range(MASSES + 1)]
    return ["reset"] + masses + links + ["tap 1 massesSpeeds 2", "tap 2 massesSpeeds 5", "drive 1 massesForces 1"]


def signal_basic_tab(n, cls, ids):
    """The live example of a signal object: a string built when the help opens, struck by a
    signal and heard through two taps at a low volume, the messages to tune, time and ask it."""
    p = Patcher(ids)
    x, y = MARGIN, 10.0
    box = cls + " 1 2"
    _, y = p.comment(x, y, "%s - point masses joined by spring-damper links, stepped once per audio sample, in %d-D"
                     % (cls, n), 880)
    _, y = p.comment(x, y + 4, ("1) built when the help opens: %d masses (Id string) %g apart between two fixed ones "
                                "(Id end), joined by links of K %g (Id spring); signal outlet 1 taps the speed of "
                                "mass 2 along X, outlet 2 that of mass 5, and inlet 1 drives a force on mass 1:")
                     % (MASSES, SPACING, K), 880)
    load, y = p.obj(x, y + 4, "loadbang", 1, 1, ["bang"])
    build, y = p.message(x, y + 6, ", ".join(signal_build_messages(n)), 880, varname="basic-build")
    p.connect(load, 0, build, 0)
    top = y + 14

    # the right column: the messages to tune, time and ask
    rx = 480.0
    _, ry = p.comment(rx, top, "3) tune, time, ask (answers in the Max window):", 430)
    texts = ["setK spring %g" % (4 * K), "setK spring %g" % K, "stepsPerSample 2", "stepsPerSample 1",
             "setD spring 0.002", "setD spring %g" % D1, "bindingsL", "get massesSpeeds 2", "untap 2",
             "tap 2 massesSpeeds 3", "drive 1 massesForces 6"]
    columns = [rx, rx + 220]
    tune = [[], []]
    for i, text in enumerate(texts):
        col, row = i % 2, i // 2
        b, _ = p.message(columns[col], ry + 4 + row * 28, text)
        tune[col].append(b)
    ry += 4 + ((len(texts) + 1) // 2) * 28

    # the left column: the pitch, sound on, the strike
    f44, f48 = string_pitch(44100), string_pitch(48000)
    _, y = p.comment(x, top, ("The pitch: a mass M on a spring K to a fixed point rings at w radians a sample where "
                              "cos(w) = 1 - K/(2M) (f = w sr / 2pi at the sample rate sr). A string of n masses "
                              "between fixed ends has its modes at cos(w_k) = 1 - (2K/M) sin^2(k pi / (2(n + 1))). "
                              "This one, n = %d, K %g, M 1: %.1f Hz at 44.1 kHz, %.1f Hz at 48 kHz; four times K, "
                              "twice that.") % (MASSES, K, f44, f48), 430, varname="basic-pitch")
    _, y = p.comment(x, y + 10, "2) sound on (a low volume, below), then strike mass 1: a force of 3e-05 that falls to "
                     "0 in 1 ms:", 430)
    strike, y = p.message(x, y + 6, STRIKE, varname="basic-strike")
    line, y = p.obj(x, y + 14, "line~", 2, 2, ["signal", "bang"])
    p.connect(strike, 0, line, 0)

    # the object, below the cords from the right column, and what it sounds through
    vy = max(y, ry) + 14
    velk, _ = velk_box(p, x, vy, box, "basic-object")
    p.connect(line, 0, velk, 0)
    p.comment(x + CHAR_W * len(box) + 26, vy, "<= signal 1, bang, reset, etc.", 230)
    clips = []
    for i in range(2):
        g, _ = p.obj(x + 90 * i, vy + 40, "*~ 100", 2, 1, ["signal"])
        p.connect(velk, i, g, 0)
        c, _ = p.obj(x + 130 * i, vy + 76, "clip~ -0.5 0.5", 3, 1, ["signal"])
        p.connect(g, 0, c, 0)
        clips.append(c)
    dac, _ = p.obj(x, vy + 112, "dac~", 2, 0, [])
    p.connect(clips[0], 0, dac, 0)
    p.connect(clips[1], 0, dac, 1)
    on, _ = p.message(x + 280, vy + 76, "startwindow")
    off, _ = p.message(x + 390, vy + 76, "stop")
    p.connect(on, 0, dac, 0)
    p.connect(off, 0, dac, 0)
    p.comment(x + 60, vy + 112, "<= startwindow: the sound on, in this window", 300)
    info, _ = p.obj(rx, vy + 40, "print %s-info" % cls, 1, 0, [])
    ctrl, _ = p.obj(rx + 170, vy + 40, "print %s-control" % cls, 1, 0, [])
    p.connect(velk, 2, info, 0)
    p.connect(velk, 3, ctrl, 0)
    p.comment(rx, vy + 76, ("Outlets: the two taps (signals), then infos on masses and control, printed in the Max "
                            "window."), 430)

    p.connect_down(build, velk, BUS)
    for col, column in enumerate(tune):
        for b in column:
            p.connect_down(b, velk, columns[col] - 10)
    return p


def tab_head(p, n, title, text, tab):
    """A tab's title, what it shows, and the box that builds the string in the tab's object."""
    _, y = p.comment(MARGIN, 10.0, title, 430)
    _, y = p.comment(MARGIN, y + 2, text, 880)
    return p.message(MARGIN, y + 6, ", ".join(build_messages(n)), 880, varname=tab + "-build")


def message_tab(n, cls, ids, tab, title, rows):
    """Every message of one tab, each with its example box and what it does, for an object of
    the tab's own (which its build box fills with the string of the first tab); the signals
    tab's object has 2 signal inlets and 3 signal outlets, and more examples."""
    p = Patcher(ids)
    box = cls + " 2 3" if tab == "signals" else cls
    build, y = tab_head(p, n, title, ("The boxes go to the object of this tab, not to the example of the first "
                                      "tab; click the long box first to build the string there."), tab)
    y += 12
    examples = []
    box_w = max([CHAR_W * len(r[4]) + 16 for r in rows if r[4]] + [120.0])
    for _, sel, args, what, example in rows:
        text = (sel + " " + args).strip() + " - " + what
        if example:
            b, _ = p.message(MARGIN, y, example)
            examples.append(b)
        _, bottom = p.comment(MARGIN + box_w + 10, y, text, CONTENT_W - box_w - 10 - MARGIN)
        y = max(y + 22.0, bottom) + 6
    if tab == "signals":
        _, y = p.comment(MARGIN, y + 4, "More keys, Ids and axes, for [%s]:" % box, 430)
        x = MARGIN
        for example in SIGNAL_EXAMPLES:
            b, _ = p.message(x, y + 4, example)
            examples.append(b)
            x += CHAR_W * len(example) + 16 + 14
        y += 4 + 22 + 6
    velk = object_with_prints(p, box, y + 14, tab)
    for b in [build] + examples:
        p.connect_down(b, velk, BUS)
    return p


def wrong_tab(n, cls, ids):
    p = Patcher(ids)
    build, y = tab_head(p, n, "Wrong messages", "Each one prints a report in the Max window and changes nothing; "
                        "click the long box first to build the string in the object of this tab.", "wrong")
    y += 12
    wrong = []
    for i, (text, report) in enumerate(SIGNAL_WRONG if is_signal(cls) else WRONG, 1):
        b, _ = p.message(MARGIN, y, text, varname="wrong-%d" % i)
        wrong.append(b)
        _, bottom = p.comment(MARGIN + 180, y, fill(report, n).replace("{c}", cls), 440,
                              varname="wrong-%d-report" % i)
        y = max(y + 30, bottom + 8)
    velk = object_with_prints(p, cls + " 1 2" if is_signal(cls) else cls, y + 14, "wrong")
    for b in [build] + wrong:
        p.connect_down(b, velk, BUS)
    return p


def details_tab(n, cls, ids):
    p = Patcher(ids)
    columns = [15.0, 480.0]
    column, y = 0, 10.0
    for title, text in SIGNAL_ABOUT if is_signal(cls) else ABOUT:
        text = fill(text, n, cls)
        h = (LINE_H + 7 + 4 if title else 0) + LINE_H * text_lines(text, 430) + 7 + 12
        if title and y + h > CONTENT_H and column == 0:
            column, y = 1, 10.0
        if title:
            _, y = p.comment(columns[column], y, title, 430)
        _, y = p.comment(columns[column], y + 4, text, 430)
        y += 12
    return p


def help_patcher(cls, table):
    n = dimension(cls)
    ids = [0]
    tabs = [("basic", (signal_basic_tab if is_signal(cls) else basic_tab)(n, cls, ids))]
    rows = messages_of(cls, table)
    for tab, title in TABS:
        of_tab = [r for r in rows if r[0] == tab]
        if of_tab:
            tabs.append((tab, message_tab(n, cls, ids, tab, title, of_tab)))
    tabs.append(("wrong", wrong_tab(n, cls, ids)))
    tabs.append(("details", details_tab(n, cls, ids)))
    top = Patcher(ids)
    for i, (name, inner) in enumerate(tabs):
        top.subpatcher(15.0 + 120.0 * (i % 6), 10.0 + 30.0 * (i // 6), name, inner.json(on_tab=True), name + "-tab")
    doc = top.json()
    doc["showrootpatcherontab"] = 0
    doc["showontab"] = 0
    return {"patcher": doc}


# ---- reference pages ----------------------------------------------------------------------

OUTLETS = [("infos on masses", "The answers of get and the list outputs."),
           ("control", "Reset, the descriptions of masses and links (Mass, Link, iLink, tLink, nLink, Mass deleted, "
                       "Link deleted) and what save sends.")]
INLET = ("bang, reset, etc.", "Every message of the object.")
# A signal object as it is made without arguments: one signal inlet, one signal outlet.
SIGNAL_INLET = ("signal 1 (drive), bang, reset, etc.",
                "Signal 1, which a drive bound to inlet 1 gives the masses, and every message of the object.")
SIGNAL_OUTLET = ("signal 1 (tap)", "What a tap bound to outlet 1 carries after each step (0 while unbound).")
SIGNAL_OUTLETS = [(SIGNAL_OUTLET[0], SIGNAL_OUTLET[1]),
                  (OUTLETS[0][0], OUTLETS[0][1]),
                  (OUTLETS[1][0], OUTLETS[1][1] + " With bindingsL, the bindings.")]
SIGNAL_METHOD = ("In every signal inlet: the samples that a drive of the inlet gives the masses, one a step; "
                 "64-bit samples are rounded to the nearest float. A number alone is no signal: use sig~.")


def first_sentence(text):
    m = re.match(r"(.+?[.:])(\s|$)", text)
    return (m.group(1) if m else text).rstrip(".:")


def refpage(cls, table):
    n = dimension(cls)
    signal = is_signal(cls)
    family = SIGNAL_CLASSES if signal else CLASSES
    others = [c for c in family.values() if c != cls] + [(CLASSES if signal else SIGNAL_CLASSES)[n]]
    if signal:
        digest = "Point masses joined by spring-damper links, in %d-D, stepped once per audio sample" % n
        description = ("%s stepped once per audio sample: signal inlets drive its masses, signal outlets tap it, "
                       "and the model rings at the pitch of its own masses and links while messages build, change "
                       "and delete it. It answers every message of %s the same way, on the same two message outlets, "
                       "after the signal outlets (%s here)." % (cls[:-1], cls[:-1], fill("{axes}", n)))
        inlets = [("signal", SIGNAL_INLET)]
        outlets = [("signal", SIGNAL_OUTLETS[0])] + [("anything", o) for o in SIGNAL_OUTLETS[1:]]
        objargs = [("Ninlets", "int", "Signal inlets, 1 to 64 (1 by default)",
                    "Whole numbers, truncated; a count out of range is reported and the nearest one taken."),
                   ("Noutlets", "int", "Signal outlets, 0 to 64 (1 by default)",
                    "The signal outlets come first, then the two message outlets.")]
    else:
        digest = "Point masses joined by spring-damper links, in %d-D" % n
        description = ("A network of point masses joined by spring-damper links, advanced one step by every bang, "
                       "built, driven and read by messages. velk, velk2D and velk3D differ only in the number of "
                       "dimensions (%s here)." % fill("{axes}", n))
        inlets = [("anything", INLET)]
        outlets = [("anything", o) for o in OUTLETS]
        objargs = [("ignored", "any", "Creation arguments are accepted and ignored",
                    "Every object starts with an empty model.")]
    out = ['<?xml version="1.0" encoding="utf-8" standalone="yes"?>',
           '<?xml-stylesheet href="./_c74_ref.xsl" type="text/xsl"?>',
           "",
           "<c74object name=%s module=\"%s\" category=\"velk\">" % (quoteattr(cls), "msp" if signal else "max"),
           "\t<digest>%s</digest>" % escape(digest),
           "\t<description>%s</description>" % escape(description),
           "\t<metadatalist>",
           "\t\t<metadata name=\"author\">velk</metadata>",
           "\t\t<metadata name=\"tag\">velk</metadata>",
           "\t\t<metadata name=\"tag\">physical modelling</metadata>"]
    if signal:
        out.append("\t\t<metadata name=\"tag\">MSP</metadata>")
    def element(tag, attributes, text, what):
        return ["\t\t<%s %s>" % (tag, attributes), "\t\t\t<digest>%s</digest>" % escape(text),
                "\t\t\t<description>%s</description>" % escape(what), "\t\t</%s>" % tag]

    out += ["\t</metadatalist>",
            "\t<inletlist>"]
    for i, (kind, (text, what)) in enumerate(inlets):
        out += element("inlet", "id=\"%d\" type=\"%s\"" % (i, kind), text, what)
    out += ["\t</inletlist>",
            "\t<outletlist>"]
    for i, (kind, (text, what)) in enumerate(outlets):
        out += element("outlet", "id=\"%d\" type=\"%s\"" % (i, kind), text, what)
    out += ["\t</outletlist>",
            "\t<objarglist>"]
    for name, kind, text, what in objargs:
        out += element("objarg", "name=\"%s\" optional=\"1\" type=\"%s\"" % (name, kind), text, what)
    out += ["\t</objarglist>",
            "\t<methodlist>"]
    methods = [(sel, args, what, example, table[cls][sel]["shape"])
               for tab, sel, args, what, example in messages_of(cls, table)]
    if signal:
        methods.append(("signal", "", SIGNAL_METHOD, None, ""))
    for sel, args, what, example, shape in sorted(methods, key=lambda r: r[0].lower()):
        out.append("\t\t<method name=%s>" % quoteattr(sel))
        a = arguments(args, n)
        if a:
            out.append("\t\t\t<arglist>")
            for i, (name, optional, repeated) in enumerate(a):
                out.append("\t\t\t\t<arg name=%s optional=\"%d\" type=\"%s\" />" % (
                    quoteattr(name + (" ..." if repeated else "")), 1 if optional or repeated else 0,
                    arg_type(sel, name, shape[i] if i < len(shape) else "")))
            out.append("\t\t\t</arglist>")
        else:
            out.append("\t\t\t<arglist />")
        out.append("\t\t\t<digest>%s</digest>" % escape(first_sentence(what)))
        description = what + (" Arguments: %s." % args if args else "") + (" Example: %s" % example if example else "")
        out.append("\t\t\t<description>%s</description>" % escape(description))
        out.append("\t\t</method>")
    out += ["\t</methodlist>",
            "\t<attributelist />",
            "\t<seealsolist>"]
    out += ["\t\t<seealso name=%s />" % quoteattr(c) for c in others]
    out += ["\t</seealsolist>",
            "</c74object>",
            ""]
    return "\n".join(out)


# ---- examples for Max ---------------------------------------------------------------------

def example(cls, title, text, build, list_sel, size, span, drives):
    """An example: a model built when the patch opens, run by a metro that steps it and asks
    for one list, which a multislider shows; drives are (box text, label) of message boxes to
    the object, or (None, label) for a number box into a prepend of the label's message."""
    ids = [0]
    p = Patcher(ids)
    x = MARGIN
    _, y = p.comment(x, 10.0, title, 400)
    _, y = p.comment(x, y + 4, text, 880)
    load, y = p.obj(x, y + 6, "loadbang", 1, 1, ["bang"])
    build_box, y = p.message(x, y + 8, ", ".join(build), 880, varname=cls + "-build")
    p.connect(load, 0, build_box, 0)
    top = y + 14
    tog, _ = p.toggle(x, top)
    p.comment(x + 30, top + 2, "<= run", 60)
    metro, _ = p.obj(x, top + 32, "metro 20", 2, 1, ["bang"])
    p.connect(tog, 0, metro, 0)
    trig, _ = p.obj(x, top + 62, "t b b", 1, 2, ["bang", "bang"])
    p.connect(metro, 0, trig, 0)
    ask, _ = p.message(x, top + 98, list_sel)
    p.connect(trig, 0, ask, 0)
    step, _ = p.message(x + 130, top + 98, "bang")
    p.connect(trig, 1, step, 0)
    into = [(build_box, BUS), (ask, BUS), (step, x + 120)]
    dx, dy = x + 220, top
    for box, label in drives:
        if box:
            b, _ = p.message(dx, dy, box)
            p.comment(dx + CHAR_W * len(box) + 26, dy, "<= " + label, 150)
            into.append((b, dx - 10))
            dy += 32
        else:
            number, _ = p.ui(dx, dy, "flonum", 60.0, 22.0, ["", "bang"])
            p.comment(dx + 66, dy, "<= " + label, 200)
            pre, _ = p.obj(dx, dy + 30, "prepend " + label, 1, 1)
            p.connect(number, 0, pre, 0)
            into.append((pre, dx - 10))
            dy += 62
    y = max(top + 98 + 22, dy) + 20
    velk, _ = p.obj(BUS - 4, y, cls, 1, 2, varname=cls + "-object")
    for b, bus in into:
        p.connect_down(b, velk, bus)
    route, _ = p.obj(BUS - 4, y + 36, "route " + list_sel, 2, 2, ["", ""])
    p.connect(velk, 0, route, 0)
    slider, _ = p.ui(BUS - 4, y + 72, "multislider", 17.0 * size + 10, CONTENT_H - y - 72, ["", ""],
                     {"setminmax": [-span, span], "size": size})
    p.connect(route, 0, slider, 0)
    return {"patcher": p.json()}


def example_string():
    """velk2D: a string of 17 masses, plucked, its heights shown in a multislider."""
    build = ["reset", "mass end 0 1 0 0"] + ["mass string 1 1 %d 0" % i for i in range(1, 16)] + ["mass end 0 1 16 0"]
    build += ["link spring %d %d 0.3 0.01" % (i, i + 1) for i in range(16)] + ["setL spring 0.5"]
    return example("velk2D", "A plucked string - velk2D",
                   "Seventeen masses in a row, the two ends fixed, joined by springs under tension. Every 20 ms the "
                   "model takes one step, and the heights (Y) of all its masses are shown in the multislider. Pluck "
                   "it, and change the stiffness of its springs.",
                   build, "massesPosYL", 17, 0.4, [("posY 8 0.3, posY 7 0.2, posY 9 0.2", "pluck"),
                                                   (None, "setK spring")])


def example_net():
    """velk3D: a 4 x 4 net with pinned corners struck along Z, its heights in a multislider."""
    side = 4
    build = ["reset"]
    for r in range(side):
        for c in range(side):
            corner = r in (0, side - 1) and c in (0, side - 1)
            build.append("mass %s %d 1 %d %d 0" % ("pin" if corner else "net", 0 if corner else 1, c, r))
    for r in range(side):
        for c in range(side):
            m = r * side + c
            if c + 1 < side:
                build.append("link h %d %d 0.3 0.01" % (m, m + 1))
            if r + 1 < side:
                build.append("link v %d %d 0.3 0.01" % (m, m + side))
    build += ["setL h 0.8", "setL v 0.8"]
    return example("velk3D", "A small drum skin - velk3D",
                   "A net of 4 x 4 masses, its corners pinned, joined by springs under tension. Every 20 ms the model "
                   "takes one step, and the heights (Z) of its 16 masses, row by row, are shown in the multislider. "
                   "Strike it.",
                   build, "massesPosZL", 16, 0.5, [("forceZ 5 1, forceZ 6 0.5", "strike"),
                                                   ("forceZ net -0.2", "push it all down")])


EXAMPLES = {"string.maxpat": example_string, "net.maxpat": example_net}


# ---- the files ----------------------------------------------------------------------------

def as_json(doc):
    return json.dumps(doc, indent="\t", sort_keys=False) + "\n"


def outputs(table):
    files = {}
    for cls in ALL_CLASSES:
        files[os.path.join(HERE, cls + ".maxhelp")] = as_json(help_patcher(cls, table))
        files[os.path.join(HERE, cls + ".maxref.xml")] = refpage(cls, table)
    for name, make in EXAMPLES.items():
        files[os.path.join(ROOT, "examples", "max", name)] = as_json(make())
    return files


def main():
    args = sys.argv[1:]
    check = "--check" in args
    table_path = os.path.join(ROOT, "build", "tests", "max", "messages.txt")
    if "--messages" in args:
        table_path = args[args.index("--messages") + 1]
    if not os.path.exists(table_path):
        raise SystemExit("no message table at %s: build first (cmake --build build), or pass --messages FILE"
                         % table_path)
    table = read_table(table_path)
    check_rows(table)
    stale = []
    for path, text in outputs(table).items():
        if check:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(path)
            except OSError:
                stale.append(path)
        else:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if stale:
        print("not up to date (run python3 help/make_maxhelp.py): " + " ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
