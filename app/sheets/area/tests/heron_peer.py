#!/usr/bin/env python3
"""Independent check of the area sheets' numbers, in exact fractions.

Usage: heron_peer.py DATAFILE VERTICES SYSID_A200 SYSID_A210

- Every A200 triangle row with sides: its stored area is Heron's area of the
  sides with 0.0003 under the root, rounded to two decimals.
- The laid-out vertices (one triangle a line: x1 y1 x2 y2 x3 y3, in order):
  each triangle's shoelace area equals Heron's area of its row's sides
  (without the 0.0003), and so does their total, within 1e-9 a triangle.
- The A210 station rows summed by their flags (deducted rows subtracted,
  excluded rows left out, each area and distance rounded to three decimals)
  give the head's 平均法面積 and 実測距離.
"""
import sqlite3
import sys
from decimal import Decimal, ROUND_HALF_UP, getcontext
from fractions import Fraction

getcontext().prec = 50


def sqrt(f):
    return (Decimal(f.numerator) / Decimal(f.denominator)).sqrt()


def heron_squared(a, b, c):
    a, b, c = Fraction(a), Fraction(b), Fraction(c)
    return (a + b + c) * (-a + b + c) * (a - b + c) * (a + b - c) / 16


def round_half_up(d, places):
    return d.quantize(Decimal(1).scaleb(-places), rounding=ROUND_HALF_UP)


def flag(v):
    return v is not None and float(v) != 0


def main():
    data, vertices, sys200, sys210 = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    db = sqlite3.connect(data)
    failures = []
    rows = db.execute(
        "SELECT 辺a, 辺b, 辺c, 面積 FROM T面積ヘロン_BODY WHERE 管理番号=? AND 面積 IS NOT NULL "
        "AND 面積<>0 ORDER BY カウンタ", (sys200,)).fetchall()
    for a, b, c, stored in rows:
        exact = round_half_up(sqrt(heron_squared(a, b, c) + Fraction(3, 10000)), 2)
        if Decimal(repr(stored)) != exact:
            failures.append(f"area of {a},{b},{c}: stored {stored}, exact {exact}")
    laid = [list(map(Fraction, line.split())) for line in open(vertices) if line.strip()]
    if len(laid) != len(rows):
        failures.append(f"{len(laid)} laid-out triangles for {len(rows)} rows")
    total = Fraction(0)
    heron_total = Decimal(0)
    for (a, b, c, _), v in zip(rows, laid):
        x1, y1, x2, y2, x3, y3 = v
        area = ((y3 - y1) * (x2 - x1) - (y2 - y1) * (x3 - x1)) / 2
        total += area
        h = sqrt(heron_squared(a, b, c))
        heron_total += h
        if abs(Decimal(area.numerator) / Decimal(area.denominator) - h) > Decimal("1e-9"):
            failures.append(f"shoelace {float(area)} against Heron {h} for {a},{b},{c}")
    if abs(Decimal(total.numerator) / Decimal(total.denominator) - heron_total) > Decimal("1e-9") * max(1, len(rows)):
        failures.append(f"shoelace total {float(total)} against {heron_total}")
    sum_area = Decimal(0)
    sum_dist = Decimal(0)
    for kozyo, zyogai, area, dist in db.execute(
            "SELECT 控除, 除外, 面積, 距離 FROM T面積平均法_BODY1 WHERE 管理番号=? ORDER BY カウンタ",
            (sys210,)):
        a = round_half_up(Decimal(repr(area or 0)), 3)
        d = round_half_up(Decimal(repr(dist or 0)), 3)
        if flag(kozyo):
            sum_area -= a
            sum_dist -= d
        elif not flag(zyogai):
            sum_area += a
            sum_dist += d
    head_area, head_dist = db.execute(
        "SELECT 平均法面積, 実測距離 FROM T面積平均法_HEAD WHERE 管理番号=?", (sys210,)).fetchone()
    if abs(Decimal(repr(head_area)) - sum_area) > Decimal("1e-9"):
        failures.append(f"平均法面積 {head_area} against {sum_area}")
    if abs(Decimal(repr(head_dist)) - sum_dist) > Decimal("1e-9"):
        failures.append(f"実測距離 {head_dist} against {sum_dist}")
    for f in failures:
        print(f)
    print(f"{len(rows)} triangles, total {float(total):.9f}; 平均法面積 {sum_area}, 実測距離 {sum_dist}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
