"""Compose several pictures into one preview SVG (for checking tiles and scenes with the sheet tool)."""
import re

from svgkit import ROOT

_n = [0]


def inline(rel, x, y, flip=False, scale=1.0):
    """Body of picture `rel` placed with its top-left at (x, y)."""
    text = open(f"{ROOT}/{rel}.svg").read()
    m = re.search(r'<svg[^>]*width="(\d+)"[^>]*height="(\d+)"', text)
    w, h = int(m.group(1)), int(m.group(2))
    body = text[text.index(">", text.index("<svg")) + 1: text.rindex("</svg>")]
    _n[0] += 1
    p = f"c{_n[0]}_"
    body = re.sub(r'id="([^"]+)"', lambda mm: f'id="{p}{mm.group(1)}"', body)
    body = re.sub(r'url\(#([^)]+)\)', lambda mm: f'url(#{p}{mm.group(1)})', body)
    t = f"translate({x} {y})"
    if flip:
        t += f" translate({w * scale} 0) scale({-scale} {scale})"
    elif scale != 1:
        t += f" scale({scale})"
    return f'<g transform="{t}">{body}</g>', w, h


def write(path, w, h, parts, bg=None):
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">']
    if bg:
        out.append(f'<rect width="{w}" height="{h}" fill="{bg}"/>')
    out.extend(parts)
    out.append("</svg>")
    open(path, "w").write("\n".join(out))
