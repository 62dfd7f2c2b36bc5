#!/usr/bin/python3
"""Writes the stand-in master sketches of the layered road sheet.

Six plain layer drawings, X391 (subgrade) to X396 (surface course), drawn
with ezdxf: the layers of a road cross-section, each named, with the layer
of the sketch hatched. They stand in for the real master sketches until
the master-data update brings those. That they are stand-ins is said here,
in the seed folders' README files and in MT豆図's 豆図名称 (「…（仮）」), not in
the drawings: a sheet prints its sketch as the user's paper, with nothing
on it the user did not draw. The build runs this after velkan_mkdata: the drawings go into the
folder given and into MT豆図 of the data files given (豆図 holds the DXF
bytes). Each file is read back with ezdxf before it is stored.

Every figure is on the layer "0" in its colour and line type by layer: the
sketch editor stores a sketch so, and a master drawn otherwise would ask,
at its first save, whether to lose what it never held for the user.

The farm sheets' stand-ins Y001 to Y003 are made the same way, each in
R12 (豆図) and R2000 (豆図2).

The pile sheets' stand-ins Y004 (pile driving) and X832 (pile-head
treatment) are pile layouts made the same way, R12 and R2000.

The structure sheet's stand-ins K001 to K010 (retaining walls, side
ditches, a catch basin, box and pipe culverts, ...) and the free sketch
Z001 are cross-sections with their measured dimensions named, R12 and
R2000, text in CP932, written with fixed header data so that every build
makes the same bytes; that they are samples is said by their 豆図名称
(「…（見本）」), not on the paper. Their folders come from MT工種2.

usage: mkmamezu.py --out FOLDER DATAFILE...
"""

import argparse
import os
import sqlite3
import sys

import ezdxf

# 豆図番号, layer drawn, caption.
SKETCHES = [
    ("X391", 0, "路床"),
    ("X392", 1, "置換"),
    ("X393", 2, "下層路盤"),
    ("X394", 3, "上層路盤"),
    ("X395", 4, "基層"),
    ("X396", 5, "表層"),
]
# Bottom to top: thickness of each band in drawing units.
BANDS = [30.0, 12.0, 10.0, 8.0, 5.0, 4.0]
WIDTH = 160.0


# Room between the paper's lower left corner and the drawing.
MARGIN = 10.0


def into_paper(msp):
    """Moves the drawing so its lowest and leftmost points stand MARGIN
    from the origin: the editor lays the paper from the origin, and a
    caption or an axis below or left of it stood outside the paper. A text
    grows up and right from its insertion point, a circle by its radius."""
    xs, ys = [], []
    for e in msp:
        kind = e.dxftype()
        if kind == "LINE":
            pts = [e.dxf.start, e.dxf.end]
        elif kind == "POLYLINE":
            pts = [v.dxf.location for v in e.vertices]
        elif kind == "CIRCLE":
            r = e.dxf.radius
            pts = [(e.dxf.center[0] - r, e.dxf.center[1] - r)]
        elif kind == "TEXT":
            pts = [e.dxf.insert]
        else:
            raise RuntimeError("no extents for " + kind)
        xs += [p[0] for p in pts]
        ys += [p[1] for p in pts]
    dx, dy = MARGIN - min(xs), MARGIN - min(ys)
    for e in msp:
        e.translate(dx, dy, 0)


def closed(outline):
    """An outline whose last vertex repeats its first: every reader draws it
    closed, also one that does not honour a polyline's closed flag (the
    flag alone left the pile footing without its left side on the page)."""
    return list(outline) + [outline[0]]


def draw(number, layer, caption, path):
    doc = ezdxf.new("R12")
    msp = doc.modelspace()
    y = 0.0
    for i, h in enumerate(BANDS):
        slope = 2.0 * (len(BANDS) - i)
        pts = [(0, y), (WIDTH, y), (WIDTH - slope, y + h), (slope, y + h)]
        msp.add_polyline2d(closed(pts))
        if i == layer:
            # The sketch's own layer: hatched with diagonal lines.
            step = 6.0
            x = slope
            while x < WIDTH - slope:
                msp.add_line((x, y), (min(x + h, WIDTH - slope), y + h))
                x += step
        # Every layer named beside its band, as a section is read.
        msp.add_text(SKETCHES[i][2], dxfattribs={"height": 3.0}).set_pos(
            (WIDTH + 8, y + h / 2 - 1.5))
        y += h
    into_paper(msp)
    doc.saveas(path)
    # An independent read of what was written.
    back = ezdxf.readfile(path)
    if len(back.modelspace()) == 0:
        raise RuntimeError(path + ": nothing drawn")


