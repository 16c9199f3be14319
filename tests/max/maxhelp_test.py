#!/usr/bin/env python3
"""Checks what the Max package shows of the objects: the help patchers (help/*.maxhelp), the
reference pages (help/*.maxref.xml) and the examples for Max (examples/max/*.maxpat).

    maxhelp_test.py help|refpages|examples SOURCE_DIR --messages MESSAGES.txt
                    [--wine WINE --host HOST.exe --externals DIR --prefix WINEPREFIX]

MESSAGES.txt is the message table as the build writes it (message_list.cpp). Without the
Windows build (the options after it), only what the files say is checked; with it, the objects
are driven by what the files send, in the stand-in for Max's C API under Wine.

help: each file is patcher JSON whose first level holds only tabs (subpatchers shown on a tab);
every patcher of it fits a 1000 x 700 window (its window at most 940 x 600, the toolbars around
it, every box inside its window less 20 pixels), no two boxes overlap and no cord runs through a
box it does not join; cords join existing boxes at existing inlets and outlets; scripting names
are unique in the file; every message box that goes to a velk object holds only selectors of its
class and goes to the object of its own tab, so that the example of the first tab is reached by
the first tab's boxes alone; the comments describe every selector of the class. Under Wine, each
box is sent, after its tab's build box, to a new object as the tab's box makes it: the boxes
print no report, and each wrong message prints exactly the report shown in the comment beside it
and changes nothing (infosL answers as before). The first tab of a signal object sounds: its
string, struck as its box into line~ strikes it, rings at the pitch its comment states (the
strongest peak of outlet 1 within one part in a thousand of the string's first mode), at a low
volume.

refpages: each file is a reference page as Max reads one (c74object, inletlist, outletlist,
methodlist ...) whose methods are exactly the selectors of its class (and "signal" for a signal
object), each argument list as long as the table lets the message be; under Wine, the texts of
the inlets and outlets are the assist texts the object gives Max.

examples: as the help patchers (but with one patcher, no tabs); under Wine, the box that the
loadbang sends builds the model without a report, and so do all the other boxes and prepends that
go to the object afterwards; the list each multislider shows has as many numbers as sliders.
"""
import cmath
import json
import math
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

CLASSES = {1: "velk", 2: "velk2D", 3: "velk3D"}
SIGNAL_CLASSES = {1: "velk~", 2: "velk2D~", 3: "velk3D~"}


def is_signal(cls):
    return cls.endswith("~")
GET_KEYS = ("massesPos massesForces massesSpeeds linksPos linksLenghts massesPosMean massesPosStd massesForcesMean "
            "massesForcesStd massesSpeedsMean massesSpeedsStd linksLenghtsMean linksLenghtsStd")
WINDOW_W, WINDOW_H = 940.0, 600.0  # a 1000 x 700 window less Max's toolbars, tabs and status bar
INSIDE = 20.0
ARG_TYPES = {"int", "float", "symbol", "atom", "list", "anything"}
failures = []


def fail(where, what):
    failures.append("%s: %s" % (where, what))


def read_table(path):
    """{class: {selector: (kind, fewest, most)}}, from the message table as the build writes it:
    one line "class selector kind fewest most shape usage" per class and selector, by tabs."""
    table = {cls: {} for cls in list(CLASSES.values()) + list(SIGNAL_CLASSES.values())}
    with open(path, encoding="utf-8") as f:
        for line in f:
            cls, sel, kind, fewest, most, shape, usage = line.rstrip("\n").split("\t")
            if kind not in ("none", "list"):
                raise ValueError("%s: a row of kind %s" % (path, kind))
            table[cls][sel] = (kind, int(fewest), int(most))
    if not all(table.values()):
        raise ValueError("%s holds no selector for some class" % path)
    return table


def messages_of(text):
    return [m.strip() for m in text.split(",") if m.strip()]


