#!/usr/bin/env python3
"""Prints a table of dates computed by Python's own calendar: one row per date,
"date ordinal weekday days moved", weekday 0 for Sunday, moved = date + days.
Dates cover every day around the leap and century turns and a random spread over
the years 1000-9999 (fixed seed, so the table is the same on every run)."""
import datetime
import random

def row(d, n):
    m = d + datetime.timedelta(days=n)
    print(d.isoformat(), d.toordinal(), d.isoweekday() % 7, n, m.isoformat())

rng = random.Random(20240517)
lo, hi = datetime.date(1000, 1, 1).toordinal(), datetime.date(9999, 12, 31).toordinal()
for start, end in ((datetime.date(1899, 12, 20), datetime.date(1900, 3, 10)),
                   (datetime.date(1999, 12, 20), datetime.date(2001, 3, 10)),
                   (datetime.date(2100, 2, 20), datetime.date(2100, 3, 5))):
    d = start
    while d <= end:
        row(d, rng.randint(-400, 400))
        d += datetime.timedelta(days=1)
for _ in range(4000):
    o = rng.randint(lo, hi)
    n = rng.randint(-200000, 200000)
    n = max(lo - o, min(hi - o, n))
    row(datetime.date.fromordinal(o), n)
