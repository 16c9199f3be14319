#!/usr/bin/env python3
"""velk~ in a running Pd, side by side with Faust's mass-interaction library (mi.lib): the
same scenes, each stepped once per sample with the DSP on, in one headless Pd, timed one after
the other, and the time per sample of each with the ratio.

    python3 bench/pd_signal_bench.py [--faust DIR] [--seconds S] [--externals DIR]

DIR (default bench/faust) holds one Faust program per scene, NAME.dsp, built here with
faust2puredata (Debian's faust, installed by scripts/install-deps.sh when it is missing), with
the libraries beside it: one input, a force on a mass, and one output, a position.
A scene whose program is not there is timed with velk~ alone. The scenes, in velk~ (1-D, as
mi.lib's masses are), are those of bench/faust/README.md:

    chain10, chain100, chain400   N masses of M 1 in a row, both ends fixed, a link (K 0.2,
                                  D1 0.01) between each two neighbours; the force on mass N/3,
                                  the position of mass 2N/3
    mesh16                        16 x 16 masses, the rim fixed, a link (K 0.2, D1 0.01) to the
                                  right neighbour of each, row by row, then to the one below;
                                  the force on mass 133, the position of mass 90

Each scene is also built in the control object [velk], which gets a forceX on the driven mass
and a bang for every sample, 64 of them as [bang~] ends each block: what a patch pays for a
bang inside Pd. Each object runs alone in a subpatch switched on by [switch~] for S seconds of Pd's time
(default 10), timed by [realtime]; Pd's own cost of a tick with every subpatch off is timed
first and taken off. In -batch mode Pd computes as fast as it can, so the wall time is the
cost. Timings are noisy on a busy machine: pin the run to a core, for example
`taskset -c 3 python3 bench/pd_signal_bench.py`, and run it twice.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SR = 48000
SCENES = ['chain10', 'chain100', 'chain400', 'mesh16']


def scene(name):
    """The messages that build a scene in velk~, with its drive and its tap: the scenes of
    bench/faust/ (its README), as tests/support/scenes.h builds them (peerChain, peerMesh)."""
    m = re.fullmatch(r'chain(\d+)', name)
    if m:
        n = int(m.group(1))
        msgs = ['mass chain %d 1 %d' % (0 if i in (0, n - 1) else 1, i) for i in range(n)]
        msgs += ['link chain %d %d 0.2 0.01' % (i, i + 1) for i in range(n - 1)]
        return msgs + ['drive 1 massesForces %d' % (n // 3), 'tap 1 massesPos %d' % (2 * n // 3)]
    side = int(re.fullmatch(r'mesh(\d+)', name).group(1))
    msgs = []
    for i in range(side * side):
        r, c = divmod(i, side)
        rim = r in (0, side - 1) or c in (0, side - 1)
        msgs.append('mass %s %d 1 %d' % ('rim' if rim else 'skin', 0 if rim else 1, i))
    msgs += ['link skin %d %d 0.2 0.01' % (r * side + c, r * side + c + 1) for r in range(side) for c in range(side - 1)]
    msgs += ['link skin %d %d 0.2 0.01' % (i, i + side) for i in range(side * (side - 1))]
    return msgs + ['drive 1 massesForces %d' % (side * (side // 2) + side // 3),
                   'tap 1 massesPos %d' % (side * (side // 3) + 2 * side // 3)]


def escape(text):
    return text.replace('$', '\\$').replace(',', ' \\,').replace(';', ' \\;')


class Patch:
    def __init__(self):
        self.lines = ['#N canvas 0 0 800 600 10;']
        self.n = 0
        self.conns = []

    def box(self, kind, text):
        self.lines.append('#X %s 10 %d %s;' % (kind, 10 + 20 * self.n, escape(text)))
        self.n += 1
        return self.n - 1

    def subpatch(self, name, body):
        """A subpatch switched by [r bench-on-NAME] -> [switch~], off at first."""
        self.lines.append('#N canvas 0 0 400 300 %s 0;' % name)
        self.lines.extend(body)
        self.lines.append('#X restore 10 %d pd %s;' % (10 + 20 * self.n, name))
        self.n += 1

    def connect(self, a, o, b, i):
        self.conns.append('#X connect %d %d %d %d;' % (a, o, b, i))

    def text(self):
        return '\n'.join(self.lines + self.conns) + '\n'


def switched(name, obj, model=None):
    """The body of a subpatch: [switch~], a force signal into obj, its output into nothing."""
    body = ['#X obj 10 10 switch~;', '#X obj 10 40 r bench-on-%s;' % name, '#X obj 10 70 osc~ 100;',
            '#X obj 10 100 *~ 1e-05;', '#X obj 10 130 %s;' % obj, '#X obj 10 160 *~ 0;']
    conns = ['#X connect 1 0 0 0;', '#X connect 2 0 3 0;', '#X connect 3 0 4 0;', '#X connect 4 0 5 0;']
    if model:
        body.append('#X obj 150 100 r %s;' % model)
        conns.append('#X connect 6 0 4 0;')
    return body + conns


def banged(name, model, force_mass):
    """The body of a subpatch: [switch~], and for every sample of each block, as [bang~] ends it,
    a forceX on the driven mass and a bang into the control object [velk]."""
    body = ['#X obj 10 10 switch~;', '#X obj 10 40 r bench-on-%s;' % name, '#X obj 10 70 bang~;',
            '#X msg 10 100 64;', '#X obj 10 130 until;', '#X obj 10 160 t b b;',
            '#X msg 150 190 forceX %d 1e-05;' % force_mass, '#X obj 10 220 velk;', '#X obj 150 100 r %s;' % model]
    conns = ['#X connect 1 0 0 0;', '#X connect 2 0 3 0;', '#X connect 3 0 4 0;', '#X connect 4 0 5 0;',
             '#X connect 5 1 6 0;', '#X connect 6 0 7 0;', '#X connect 5 0 7 0;', '#X connect 8 0 7 0;']
    return body + conns


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--faust', default=os.path.join(HERE, 'faust'), help='the folder of the Faust programs')
    ap.add_argument('--seconds', type=float, default=10, help="Pd's seconds of audio for each object")
    ap.add_argument('--externals', default=os.path.join(ROOT, 'build', 'externals'), help='where velk~ is built')
    args = ap.parse_args()
    if not os.path.exists(os.path.join(args.externals, 'velk~.pd_linux')):
        sys.exit('no velk~.pd_linux in %s: build first (cmake --build build --target velk_tilde)' % args.externals)
    programs = [n for n in SCENES if os.path.exists(os.path.join(args.faust, n + '.dsp'))]
    if programs and not shutil.which('faust2puredata'):
        subprocess.run(['bash', os.path.join(ROOT, 'scripts', 'install-deps.sh'), 'faust'], check=True)
    work = tempfile.mkdtemp(prefix='velk-pd-bench-')
    try:
        faust = {}
        for lib in os.listdir(args.faust):  # the libraries the programs import
            if lib.endswith('.lib'):
                shutil.copy(os.path.join(args.faust, lib), work)
        for name in programs:
            dsp = os.path.join(args.faust, name + '.dsp')
            shutil.copy(dsp, work)
            r = subprocess.run(['faust2puredata', name + '.dsp'], cwd=work, capture_output=True, text=True)
            if r.returncode != 0 or not os.path.exists(os.path.join(work, name + '~.pd_linux')):
                sys.exit('faust2puredata %s failed:\n%s%s' % (dsp, r.stdout, r.stderr))
            faust[name] = name + '~'
        if not faust:
            print('bench: no Faust programs in %s: velk~ alone' % args.faust)

        p = Patch()
        runs = [('idle', None, None)]
        for name in SCENES:
            runs.append(('velk-' + name, 'velk~ 1 1', 'bench-model-' + name))
            runs.append(('bang-' + name, 'velk', 'bench-control-' + name))
            if name in faust:
                runs.append(('faust-' + name, faust[name], None))
        for run, obj, model in runs:
            if obj == 'velk':
                drive = [m for m in scene(run[5:]) if m.startswith('drive')][0]
                p.subpatch(run, banged(run, model, int(drive.split()[-1])))
            elif obj:
                p.subpatch(run, switched(run, obj, model))
        # the sequence: build every model, DSP on, then each object alone for the given time
        lb = p.box('obj', 'loadbang')
        build = []
        for name in SCENES:
            build += ['bench-model-%s %s' % (name, m) for m in scene(name)]
            build += ['bench-control-%s %s' % (name, m) for m in scene(name) if m.startswith(('mass ', 'link '))]
        first = p.box('msg', '; ' + '; '.join(build + ['pd dsp 1']))
        p.connect(lb, 0, first, 0)
        ms = args.seconds * 1000
        at = 100.0
        for k, (run, obj, model) in enumerate(runs):
            start = p.box('obj', 'delay %g' % at)
            on = p.box('msg', '; ' + ('bench-on-%s 1; ' % run if obj else '') + 'bench-start-%d bang' % k)
            stop = p.box('obj', 'delay %g' % (at + ms))
            off = p.box('msg', '; bench-stop-%d bang' % k + ('; bench-on-%s 0' % run if obj else ''))
            rs, rp = p.box('obj', 'r bench-start-%d' % k), p.box('obj', 'r bench-stop-%d' % k)
            clock, out = p.box('obj', 'realtime'), p.box('obj', 'print bench-%s' % run)
            for a, b in ((lb, start), (start, on), (lb, stop), (stop, off), (rs, clock)):
                p.connect(a, 0, b, 0)
            p.connect(rp, 0, clock, 1)
            p.connect(clock, 0, out, 0)
            at += ms + 100
        end = p.box('obj', 'delay %g' % at)
        q = p.box('msg', '; pd quit')
        p.connect(lb, 0, end, 0)
        p.connect(end, 0, q, 0)
        patch = os.path.join(work, 'bench.pd')
        with open(patch, 'w') as f:
            f.write(p.text())
        pd = shutil.which('pd') or shutil.which('puredata')
        r = subprocess.run([pd, '-nogui', '-batch', '-noprefs', '-nosound', '-nomidi', '-nrt', '-r', str(SR), '-stderr',
                            '-nostdpath', '-path', args.externals, '-path', work, '-open', patch],
                           capture_output=True, text=True, timeout=60 + 10 * len(runs) * args.seconds)
        wall = {}
        for line in (r.stdout + r.stderr).splitlines():
            m = re.match(r'bench-(\S+): ([0-9.e+-]+)$', line)
            if m:
                wall[m.group(1)] = float(m.group(2))
            elif line.strip():
                print('pd: ' + line)
        if 'idle' not in wall:
            sys.exit('bench: Pd gave no timings')
        samples = args.seconds * SR

        def per_sample(run):
            return (wall[run] - wall['idle']) * 1e6 / samples if run in wall else None

        print('%d s of audio at %d Hz each, in ns per sample (Pd\'s idle tick, %.1f ns a sample, taken off):'
              % (args.seconds, SR, wall['idle'] * 1e6 / samples))
        print('| scene | velk~ | Faust mi.lib | velk~ / mi.lib | velk~ share of a core at 48 kHz '
              '| velk, forceX and bang | velk bang / mi.lib |')
        print('|---|---|---|---|---|---|---|')
        for name in SCENES:
            v, f, b = per_sample('velk-' + name), per_sample('faust-' + name), per_sample('bang-' + name)
            print('| %s | %.1f | %s | %s | %.1f%% | %.1f | %s |' % (
                name, v, '%.1f' % f if f else '-', '%.2f' % (v / f) if f else '-', v * SR / 1e7, b,
                '%.2f' % (b / f) if f else '-'))
    finally:
        shutil.rmtree(work, ignore_errors=True)


main()
