#!/usr/bin/env python3
"""Draws the program icon (res/kelvo.ico): a small window whose body shows an indented tree of
rows, the first one bold, and a crosshair pointer over its lower right corner. Drawn
procedurally with 4x4 supersampling at 16, 24, 32, 48 and 256 pixels; 32-bit BGRA images in
the ICO container. Run it again after changing the drawing and commit the result."""
import struct
import sys
import zlib


def shapes(s):
    """Yields (test(x, y), rgba) from back to front in unit coordinates 0..1."""
    def rect(x0, y0, x1, y1):
        return lambda x, y: x0 <= x < x1 and y0 <= y < y1

    def disc(cx, cy, r0, r1):
        return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 < r1 * r1

    frame = (0.04, 0.08, 0.92, 0.88)
    yield rect(*frame), (40, 70, 140, 255)                      # frame edge
    yield rect(0.07, 0.24, 0.89, 0.85), (250, 250, 252, 255)     # client area
    yield rect(0.07, 0.11, 0.89, 0.22), (60, 110, 200, 255)      # title bar
    yield rect(0.75, 0.13, 0.86, 0.20), (235, 90, 80, 255)       # close box
    rows = [(0.12, 0.30, 0.75, True), (0.20, 0.44, 0.70, False),
            (0.28, 0.58, 0.62, False), (0.20, 0.72, 0.55, False)]
    for x0, y0, x1, bold in rows:
        h = 0.075 if bold else 0.05
        yield rect(x0, y0, x1, y0 + h), (30, 30, 30, 255) if bold else (120, 125, 135, 255)
    # tree guide lines
    yield rect(0.14, 0.37, 0.165, 0.76), (170, 175, 185, 255)
    yield rect(0.14, 0.46, 0.20, 0.475), (170, 175, 185, 255)
    yield rect(0.14, 0.74, 0.20, 0.755), (170, 175, 185, 255)
    yield rect(0.22, 0.51, 0.245, 0.61), (170, 175, 185, 255)
    yield rect(0.22, 0.60, 0.28, 0.615), (170, 175, 185, 255)
    # crosshair pointer
    cx, cy = 0.76, 0.74
    yield disc(cx, cy, 0.0, 0.20), (255, 255, 255, 150)
    yield disc(cx, cy, 0.11, 0.17), (230, 120, 20, 255)
    yield rect(cx - 0.02, cy - 0.23, cx + 0.02, cy - 0.05), (230, 120, 20, 255)
    yield rect(cx - 0.02, cy + 0.05, cx + 0.02, cy + 0.23), (230, 120, 20, 255)
    yield rect(cx - 0.23, cy - 0.02, cx - 0.05, cy + 0.02), (230, 120, 20, 255)
    yield rect(cx + 0.05, cy - 0.02, cx + 0.23, cy + 0.02), (230, 120, 20, 255)


def render(size):
    layers = list(shapes(size))
    n = 4
    pixels = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(n):
                for sx in range(n):
                    x = (px + (sx + 0.5) / n) / size
                    y = (py + (sy + 0.5) / n) / size
                    r = g = b = a = 0.0
                    for test, (cr, cg, cb, ca) in layers:
                        if test(x, y):
                            al = ca / 255.0
                            r = cr * al + r * (1 - al)
                            g = cg * al + g * (1 - al)
                            b = cb * al + b * (1 - al)
                            a = al + a * (1 - al)
                    acc[0] += r; acc[1] += g; acc[2] += b; acc[3] += a
            k = n * n
            a = acc[3] / k
            if a > 0:
                row.append((int(acc[0] / k / a), int(acc[1] / k / a), int(acc[2] / k / a),
                            int(a * 255 + 0.5)))
            else:
                row.append((0, 0, 0, 0))
        pixels.append(row)
    return pixels


def bmp_entry(size, pixels):
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    body = bytearray()
    for row in reversed(pixels):
        for r, g, b, a in row:
            body += bytes((min(b, 255), min(g, 255), min(r, 255), a))
    mask_row = ((size + 31) // 32) * 4
    body += bytes(mask_row * size)
    return header + bytes(body)


def png_entry(size, pixels):
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((min(r, 255), min(g, 255), min(b, 255), a))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b''))


def main(path):
    sizes = [16, 24, 32, 48, 256]
    images = [(s, png_entry(s, render(s)) if s == 256 else bmp_entry(s, render(s))) for s in sizes]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for s, data in images:
        out += struct.pack('<BBBBHHII', s % 256, s % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, data in images:
        out += data
    with open(path, 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'res/kelvo.ico')
