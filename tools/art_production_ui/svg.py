"""Small SVG writer for the production and interface art.

Only what the game's rasteriser (nanosvg inside SDL2_image) draws: paths, rects, circles,
ellipses, linear and radial gradients, group transforms and opacity. No text, filters, masks,
clip paths, stylesheets or external references.
"""
import math
import os
import re

OUT = "#3B2A22"        # the warm dark outline of every object
SHADOW_OPACITY = 0.2   # soft ellipse shadow under what stands

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SPRITES = os.path.join(ROOT, "content", "sprites")


def fmt(v):
    if isinstance(v, float):
        s = ("%.2f" % v).rstrip("0").rstrip(".")
        return "0" if s in ("-0", "") else s
    return str(v)


def _attrs(fill=None, stroke=None, sw=None, op=None, fo=None, so=None, tf=None, lj="round",
           lc="round", extra=""):
    a = []
    if fill is not None:
        a.append('fill="%s"' % fill)
    if fo is not None:
        a.append('fill-opacity="%s"' % fmt(fo))
    if stroke is not None and stroke != "none":
        a.append('stroke="%s" stroke-width="%s"' % (stroke, fmt(sw if sw is not None else 3)))
        if lj:
            a.append('stroke-linejoin="%s"' % lj)
        if lc:
            a.append('stroke-linecap="%s"' % lc)
        if so is not None:
            a.append('stroke-opacity="%s"' % fmt(so))
    if op is not None:
        a.append('opacity="%s"' % fmt(op))
    if tf:
        a.append('transform="%s"' % tf)
    if extra:
        a.append(extra)
    return " ".join(a)


def path(d, fill="none", stroke=None, sw=None, **kw):
    return '<path d="%s" %s/>' % (d, _attrs(fill, stroke, sw, **kw))


def rect(x, y, w, h, r=0, fill="none", stroke=None, sw=None, **kw):
    rr = ' rx="%s"' % fmt(r) if r else ""
    return '<rect x="%s" y="%s" width="%s" height="%s"%s %s/>' % (
        fmt(x), fmt(y), fmt(w), fmt(h), rr, _attrs(fill, stroke, sw, **kw))


def circle(cx, cy, r, fill="none", stroke=None, sw=None, **kw):
    return '<circle cx="%s" cy="%s" r="%s" %s/>' % (fmt(cx), fmt(cy), fmt(r), _attrs(fill, stroke, sw, **kw))


def ellipse(cx, cy, rx, ry, fill="none", stroke=None, sw=None, **kw):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' % (
        fmt(cx), fmt(cy), fmt(rx), fmt(ry), _attrs(fill, stroke, sw, **kw))


def line(x1, y1, x2, y2, stroke=OUT, sw=3, **kw):
    return path("M%s %s L%s %s" % (fmt(x1), fmt(y1), fmt(x2), fmt(y2)), "none", stroke, sw, **kw)


def poly(points, closed=True):
    d = "M" + " L".join("%s %s" % (fmt(x), fmt(y)) for x, y in points)
    return d + (" Z" if closed else "")


def group(items, tf=None, op=None):
    a = []
    if tf:
        a.append('transform="%s"' % tf)
    if op is not None:
        a.append('opacity="%s"' % fmt(op))
    return "<g %s>\n%s\n</g>" % (" ".join(a), "\n".join(flat(items)))


def flat(items):
    out = []
    if isinstance(items, str):
        return [items]
    for it in items:
        if it is None:
            continue
        if isinstance(it, str):
            out.append(it)
        else:
            out.extend(flat(it))
    return out


def shadow(cx, cy, rx, ry, op=SHADOW_OPACITY):
    return ellipse(cx, cy, rx, ry, fill="#000000", fo=op)


