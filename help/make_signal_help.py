#!/usr/bin/env python3
"""Writes the help patches of the signal classes, help/velk~-help.pd, help/velk2D~-help.pd and
help/velk3D~-help.pd, alike but for the class: a live example (a string struck by a signal and
heard through two taps), the messages to tune, time and ask it, the wrong messages with the
reports they print, [pd reference] of every message, [pd details] and [pd META]. Boxes are
placed by the sizes Pd gives them at font size 12 (7 x 16 pixels a character).

    python3 help/make_signal_help.py           writes the three files
    python3 help/make_signal_help.py --check   exits 1 if a file differs from what it would write

The selectors of the control classes are read from object/messages.h.
"""
import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
CW, CH = 7, 16  # font 12


def esc(t):
    return t.replace('\\', '\\\\').replace(';', ' \\;').replace(',', ' \\,').replace('$', '\\$')


def lines_of(text, width):
    out = []
    for para in text.split('\n'):
        cur = ''
        for w in para.split():
            while len(w) > width:
                if cur:
                    out.append(cur)
                    cur = ''
                out.append(w[:width])
                w = w[width:]
            if not cur:
                cur = w
            elif len(cur) + 1 + len(w) <= width:
                cur += ' ' + w
            else:
                out.append(cur)
                cur = w
        if cur:
            out.append(cur)
    return out or ['']


def shown(text):
    # what Pd shows of a message box's text: a line break after each semicolon
    out = ''
    for a in text.replace(';', ' ; ').replace(',', ' , ').split():
        punct = a in (',', ';')
        if out and not punct and not out.endswith('\n'):
            out += ' '
        out += a
        if a == ';':
            out += '\n'
    return out


class Canvas:
    def __init__(self, header):
        self.header = header
        self.lines = []
        self.n = 0
        self.conns = []

    def add(self, rec):
        self.lines.append(rec)
        self.n += 1
        return self.n - 1

    def obj(self, x, y, text):
        return self.add('#X obj %d %d %s;' % (x, y, esc(text)))

    def msg(self, x, y, text, f=0):
        return self.add('#X msg %d %d %s%s;' % (x, y, esc(text), ', f %d' % f if f else ''))

    def text(self, x, y, text, f=0):
        assert ';' not in text, text  # a semicolon breaks the line of a comment
        return self.add('#X text %d %d %s%s;' % (x, y, esc(text), ', f %d' % f if f else ''))

    def raw(self, rec):
        return self.add(rec)

    def sub(self, canvas, x, y, name):
        self.lines.append(canvas.render())
        self.lines.append('#X restore %d %d pd %s;' % (x, y, name))
        self.n += 1
        return self.n - 1

    def connect(self, a, o, b, i):
        self.conns.append('#X connect %d %d %d %d;' % (a, o, b, i))

    def render(self):
        return '\n'.join([self.header] + self.lines + self.conns)


def height(text, f=0, kind='text'):
    t = shown(text) if kind == 'msg' else text
    return len(lines_of(t, f or 60)) * CH + 5


