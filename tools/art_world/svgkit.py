"""Small helpers to write Tarnwick's SVG pictures (nanosvg-safe: shapes, paths, gradients, opacity)."""
import math
import os
import random

PPU = 128
OUT = "#3B2A22"
SW = 3  # outline width at 128 px per unit

# palette
GRASS = ("#7CC46A", "#5FAE55", "#4A9448")
GRASS_LIGHT = "#94D27E"
SAND = ("#F2DDA4", "#E3C383")
SAND_LIGHT = "#F8E9C0"
SAND_DARK = "#CFAE72"
WATER = ("#4FB6E3", "#3A9BD0", "#2C7FB5")
WATER_LIGHT = "#7FCDEB"
FOAM = "#DFF4FB"
WOOD = ("#A8703F", "#8A5630", "#6B3F22")
WOOD_LIGHT = "#C48B55"
LEAF = ("#4FA34A", "#3D8A3C", "#2E6E31")
LEAF_LIGHT = "#6DBA5E"
STONE = ("#B8BCC4", "#9197A3", "#6E7481")
STONE_LIGHT = "#D3D6DC"
RED, ORANGE, PURPLE = "#E0674F", "#F2A541", "#8E6BBF"
RED_DARK = "#B8483A"
ORANGE_DARK = "#D98A2B"
GOLD_LIGHT = "#FFD77A"
CREAM = "#FFF6E5"
SKIN = ("#F5C9A0", "#E0A77E")
WHITE = "#FFFFFF"


def f(v):
    """Compact number."""
    if isinstance(v, str):
        return v
    r = round(v, 1)
    if r == int(r):
        return str(int(r))
    return str(r)


def pts(points):
    return " ".join(f"{f(x)},{f(y)}" for x, y in points)


def poly_d(points, close=True):
    s = "M" + " L".join(f"{f(x)} {f(y)}" for x, y in points)
    return s + (" Z" if close else "")


def attrs(fill=None, stroke=None, sw=None, opacity=None, fo=None, so=None, extra=None):
    a = []
    if fill is not None:
        a.append(f'fill="{fill}"')
    if fo is not None:
        a.append(f'fill-opacity="{f(fo)}"')
    if stroke is not None:
        a.append(f'stroke="{stroke}" stroke-width="{f(sw if sw is not None else SW)}" '
                 'stroke-linejoin="round" stroke-linecap="round"')
    if so is not None:
        a.append(f'stroke-opacity="{f(so)}"')
    if opacity is not None:
        a.append(f'opacity="{f(opacity)}"')
    if extra:
        a.append(extra)
    return " ".join(a)


def ol(fill):
    """Fill with the warm outline."""
    return attrs(fill=fill, stroke=OUT)


def path(d, fill="none", stroke=None, sw=None, **kw):
    return f'<path d="{d}" {attrs(fill=fill, stroke=stroke, sw=sw, **kw)}/>'


def opath(d, fill):
    return path(d, fill=fill, stroke=OUT)


def circle(cx, cy, r, fill="none", stroke=None, sw=None, **kw):
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" {attrs(fill=fill, stroke=stroke, sw=sw, **kw)}/>'


def ellipse(cx, cy, rx, ry, fill="none", stroke=None, sw=None, rot=None, **kw):
    t = f' transform="rotate({f(rot)} {f(cx)} {f(cy)})"' if rot else ""
    return (f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" '
            f'{attrs(fill=fill, stroke=stroke, sw=sw, **kw)}{t}/>')


def rect(x, y, w, h, rx=0, fill="none", stroke=None, sw=None, **kw):
    r = f' rx="{f(rx)}"' if rx else ""
    return (f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}"{r} '
            f'{attrs(fill=fill, stroke=stroke, sw=sw, **kw)}/>')


def line(x1, y1, x2, y2, stroke=OUT, sw=SW, **kw):
    return path(f"M{f(x1)} {f(y1)} L{f(x2)} {f(y2)}", stroke=stroke, sw=sw, **kw)


def shadow(cx, cy, rx, ry):
    return ellipse(cx, cy, rx, ry, fill="#000", fo=0.2)


def group(items, transform=None):
    t = f' transform="{transform}"' if transform else ""
    return f"<g{t}>\n" + "\n".join(items) + "\n</g>"


def rot(angle, cx, cy):
    return f"rotate({f(angle)} {f(cx)} {f(cy)})"


