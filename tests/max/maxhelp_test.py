#!/usr/bin/env python3
"""Checks the Max help patchers help/velk.maxhelp, velk2D.maxhelp and velk3D.maxhelp.

    maxhelp_test.py SOURCE_DIR [--wine WINE --host HOST.exe --externals DIR --prefix WINEPREFIX]

Without the Windows build: each file is valid patcher JSON whose cords join existing boxes at
existing inlets and outlets, no two boxes overlap, every message box holds only selectors of its
class (as object/class_setup.h registers them), and the reference names every selector of the
class. With it (the options), every message box is sent, after the example's build box, to an
object of the class in the stand-in for Max's C API under Wine: the boxes of the example and of
the reference print no report at all; each wrong message prints exactly the report shown in the
comment under it, and changes nothing (infosL answers as before)."""
import json
import os
import re
import subprocess
import sys
import tempfile

CLASSES = {1: "velk", 2: "velk2D", 3: "velk3D"}
GET_KEYS = ("massesPos massesForces massesSpeeds linksPos linksLenghts massesPosMean massesPosStd massesForcesMean "
            "massesForcesStd massesSpeedsMean massesSpeedsStd linksLenghtsMean linksLenghtsStd")
failures = []


def fail(where, what):
    failures.append("%s: %s" % (where, what))


def selectors_by_class(source_dir):
    """{n: set of selectors}, read from the message table in object/class_setup.h."""
    lowest = {}
    with open(os.path.join(source_dir, "object", "class_setup.h"), encoding="utf-8") as f:
        for line in f:
            m = re.match(r'\s*VELK_(?:NONE|LIST)\("([^"]+)", (\d),', line)
            if m:
                lowest[m.group(1)] = int(m.group(2))
    return {n: {s for s, k in lowest.items() if k <= n} for n in CLASSES}


def messages_of(text):
    return [m.strip() for m in text.split(",") if m.strip()]


def overlap(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


def check_static(path, n, selectors):
    where = os.path.basename(path)
    try:
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
        patcher = doc["patcher"]
        boxes = [b["box"] for b in patcher["boxes"]]
        lines = [l["patchline"] for l in patcher["lines"]]
    except (OSError, ValueError, KeyError, TypeError) as e:
        fail(where, "not patcher JSON (%s)" % e)
        return None
    by_id = {}
    for b in boxes:
        if b.get("id") in by_id:
            fail(where, "two boxes are %s" % b.get("id"))
        by_id[b.get("id")] = b
        rect = b.get("patching_rect")
        if not (isinstance(rect, list) and len(rect) == 4 and all(isinstance(v, (int, float)) for v in rect)
                and rect[2] > 0 and rect[3] > 0):
            fail(where, "%s has no patching_rect" % b.get("id"))
        for key in ("maxclass", "numinlets", "numoutlets"):
            if key not in b:
                fail(where, "%s has no %s" % (b.get("id"), key))
    for l in lines:
        (src, outlet), (dst, inlet) = l["source"], l["destination"]
        if src not in by_id or dst not in by_id:
            fail(where, "a cord %s -> %s joins a missing box" % (src, dst))
        elif outlet >= by_id[src]["numoutlets"] or inlet >= by_id[dst]["numinlets"]:
            fail(where, "the cord %s:%d -> %s:%d has no such outlet or inlet" % (src, outlet, dst, inlet))
    for i, a in enumerate(boxes):
        for b in boxes[i + 1:]:
            if overlap(a["patching_rect"], b["patching_rect"]):
                fail(where, "%s (%s) and %s (%s) overlap" % (a["id"], a.get("text", a["maxclass"])[:30], b["id"],
                                                             b.get("text", b["maxclass"])[:30]))
    for b in boxes:
        if b["maxclass"] != "message":
            continue
        for m in messages_of(b["text"]):
            if m.split()[0] not in selectors:
                fail(where, "the box [%s] sends %s, which %s does not know" % (b["text"], m.split()[0], CLASSES[n]))
    described = {b["text"].split()[0] for b in boxes if b["maxclass"] == "comment" and " - " in b["text"]}
    for s in sorted(selectors - described):
        fail(where, "the reference does not describe %s" % s)
    return boxes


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
    return line.startswith("error: ") or "message unhandled" in line or line.startswith("host: ")


def check_live(path, n, boxes, opts):
    where = os.path.basename(path)
    cls = CLASSES[n]
    by_var = {}
    for b in boxes:
        by_var.setdefault(b.get("varname"), []).append(b)
    build = messages_of(by_var["build"][0]["text"])
    script = ["#script before", "#new " + cls] + build + ["#script before-end", "#new " + cls] + build + ["infosL"]
    cases = []
    for b in boxes:
        if b["maxclass"] != "message" or b.get("varname") == "build":
            continue
        cases.append(b)
        script += ["#script %d" % len(cases), "#new " + cls] + build + ["#mark %d-box" % len(cases)]
        script += messages_of(b["text"]) + ["#mark %d-after" % len(cases)] + ["infosL"]
    rc, out = run_host(opts, "\n".join(script) + "\n")
    if rc != 0:
        fail(where, "the host ended with status %d" % rc)
        return
    if any(is_report(l) for l in out.get("before", [])):
        fail(where, "the build box prints reports: %s" % out["before"])
    # the second object's output: the build's echoes, then what infosL says of the model
    infos_before = out.get("before-end", [])[len(out.get("before", [])):]
    comments = {b.get("varname"): b["text"] for b in boxes if b["maxclass"] == "comment" and b.get("varname")}
    for i, b in enumerate(cases, 1):
        said = [l for l in out.get("%d-box" % i, []) if is_report(l)]
        var = b.get("varname") or ""
        if var.startswith("wrong-"):
            expected = ["error: " + comments.get(var + "-report", "?")]
            # the comment shows the first line; a syntax error of get is followed by the keys
            if expected[0].endswith(" - get : Syntax error"):
                expected.append(expected[0][: -len("Syntax error")] + "Keys " + GET_KEYS)
            if said != expected:
                fail(where, "the wrong message [%s] prints %s, its comment says %s" % (b["text"], said, expected))
            if out.get("%d-after" % i) != infos_before:
                fail(where, "the wrong message [%s] changes the model" % b["text"])
        elif said:
            fail(where, "the box [%s] prints %s" % (b["text"], said))


def main():
    source_dir = sys.argv[1]
    opts = dict(zip(sys.argv[2::2], sys.argv[3::2]))
    live = all(k in opts for k in ("--wine", "--host", "--externals", "--prefix"))
    selectors = selectors_by_class(source_dir)
    for n, cls in CLASSES.items():
        path = os.path.join(source_dir, "help", cls + ".maxhelp")
        boxes = check_static(path, n, selectors[n])
        if boxes is not None and live:
            check_live(path, n, boxes, opts)
    for f in failures:
        print("FAIL " + f)
    print("%d problems in %d help patchers%s" % (len(failures), len(CLASSES), " (loaded under Wine)" if live else ""))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