def overlap(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


def crosses(p, q, rect):
    """Whether the segment p-q runs through the inside of rect (its edges left out)."""
    x, y, w, h = rect[0] + 1, rect[1] + 1, rect[2] - 2, rect[3] - 2
    if w <= 0 or h <= 0:
        return False
    # clip the segment to the rectangle (Liang-Barsky)
    t0, t1 = 0.0, 1.0
    dx, dy = q[0] - p[0], q[1] - p[1]
    for edge_p, edge_q in ((-dx, p[0] - x), (dx, x + w - p[0]), (-dy, p[1] - y), (dy, y + h - p[1])):
        if edge_p == 0:
            if edge_q < 0:
                return False
            continue
        t = edge_q / edge_p
        if edge_p < 0:
            t0 = max(t0, t)
        else:
            t1 = min(t1, t)
        if t0 > t1:
            return False
    return True


def xlet(rect, index, count, bottom):
    x, y, w, h = rect
    at = x + 4 if count <= 1 else x + 4 + (w - 8) * index / (count - 1)
    return (at, y + h if bottom else y)


def check_patcher(where, patcher, names):
    """One patcher, its subpatchers apart; returns its boxes by id."""
    try:
        boxes = [b["box"] for b in patcher["boxes"]]
        lines = [l["patchline"] for l in patcher["lines"]]
        rect = patcher["rect"]
    except (KeyError, TypeError) as e:
        fail(where, "not a patcher (%s)" % e)
        return {}
    if not (rect[2] <= WINDOW_W and rect[3] <= WINDOW_H):
        fail(where, "a window of %g x %g, more than %g x %g" % (rect[2], rect[3], WINDOW_W, WINDOW_H))
    by_id = {}
    for b in boxes:
        if b.get("id") in by_id:
            fail(where, "two boxes are %s" % b.get("id"))
        by_id[b.get("id")] = b
        r = b.get("patching_rect")
        if not (isinstance(r, list) and len(r) == 4 and all(isinstance(v, (int, float)) for v in r)
                and r[2] > 0 and r[3] > 0):
            fail(where, "%s has no patching_rect" % b.get("id"))
            continue
        if r[0] < 0 or r[1] < 0 or r[0] + r[2] > rect[2] - INSIDE or r[1] + r[3] > rect[3] - INSIDE:
            fail(where, "%s (%s) reaches out of the window" % (b["id"], b.get("text", b.get("maxclass"))[:30]))
        for key in ("maxclass", "numinlets", "numoutlets"):
            if key not in b:
                fail(where, "%s has no %s" % (b.get("id"), key))
        if b.get("varname"):
            if b["varname"] in names:
                fail(where, "the scripting name %s is given twice" % b["varname"])
            names.add(b["varname"])
    for i, a in enumerate(boxes):
        for b in boxes[i + 1:]:
            if overlap(a["patching_rect"], b["patching_rect"]):
                fail(where, "%s (%s) and %s (%s) overlap" % (a["id"], a.get("text", a["maxclass"])[:30], b["id"],
                                                             b.get("text", b["maxclass"])[:30]))
    for l in lines:
        (src, outlet), (dst, inlet) = l["source"], l["destination"]
        if src not in by_id or dst not in by_id:
            fail(where, "a cord %s -> %s joins a missing box" % (src, dst))
            continue
        a, b = by_id[src], by_id[dst]
        if outlet >= a["numoutlets"] or inlet >= b["numinlets"]:
            fail(where, "the cord %s:%d -> %s:%d has no such outlet or inlet" % (src, outlet, dst, inlet))
            continue
        mid = l.get("midpoints", [])
        points = ([xlet(a["patching_rect"], outlet, a["numoutlets"], True)] +
                  [(mid[k], mid[k + 1]) for k in range(0, len(mid) - 1, 2)] +
                  [xlet(b["patching_rect"], inlet, b["numinlets"], False)])
        for other in boxes:
            if other is a or other is b:
                continue
            if any(crosses(points[k], points[k + 1], other["patching_rect"]) for k in range(len(points) - 1)):
                fail(where, "the cord %s -> %s runs through %s (%s)" % (
                    a.get("text", a["maxclass"])[:20], b.get("text", b["maxclass"])[:20], other["id"],
                    other.get("text", other["maxclass"])[:20]))
    return by_id


def class_objects(by_id, cls):
    return [i for i, b in by_id.items() if b["maxclass"] == "newobj" and b.get("text", "").split()[:1] == [cls]]


def check_messages(where, patcher, by_id, cls, selectors):
    """The message boxes of a patcher that go to an object of the class: its selectors only,
    corded only to its own object."""
    objects = class_objects(by_id, cls)
    for b in by_id.values():
        if b["maxclass"] != "message" or not any(b in boxes_into(patcher, by_id, o) for o in objects):
            continue
        for m in messages_of(b["text"]):
            if m.split()[0] not in selectors:
                fail(where, "the box [%s] sends %s, which %s does not know" % (b["text"], m.split()[0], cls))
    if len(objects) > 1:
        fail(where, "%d objects of %s: which one a box goes to is not plain" % (len(objects), cls))
    return objects


def check_help_static(path, cls, selectors):
    where = os.path.basename(path)
    try:
        with open(path, encoding="utf-8") as f:
            top = json.load(f)["patcher"]
    except (OSError, ValueError, KeyError, TypeError) as e:
        fail(where, "not patcher JSON (%s)" % e)
        return None
    names = set()
    top_boxes = check_patcher(where, top, names)
    tabs = []
    for b in top_boxes.values():
        inner = b.get("patcher")
        if not (b["maxclass"] == "newobj" and b.get("text", "").startswith("p ") and inner):
            fail(where, "the first level holds %s, not a tab" % b.get("text", b["maxclass"]))
            continue
        if inner.get("showontab") != 1:
            fail(where, "[%s] is not shown on a tab" % b["text"])
        tab = b["text"][2:]
        by_id = check_patcher(where + " [" + tab + "]", inner, names)
        objects = check_messages(where + " [" + tab + "]", inner, by_id, cls, selectors)
        tabs.append((tab, inner, by_id, objects))
    if not tabs or tabs[0][0] != "basic":
        fail(where, "the first tab is not basic")
    # the example of the first tab is reached from that tab alone: every other tab that sends
    # messages has an object of its own
    for tab, inner, by_id, objects in tabs[1:]:
        if any(b["maxclass"] == "message" for b in by_id.values()) and len(objects) != 1:
            fail(where, "the tab %s sends messages to %d objects of its own, not one" % (tab, len(objects)))
    described = {b["text"].split()[0] for _, _, by_id, _ in tabs for b in by_id.values()
                 if b["maxclass"] == "comment" and " - " in b["text"]}
    for s in sorted(selectors - described):
        fail(where, "no tab describes %s" % s)
    return tabs


def run_host(opts, script):
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write(script)
        name = f.name
    try:
        env = dict(os.environ, WINEPREFIX=opts["--prefix"], WINEDEBUG="-all", DISPLAY="", WAYLAND_DISPLAY="")
        out = subprocess.run([opts["--wine"], opts["--host"], "Z:" + opts["--externals"], "Z:" + name],
                             env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=300)
    finally:
        os.unlink(name)
    sections, current = {}, None
    for line in out.stdout.decode("utf-8", "replace").splitlines():
        line = line.rstrip("\r ")
        if line.startswith("=== "):
            current = line[4:]
            sections[current] = []
        elif current is not None and line:
            sections[current].append(line)
    return out.returncode, sections


def is_report(line):
    return (line.startswith("error: ") or "message unhandled" in line or line.startswith("host: ")
            or line.startswith("stand-in: "))


def boxes_into(patcher, by_id, target):
    """The message boxes corded straight into the box target."""
    return [by_id[l["patchline"]["source"][0]] for l in patcher["lines"]
            if l["patchline"]["destination"][0] == target and by_id[l["patchline"]["source"][0]]["maxclass"] == "message"]


def check_help_live(path, cls, tabs, opts):
    where = os.path.basename(path)
    script, cases = [], []
    for tab, inner, by_id, objects in tabs:
        if len(objects) != 1:
            continue
        new = "#new " + by_id[objects[0]]["text"]
        sent = boxes_into(inner, by_id, objects[0])
        build = [b for b in sent if b.get("varname", "").endswith("-build")]
        if len(build) != 1:
            fail(where, "the tab %s has %d build boxes" % (tab, len(build)))
            continue
        build = messages_of(build[0]["text"])
        comments = {b.get("varname"): b["text"] for b in by_id.values() if b["maxclass"] == "comment" and b.get("varname")}
        script += ["#script %s-before" % tab, new] + build + ["#script %s-before-end" % tab, new]
        script += build + ["infosL"]
        for b in sent:
            if b.get("varname", "").endswith("-build"):
                continue
            cases.append((tab, b, comments))
            k = len(cases)
            script += ["#script %d" % k, new] + build + ["#mark %d-box" % k]
            script += messages_of(b["text"]) + ["#mark %d-after" % k, "infosL"]
    rc, out = run_host(opts, "\n".join(script) + "\n")
    if rc != 0:
        fail(where, "the host ended with status %d" % rc)
        return
    for tab, _, _, _ in tabs:
        if any(is_report(l) for l in out.get(tab + "-before", [])):
            fail(where, "the build box of %s prints reports: %s" % (tab, out[tab + "-before"]))
    for k, (tab, b, comments) in enumerate(cases, 1):
        said = [l for l in out.get("%d-box" % k, []) if is_report(l)]
        var = b.get("varname") or ""
        if var.startswith("wrong-"):
            expected = ["error: " + comments.get(var + "-report", "?")]
            # the comment shows the first line; a syntax error of get is followed by the keys
            if expected[0].endswith(" - get : Syntax error"):
                expected.append(expected[0][: -len("Syntax error")] + "Keys " + GET_KEYS)
            if said != expected:
                fail(where, "the wrong message [%s] prints %s, its comment says %s" % (b["text"], said, expected))
            before = out.get(tab + "-before-end", [])[len(out.get(tab + "-before", [])):]
            if out.get("%d-after" % k) != before:
                fail(where, "the wrong message [%s] changes the model" % b["text"])
        elif said:
            fail(where, "the box [%s] of %s prints %s" % (b["text"], tab, said))


def strike_samples(text, rate, frames):
    """What Max's line~ gives for the messages of a box: a number jumps there, a pair "target
    time" ramps to the target over time ms."""
    value, out = 0.0, []
    for m in messages_of(text):
        w = [float(v) for v in m.split()]
        if len(w) == 1:
            value = w[0]
        else:
            steps = max(1, int(round(w[1] * rate / 1000)))
            start = value
            for k in range(1, steps + 1):
                out.append(start + (w[0] - start) * k / steps)
            value = w[0]
    out = ([value] if not out else out)
    return (out + [value] * frames)[:frames]


def magnitude_at(x, f, rate):
    """The Hann-windowed spectrum of x at f Hz."""
    n = len(x)
    turn = cmath.exp(-2j * math.pi * f / rate)
    z, acc = 1 + 0j, 0j
    for i, v in enumerate(x):
        acc += (0.5 - 0.5 * math.cos(2 * math.pi * i / (n - 1))) * v * z
        z *= turn
    return abs(acc)


def check_signal_sound(path, cls, tabs, opts):
    """The first tab's string, built by its box and struck by the signal its strike box makes in
    line~, rings at the pitch that its comment states: the strongest peak of outlet 1 near the
    first mode of the string, cos(w) = 1 - (2K/M) sin^2(pi / (2(n + 1))), within one part in a
    thousand, not louder than its clip~ lets through, not too quiet to hear."""
    where = os.path.basename(path)
    tab, inner, by_id, objects = tabs[0]
    named = {b.get("varname"): b for b in by_id.values()}
    build, strike, pitch = named.get("basic-build"), named.get("basic-strike"), named.get("basic-pitch")
    if not (build and strike and pitch and len(objects) == 1):
        fail(where, "the first tab lacks its build box, its strike box, its pitch or its object")
        return
    if not any(l["patchline"]["source"][0] == strike["id"] and
               by_id[l["patchline"]["destination"][0]].get("text") == "line~" for l in inner["lines"]):
        fail(where, "the strike box goes to no line~")
    masses, k, m = 0, 0.0, 1.0
    for msg in messages_of(build["text"]):
        w = msg.split()
        if w[:2] == ["mass", "string"]:
            masses, m = masses + 1, float(w[3])
        if w[:2] == ["link", "spring"]:
            k = float(w[4])
    rate, frames = 44100.0, 16384
    s = math.sin(math.pi / (2 * (masses + 1)))
    f1 = math.acos(1 - 2 * k / m * s * s) * rate / (2 * math.pi)
    if "%.1f Hz at 44.1 kHz" % f1 not in pitch["text"]:
        fail(where, "the pitch comment does not state %.1f Hz at 44.1 kHz" % f1)
    source = strike_samples(strike["text"], rate, frames)
    script = ["#script sound", "#new " + by_id[objects[0]]["text"]] + messages_of(build["text"])
    script += ["#source 1 " + " ".join("%.9g" % v for v in source), "#dsp 44100 64", "#blocks %d" % (frames // 64),
               "#dsp off", "#taps"]
    rc, out = run_host(opts, "\n".join(script) + "\n")
    taps = [l for l in out.get("sound", []) if l.startswith("tap1: list ")]
    if rc != 0 or len(taps) != 1:
        fail(where, "the struck string gives no signal: %s" % out.get("sound", [])[:5])
        return
    x = [float(v) for v in taps[0].split()[2:]]
    # the strongest peak within 10 %: a scan in steps of 1 Hz, then a golden-section search
    lo, hi = 0.9 * f1, 1.1 * f1
    best = max((magnitude_at(x, f, rate), f) for f in [lo + i for i in range(int(hi - lo) + 1)])[1]
    a, b = best - 1.0, best + 1.0
    g = (math.sqrt(5) - 1) / 2
    for _ in range(30):
        c, d = b - g * (b - a), a + g * (b - a)
        if magnitude_at(x, c, rate) > magnitude_at(x, d, rate):
            b = d
        else:
            a = c
    peak = (a + b) / 2
    if abs(peak / f1 - 1) > 1e-3:
        fail(where, "the string rings at %.2f Hz, its first mode is at %.2f Hz" % (peak, f1))
    if magnitude_at(x, peak, rate) < 10 * magnitude_at(x, 0.9 * f1, rate):
        fail(where, "no peak near %.2f Hz" % f1)
    loudest = max(abs(v) for v in x) * 100  # the help's *~ 100
    if not 0.01 < loudest < 0.5:
        fail(where, "the string sounds at %.3f of full scale, not between 0.01 and the clip~'s 0.5" % loudest)
    print("%s: the string rings at %.2f Hz (its first mode %.2f Hz), at most %.3f of full scale"
          % (where, peak, f1, loudest))


def check_refpage(path, cls, table, opts, live):
    where = os.path.basename(path)
    try:
        root = ET.parse(path).getroot()
    except (OSError, ET.ParseError) as e:
        fail(where, "not XML (%s)" % e)
        return
    if root.tag != "c74object" or root.get("name") != cls:
        fail(where, "the root is <%s name=%s>, not <c74object name=%s>" % (root.tag, root.get("name"), cls))
    for child in ("digest", "description", "inletlist", "outletlist", "methodlist", "seealsolist"):
        if root.find(child) is None:
            fail(where, "no <%s>" % child)
    if not (root.findtext("digest") or "").strip():
        fail(where, "an empty digest")
    inlets = [(i.get("id"), (i.findtext("digest") or "").strip()) for i in root.iterfind("inletlist/inlet")]
    outlets = [(o.get("id"), (o.findtext("digest") or "").strip()) for o in root.iterfind("outletlist/outlet")]
    want = ["0", "1", "2"] if is_signal(cls) else ["0", "1"]
    if [i for i, _ in inlets] != ["0"] or [o for o, _ in outlets] != want:
        fail(where, "inlets %s and outlets %s, not one inlet and %d outlets" % (inlets, outlets, len(want)))
    methods = {}
    for m in root.iterfind("methodlist/method"):
        name = m.get("name")
        if name in methods:
            fail(where, "the method %s twice" % name)
        methods[name] = m
    selectors = set(table[cls]) | ({"signal"} if is_signal(cls) else set())
    if set(methods) != selectors:
        fail(where, "methods %s missing, %s not of the class" % (sorted(selectors - set(methods)),
                                                                 sorted(set(methods) - selectors)))
    for name, m in methods.items():
        if not (m.findtext("digest") or "").strip():
            fail(where, "%s has an empty digest" % name)
        if m.find("arglist") is None:
            fail(where, "%s has no arglist" % name)
            continue
        args = m.findall("arglist/arg")
        for a in args:
            if not a.get("name") or a.get("optional") not in ("0", "1") or a.get("type") not in ARG_TYPES:
                fail(where, "%s has an argument %s" % (name, a.attrib))
        if name not in table[cls]:
            continue
        kind, fewest, most = table[cls][name]
        required = sum(1 for a in args if a.get("optional") == "0")
        repeated = any(a.get("name", "").endswith("...") for a in args)
        # a number of a restore message comes in one atom or in the three of its exact form
        exact = 2 * sum(1 for a in args if a.get("type") != "symbol") if name.startswith("restore") else 0
        if kind == "none" and args:
            fail(where, "%s takes no arguments, its page lists %d" % (name, len(args)))
        elif fewest >= 0 and (required != fewest or len(args) + exact != most):
            fail(where, "%s takes %d to %d arguments, its page lists %d to %d" % (name, fewest, most, required,
                                                                                   len(args)))
        elif kind == "list" and fewest < 0 and not repeated:
            fail(where, "%s takes any number of arguments, its page lists %d" % (name, len(args)))
    if live:
        rc, out = run_host(opts, "#script assist\n#new %s\n#assist\n" % cls)
        said = out.get("assist", [])
        expected = ["host: assist inlet 0: " + d for _, d in inlets] + \
                   ["host: assist outlet %s: %s" % (i, d) for i, d in outlets]
        if rc != 0 or said != expected:
            fail(where, "the object gives Max the assist texts %s, its page says %s" % (said, expected))


def check_example(path, table, opts, live):
    where = "examples/max/" + os.path.basename(path)
    try:
        with open(path, encoding="utf-8") as f:
            patcher = json.load(f)["patcher"]
    except (OSError, ValueError, KeyError, TypeError) as e:
        fail(where, "not patcher JSON (%s)" % e)
        return
    by_id = check_patcher(where, patcher, set())
    found = [(n, cls) for n, cls in CLASSES.items() if class_objects(by_id, cls)]
    if len(found) != 1 or len(class_objects(by_id, found[0][1])) != 1:
        fail(where, "not one velk object")
        return
    n, cls = found[0]
    velk = class_objects(by_id, cls)[0]
    check_messages(where, patcher, by_id, cls, set(table[cls]))
    sources = {l["patchline"]["destination"][0]: [] for l in patcher["lines"]}
    for l in patcher["lines"]:
        sources[l["patchline"]["destination"][0]].append(by_id[l["patchline"]["source"][0]])
    into = sources.get(velk, [])
    loaded = [b for b in into if b["maxclass"] == "message"
              and any(s["maxclass"] == "newobj" and s.get("text") == "loadbang" for s in sources.get(b["id"], []))]
    if len(loaded) != 1:
        fail(where, "no box that the loadbang sends to the object")
        return
    # what a multislider shows: the list it is routed from
    shown = []
    for b in by_id.values():
        if b["maxclass"] == "multislider":
            route = [s for s in sources.get(b["id"], []) if s.get("text", "").startswith("route ")]
            if len(route) != 1 or not any(s["id"] == velk for s in sources.get(route[0]["id"], [])):
                fail(where, "a multislider not fed from the object through a route")
                continue
            shown.append((route[0]["text"].split()[1], b.get("size")))
    if not live:
        return
    build = messages_of(loaded[0]["text"])
    rest = []
    for b in into:
        if b is loaded[0]:
            continue
        if b["maxclass"] == "message":
            rest += messages_of(b["text"])
        elif b.get("text", "").startswith("prepend "):
            rest.append(b["text"][len("prepend "):] + " 0.25")
    script = ["#script build", "#new " + cls] + build + ["#script rest", "#new " + cls] + build + ["#mark rest"] + rest
    script += ["#script shown", "#new " + cls] + build + ["#mark shown"] + [sel for sel, _ in shown]
    rc, out = run_host(opts, "\n".join(script) + "\n")
    if rc != 0:
        fail(where, "the host ended with status %d" % rc)
    for section in ("build", "rest"):
        said = [l for l in out.get(section, []) if is_report(l)]
        if said:
            fail(where, "the boxes print %s" % said)
    answers = out.get("shown", [])
    for sel, size in shown:
        lists = [l.split() for l in answers if l.startswith("out0: %s " % sel) or l == "out0: " + sel]
        if len(lists) != 1 or len(lists[0]) - 2 != size:
            fail(where, "the multislider of %d sliders shows %s: %s" % (size or 0, sel,
                                                                       [len(l) - 2 for l in lists]))


def main():
    what = sys.argv[1]
    source_dir = sys.argv[2]
    opts = dict(zip(sys.argv[3::2], sys.argv[4::2]))
    live = all(k in opts for k in ("--wine", "--host", "--externals", "--prefix"))
    table = read_table(opts["--messages"])
    checked = 0
    if what == "help":
        for cls in table:
            path = os.path.join(source_dir, "help", cls + ".maxhelp")
            tabs = check_help_static(path, cls, set(table[cls]))
            if tabs is not None and live:
                check_help_live(path, cls, tabs, opts)
                if is_signal(cls):
                    check_signal_sound(path, cls, tabs, opts)
            checked += 1
    elif what == "refpages":
        for cls in table:
            check_refpage(os.path.join(source_dir, "help", cls + ".maxref.xml"), cls, table, opts, live)
            checked += 1
    elif what == "examples":
        folder = os.path.join(source_dir, "examples", "max")
        for name in sorted(os.listdir(folder)):
            if name.endswith(".maxpat"):
                check_example(os.path.join(folder, name), table, opts, live)
                checked += 1
        if not checked:
            fail("examples/max", "no example")
    else:
        raise SystemExit("what to check: help, refpages or examples")
    for f in failures:
        print("FAIL " + f)
    print("%d problems in %d files (%s)%s" % (len(failures), checked, what, " (loaded under Wine)" if live else ""))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