# The farm sheets' stand-ins (豆図番号, kind, caption): cross-sections of a
# field's topsoil (t1) over its cultivated soil (t2) for the thickness
# sheets, and the plan of a plot block with numbered points for the ground
# heights. 豆図 holds R12 and 豆図2 R2000 (ezdxf writes no R14).
FARM_SKETCHES = [
    ("Y001", "layers", "表土厚・耕作土厚 管理"),
    ("Y002", "layers", "表土厚・耕作土厚 検査"),
    ("Y003", "plan", "ほ区 現況地盤高"),
]


def draw_farm(number, kind, caption, path, release):
    doc = ezdxf.new(release)
    msp = doc.modelspace()
    if kind == "layers":
        # Ground line, topsoil t1 and cultivated soil t2 over the base.
        for y, name in ((0.0, "基盤"), (20.0, "耕作土 t2"), (32.0, "表土 t1")):
            msp.add_line((0, y), (WIDTH, y))
            msp.add_text(name, dxfattribs={"height": 3.0}).set_placement(
                (WIDTH + 4, y + 2))
        msp.add_line((0, 44.0), (WIDTH, 44.0))
        for x in (40.0, 80.0, 120.0):
            msp.add_line((x, 0), (x, 44.0))
    else:
        # A plot block of 4 x 7 points, numbered row by row.
        cols, rows_, step = 7, 4, 20.0
        msp.add_polyline2d(closed([(0, 0), (cols * step, 0), (cols * step, rows_ * step),
                                   (0, rows_ * step)]))
        for r in range(rows_):
            for c in range(cols):
                x, y = c * step + step / 2, r * step + step / 2
                msp.add_circle((x, y), 1.0)
                msp.add_text(str(r * cols + c + 1), dxfattribs={
                    "height": 3.0}).set_placement((x + 2, y + 1))
    msp.add_text(caption, dxfattribs={"height": 4.0}).set_placement((0, -8))
    into_paper(msp)
    doc.saveas(path)
    back = ezdxf.readfile(path)
    if len(back.modelspace()) == 0:
        raise RuntimeError(path + ": nothing drawn")


def farm_rows(out):
    rows = []
    for number, kind, caption in FARM_SKETCHES:
        data = []
        for release, suffix in (("R12", ""), ("R2000", "_2000")):
            path = os.path.join(out, number + suffix + ".DXF")
            draw_farm(number, kind, caption, path, release)
            with open(path, "rb") as f:
                data.append(f.read())
        rows.append((number, None, caption + "（仮）", number + ".DXF", data[0], data[1]))
    return rows


# The pile sheets' stand-ins (豆図番号, caption): a footing outline with its
# piles in rows, numbered, and the two axes of the bridge.
PILE_SKETCHES = [
    ("Y004", "基礎クイ打工 杭配置図"),
    ("X832", "基礎クイ杭頭処理 杭配置図"),
]


def draw_piles(number, caption, path, release):
    doc = ezdxf.new(release)
    msp = doc.modelspace()
    cols, rows_, step = 5, 3, 24.0
    width, height = cols * step, rows_ * step
    msp.add_polyline2d(closed([(0, 0), (width, 0), (width, height), (0, height)]))
    # The bridge axes run through the middle row's and the middle column's
    # piles, so each number stands above its circle's right shoulder, clear
    # of the circle and of both axes, and read by the pile it is next to.
    for r in range(rows_):
        for c in range(cols):
            x, y = c * step + step / 2, height - (r * step + step / 2)
            msp.add_circle((x, y), PILE_RADIUS)
            msp.add_text(str(r * cols + c + 1), dxfattribs={
                "height": 3.0}).set_placement((x + 4.5, y + 4.5))
    # The bridge axis across, the axis at right angles down the footing.
    msp.add_line((-8, height / 2), (width + 8, height / 2))
    msp.add_line((width / 2, -8), (width / 2, height + 8))
    msp.add_text(caption, dxfattribs={"height": 4.0}).set_placement((0, -16))
    into_paper(msp)
    doc.saveas(path)
    back = ezdxf.readfile(path)
    if len(back.modelspace()) == 0:
        raise RuntimeError(path + ": nothing drawn")
    crossed = numbers_crossed(back.modelspace())
    if crossed:
        raise RuntimeError(path + ": a line or circle runs through pile number(s) " +
                           ", ".join(crossed))


PILE_RADIUS = 5.0
# A digit of the drawing's text is at most this many heights wide in any
# reader's face, and a number's box is kept this far from every figure.
DIGIT_WIDTH = 0.7
CLEARANCE = 0.5


