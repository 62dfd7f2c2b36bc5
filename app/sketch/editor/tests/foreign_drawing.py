"""A drawing as another CAD program leaves it, and what a sketch made of it
must still hold.

  foreign_drawing.py make <file> <R12|R2000|R2018>
      writes the drawing: figures by layer (colour and line type of their
      layer, one a line type the program names otherwise), by block (an
      insert's), of their own colour; a multi-line MTEXT (not in R12); an
      insert with attributes, one of them hidden; linear, aligned, radius and
      angular dimensions with filled arrowheads, a linear and an aligned one
      with ticks; an arc from -60 to -20 degrees; a block MARK of a line by
      layer and a circle by block, both on the layer "0", inserted on the
      layer BLUE in red: the line blue, the circle red.
  foreign_drawing.py mark <file> <R12|R2000|R2018>
      writes a drawing of one insert of MARK alone.
  foreign_drawing.py texts <file> <with|without>
      writes a release 2000 drawing framed 200 by 100: with, a two-line MTEXT
      and an insert of a circle with a shown and a hidden attribute inside
      the frame; without, the frame alone.
  foreign_drawing.py colours <file>
      writes a release 2010 drawing of figures in true colours (group 420):
      a line (0, 160, 0) with no colour number, a circle numbered red (1)
      whose true colour is blue (0, 0, 200), a text (160, 0, 160).
  foreign_drawing.py polylines <file> <kind>
      writes a drawing of polylines: "plain" (an LWPOLYLINE and a closed
      one, release 2000), "r12" (a 2D POLYLINE), "ticks" (a linear dimension
      ended by ticks, whose mark block is an LWPOLYLINE of constant width),
      "wide" (an LWPOLYLINE of constant width 0.5).
  foreign_drawing.py lines <file>
      writes a release 2000 drawing of one MTEXT of three lines, height 8:
      "行目行目", "行目 MTEXT", "行目 abc"; below them a TEXT "行目行目" of
      height 8 and, below it, six upright lines 8 long side by side.
  foreign_drawing.py arcs <start>,<end>...
      prints a line for each arc of radius 10 about the origin from start to
      end (degrees) as ezdxf draws it: 72 digits, 1 where the arc passes the
      angle 0, 5, 10, ... 355 degrees.
  foreign_drawing.py compare <original> <stored>
      prints one line for each thing of the original the stored sketch lacks
      ("missing ..."), one for each text it shows that the original did not
      ("extra ..."), then "compared N".
  foreign_drawing.py structure <original> <stored>
      prints how many of each kind the original holds and the stored sketch
      does not: "hidden N" (hidden attribute values), "layers N" (layer
      names), "blocks N" (blocks inserted), "dimensions N" (DIMENSION
      entities), "arrows N" (dimensions whose ends the stored sketch draws
      otherwise: filled, outlined, or another mark), "linetypes N" (line
      type names).

Each thing is compared as the user sees it: a line, circle or arc by its
place, its colour number and its line type once BYLAYER and BYBLOCK are
resolved (inside an insert a figure on the layer "0" is on the insert's
layer) (a line type of another name than the program's five may come back
under any of them: "structure" counts those); a text (TEXT, each line of an MTEXT, an ATTRIB, the text a
dimension shows) by its words and the place it stands, within a height.
"""
import math
import sys

import ezdxf
from ezdxf.math import Vec3, arc_angle_span_deg

LINE_TYPES = {'CONTINUOUS': 'CONTINUOUS', 'BYLAYER': None, 'BYBLOCK': None}