def width(text, f=0, kind='text'):
    t = shown(text) if kind == 'msg' else text
    ls = lines_of(t, f or 60)
    cols = f or max(len(l) for l in ls)
    if kind in ('obj', 'msg'):
        cols = max(cols, 3)
    h = len(ls) * CH + 5
    return cols * CW + 5 + (min(h // 4, 10) if kind == 'msg' else 0)


AXES = 'XYZ'
MASSES = 6
K = 0.00496
D1 = 0.0001
SR = 44100


def pitch(sr):
    s = math.sin(math.pi / (2 * (MASSES + 1))) ** 2
    return math.acos(1 - 2 * K * s) * sr / (2 * math.pi)


SPACING = 0.1  # small coordinates: more of a float's 7 digits for the moves


def at(n, i):
    """The position of mass i of the string, with n coordinates."""
    return ' '.join(['%g' % (i * SPACING)] + ['0'] * (n - 1))


def selectors(n):
    """The selectors of the control class with n axes, in the order of the table."""
    src = open(os.path.join(ROOT, 'object', 'messages.h')).read()
    table = src[src.index('#define VELK_MESSAGES(ROW)'):src.index('#define VELK_SIGNAL_MESSAGES(ROW)')]
    return [m.group(1) for m in re.finditer(r'ROW\((\w+), (\d)', table) if int(m.group(2)) <= n]


def help_patch(n):
    cls = {1: 'velk~', 2: 'velk2D~', 3: 'velk3D~'}[n]
    ctl = cls[:-1]
    dim = '%d-D' % n
    r = cls + '-help'
    axes = AXES[:n]
    desc = 'masses and links stepped once per audio sample, in %s' % dim
    top = Canvas('#N canvas 40 30 1000 668 12;')
    top.obj(20, 12, cls)
    top.text(20 + width(cls, kind='obj') + 6, 12, '- ' + desc)

    # --- reference
    ref = Canvas('#N canvas 20 30 1000 668 reference 0;')
    ref.obj(12, 8, cls)
    ref.text(12 + width(cls, kind='obj') + 6, 8, '- ' + desc)
    ref.raw('#X obj 6 36 cnv 5 985 5 empty empty INLETS: 8 18 0 13 #202020 #000000 0;')
    col = [12, 340, 668]
    y = 68
    x = col[0]

    def rtext(t, gap=6, f=45):
        nonlocal y
        ref.text(x, y, t, f)
        y += height(t, f) + gap

    def rule(label):
        nonlocal y
        ref.raw('#X obj %d %d cnv 1 318 1 empty empty empty 8 12 0 13 #7c7c7c #000000 0;' % (x - 4, y))
        y += 4
        rtext(label, 8)

    def heading(label):
        nonlocal y
        ref.raw('#X obj %d %d cnv 2 318 2 empty empty %s 8 12 0 13 #202020 #000000 0;' % (x - 4, y, label))
        y += 29

    rtext('1st: signal and anything - signal 1 (a drive) where a signal is connected, or a number alone. '
          'bang, reset, etc.: every message. Wrong arguments print the syntax and change nothing.', 10)
    rtext('2nd and more: signal - signal 2, 3 ... (drives)', 10)
    rule('signals:')
    rtext('tap - outlet key No/Id [axis]: signal outlet (from 1) carries after each step what get answers '
          'for the key: massesPos massesSpeeds massesForces (axis from 1, X by default) or linksLenghts '
          '(no axis). An Id carries the sum over its members, like a pickup.')
    rtext('untap - outlet: it carries 0.')
    rtext('drive - inlet key No/Id [axis]: before each step the inlet\'s sample places the masses (massesPos, as '
          'pos%s) or is added to their force (massesForces, as force%s).' % (axes[0], axes[0]))
    rtext('undrive - inlet: it acts on nothing.')
    x = col[1]
    y = 68 + 0
    rtext('stepsPerSample - n: steps each sample takes (1 by default, at most 64): a faster time scale, '
          'stiffer models.')
    rtext('bindingsL - every tap, then every drive, on the control outlet as they would be sent.')
    rtext('A deleted item unbinds what names it by number, and prints Signal outlet (inlet) k unbound. An '
          'Id keeps its binding. reset keeps them all, for the items made again.', 10)
    rule('and every message of %s:' % ctl)
    sels = [s for s in selectors(n)]
    groups = [
        ('building:', ['mass', 'link', 'iLink', 'tLink', 'nLink']),
        ('driving masses:', [s for s in sels if s.startswith(('force', 'pos')) or s[1:] in ('min', 'max')]
         + ['setFixed', 'setMobile', 'setMassId'] + (['grabMass'] if n > 1 else [])),
        ('tuning links:', ['setK', 'setD', 'setL', 'setD2', 'setLinkId']),
        ('queries:', ['get (keys massesPos massesSpeeds massesForces linksPos linksLenghts, massesPosMean '
                      'massesPosStd and so on)']),
        ('list outputs:', [s for s in sels if s.endswith('L') and s.startswith(('masses', 'links'))]),
        ('deleting:', ['deleteLink', 'deleteMass']),
        ('whole model:', ['bang', 'reset', 'infosL', 'save', 'restoreLimits', 'restoreMass', 'restoreLink',
                          'restoreNumbers', 'threads']),
    ]
    for i, (g, ss) in enumerate(groups):
        if i == 4:
            x = col[2]
            y = 68
        rtext(g + ' ' + ' '.join(ss), 6)
    rtext('The same arguments, replies and reports: see the help of [%s].' % ctl, 10)
    heading('OUTLETS:')
    rtext('1st, 2nd ...: signal - the taps, one an outlet')
    rtext('then anything - infos on masses: get, lists')
    rtext('last: anything - control: Reset, descriptions, save, bindingsL', 10)
    heading('ARGUMENTS:')
    rtext('Ninlets Noutlets: signal inlets (1 to 64) and outlets (0 to 64), 1 and 1 by default.')
    top.sub(ref, 700, 12, 'reference')
    top.text(812, 12, '<= click')

    # --- details
    det = Canvas('#N canvas 60 50 760 668 details 0;')
    det.obj(22, 14, cls)
    det.text(22 + width(cls, kind='obj') + 6, 14, '- how it sounds')
    det.raw('#X obj 8 44 cnv 1 740 1 empty empty empty 8 12 0 13 #000000 #000000 0;')
    y = 56
    for title, body in [
        ('The pitch of a model', 'A step moves a mass by position Verlet, x <- 2x - x_prev + F/M. A mass M on a '
         'spring K to a fixed point so rings at w radians a sample where cos(w) = 1 - K/(2M): f = w sr / 2pi at '
         'the sample rate sr. A string of n masses between two fixed ends, every link K, has its modes k = 1 to n '
         'at cos(w_k) = 1 - (2K/M) sin^2(k pi / (2(n + 1))): below the harmonics of the first, more so the '
         'higher. The string here: n = %d, K %g, M 1: %.1f Hz at 44.1 kHz, %.1f Hz at 48 kHz. Two steps a sample '
         'double every frequency.' % (MASSES, K, pitch(44100), pitch(48000))),
        ('Exactly the control object', 'S samples are S bangs of [%s] with the drives\' samples sent as pos%s and '
         'force%s before each, bit for bit: a force drive adds to the force (onto the 0 a step leaves: the '
         'force itself), a position drive places as pos%s does, inside the limits. Messages come between two '
         'blocks of Pd\'s audio: a bang steps once more. Any block size, [block~] and [switch~]: the steps are '
         'the same. DSP off: no step.' % (ctl, axes[0], axes[0], axes[0])),
        ('Inlets and outlets', 'The left inlet takes the messages and signal 1: a number alone is that signal '
         'where none is connected, as in Pd\'s own signal objects. The signal outlets come first, then the two '
         'message outlets of [%s]. A tap of an Id sums its members in the order of their numbers. enable is no '
         'message of it: [switch~] stops a canvas of signal objects.' % ctl),
        ('Threads', 'A big model (from about 16k links and masses) is stepped on several threads, as by bang: the '
         'same bits for any threads n. Audio at such a size runs far slower than real time.'),
    ]:
        det.text(22, y, title)
        y += 26
        det.text(36, y, body, 100)
        y += height(body, 100) + 10
    top.sub(det, 700, 40, 'details')
    top.text(796, 40, 'the pitch, and what it does to the audio', 22)
    top.raw('#X obj 6 78 cnv 1 985 1 empty empty empty 8 12 0 13 #000000 #000000 0;')
    intro0 = ('[%s] is [%s] stepped once per audio sample: signal inlets drive its masses, signal outlets tap '
              'it, and its string rings at the pitch of its own masses and links. It answers every message of [%s] '
              'the same way, with the same replies and reports on the same two message outlets (after the signal '
              'outlets). Six messages of its own bind the signals.' % (cls, ctl, ctl))
    top.text(20, 88, intro0, 106)
    y0 = 88 + height(intro0, 106) + 12

    # --- 1) build
    f1 = pitch(SR)
    intro = ('1) built on load: %d masses (Id string) 0.1 apart between two fixed ones (Id end), links of K %g (Id spring): '
             'the first mode rings at %.0f Hz at 44.1 kHz. Taps: the speeds of masses 2 and 5 along %s. Drive: a '
             'force on mass 1.' % (MASSES, K, f1, axes[0]))
    top.text(20, y0, intro, 40)
    y = y0 + height(intro, 40) + 8
    lb = top.obj(20, y, 'loadbang')
    y += 30
    masses = ', '.join(['mass end 0 1 ' + at(n, 0)] + ['mass string 1 1 ' + at(n, i) for i in range(1, MASSES + 1)]
                       + ['mass end 0 1 ' + at(n, MASSES + 1)])
    links = ', '.join('link spring %d %d %g %g' % (i, i + 1, K, D1) for i in range(MASSES + 1))
    build = ('; %s reset; %s %s; %s %s; %s tap 1 massesSpeeds 2, tap 2 massesSpeeds 5, drive 1 massesForces 1'
             % (r, r, masses, r, links, r))
    bm = top.msg(20, y, build, 40)
    top.connect(lb, 0, bm, 0)

    # --- 2) listen
    x2 = 335
    t2 = '2) sound on (a low volume), then strike mass 1: a force of 3e-05 for 1 ms:'
    top.text(x2, y0, t2, 32)
    y = y0 + height(t2, 32) + 8
    top.msg(x2, y, '; pd dsp 1')
    top.msg(x2 + 100, y, '; pd dsp 0')
    y += 52
    strike = top.msg(x2, y, '3e-05, 0 0 1')
    y += 30
    vl = top.obj(x2, y, 'vline~')
    rv = top.obj(x2 + 65, y, 'r ' + r)
    y += 32
    ob = top.obj(x2, y, cls + ' 1 2')
    top.connect(strike, 0, vl, 0)
    top.connect(vl, 0, ob, 0)
    top.connect(rv, 0, ob, 0)
    pr = top.obj(x2 + 100, y + 40, 'print %s-right' % cls)
    pl = top.obj(x2 + 100, y + 70, 'print %s-left' % cls)
    top.connect(ob, 2, pl, 0)
    top.connect(ob, 3, pr, 0)
    y += 100
    g1 = top.obj(x2, y, '*~ 100')
    g2 = top.obj(x2 + 60, y, '*~ 100')
    y += 32
    c1 = top.obj(x2, y, 'clip~ -0.5 0.5')
    c2 = top.obj(x2 + 115, y, 'clip~ -0.5 0.5')
    y += 32
    dac = top.obj(x2, y, 'dac~')
    top.connect(ob, 0, g1, 0)
    top.connect(ob, 1, g2, 0)
    top.connect(g1, 0, c1, 0)
    top.connect(g2, 0, c2, 0)
    top.connect(c1, 0, dac, 0)
    top.connect(c2, 0, dac, 1)
    top.text(x2, y + 32, 'signal outlets: the two taps, then infos on masses and control', 32)

    # --- 3) tune, time and ask
    x3 = 590
    y = y0
    top.text(x3, y, '3) tune, time, ask (Pd window):', 26)
    y += height('3) tune, time, ask (Pd window):', 26) + 8
    msgs = ['setK spring %g' % (4 * K), 'setK spring %g' % K, 'stepsPerSample 2', 'stepsPerSample 1',
            'setD spring 0.002', 'setD spring %g' % D1, 'bindingsL', 'get massesSpeeds 2', 'untap 2',
            'tap 2 massesSpeeds 3', 'drive 1 massesForces 6']
    boxes = []
    for i, t in enumerate(msgs):
        boxes.append(top.msg(x3 + 3 * i, y, t))
        y += 26
    s3 = top.obj(x3, y + 6, 's ' + r)
    for b in boxes:
        top.connect(b, 0, s3, 0)

    # --- 4) wrong messages
    x4 = 795
    t5 = '4) wrong messages: each prints a report and changes nothing:'
    top.text(x4, y0, t5, 27)
    y = y0 + height(t5, 27) + 8
    lacking = {1: ('forceY 1 0.1', 'forceY'), 2: ('forceZ 1 0.1', 'forceZ'), 3: ('foo 1', 'foo')}[n]
    wrong = [
        ('tap 3 massesSpeeds 2', '%s - tap : Outlet out of range' % cls),
        ('tap 1 massesSpeeds 99', '%s - tap : Index not found' % cls),
        ('drive 1 linksLenghts 0', '%s - drive Syntax : Ninlet massesPos/massesForces Id/Nomass (axis)' % cls),
        ('stepsPerSample 0', '%s - stepsPerSample Syntax : Nsteps' % cls),
        (lacking[0], '%s - %s : Unknown message' % (cls, lacking[1])),
    ]
    boxes = []
    for i, (m, report) in enumerate(wrong):
        boxes.append(top.msg(x4 + 2 * i, y, m))
        top.text(x4 + 2 * i + 6, y + 26, report, 25)
        y += 26 + height(report, 25) + 6
    s5 = top.obj(x4, y + 2, 's ' + r)
    for b in boxes:
        top.connect(b, 0, s5, 0)

    # --- see also, META
    top.text(300, 40, 'see also:')
    top.obj(380, 40, ctl)
    others = [c for c in ('velk~', 'velk2D~', 'velk3D~') if c != cls]
    x = 380 + width(ctl, kind='obj') + 12
    for o in others:
        top.obj(x, 40, o)
        x += width(o, kind='obj') + 12
    meta = Canvas('#N canvas 540 100 448 560 META 0;')
    fields = [
        ('KEYWORDS', 'signal physical-modelling mass spring damper network simulation audio-rate'),
        ('LICENSE', 'GPL-2.0-or-later'),
        ('DESCRIPTION', desc),
        ('INLET_0', 'signal ' + ' '.join(selectors(n) + ['tap', 'untap', 'drive', 'undrive', 'stepsPerSample',
                                                         'bindingsL'])),
        ('INLET_N', 'signal: signal 2, 3 ... (drives)'),
        ('OUTLET_N', 'signal: the taps, one an outlet, before the message outlets'),
        ('OUTLET_0', 'anything: infos on masses - the answers of get and the list outputs, after the signal outlets'),
        ('OUTLET_1', 'anything: control - Reset, the descriptions of masses and links, the messages of save and '
                     'bindingsL'),
        ('AUTHOR', 'the velk developers'),
        ('LIBRARY', 'velk'),
        ('VERSION', '0.1.0'),
        ('HELP_PATCH_AUTHORS', 'the velk developers'),
    ]
    y = 8
    for k, v in fields:
        meta.text(12, y, k + ' ' + v, 60)
        y += height(k + ' ' + v, 60) + 6
    top.sub(meta, x + 10, 40, 'META')
    return top, cls


def main():
    check = sys.argv[1:] == ['--check']
    stale = []
    for n in (1, 2, 3):
        top, cls = help_patch(n)
        path = os.path.join(HERE, cls + '-help.pd')
        text = top.render() + '\n'
        if check:
            with open(path) as f:
                if f.read() != text:
                    stale.append(path)
        else:
            with open(path, 'w') as f:
                f.write(text)
    if stale:
        print('not up to date (run python3 help/make_signal_help.py): ' + ' '.join(stale))
        sys.exit(1)


main()
