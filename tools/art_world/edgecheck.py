"""Report standing pictures whose drawing touches the side or top of their canvas (probably cut off)."""
import glob, os, struct, subprocess, sys, zlib

def read_png(p):
    d = open(p, 'rb').read()
    pos, chunks, w = 8, b'', 0
    while pos < len(d):
        n, = struct.unpack('>I', d[pos:pos+4]); t = d[pos+4:pos+8]; body = d[pos+8:pos+8+n]; pos += 12 + n
        if t == b'IHDR': w, h, bd, ct = struct.unpack('>IIBB', body[:10])
        elif t == b'IDAT': chunks += body
    raw = zlib.decompress(chunks); bpp = 4 if ct == 6 else 3; stride = w * bpp
    rows, prev, i = [], bytearray(stride), 0
    for y in range(h):
        ft = raw[i]; line = bytearray(raw[i+1:i+1+stride]); i += 1 + stride
        for x in range(stride):
            a = line[x-bpp] if x >= bpp else 0; b = prev[x]; c = prev[x-bpp] if x >= bpp else 0
            if ft == 1: line[x] = (line[x] + a) & 255
            elif ft == 2: line[x] = (line[x] + b) & 255
            elif ft == 3: line[x] = (line[x] + (a + b) // 2) & 255
            elif ft == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line); prev = line
    return w, h, bpp, rows

for f in sys.argv[1:]:
    subprocess.run([os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'build', 'tarnwick_svgsheet'), '--gap', '0', '--bg', '000000', '-o', '/tmp/_e.png', f],
                   capture_output=True)
    w, h, bpp, rows = read_png('/tmp/_e.png')
    def lit(x, y):
        px = rows[y][x*bpp:x*bpp+3]; return sum(px) > 30
    left = sum(lit(0, y) for y in range(h)); right = sum(lit(w-1, y) for y in range(h)); top = sum(lit(x, 0) for x in range(w))
    if left or right or top:
        print(f.split('sprites/')[1], 'left', left, 'right', right, 'top', top)
