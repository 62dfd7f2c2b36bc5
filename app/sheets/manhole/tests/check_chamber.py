#!/usr/bin/env python3
"""Recomputes every page total of the PVC chamber sheets (T塩化ビニル_FOOT)
from the page's rows (T塩化ビニル_BODY) with decimal arithmetic and compares
it with what is stored. Usage: check_chamber.py <data file> <管理番号>... ;
prints one line per difference and exits 1 when there is one."""
import sqlite3
import sys
from decimal import Decimal, ROUND_HALF_EVEN

SIZES = ["150-300", "200-300", "250-300"]
FITTINGS = ["中間点", "合流点片側", "合流点両側", "起点", "ドロップ", "自在継ぎ手", "止水ギャップ",
            None, "自在継手"]


def dec(v):
    return None if v is None else Decimal(repr(v)) if isinstance(v, float) else Decimal(v)


def expected(rows):
    e = {}
    for k, size in enumerate(SIZES, 1):
        count, iron, inner = 0, Decimal(0), Decimal(0)
        for r in rows:
            if r["規格"] != size:
                continue
            count += 1
            if r["鉄蓋"] is not None:
                iron = (iron + dec(r["鉄蓋"])).quantize(Decimal(1), ROUND_HALF_EVEN)
            if r["内蓋"] is not None:
                inner = (inner + dec(r["内蓋"])).quantize(Decimal(1), ROUND_HALF_EVEN)
        e[f"合計{k}"] = count or None
        e[f"鉄蓋{k}計"] = iron if count and iron > 0 else None
        e[f"内蓋{k}計"] = inner if count and inner > 0 else None
        for f in FITTINGS:
            if f:
                total = sum((dec(r[f"{f}{k}"]) for r in rows if r[f"{f}{k}"] is not None),
                            Decimal(0))
                e[f"{f}{k}計"] = total if total != 0 else None
        xs = [dec(r[f"立上管{k}"]) for r in rows if r[f"立上管{k}"] is not None]
        total = sum(xs, Decimal(0))
        e[f"直管{k}計"] = total if total != 0 else None
        # A class whose risers were never typed keeps the Null of creation.
        e[f"立上管{k}計"] = total if xs else ANY_ZERO
        e[f"立上管{k}計算計"] = total / 4 if xs else ANY_ZERO
        ranges = [0] * 5
        for x in xs:
            if x >= 0:
                ranges[1 if x <= 1 else 2 if x <= Decimal("1.5") else 3 if x <= 2 else 4] += 1
        for j in range(1, 5):
            e[f"範囲{j}_{k}計"] = ranges[j] or None
        e[f"桝設置工{k}計"] = sum(ranges) or None
    return e


ANY_ZERO = object()


def same(got, want):
    if want is ANY_ZERO:
        return got is None or got == 0
    if got is None or want is None:
        return got is None and want is None
    return abs(Decimal(repr(got)) - Decimal(want)) < Decimal("1e-9")


def main():
    con = sqlite3.connect(sys.argv[1])
    con.row_factory = sqlite3.Row
    bad = 0
    for sys_id in sys.argv[2:]:
        rows = con.execute("SELECT * FROM T塩化ビニル_BODY WHERE 管理番号 = ? ORDER BY カウンタ",
                           (sys_id,)).fetchall()
        foot = con.execute("SELECT * FROM T塩化ビニル_FOOT WHERE 管理番号 = ?", (sys_id,)).fetchone()
        for col, want in expected(rows).items():
            if not same(foot[col], want):
                print(f"{sys_id} {col}: stored {foot[col]!r}, recomputed {want!r}")
                bad += 1
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
