"""Pasture livestock: hen, cow and sheep, facing left; idle (2 frames) and walk (4 frames);
and the marker shown above livestock that is ready to collect."""
from svg import OUT, Doc, circle, ellipse, fmt, group, line, path, rect, save, shadow

# walk cycle: (near front, near back, far front, far back) leg swing in degrees, body lift in px
WALK = [((24, -20, -20, 24), 0), ((0, 0, 0, 0), -2.5), ((-20, 24, 24, -20), 0), ((0, 0, 0, 0), -2.5)]
# idle: (head drop, tail swing, breathe)
IDLE = [(0, 0, 0), (2.5, 10, 1)]


def leg(hx, hy, length, angle, width, fill, hoof, sw=3):
    g = [rect(-width / 2, -2, width, length + 2, width / 2, fill=fill, stroke=OUT, sw=sw)]
    if hoof:
        g.append(rect(-width / 2, length - 7, width, 8, 3, fill=hoof, stroke=OUT, sw=sw))
    return group(g, tf="translate(%s %s) rotate(%s)" % (fmt(hx), fmt(hy), fmt(angle)))


def blob(shapes, fill, sw=3):
    """Circles/ellipses that read as one shape: every outline first, then every fill over it."""
    out = []
    for s in shapes:
        if len(s) == 3:
            out.append(circle(s[0], s[1], s[2] + sw / 2.0, fill=OUT))
        else:
            out.append(ellipse(s[0], s[1], s[2] + sw / 2.0, s[3] + sw / 2.0, fill=OUT))
    for s in shapes:
        f = fill(s) if callable(fill) else fill
        if len(s) == 3:
            out.append(circle(s[0], s[1], s[2] - sw / 2.0, fill=f))
        else:
            out.append(ellipse(s[0], s[1], s[2] - sw / 2.0, s[3] - sw / 2.0, fill=f))
    return out


def eye(x, y, r=2.8):
    return [circle(x, y, r, fill=OUT), circle(x - r * 0.35, y - r * 0.4, r * 0.38, fill="#FFFFFF")]


# ---------------------------------------------------------------- hen (0.75 x 0.75 units)

def hen(legs=(0, 0, 0, 0), lift=0.0, head_drop=0.0, tail=0.0, breathe=0.0):
    W, H, B = 96, 96, 86
    it = [shadow(48, B, 24, 5)]
    orange, dark = "#F2A541", "#D98A2B"
    for hx, a in ((44, legs[0]), (55, legs[1])):
        g = [rect(-2, 0, 4, 15, 2, fill=orange, stroke=OUT, sw=2),
             path("M-6 16 L6 16 M0 15 L-7 19 M0 15 L2 19", stroke=OUT, sw=5),
             path("M-6 16 L6 16 M0 15 L-7 19 M0 15 L2 19", stroke=orange, sw=2.5)]
        it.append(group(g, tf="translate(%s %s) rotate(%s)" % (hx, fmt(B - 17 + lift * 0.2), fmt(a * 0.8))))
    body = group([
        # tail feathers
        group([ellipse(0, -10, 7, 14, fill="#FFFFFF", stroke=OUT, sw=3, tf="rotate(28)"),
               ellipse(7, -4, 6, 12, fill="#EFE7DA", stroke=OUT, sw=3, tf="rotate(55 7 -4)"),
               ellipse(-1, -11, 3, 7, fill="#FFFFFF", tf="rotate(28)")],
              tf="translate(70 %s) rotate(%s)" % (fmt(48), fmt(tail))),
        blob([(52, 57, 24, 18 - breathe), (30, 36 + head_drop, 12)], "#FFFFFF"),
        ellipse(54, 66, 19, 8, fill="#EFE7DA"),
        ellipse(59, 56, 12, 8, fill="#EFE7DA", stroke=OUT, sw=2.5, tf="rotate(-12 59 56)"),
        path("M52 55 q6 4 14 2", stroke="#D8CDBD", sw=2),
        path("M40 46 q6 -6 14 -6", stroke="#FFFFFF", sw=3),
    ], tf="translate(0 %s)" % fmt(lift))
    it.append(body)
    hy = head_drop + lift
    head = group([
        circle(23, 25, 4.5, fill="#E0674F", stroke=OUT, sw=2.2),
        circle(30, 22.5, 5, fill="#E0674F", stroke=OUT, sw=2.2),
        circle(37, 25.5, 4.2, fill="#E0674F", stroke=OUT, sw=2.2),
        circle(30, 36, 12, fill="#FFFFFF"),
        path("M21 28 a12 12 0 0 1 18 -3", stroke="#FFFFFF", sw=3),
        path("M19.5 32 L9 37 L19.5 41 Z", fill="#F2A541", stroke=OUT, sw=2.5),
        path("M19.5 37 L9 37 L19.5 41 Z", fill=dark),
        ellipse(20, 45, 3, 4.5, fill="#E0674F", stroke=OUT, sw=2),
        eye(26, 33),
        ellipse(32, 41, 3.2, 2, fill="#F4A6A0", op=0.7),
    ], tf="translate(0 %s)" % fmt(hy))
    # the comb must sit behind the head outline: redraw the head's outline ring over it
    it.append(head)
    d = Doc(W, H)
    d.add(it[0], group(it[1:], tf="translate(48 %s) scale(1.15) translate(-48 -%s)" % (B, B)))
    return d


