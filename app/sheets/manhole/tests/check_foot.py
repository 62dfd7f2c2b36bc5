#!/usr/bin/env python3
"""Recomputes every page total of the manhole sheets (T人孔_FOOT) from the
page's rows (T人孔_BODY) with decimal arithmetic and compares it with what is
stored. Usage: check_foot.py <data file> <管理番号>... ; prints one line per
difference and exits 1 when there is one."""
import sqlite3
import sys
from decimal import Decimal, ROUND_HALF_EVEN, ROUND_HALF_UP

KINDS = ["VP100", "VP150", "VP200", "VP250", "VP300",
         "HP100", "HP150", "HP200", "HP250", "HP300"]
LIDS = ["M-1", "M-2", "M-3"]
INVERTS = ["有", "無", "ｲﾝﾊﾞｰﾄﾉﾐ"]
SUMS = {"斜壁030": 0, "斜壁045": 0, "斜壁060": 0, "直壁030": 0, "直壁060": 0,
        "直壁090": 0, "直壁120": 0, "直壁150": 0, "直壁180": 0, "駆体060": 0,
        "駆体090": 0, "駆体120": 0, "駆体150": 0, "駆体180": 0, "調整005": 0,
        "調整010": 0, "調整015": 0, "固定金具": 0, "無収縮モルタル": 2, "モルタル": 2,
        "構造物取壊": 2, "副管管底差": 1, "副管箇所数": 0}


def dec(v):
    if v is None or (isinstance(v, str) and not v.strip()):
        return None
    try:
        return Decimal(repr(v)) if isinstance(v, float) else Decimal(str(v).strip())
    except Exception:
        return None


def text(v, decimals):
    zero = v.quantize(Decimal(1), ROUND_HALF_EVEN) == 0 if decimals == 0 else v == 0
    if zero:
        return ""
    return str(v.quantize(Decimal(1).scaleb(-decimals), ROUND_HALF_UP))


def depth_class(x):
    if x < Decimal("1.01"):
        return 0
    for k in range(1, 6):
        if x <= k + 1:
            return k
    return 6


def kinds(rows, kind_col, qty_col):
    slots = []  # [kind, qty, order]
    next_order = len(KINDS) + 1
    for r in rows:
        kind, q = r[kind_col] or "", dec(r[qty_col])
        if not kind or q is None:
            continue
        for s in slots:
            if s[0] == kind:
                s[1] += q
                break
        else:
            if len(slots) < 6:
                if kind in KINDS:
                    order = KINDS.index(kind) + 1
                else:
                    order, next_order = next_order, next_order + 1
                slots.append([kind, q, order])
    slots.sort(key=lambda s: s[2])
    out = {}
    for i in range(6):
        shown = i < len(slots) and slots[i][1] != 0
        out[i + 1] = (slots[i][0] if shown else "", text(slots[i][1], 0) if shown else "")
    return out


def expected(rows, title):
    e = {"F規格区分": title}
    classes = [0] * 7
    for r in rows:
        x = dec(r["人孔深"])
        if x is not None:
            classes[depth_class(x)] += 1
    for k in range(1, 7):
        e[f"人孔深区分{k}計"] = text(Decimal(classes[k]), 0)
    e["合計"] = text(Decimal(sum(classes[1:])), 0)
    for k, item in enumerate(LIDS, 1):
        e[f"鉄蓋計{k}"] = text(Decimal(sum(1 for r in rows if r["鉄蓋"] == item)), 0)
    for k, item in enumerate(INVERTS, 1):
        e[f"底版計{k}"] = text(Decimal(sum(1 for r in rows if r["底版インバート"] == item)), 0)
    for s, (kind, qty) in kinds(rows, "削孔数管種", "削孔数数量").items():
        e[f"削孔管種{s}"], e[f"削孔数計{s}"] = kind, qty
    for s, (kind, qty) in kinds(rows, "可とう管種", "可とう数量").items():
        e[f"可とう管種{s}"], e[f"可とう数量計{s}"] = kind, qty
    for col, decimals in SUMS.items():
        total = sum((dec(r[col]) or Decimal(0)) for r in rows)
        e[col + "計"] = text(Decimal(total), decimals)
    return e


def main():
    con = sqlite3.connect(sys.argv[1])
    con.row_factory = sqlite3.Row
    bad = 0
    for sys_id in sys.argv[2:]:
        rows = con.execute("SELECT * FROM T人孔_BODY WHERE 管理番号 = ? ORDER BY カウンタ",
                           (sys_id,)).fetchall()
        foot = con.execute("SELECT * FROM T人孔_FOOT WHERE 管理番号 = ?", (sys_id,)).fetchone()
        title = con.execute("SELECT タイトル名称 FROM T人孔_HEAD WHERE 管理番号 = ?",
                            (sys_id,)).fetchone()[0] or ""
        for col, want in expected(rows, title).items():
            got = foot[col] or ""
            if got != want:
                print(f"{sys_id} {col}: stored {got!r}, recomputed {want!r}")
                bad += 1
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