def make(path, version):
    doc = ezdxf.new(version, setup=True)
    # Release 2007 and later hold UTF-8; older ones the Japanese code page.
    encoding = 'utf-8' if version >= 'R2007' else 'cp932'
    if encoding == 'cp932':
        doc.encoding = encoding
    doc.layers.add('RED', color=1, linetype='DASHED')
    doc.layers.add('BLUE', color=5, linetype='DASHDOT')
    doc.layers.add('GREEN', color=3, linetype='CENTER')
    msp = doc.modelspace()
    msp.add_line((0, 20), (100, 20), dxfattribs={'layer': 'GREEN'})
    msp.add_line((0, 0), (100, 0), dxfattribs={'layer': 'RED'})
    msp.add_circle((150, 20), 15, dxfattribs={'layer': 'BLUE'})
    msp.add_line((0, 10), (100, 10), dxfattribs={'layer': 'RED', 'color': 3, 'linetype': 'CONTINUOUS'})
    msp.add_arc((200, 20), 15, -60, -20, dxfattribs={'color': 6})
    msp.add_text('測点A', dxfattribs={'height': 3, 'insert': (0, 30), 'layer': 'BLUE'})
    if version != 'R12':
        msp.add_mtext('複数行の文字\\P二行目 MTEXT',
                      dxfattribs={'insert': (0, 60), 'char_height': 4, 'attachment_point': 1})
    block = doc.blocks.new('PILE')
    block.add_circle((0, 0), 2, dxfattribs={'color': 0, 'linetype': 'BYBLOCK'})
    block.add_attdef('NO', (3, 0), dxfattribs={'height': 2.5})
    block.add_attdef('NAME', (3, -4), dxfattribs={'height': 2.5})
    block.add_attdef('HID', (3, -8), dxfattribs={'height': 2.5, 'flags': 1})
    for i, (x, y) in enumerate([(20, 100), (60, 100), (100, 100)]):
        ref = msp.add_blockref('PILE', (x, y), dxfattribs={'color': 2, 'linetype': 'DASHED'})
        ref.add_auto_attribs({'NO': 'P%d' % (i + 1), 'NAME': '杭%d' % (i + 1), 'HID': '隠れた属性%d' % (i + 1)})
    add_mark(doc, (330, 20))
    msp.add_linear_dim(base=(30, -20), p1=(0, -10), p2=(60, -10), dimstyle='Standard').render()
    msp.add_aligned_dim(p1=(100, -10), p2=(130, -50), distance=10, dimstyle='Standard').render()
    msp.add_radius_dim(center=(150, 20), radius=15, angle=45, dimstyle='Standard').render()
    msp.add_angular_dim_2l(base=(260, 40), line1=((250, 0), (290, 30)), line2=((250, 0), (290, 0)),
                           dimstyle='Standard').render()
    msp.add_linear_dim(base=(200, -70), p1=(180, -60), p2=(230, -60), dimstyle='Standard',
                       override={'dimtsz': 1.0}).render()
    msp.add_aligned_dim(p1=(250, -60), p2=(290, -80), distance=8, dimstyle='Standard',
                        override={'dimblk': 'ARCHTICK'}).render()
    doc.saveas(path, encoding=encoding)


def add_mark(doc, at):
    """Block MARK: a line by layer and a circle by block on the layer "0",
    inserted at `at` on the layer BLUE in red."""
    if 'BLUE' not in doc.layers:
        doc.layers.add('BLUE', color=5, linetype='DASHDOT')
    block = doc.blocks.new('MARK')
    block.add_line((-10, 0), (10, 0), dxfattribs={'layer': '0'})
    block.add_circle((0, 0), 6, dxfattribs={'layer': '0', 'color': 0, 'linetype': 'BYBLOCK'})
    doc.modelspace().add_blockref('MARK', at, dxfattribs={'layer': 'BLUE', 'color': 1})


def mark(path, version):
    doc = ezdxf.new(version, setup=True)
    encoding = 'utf-8' if version >= 'R2007' else 'cp932'
    if encoding == 'cp932':
        doc.encoding = encoding
    add_mark(doc, (0, 0))
    doc.saveas(path, encoding=encoding)


def texts(path, kind):
    doc = ezdxf.new('R2000', setup=True)
    doc.encoding = 'cp932'
    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 0), (200, 0), (200, 100), (0, 100)], close=True)
    if kind == 'with':
        msp.add_mtext('複数行の文字\\P二行目 MTEXT', dxfattribs={'insert': (10, 90), 'char_height': 8, 'attachment_point': 1})
        block = doc.blocks.new('PILE')
        block.add_circle((0, 0), 8)
        block.add_attdef('NAME', (10, -4), dxfattribs={'height': 8})
        block.add_attdef('HID', (10, -20), dxfattribs={'height': 8, 'flags': 1})
        ref = msp.add_blockref('PILE', (40, 30))
        ref.add_auto_attribs({'NAME': '杭番号一', 'HID': '隠れた属性'})
    doc.saveas(path, encoding='cp932')


