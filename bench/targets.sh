#!/usr/bin/env bash
# Prints the table of speed and memory targets, each with its figure, its ratio to the target
# and pass or miss, from the figures that bench/run.sh collects in one run:
#
#   bash bench/targets.sh FIGURES
#
# FIGURES holds one figure a line:
#   step <scene> <variant> <size> <how> <ns per link-step> <masses> <links>   (velk_bench --velk_figures)
#   width <width of the real step>                                             (velk_bench --velk_figures)
#   threads <scene> <threads> <ns per step>                                    (velk_thread_scaling)
#   tiny <current|baseline> <axes> <ns per step>                               (velk_tiny_bang: two masses)
#   empty <current|baseline> <axes> <ns per step>                              (velk_tiny_bang: no mass)
#   memory <axes> <bytes per mass> <bytes per link>                            (velk_memory_per_item)
#   peer <scene> <masses> <links> <velk ns per step> <Faust ns per sample>     (velk_peer_bench)
#   baseline <commit>
# A target whose figures are missing is printed as not measured.
set -euo pipefail
figures=${1:?usage: bash bench/targets.sh FIGURES}

awk '
  function fmt(x, d) { return sprintf("%." d "f", x) }
  function row(target, figure, ratio, ok) {
    printf "| %s | %s | %s | %s |\n", target, figure, ratio, ok ? "pass" : "**miss**"
  }
  function shown(target, figure) { printf "| %s | %s | | |\n", target, figure }
  function missing(target, why) { printf "| %s | not measured: %s | | |\n", target, why }
  # ns per step of a scene of the step benchmarks
  function perStep(key) { return ns[key " real"] * links[key] }

  $1 == "step" { ns[$2 " " $3 " " $4 " " $5] = $6; links[$2 " " $3 " " $4] = $8; masses[$2 " " $3 " " $4] = $7 }
  $1 == "width" { width = " (" $2 ")" }
  $1 == "threads" { thr[$2 " " $3] = $4 }
  $1 == "tiny" || $1 == "empty" { bang[$1 " " $2 " " $3] = $4 }
  $1 == "memory" { perMass[$2] = $3; perLink[$2] = $4 }
  $1 == "baseline" { baseline = $2 }
  $1 == "peer" { peerVelk[$2] = $5; peerFaust[$2] = $6 }

  END {
    print "| target | figure | ratio to the target | |"
    print "|---|---|---:|---|"

    # One core: the real step against the ideal kernel, every size from 1k to 1M: the target
    # for the 2-D mesh and the 3-D net, the strings shown beside them.
    split("1k 10k 100k 1M", sizes, " ")
    split("mesh2D net3D string2D string3D", scenes, " ")
    split("simple mixed", variants, " ")
    for (s = 1; s <= 4; ++s)
      for (v = 1; v <= 2; ++v) {
        figure = ""; worst = 0; found = 0
        for (z = 1; z <= 4; ++z) {
          key = scenes[s] " " variants[v] " " sizes[z]
          if (!((key " real") in ns) || !((key " ideal") in ns) || ns[key " ideal"] <= 0) continue
          r = ns[key " real"] / ns[key " ideal"]
          figure = figure (found ? ", " : "") sizes[z] " " fmt(r, 2)
          if (r > worst) worst = r
          ++found
        }
        if (scenes[s] ~ /^string/) {
          target = "real" width " / ideal kernel, " scenes[s] " " variants[v] " 1k-1M (no target)"
          if (found == 0) missing(target, "no step figures")
          else shown(target, "real / ideal: " figure)
          continue
        }
        target = "real" width " <= 0.45 x ideal kernel, " scenes[s] " " variants[v] " 1k-1M"
        if (found == 0) missing(target, "no step figures")
        else row(target, "real / ideal: " figure (found < 4 ? " (sizes missing)" : ""), fmt(worst / 0.45, 2), worst <= 0.45 && found == 4)
      }

    key = "mesh2D simple 10k"
    target = ">= 200M link-steps/s, mesh2D simple 10k, one core"
    if ((key " real") in ns && ns[key " real"] > 0) {
      rate = 1000 / ns[key " real"]
      row(target, fmt(rate, 1) "M (" fmt(ns[key " real"], 2) " ns per link-step)", fmt(200 / rate, 2), rate >= 200)
    } else missing(target, "no step figure")

    # The paths that were slow for small models, one core.
    line = perStep("line2D simple 100"); zigzag = perStep("zigzag2D simple 100")
    target = "straight 2-D string of 100 <= 1.1 x the zigzag one"
    if (line > 0 && zigzag > 0)
      row(target, fmt(line, 1) " ns against " fmt(zigzag, 1) " ns", fmt(line / zigzag / 1.1, 2), line <= 1.1 * zigzag)
    else missing(target, "no step figures")
    resting = perStep("chainResting simple 100"); driven = perStep("chainDriven simple 100")
    target = "1-D chain of 100 at rest no slower than driven (3 % for noise)"
    if (resting > 0 && driven > 0)
      row(target, fmt(resting, 1) " ns against " fmt(driven, 1) " ns", fmt(resting / driven, 2), resting <= 1.03 * driven)
    else missing(target, "no step figures")

    one = thr["mesh2D-1000 1"]; eight = thr["mesh2D-1000 8"]
    if (one > 0 && eight > 0) {
      up = one / eight
      row(">= 6x with 8 threads, mesh2D simple 1000 x 1000", fmt(up, 2) "x (" fmt(one / 1e6, 1) " ms with 1 thread, " fmt(eight / 1e6, 2) " ms with 8)", fmt(6 / up, 2), up >= 6)
    } else missing(">= 6x with 8 threads, mesh2D simple 1000 x 1000", "no thread setting in the model")

    best = 0; bestThreads = ""
    for (k in thr) {
      split(k, part, " ")
      if (part[1] != "mesh2D-500") continue
      if (best == 0 || thr[k] < best) { best = thr[k]; bestThreads = part[2] == 0 ? "auto" : part[2] }
    }
    if (best > 0) {
      ms = best / 1e6
      row("500 x 500 mesh (simple) stepped within 1.45 ms", fmt(ms, 3) " ms (the fastest, " bestThreads " thread" (bestThreads == "1" ? "" : "s") ")", fmt(ms / 1.45, 2), ms <= 1.45)
    } else missing("500 x 500 mesh (simple) stepped within 1.45 ms", "no thread figures")

    # "No slower": within 3 % of the baseline, the noise of two runs of the same build.
    split("tiny empty", models, " ")
    split("a 2-mass model|an empty model", modelNames, "|")
    for (k = 1; k <= 2; ++k)
      for (n = 1; n <= 3; ++n) {
        target = "bang of " modelNames[k] ", " n "-D, no slower than " (baseline != "" ? baseline : "the baseline")
        c = bang[models[k] " current " n]; b = bang[models[k] " baseline " n]
        if (c > 0 && b > 0) row(target " (3 % for noise)", fmt(c, 1) " ns against " fmt(b, 1) " ns", fmt(c / b, 2), c <= b * 1.03)
        else if (c > 0) missing(target, fmt(c, 1) " ns now, no figure of the baseline")
        else missing(target, "no figure")
      }

    if (2 in perMass) {
      row("<= 110 bytes per mass, 2-D (moonshot 80)", perMass[2] " bytes", fmt(perMass[2] / 110, 2), perMass[2] <= 110)
      row("<= 100 bytes per link, 2-D (moonshot 64)", perLink[2] " bytes", fmt(perLink[2] / 100, 2), perLink[2] <= 100)
    } else missing("memory per mass and per link, 2-D", "no figure")
    for (n = 1; n <= 3; n += 2)
      if (n in perMass) shown("bytes per mass and per link, " n "-D (no target)", perMass[n] " and " perLink[n] " bytes")

    # Beside Faust\047s mass-interaction library, in the same run: a step against a sample.
    split("chain10 chain100 chain400 mesh16", peerScenes, " ")
    split("3 1.5 1.0 1.2", peerTargets, " ")
    split("chain of 10|chain of 100 (moonshot 1.0x)|chain of 400 (moonshot 0.7x)|16 x 16 mesh", peerNames, "|")
    for (p = 1; p <= 4; ++p) {
      target = "velk step <= " peerTargets[p] "x Faust mi.lib sample, " peerNames[p]
      v = peerVelk[peerScenes[p]]; f = peerFaust[peerScenes[p]]
      if (v > 0 && f > 0) {
        r = v / f
        row(target, fmt(v, 1) " ns against " fmt(f, 1) " ns: " fmt(r, 2) "x", fmt(r / peerTargets[p], 2), r <= peerTargets[p])
      } else missing(target, "no faust (bash bench/install-faust.sh)")
    }
    missing("bang <= 2x a sample of the faust2puredata object, chain of 100, inside Pd", "run in Pd beside the signal objects (bench/faust/README.md)")
  }' "$figures"
