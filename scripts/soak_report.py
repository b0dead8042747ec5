#!/usr/bin/env python3
"""Reads the standard error of a soak run (kerbside --soak) and prints its figures: resident
memory after the first segment and at the end, the object pools' sizes at the first and the
last segment, the most repeated warning and its rate, and the frame time of every segment.
Exits 1 when a figure is out of bounds:

- resident memory grew by 5 % or more from the end of the first segment to the end (the
  growth after the first three segments is printed too);
- a pool's size at the end of the last drive is more than 10 % above the largest at the end of
  the first three drives (each drive builds its pools afresh, and a pool grows while a drive
  needs more of one template than it holds, so the sizes of the drives spread a little);
- a warning repeats more than MAX_PER_MINUTE times a minute within a segment;
- the frame time creeps: a segment's main-thread processor time a frame is 20 % above that of
  the segment eight before it, which had the same weather (the weather goes round eight
  presets, one a segment); the first segment is no twin, its drive has fewer cars.

Usage: soak_report.py STDERR_FILE
"""
import collections
import re
import sys

MAX_PER_MINUTE = 3.0
SEGMENT = re.compile(r"^soak: (.*)$")
WARNING = re.compile(r"^\[(warning|error)\] (.*)$")


def normalized(text):
    """A warning with its numbers taken out, so that repeats of one message count as one."""
    return re.sub(r"-?\d+(\.\d+)?", "#", text)


def pool_totals(text):
    """{pool: all its instances} from "Traffic:64/12,exitpass:7/0" (older runs: "Traffic:64")."""
    sizes = {}
    for item in text.split(","):
        name, _, size = item.partition(":")
        sizes[name] = int(size.split("/")[0])
    return sizes


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    segments, per_segment, totals, examples = [], [collections.Counter()], collections.Counter(), {}
    with open(sys.argv[1], errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            m = SEGMENT.match(line)
            if m:
                fields = dict(kv.split("=", 1) for kv in m.group(1).split())
                segments.append(fields)
                per_segment.append(collections.Counter())
                continue
            w = WARNING.match(line)
            if w:
                key = "[%s] %s" % (w.group(1), normalized(w.group(2)))
                per_segment[-1][key] += 1
                totals[key] += 1
                examples.setdefault(key, line)
    if len(segments) < 2:
        print("soak: fewer than two segments in %s" % sys.argv[1])
        return 1
    faults = []
    minutes = float(segments[-1]["game_min"])
    rss_first, rss_last = float(segments[0]["rss_mb"]), float(segments[-1]["rss_mb"])
    growth = (rss_last - rss_first) / rss_first * 100
    print("soak: %d segments, %.1f game minutes" % (len(segments), minutes))
    print("soak: resident memory after %s min %.1f MB, at the end %.1f MB (%+.1f %%)" %
          (segments[0]["game_min"], rss_first, rss_last, growth))
    if growth >= 5:
        faults.append("resident memory grew by %.1f %%" % growth)
    if len(segments) >= 6:
        # After the first visit of the menu and of rain and snow (segments 2 and 3), whose
        # memory stays: growth from there on is growth over time.
        warm = float(segments[2]["rss_mb"])
        print("soak: resident memory after %s min (the menu, rain and snow seen once) %.1f MB, "
              "at the end %+.1f %%" % (segments[2]["game_min"], warm,
                                       (rss_last - warm) / warm * 100))

    # The pools of the last drive against the first (a segment that ended in the menu has none).
    # A pool grows while a drive needs more of a template than it holds, so the first drives
    # set the mark: the largest of the first three.
    drives = [s for s in segments if s["pools"] != "-"]
    first_pools, last_pools = {}, pool_totals(drives[-1]["pools"])
    for d in drives[:3]:
        for name, size in pool_totals(d["pools"]).items():
            first_pools[name] = max(first_pools.get(name, 0), size)
    print("soak: object pools (all instances/out of the pool) at the end of the first drive %s, "
          "of the last %s" % (drives[0]["pools"], drives[-1]["pools"]))
    for name, size in last_pools.items():
        if size > first_pools.get(name, 0) * 1.1:
            faults.append("pool %s grew to %d, more than 10 %% above the %d of the first drives" %
                          (name, size, first_pools.get(name, 0)))

    if totals:
        key, count = totals.most_common(1)[0]
        print("soak: most repeated warning (%d times, %.2f a minute): %s" %
              (count, count / minutes, examples[key]))
        worst = max((c, k, i) for i, seg in enumerate(per_segment) for k, c in seg.items())
        seg_minutes = 10.0
        print("soak: most of one warning in one segment: %d (%.2f a minute): %s" %
              (worst[0], worst[0] / seg_minutes, examples[worst[1]]))
        if worst[0] / seg_minutes > MAX_PER_MINUTE:
            faults.append("a warning repeats %.1f times a minute" % (worst[0] / seg_minutes))
        print("soak: warnings and errors: %d lines, %d kinds" % (sum(totals.values()), len(totals)))
    else:
        print("soak: no warnings")

    print("soak: segment  game_min  weather       frames  avg_frame_ms  cpu_frame_ms  "
          "worst_frame_ms  rss_mb  pools_mid -> pools")
    for i, s in enumerate(segments, 1):
        print("soak: %7d  %8s  %-12s  %6s  %12s  %12s  %14s  %6s  %s -> %s" %
              (i, s["game_min"], s["weather"], s["frames"], s["avg_frame_ms"],
               s.get("cpu_frame_ms", "-"), s["worst_frame_ms"], s["rss_mb"],
               s.get("pools_mid", "-"), s["pools"]))
    # The main thread's processor time a frame, where the run gives it: the wall time of a
    # frame on a shared machine mostly tells how busy the machine was.
    measure = "cpu_frame_ms" if all("cpu_frame_ms" in s for s in segments) else "avg_frame_ms"
    times = [float(s[measure]) for s in segments]
    # The first drive, started from the command line, has about half the cars of the drives
    # entered from the menu, so segment 1 is no twin for segment 9.
    for i in range(9, len(times)):
        print("soak: %s in segment %d against segment %d (%s): %.3f / %.3f ms (%+.1f %%)" %
              (measure, i + 1, i - 7, segments[i]["weather"], times[i], times[i - 8],
               (times[i] - times[i - 8]) / times[i - 8] * 100))
        if times[i] > times[i - 8] * 1.2:
            faults.append("frame time crept in segment %d: %.3f ms against %.3f" %
                          (i + 1, times[i], times[i - 8]))
    for f in faults:
        print("soak: FAULT: " + f)
    print("soak: %s" % ("passed" if not faults else "failed"))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