def colours(path):
    doc = ezdxf.new('R2010', setup=True)
    msp = doc.modelspace()
    msp.add_line((0, 0), (100, 0)).rgb = (0, 160, 0)
    msp.add_circle((50, 40), 30, dxfattribs={'color': 1}).rgb = (0, 0, 200)
    msp.add_text('TRUE', dxfattribs={'height': 12, 'insert': (20, 80)}).rgb = (160, 0, 160)
    doc.saveas(path)


def polylines(path, kind):
    doc = ezdxf.new('R12' if kind == 'r12' else 'R2000', setup=True)
    msp = doc.modelspace()
    if kind == 'plain':
        msp.add_lwpolyline([(0, 0), (50, 0), (50, 40)])
        msp.add_lwpolyline([(60, 0), (90, 0), (90, 40)], close=True)
    elif kind == 'r12':
        msp.add_polyline2d([(0, 0), (50, 0), (50, 40)])
    elif kind == 'ticks':
        msp.add_linear_dim(base=(30, -20), p1=(0, -10), p2=(60, -10), dimstyle='Standard',
                           override={'dimblk': 'ARCHTICK'}).render()
    elif kind == 'wide':
        msp.add_lwpolyline([(0, 0), (50, 0), (50, 40)], dxfattribs={'const_width': 0.5})
    doc.saveas(path)


def mtext_lines(path):
    doc = ezdxf.new('R2000', setup=True)
    doc.encoding = 'cp932'
    doc.modelspace().add_mtext('行目行目\\P行目 MTEXT\\P行目 abc',
                               dxfattribs={'insert': (0, 40), 'char_height': 8, 'attachment_point': 1})
    doc.modelspace().add_text('行目行目', dxfattribs={'height': 8, 'insert': (0, -12)})
    for x in range(0, 24, 4):
        doc.modelspace().add_line((x, -32), (x, -24))
    doc.saveas(path, encoding='cp932')


def layer_of(doc, name):
    try:
        return doc.layers.get(name)
    except ezdxf.DXFTableEntryError:
        return None


def layer_name(e, block_layer):
    """The layer e is drawn on: inside an insert (block_layer given) a
    figure on the layer "0" is on the insert's layer."""
    name = e.dxf.get('layer', '0')
    return block_layer if block_layer is not None and name == '0' else name


def colour(doc, e, block_colour=7, block_layer=None):
    c = e.dxf.get('color', 256)
    if c == 256:
        layer = layer_of(doc, layer_name(e, block_layer))
        return abs(layer.color) if layer is not None else 7
    if c == 0:
        return block_colour
    return c


def line_type(doc, e, block_type='CONTINUOUS', block_layer=None):
    t = e.dxf.get('linetype', 'BYLAYER').upper()
    if t == 'BYLAYER':
        layer = layer_of(doc, layer_name(e, block_layer))
        return (layer.dxf.get('linetype', 'CONTINUOUS') if layer is not None else 'CONTINUOUS').upper()
    if t == 'BYBLOCK':
        return block_type
    return t