class Doc:
    def __init__(self, w, h):
        self.w, self.h = int(round(w)), int(round(h))
        self.defs = []
        self.body = []
        self._gid = 0

    def add(self, *items):
        for it in items:
            if isinstance(it, (list, tuple)):
                self.add(*it)
            elif it:
                self.body.append(it)

    def gid(self, prefix="g"):
        self._gid += 1
        return f"{prefix}{self._gid}"

    def linear(self, stops, x1, y1, x2, y2, user=True):
        """stops: list of (offset, colour, opacity). Returns url(#id)."""
        i = self.gid("lg")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        s = "".join(f'<stop offset="{f(o)}" stop-color="{c}" stop-opacity="{f(a)}"/>' for o, c, a in stops)
        self.defs.append(f'<linearGradient id="{i}"{units} x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" '
                         f'y2="{f(y2)}">{s}</linearGradient>')
        return f"url(#{i})"

    def radial(self, stops, cx, cy, r, fx=None, fy=None):
        i = self.gid("rg")
        fxy = ""
        if fx is not None:
            fxy = f' fx="{f(fx)}" fy="{f(fy)}"'
        s = "".join(f'<stop offset="{f(o)}" stop-color="{c}" stop-opacity="{f(a)}"/>' for o, c, a in stops)
        self.defs.append(f'<radialGradient id="{i}" gradientUnits="userSpaceOnUse" cx="{f(cx)}" cy="{f(cy)}" '
                         f'r="{f(r)}"{fxy}>{s}</radialGradient>')
        return f"url(#{i})"

    def text(self, comment=None):
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}">')
        out = [head]
        if comment:
            out.append(f"<!-- {comment} -->")
        if self.defs:
            out.append("<defs>" + "\n".join(self.defs) + "</defs>")
        out.extend(self.body)
        out.append("</svg>\n")
        return "\n".join(out)


ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "sprites")
WRITTEN = []


def save(rel, doc, comment=None):
    p = os.path.join(ROOT, rel + ".svg")
    os.makedirs(os.path.dirname(p), exist_ok=True)
    with open(p, "w") as fh:
        fh.write(doc.text(comment))
    WRITTEN.append(p)
    return p


def wrap_positions(x, y, margin, size=128):
    """Copies of a detail at (x, y) so that it wraps around a seamless tile."""
    xs = [x] + ([x + size] if x < margin else []) + ([x - size] if x > size - margin else [])
    ys = [y] + ([y + size] if y < margin else []) + ([y - size] if y > size - margin else [])
    return [(a, b) for a in xs for b in ys]


def rotate_pt(p, quarter, c=64):
    """Rotate a point clockwise by quarter turns about (c, c) (screen coordinates, y down)."""
    x, y = p
    for _ in range(quarter % 4):
        x, y = 2 * c - y, x
        # (x, y) -> (c - (y - c), c + (x - c))
    return (x, y)


def blob(cx, cy, r, n=8, jitter=0.12, rnd=None, phase=0.0):
    """A soft round blob as a closed smooth path (for leaves, bushes, clouds)."""
    rnd = rnd or random.Random(1)
    ps = []
    for i in range(n):
        a = phase + 2 * math.pi * i / n
        rr = r * (1 + rnd.uniform(-jitter, jitter))
        ps.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return smooth_closed(ps)


def smooth_closed(ps, k=0.5):
    """Catmull-Rom through points as cubic Beziers (closed)."""
    n = len(ps)
    d = f"M{f(ps[0][0])} {f(ps[0][1])}"
    for i in range(n):
        p0, p1, p2, p3 = ps[i - 1], ps[i], ps[(i + 1) % n], ps[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) * k / 3, p1[1] + (p2[1] - p0[1]) * k / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * k / 3, p2[1] - (p3[1] - p1[1]) * k / 3)
        d += f" C{f(c1[0])} {f(c1[1])} {f(c2[0])} {f(c2[1])} {f(p2[0])} {f(p2[1])}"
    return d + " Z"


def smooth_open(ps, k=0.5):
    n = len(ps)
    d = f"M{f(ps[0][0])} {f(ps[0][1])}"
    for i in range(n - 1):
        p0 = ps[i - 1] if i > 0 else ps[i]
        p1, p2 = ps[i], ps[i + 1]
        p3 = ps[i + 2] if i + 2 < n else ps[i + 1]
        c1 = (p1[0] + (p2[0] - p0[0]) * k / 3, p1[1] + (p2[1] - p0[1]) * k / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * k / 3, p2[1] - (p3[1] - p1[1]) * k / 3)
        d += f" C{f(c1[0])} {f(c1[1])} {f(c2[0])} {f(c2[1])} {f(p2[0])} {f(p2[1])}"
    return d


def puffs_path(circles, steps=72):
    """Outline of a union of circles [(cx, cy, r)], as one closed polygon path, traced by angle from
    the union's centre (works for star-shaped clusters such as clouds and canopies)."""
    cx = sum(c[0] for c in circles) / len(circles)
    cy = sum(c[1] for c in circles) / len(circles)
    out = []
    for i in range(steps):
        a = 2 * math.pi * i / steps
        dx, dy = math.cos(a), math.sin(a)
        best = 0.0
        for (x, y, r) in circles:
            # farthest intersection of the ray from the centre with this circle
            ox, oy = cx - x, cy - y
            b = ox * dx + oy * dy
            c = ox * ox + oy * oy - r * r
            disc = b * b - c
            if disc >= 0:
                t = -b + math.sqrt(disc)
                best = max(best, t)
        out.append((cx + best * dx, cy + best * dy))
    return out