# ---------------------------------------------------------------- cow (1.5 x 1.25 units)

def cow(legs=(0, 0, 0, 0), lift=0.0, head_drop=0.0, tail=0.0, breathe=0.0):
    W, H, B = 192, 160, 148
    it = [shadow(100, B, 72, 9)]
    white, shade, patch = "#FFFBF3", "#EDE3D3", "#8A5630"
    hoof = "#5A3E2B"
    # far legs
    for hx, a in ((74, legs[2]), (142, legs[3])):
        it.append(leg(hx, 102 + lift * 0.3, 42, a, 14, shade, hoof))
    # tail
    it.append(group([path("M0 0 C10 8 12 22 8 36", stroke=OUT, sw=6.5), path("M0 0 C10 8 12 22 8 36", stroke=white, sw=3),
                     ellipse(8, 40, 5, 7, fill=patch, stroke=OUT, sw=2.5)],
                    tf="translate(160 %s) rotate(%s)" % (fmt(70 + lift), fmt(-tail))))
    # near legs, behind the belly like the far ones
    for hx, a in ((62, legs[0]), (130, legs[1])):
        it.append(leg(hx, 104 + lift * 0.3, 42, a, 15, white, hoof))
    body = [rect(46, 56 + breathe, 120, 60 - breathe, 28, fill=white, stroke=OUT, sw=3),
            path("M52 98 C70 112 140 112 160 98 L160 100 C158 110 150 116 138 116 H74 C62 116 54 110 52 100 Z",
                 fill=shade),
            path("M102 58 C118 56 134 60 138 70 C142 82 126 90 112 86 C98 84 92 72 96 64 Z", fill=patch),
            path("M138 96 C146 90 158 92 162 98 C162 106 156 114 148 114 C140 112 134 104 138 96 Z", fill=patch),
            ellipse(76, 92, 11, 8, fill=patch),
            path("M62 66 C74 60 90 60 100 62", stroke="#FFFFFF", sw=4),
            ellipse(110, 118, 11, 6, fill="#F4B6A6", stroke=OUT, sw=2.5),
            path("M104 122 v4 M110 123 v4 M116 122 v4", stroke=OUT, sw=3)]
    it.append(group(body, tf="translate(0 %s)" % fmt(lift)))
    hy = lift + head_drop
    head = [
        # horns and ears behind the head
        path("M26 46 C20 40 20 32 24 28 C26 34 30 38 34 42 Z", fill="#F2DDA4", stroke=OUT, sw=2.5),
        path("M54 46 C60 40 60 32 56 28 C54 34 50 38 46 42 Z", fill="#F2DDA4", stroke=OUT, sw=2.5),
        ellipse(14, 56, 11, 6, fill=white, stroke=OUT, sw=2.5, tf="rotate(-24 14 56)"),
        ellipse(14, 56, 6, 3, fill="#F4B6A6", tf="rotate(-24 14 56)"),
        ellipse(66, 56, 11, 6, fill=white, stroke=OUT, sw=2.5, tf="rotate(24 66 56)"),
        ellipse(66, 56, 6, 3, fill="#F4B6A6", tf="rotate(24 66 56)"),
        ellipse(40, 64, 24, 23, fill=white, stroke=OUT, sw=3),
        path("M44 44 C56 44 62 52 62 60 C56 64 48 62 44 56 Z", fill=patch),
        path("M34 44 q4 -5 10 -2 q-2 4 -10 2 z", fill=patch, stroke=OUT, sw=2),
        eye(30, 64, 3.2), eye(50, 64, 3.2),
        ellipse(38, 86, 22, 13, fill="#F4B6A6", stroke=OUT, sw=3),
        ellipse(31, 86, 3.4, 2.4, fill="#B86A60"), ellipse(45, 86, 3.4, 2.4, fill="#B86A60"),
        path("M28 80 q10 -4 20 0", stroke="#FFD6CC", sw=2.5),
        path("M26 50 q6 -6 14 -6", stroke="#FFFFFF", sw=3),
    ]
    it.append(group(head, tf="translate(0 %s)" % fmt(hy)))
    # collar bell under the chin
    it.append(group([path("M30 98 q14 6 28 0", stroke=OUT, sw=6), path("M30 98 q14 6 28 0", stroke="#E0674F", sw=3),
                     circle(44, 106, 6, fill="#F2C94C", stroke=OUT, sw=2.5), circle(44, 108, 1.6, fill=OUT)],
                    tf="translate(0 %s)" % fmt(hy)))
    d = Doc(W, H)
    d.add(it)
    return d


# ---------------------------------------------------------------- sheep (1.25 x 1.0 units)