def flat(doc):
    """Yields what the user sees of doc's model space, inserts and dimension
    blocks taken apart: ('LINE', a, b, colour, type), ('CIRCLE', c, r, ...),
    ('ARC', c, r, start, span, ...), ('TEXT', words, place, height)."""
    def walk(entities, bc, bt, bl, depth):
        for e in entities:
            kind = e.dxftype()
            c, t = colour(doc, e, bc, bl), line_type(doc, e, bt, bl)
            if kind == 'LINE':
                yield ('LINE', Vec3(e.dxf.start), Vec3(e.dxf.end), c, t)
            elif kind == 'CIRCLE':
                yield ('CIRCLE', Vec3(e.dxf.center), e.dxf.radius, c, t)
            elif kind == 'ARC':
                yield ('ARC', Vec3(e.dxf.center), e.dxf.radius, e.dxf.start_angle % 360,
                       arc_angle_span_deg(e.dxf.start_angle, e.dxf.end_angle), c, t)
            elif kind == 'TEXT' or kind == 'ATTRIB':
                yield ('TEXT', e.plain_text() if kind == 'TEXT' else e.dxf.text, Vec3(e.dxf.insert), e.dxf.height)
            elif kind == 'MTEXT':
                h = e.dxf.char_height
                for i, words in enumerate(e.plain_text().split('\n')):
                    yield ('TEXT', words, Vec3(e.dxf.insert) - Vec3(0, h + i * h * 5 / 3), h)
            elif kind == 'INSERT' and depth < 4:
                for a in e.attribs:
                    if not a.dxf.flags & 1:
                        yield ('TEXT', a.dxf.text, Vec3(a.dxf.insert), a.dxf.height)
                yield from walk([x for x in e.virtual_entities() if x.dxftype() != 'ATTDEF'], c, t,
                                layer_name(e, bl), depth + 1)
            elif kind == 'DIMENSION':
                block = doc.blocks.get(e.dxf.geometry)
                if block is not None:
                    for x in block:
                        if x.dxftype() in ('TEXT', 'MTEXT'):
                            yield ('DIMTEXT', x.plain_text().replace('\n', ' '), Vec3(x.dxf.insert),
                                   x.dxf.char_height if x.dxftype() == 'MTEXT' else x.dxf.height)
    yield from walk(doc.modelspace(), 7, 'CONTINUOUS', None, 0)


def near(a, b, tol):
    return (Vec3(a) - Vec3(b)).magnitude <= tol


# The line type names the program writes; another name comes back as one of
# them.
WRITTEN_TYPES = {'CONTINUOUS', 'DASHED', 'DOT', 'DASHDOT', 'DIVIDE'}


def same_type(written, given):
    return written == given or given not in WRITTEN_TYPES


def found(thing, stored):
    kind = thing[0]
    if kind == 'LINE':
        _, a, b, c, t = thing
        return any(s[0] == 'LINE' and s[3] == c and same_type(s[4], t) and
                   ((near(s[1], a, 1e-3) and near(s[2], b, 1e-3)) or (near(s[1], b, 1e-3) and near(s[2], a, 1e-3)))
                   for s in stored)
    if kind == 'CIRCLE':
        _, ctr, r, c, t = thing
        return any(s[0] == 'CIRCLE' and near(s[1], ctr, 1e-3) and abs(s[2] - r) < 1e-3 and s[3] == c and
                   same_type(s[4], t)
                   for s in stored)
    if kind == 'ARC':
        _, ctr, r, a, span, c, t = thing
        return any(s[0] == 'ARC' and near(s[1], ctr, 1e-3) and abs(s[2] - r) < 1e-3 and
                   abs((s[3] - a + 180) % 360 - 180) < 1e-3 and abs(s[4] - span) < 1e-3 and s[5] == c and
                   same_type(s[6], t)
                   for s in stored)
    # Texts: the words, standing within a height of where they stood (a
    # dimension's text is centred on its place).
    _, words, at, h = thing
    tol = h * 3 if kind == 'DIMTEXT' else h
    return any(s[0] in ('TEXT', 'DIMTEXT') and s[1] == words and near(s[2], at, max(tol, 1e-3) + len(words) * h * (kind == 'DIMTEXT'))
               for s in stored)


def compare(original, stored):
    want = list(flat(ezdxf.readfile(original)))
    have = [s for s in flat(ezdxf.readfile(stored))]
    for thing in want:
        if not found(thing, have):
            print('missing', thing[0], *[str(v) for v in thing[1:]])
    # No text the original did not show ("60mm" where it showed 60).
    words = {t[1] for t in want if t[0] in ('TEXT', 'DIMTEXT')}
    for thing in have:
        if thing[0] in ('TEXT', 'DIMTEXT') and thing[1] not in words:
            print('extra', thing[0], thing[1])
    print('compared', len(want))


