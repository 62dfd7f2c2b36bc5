#!/usr/bin/env python3
"""Recomputes the printed plan figures of a schedule report from its stored
rows and checks them against the text of the report's PDF.

usage: recompute_totals.py DATAFILE KANRI PDFTEXT

For the initial edition, each month's figure is the sum over the items of
share x the item's latest plan rate up to that month / 100, for months 1 up
to the last month holding a non-zero plan rate. The figures must appear in
the text in month order. Exit status 0 when they do.
"""
import re
import sqlite3
import sys


def main():
    db, kanri, text_file = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    con = sqlite3.connect(db)
    shares = {k: (s or 0.0) for k, s in con.execute(
        "SELECT 項目カウンタ, 構成比 FROM TK工程報告書_項目HEAD WHERE 管理番号 = ?", (kanri,))}
    rates = {}
    for item, month, rate in con.execute(
            "SELECT 項目カウンタ, 月カウンタ, 進捗率 FROM TK工程報告書_BODY"
            " WHERE 管理番号 = ? AND 変更区分 = 0 AND 計画区分 = 0 AND 進捗率 IS NOT NULL AND 進捗率 <> 0",
            (kanri,)):
        rates.setdefault(item, {})[month] = rate
    last = max((m for r in rates.values() for m in r), default=0)
    expected = []
    for month in range(1, last + 1):
        total = 0.0
        for item, by_month in rates.items():
            earlier = [m for m in by_month if m <= month]
            if earlier:
                total += shares.get(item, 0.0) * by_month[max(earlier)] / 100.0
        expected.append("%.1f" % total)
    text = open(text_file, encoding="utf-8").read()
    printed = re.findall(r"\d+\.\d", text)
    # The figures in order, each after the previous one.
    at = 0
    for figure in expected:
        try:
            at = printed.index(figure, at) + 1
        except ValueError:
            print("missing figure %s (expected %s, printed %s)" % (figure, expected, printed))
            return 1
    print("figures " + " ".join(expected))
    return 0


if __name__ == "__main__":
    sys.exit(main())
