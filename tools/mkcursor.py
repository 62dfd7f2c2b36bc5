#!/usr/bin/env python3
"""Writes the photo viewer's pan pointer, a closed hand, as a 32 x 32 Windows
cursor file (the program folder's hand_close.cur). Drawn here, so the folder
needs nothing from outside."""
import struct
import sys

SIZE = 32
HOT = (16, 14)

# The hand seen from above as it grips: four knuckles over a closed palm and
# a thumb along its left side. '#' outline, '.' fill, ' ' transparent.
ART = [
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "          ## ## ##              ",
    "         #..#..#..##            ",
    "         #..#..#..#.#           ",
    "       ###..#..#..#..#          ",
    "      #..#..........#.#         ",
    "      #..............#          ",
    "      #...............#         ",
    "       #..............#         ",
    "       #..............#         ",
    "        #.............#         ",
    "        #............#          ",
    "         #...........#          ",
    "          #..........#          ",
    "          #.........#           ",
    "           #........#           ",
    "           #........#           ",
    "           ##########           ",
] + [" " * SIZE] * 8


def cursor_bytes():
    colours = bytearray()
    mask = bytearray()
    # Rows go bottom up in both the colours and the mask.
    for row in reversed(ART):
        row = row.ljust(SIZE)[:SIZE]
        bits = 0
        for x, c in enumerate(row):
            if c == "#":
                colours += bytes((0, 0, 0, 255))
            elif c == ".":
                colours += bytes((255, 255, 255, 255))
            else:
                colours += bytes((0, 0, 0, 0))
                bits |= 1 << (31 - x)
        mask += struct.pack(">I", bits)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 32, 0, len(colours) + len(mask), 0, 0, 0, 0)
    image = header + bytes(colours) + bytes(mask)
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, HOT[0], HOT[1], len(image), 6 + 16)
    return directory + entry + image


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as out:
        out.write(cursor_bytes())