WOOL = [(62, 62, 17), (77, 50, 18), (96, 49, 18), (113, 60, 17), (121, 74, 14), (110, 84, 16), (90, 88, 17),
        (70, 86, 17), (56, 76, 15), (86, 68, 30, 22)]


def sheep(legs=(0, 0, 0, 0), lift=0.0, head_drop=0.0, tail=0.0, breathe=0.0):
    W, H, B = 160, 128, 116
    it = [shadow(86, B, 50, 7)]
    face, face2 = "#5A3E2B", "#7A5A45"
    for hx, a in ((70, legs[2]), (112, legs[3])):
        it.append(leg(hx, 88 + lift * 0.3, 26, a, 9, "#4A3325", "#2E2019", sw=2.5))
    for hx, a in ((60, legs[0]), (102, legs[1])):
        it.append(leg(hx, 90 + lift * 0.3, 25, a, 10, face, "#2E2019", sw=2.5))
    wool = [(x, y - (breathe if y < 68 else 0), *r) for (x, y, *r) in WOOL]
    # lower puffs in shade first, the upper ones and the middle over them
    wool = sorted(wool + [(130, 64, 8)], key=lambda s: -s[1] if len(s) == 3 else -60)
    body = blob(wool, lambda s: "#E4DACB" if (len(s) == 3 and s[1] > 80) else "#F6F1E8")
    body += [path("M70 50 a9 9 0 0 1 12 -6 M94 46 a9 9 0 0 1 12 0 M62 64 a8 8 0 0 1 8 -8", stroke="#FFFFFF", sw=3),
             path("M96 66 a6 6 0 0 1 8 2 M80 74 a6 6 0 0 1 8 2 M108 76 a6 6 0 0 1 7 3", stroke="#D8CDBD", sw=2.2)]
    it.append(group(body, tf="translate(0 %s)" % fmt(lift)))
    hy = lift + head_drop
    head = [ellipse(22, 56, 10, 5, fill=face, stroke=OUT, sw=2.5, tf="rotate(-20 22 56)"),
            ellipse(56, 56, 10, 5, fill=face, stroke=OUT, sw=2.5, tf="rotate(20 56 56)"),
            ellipse(39, 64, 15, 18, fill=face, stroke=OUT, sw=3),
            ellipse(39, 74, 10, 7, fill=face2),
            ellipse(35, 73, 1.8, 1.4, fill=OUT), ellipse(43, 73, 1.8, 1.4, fill=OUT),
            circle(32, 62, 4, fill="#FFFFFF"), circle(46, 62, 4, fill="#FFFFFF"),
            circle(32.5, 62.5, 2.2, fill=OUT), circle(46.5, 62.5, 2.2, fill=OUT),
            circle(31.6, 61.4, 0.9, fill="#FFFFFF"), circle(45.6, 61.4, 0.9, fill="#FFFFFF")]
    head += blob([(31, 48, 7), (40, 45, 8), (48, 49, 6)], "#F6F1E8", sw=2.6)
    it.append(group(head, tf="translate(0 %s) rotate(%s 40 64)" % (fmt(hy), fmt(-tail * 0.3))))
    d = Doc(W, H)
    d.add(it)
    return d


def ready_marker():
    """Above livestock that can be collected: a white bubble with an orange exclamation mark
    (Livestock_Ready), and the empty bubble for showing the good's icon inside it instead."""
    def bubble(d):
        g = d.linear([(0, "#FFFFFF"), (1, "#F3EBDD")], 0, 0, 0, 1)
        return [shadow(48, 110, 12, 3),
                path("M38 78 L48 98 L58 78 Z", fill="#FFFFFF", stroke=OUT, sw=3),
                circle(48, 46, 38, fill=g, stroke=OUT, sw=3),
                path("M40 80 L48 94 L56 80 Z", fill="#F3EBDD"),
                path("M20 36 a30 30 0 0 1 18 -20", stroke="#FFFFFF", sw=5)]
    d = Doc(96, 116)
    d.add(bubble(d),
          rect(40, 16, 16, 40, 8, fill="#F2A541", stroke=OUT, sw=3),
          rect(48, 20, 5, 30, 2.5, fill="#D98A2B"),
          circle(48, 68, 8, fill="#F2A541", stroke=OUT, sw=3),
          rect(43, 20, 4, 14, 2, fill="#FFE08A"))
    save(d, "production", "Livestock_Ready")
    d = Doc(96, 116)
    d.add(bubble(d))
    save(d, "production", "Livestock_Ready_Bubble")


def main():
    for name, fn in (("Hen", hen), ("Cow", cow), ("Sheep", sheep)):
        for i, (drop, tail, breathe) in enumerate(IDLE):
            save(fn(head_drop=drop, tail=tail, breathe=breathe), "production", "Livestock_%s_Idle_%d" % (name, i))
        for i, (legs, lift) in enumerate(WALK):
            save(fn(legs=legs, lift=lift, head_drop=-lift * 0.4, tail=abs(legs[0]) * 0.3),
                 "production", "Livestock_%s_Walk_%d" % (name, i))
    ready_marker()