def numbers_crossed(msp):
    """The pile numbers whose box (grown by CLEARANCE) a line or a circle
    of the drawing, as read back, enters."""
    lines = [(e.dxf.start, e.dxf.end) for e in msp.query("LINE")]
    for p in msp.query("POLYLINE"):
        pts = [v.dxf.location for v in p.vertices]
        if p.is_closed:
            pts.append(pts[0])
        lines += list(zip(pts, pts[1:]))
    circles = [(e.dxf.center, e.dxf.radius) for e in msp.query("CIRCLE")]
    crossed = []
    for t in msp.query("TEXT"):
        if not t.dxf.text.isdigit():
            continue
        h = t.dxf.height
        x0, y0 = t.dxf.insert.x - CLEARANCE, t.dxf.insert.y - CLEARANCE
        x1 = t.dxf.insert.x + len(t.dxf.text) * h * DIGIT_WIDTH + CLEARANCE
        y1 = t.dxf.insert.y + h + CLEARANCE
        box = (x0, y0, x1, y1)
        if any(segment_enters(a, b, box) for a, b in lines) or \
                any(circle_enters(c, r, box) for c, r in circles):
            crossed.append(t.dxf.text)
    return crossed


def segment_enters(a, b, box):
    """Whether the segment a-b has a point inside box (x0, y0, x1, y1)."""
    x0, y0, x1, y1 = box
    t0, t1 = 0.0, 1.0
    dx, dy = b[0] - a[0], b[1] - a[1]
    for p, q in ((-dx, a[0] - x0), (dx, x1 - a[0]), (-dy, a[1] - y0), (dy, y1 - a[1])):
        if p == 0:
            if q < 0:
                return False
        else:
            r = q / p
            if p < 0:
                t0 = max(t0, r)
            else:
                t1 = min(t1, r)
    return t0 <= t1


def circle_enters(centre, radius, box):
    """Whether the circle's line passes through box (x0, y0, x1, y1): some
    point of the box is nearer the centre than the radius and some farther."""
    x0, y0, x1, y1 = box
    cx, cy = centre[0], centre[1]
    nearest = (min(max(cx, x0), x1) - cx) ** 2 + (min(max(cy, y0), y1) - cy) ** 2
    farthest = max((x - cx) ** 2 + (y - cy) ** 2 for x in (x0, x1) for y in (y0, y1))
    return nearest <= radius ** 2 <= farthest


def pile_rows(out):
    rows = []
    for number, caption in PILE_SKETCHES:
        data = []
        for release, suffix in (("R12", ""), ("R2000", "_2000")):
            path = os.path.join(out, number + suffix + ".DXF")
            draw_piles(number, caption, path, release)
            with open(path, "rb") as f:
                data.append(f.read())
        rows.append((number, None, caption + "（仮）", number + ".DXF", data[0], data[1]))
    return rows


# The structure sheet's stand-ins (豆図番号, 工種番号 of MT工種2, caption,
# outlines, dimension names): each outline a closed polyline whose last
# vertex repeats its first, so every reader draws it closed; dimension names
# are placed beside the outline. Z001 is the free sketch: an empty frame.
STRUCTURE_SKETCHES = [
    ("K001", 1, "重力式擁壁", [[(0, 0), (40, 0), (40, 8), (30, 8), (22, 60), (12, 60), (10, 8),
                                (0, 8)]], ["t1", "t2", "w1", "w2", "h"]),
    ("K002", 1, "ブロック積擁壁", [[(0, 0), (20, 0), (44, 60), (30, 60), (8, 6), (0, 6)]],
     ["l", "t1", "t2"]),
    ("K003", 2, "Ｕ型側溝", [[(0, 0), (40, 0), (40, 30), (34, 30), (34, 6), (6, 6), (6, 30),
                             (0, 30)]], ["L"]),
    ("K004", 2, "場所打側溝", [[(0, 0), (50, 0), (50, 36), (42, 36), (42, 8), (8, 8), (8, 30),
                               (0, 30)]], ["t1", "t2", "w", "h1", "h2"]),
    ("K005", 2, "集水桝", [[(0, 0), (50, 0), (50, 50), (0, 50)], [(8, 8), (42, 8), (42, 50),
                                                                  (8, 50)]],
     ["t1", "t2", "t3", "w1", "w2", "h1", "h2"]),
    ("K006", 3, "ボックスカルバート", [[(0, 0), (70, 0), (70, 50), (0, 50)],
                                        [(10, 10), (60, 10), (60, 40), (10, 40)]],
     ["t1", "t2", "t3", "t4", "w", "h"]),
    ("K007", 3, "パイプカルバート", [[(0, 0), (60, 0), (60, 10), (0, 10)]], ["L"]),
    ("K008", 1, "小型擁壁", [[(0, 0), (30, 0), (30, 6), (14, 6), (14, 30), (8, 30), (8, 6),
                              (0, 6)]], ["t", "h"]),
    ("K009", 4, "現場打法枠", [[(0, 0), (60, 0), (60, 60), (0, 60)],
                                [(8, 8), (26, 8), (26, 26), (8, 26)],
                                [(34, 8), (52, 8), (52, 26), (34, 26)],
                                [(8, 34), (26, 34), (26, 52), (8, 52)],
                                [(34, 34), (52, 34), (52, 52), (34, 52)]], ["h", "w", "a", "l"]),
    ("K010", 5, "護岸基礎", [[(0, 0), (40, 0), (40, 20), (0, 20)]], ["w", "h"]),
    ("Z001", 9, "自由豆図", [[(0, 0), (80, 0), (80, 50), (0, 50)]], []),
]