def round_rect_path(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return ("M%s %s H%s A%s %s 0 0 1 %s %s V%s A%s %s 0 0 1 %s %s H%s A%s %s 0 0 1 %s %s V%s "
            "A%s %s 0 0 1 %s %s Z") % tuple(fmt(v) for v in (
                x + r, y, x + w - r, r, r, x + w, y + r, y + h - r, r, r, x + w - r, y + h,
                x + r, r, r, x, y + h - r, y + r, r, r, x + r, y))


def star_path(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return poly(pts)


def gear_path(cx, cy, r_out, r_in, teeth, tooth_frac=0.5):
    """A gear outline: `teeth` flat-topped teeth between radii r_in and r_out."""
    pts = []
    step = 2 * math.pi / teeth
    for i in range(teeth):
        a0 = i * step - math.pi / 2
        half = step * tooth_frac / 2
        for a, r in ((a0 - half * 1.25, r_in), (a0 - half * 0.8, r_out), (a0 + half * 0.8, r_out),
                     (a0 + half * 1.25, r_in)):
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return poly(pts)


class Doc:
    """One SVG picture of w x h pixels (view box in pixels: 128 per world unit for world art,
    reference pixels at 1920 x 1080 for the interface)."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._n = 0

    def _id(self, kind):
        self._n += 1
        return "%s%d" % (kind, self._n)

    @staticmethod
    def _c(v, user):
        # the rasteriser reads bare numbers as user units even in bounding-box space: give
        # bounding-box positions as percentages
        return fmt(v) if user else fmt(v * 100.0) + "%"

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, user=False):
        gid = self._id("g")
        c = lambda v: self._c(v, user)
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
            fmt(o), c, (' stop-opacity="%s"' % fmt(a)) if a is not None else "")
            for o, c, a in (st if len(st) == 3 else (st[0], st[1], None) for st in stops))
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s>%s</linearGradient>' % (
            gid, c(x1), c(y1), c(x2), c(y2), units, s))
        return "url(#%s)" % gid

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False):
        gid = self._id("r")
        c = lambda v: self._c(v, user)
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        f = ""
        if fx is not None:
            f = ' fx="%s" fy="%s"' % (c(fx), c(fy))
        s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
            fmt(o), c, (' stop-opacity="%s"' % fmt(a)) if a is not None else "")
            for o, c, a in (st if len(st) == 3 else (st[0], st[1], None) for st in stops))
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s%s>%s</radialGradient>' % (
            gid, c(cx), c(cy), c(r), f, units, s))
        return "url(#%s)" % gid

    def add(self, *items):
        self.body.extend(flat(list(items)))
        return self

    def text(self):
        head = '<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">' % (
            fmt(self.w), fmt(self.h), fmt(self.w), fmt(self.h))
        parts = [head]
        if self.defs:
            parts.append("<defs>" + "".join(self.defs) + "</defs>")
        parts.extend(self.body)
        parts.append("</svg>\n")
        return "\n".join(parts)


WRITTEN = []


def save(doc_or_text, folder, name):
    text = doc_or_text.text() if isinstance(doc_or_text, Doc) else doc_or_text
    import meta
    m = re.search(r'<svg[^>]*width="([\d.]+)" height="([\d.]+)"[^>]*>', text)
    if m and "<!--" not in text[:m.end() + 8]:
        text = text[:m.end()] + "\n" + meta.note(folder, name, m.group(1), m.group(2)) + text[m.end():]
    d = os.path.join(SPRITES, folder)
    os.makedirs(d, exist_ok=True)
    p = os.path.join(d, name + ".svg")
    with open(p, "w") as f:
        f.write(text)
    WRITTEN.append(p)
    return p


# ---------------------------------------------------------------- colour helpers

def hex2rgb(h):
    h = h.lstrip("#")
    if len(h) == 3:
        h = "".join(c * 2 for c in h)
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def rgb2hex(c):
    return "#%02X%02X%02X" % tuple(max(0, min(255, int(round(v)))) for v in c)


def mix(a, b, t):
    ca, cb = hex2rgb(a), hex2rgb(b)
    return rgb2hex([ca[i] + (cb[i] - ca[i]) * t for i in range(3)])


def grey_of(h, amount=0.82, tint=(118, 122, 132), lift=0.0):
    """The colour of a locked building: mostly desaturated towards a cool grey."""
    r, g, b = hex2rgb(h)
    lum = 0.299 * r + 0.587 * g + 0.114 * b
    lum = lum * 0.78 + 40  # flatten the contrast a little
    grey = [lum * 0.85 + tint[0] * 0.15, lum * 0.85 + tint[1] * 0.15, lum * 0.85 + tint[2] * 0.15]
    src = (r, g, b)
    out = [src[i] + (grey[i] - src[i]) * amount for i in range(3)]
    out = [v + (255 - v) * lift for v in out]
    return rgb2hex(out)


_HEX = re.compile(r"#[0-9A-Fa-f]{6}\b")


def greyed(svg_fragment, amount=0.82, keep=("#000000",)):
    keep = {k.upper() for k in keep}

    def sub(m):
        c = m.group(0).upper()
        if c in keep:
            return c
        return grey_of(c, amount)
    return _HEX.sub(sub, svg_fragment)