def end_marks(doc, dimension):
    """The ends of a dimension as its block draws them: (tip, 'filled' |
    'outline' | 'other') for each mark inserted in it."""
    block = doc.blocks.get(dimension.dxf.geometry)
    marks = []
    for e in block if block is not None else []:
        if e.dxftype() != 'INSERT':
            continue
        mark = doc.blocks.get(e.dxf.name)
        if mark is not None and any(x.dxftype() == 'SOLID' for x in mark):
            kind = 'filled'
        elif e.dxf.name.upper() in ('_CLOSEDBLANK', '_CLOSED'):
            kind = 'outline'
        else:
            kind = 'other'
        marks.append((Vec3(e.dxf.insert), kind))
    return marks


def drawn_mark(doc, tip):
    """How the stored sketch ends a dimension at tip: a SOLID with a corner
    there is filled, a closed polyline with a vertex there an outline, else
    another mark (a tick's stroke, a dot, nothing)."""
    for e in doc.modelspace():
        kind = e.dxftype()
        if kind == 'SOLID' and any(near(e.dxf.get(v), tip, 1e-2) for v in ('vtx0', 'vtx1', 'vtx2', 'vtx3')):
            return 'filled'
        if kind == 'POLYLINE' and e.is_closed and any(near(v.dxf.location, tip, 1e-2) for v in e.vertices):
            return 'outline'
        if kind == 'LWPOLYLINE' and e.closed and any(near((p[0], p[1]), tip, 1e-2) for p in e.get_points()):
            return 'outline'
    return 'other'


def structure(original, stored):
    orig, kept = ezdxf.readfile(original), ezdxf.readfile(stored)

    def hidden(doc):
        return sum(1 for e in doc.modelspace().query('INSERT') for a in e.attribs if a.dxf.flags & 1)

    def layers(doc):
        names = set()
        for e in doc.modelspace():
            names.add(e.dxf.layer)
            if e.dxftype() == 'INSERT':
                names.update(a.dxf.layer for a in e.attribs)
        return names - {'0'}

    def blocks(doc):
        return {e.dxf.name for e in doc.modelspace().query('INSERT') if not e.dxf.name.startswith('*')}

    def types(doc):
        return {t[-1] for t in flat(doc) if t[0] in ('LINE', 'CIRCLE', 'ARC')}

    changed = 0
    for d in orig.modelspace().query('DIMENSION'):
        if any(drawn_mark(kept, tip) != kind for tip, kind in end_marks(orig, d)):
            changed += 1
    print('hidden', hidden(orig) - hidden(kept))
    print('layers', len(layers(orig) - layers(kept)))
    print('blocks', len(blocks(orig) - blocks(kept)))
    print('dimensions', len(orig.modelspace().query('DIMENSION')) - len(kept.modelspace().query('DIMENSION')))
    print('arrows', changed)
    print('linetypes', len(types(orig) - types(kept)))


def arcs(pairs):
    from ezdxf import path
    msp = ezdxf.new().modelspace()
    for pair in pairs:
        start, end = (float(v) for v in pair.split(','))
        points = list(path.make_path(msp.add_arc((0, 0), 10, start, end)).flattening(0.001))
        angles = [math.degrees(math.atan2(p.y, p.x)) % 360 for p in points]
        print(''.join('1' if any(abs((a - k * 5 + 180) % 360 - 180) < 1.5 for a in angles) else '0'
                      for k in range(72)))


if __name__ == '__main__':
    if sys.argv[1] == 'arcs':
        arcs(sys.argv[2:])
    elif sys.argv[1] == 'texts':
        texts(sys.argv[2], sys.argv[3])
        print('ok')
    elif sys.argv[1] == 'structure':
        structure(sys.argv[2], sys.argv[3])
    elif sys.argv[1] == 'lines':
        mtext_lines(sys.argv[2])
        print('ok')
    elif sys.argv[1] == 'colours':
        colours(sys.argv[2])
        print('ok')
    elif sys.argv[1] == 'polylines':
        polylines(sys.argv[2], sys.argv[3])
        print('ok')
    elif sys.argv[1] == 'mark':
        mark(sys.argv[2], sys.argv[3])
        print('ok')
    elif sys.argv[1] == 'make':
        make(sys.argv[2], sys.argv[3])
        print('ok')
    else:
        compare(sys.argv[2], sys.argv[3])