def draw_structure(number, caption, outlines, names, path, release):
    old = ezdxf.options.write_fixed_meta_data_for_testing
    ezdxf.options.write_fixed_meta_data_for_testing = True
    try:
        doc = ezdxf.new(release)
        doc.encoding = "cp932"
        msp = doc.modelspace()
        for outline in outlines:
            msp.add_polyline2d(closed(outline))
        right = max(x for o in outlines for x, _ in o)
        top = max(y for o in outlines for _, y in o)
        for i, name in enumerate(names):
            msp.add_text(name, dxfattribs={"height": 3.0}).set_placement(
                (right + 6, top - 6 - i * 6))
        msp.add_text(caption, dxfattribs={"height": 4.0}).set_placement((0, -8))
        into_paper(msp)
        doc.saveas(path)
    finally:
        ezdxf.options.write_fixed_meta_data_for_testing = old
    back = ezdxf.readfile(path)
    if len(back.modelspace()) == 0 or back.query("INSERT"):
        raise RuntimeError(path + ": not a plain drawing")


def structure_rows(out):
    rows = []
    for number, kind, caption, outlines, names in STRUCTURE_SKETCHES:
        data = []
        for release, suffix in (("R12", ""), ("R2000", "_2000")):
            path = os.path.join(out, number + suffix + ".DXF")
            draw_structure(number, caption, outlines, names, path, release)
            with open(path, "rb") as f:
                data.append(f.read())
        rows.append((number, kind, caption + "（見本）", number + ".DXF", data[0], data[1]))
    return rows


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("datafiles", nargs="*")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    rows = []
    for number, layer, caption in SKETCHES:
        name = number + ".DXF"
        path = os.path.join(args.out, name)
        draw(number, layer, caption, path)
        with open(path, "rb") as f:
            rows.append((number, None, caption + "（仮）", name, f.read()))
    farm = farm_rows(args.out)
    piles = pile_rows(args.out)
    structures = structure_rows(args.out)
    for datafile in args.datafiles:
        con = sqlite3.connect(datafile)
        with con:
            con.executemany("DELETE FROM MT豆図 WHERE 豆図番号 = ?", [(r[0],) for r in rows])
            con.executemany(
                "INSERT INTO MT豆図 (豆図番号, 工種番号, 豆図名称, 豆図ファイルパス, 豆図) "
                "VALUES (?, ?, ?, ?, ?)", rows)
            con.executemany("DELETE FROM MT豆図 WHERE 豆図番号 = ?", [(r[0],) for r in farm])
            con.executemany(
                "INSERT INTO MT豆図 (豆図番号, 工種番号, 豆図名称, 豆図ファイルパス, 豆図, 豆図2) "
                "VALUES (?, ?, ?, ?, ?, ?)", farm)
            con.executemany("DELETE FROM MT豆図 WHERE 豆図番号 = ?", [(r[0],) for r in piles])
            con.executemany(
                "INSERT INTO MT豆図 (豆図番号, 工種番号, 豆図名称, 豆図ファイルパス, 豆図, 豆図2) "
                "VALUES (?, ?, ?, ?, ?, ?)", piles)
            con.executemany("DELETE FROM MT豆図 WHERE 豆図番号 = ?",
                            [(r[0],) for r in structures])
            con.executemany(
                "INSERT INTO MT豆図 (豆図番号, 工種番号, 豆図名称, 豆図ファイルパス, 豆図, 豆図2) "
                "VALUES (?, ?, ?, ?, ?, ?)", structures)
        con.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
