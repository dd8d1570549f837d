"""The farm drone (body about 0.9 x 0.7 units) in its animation states, and the world coin.

Drone frames are 128 x 192 px (1 x 1.5 units): the drone floats in the upper part, its shadow lies
on the ground at the pivot (middle of the base, 12 px above the bottom edge), so the drone hovers
over the point it serves."""
import math

from svg import OUT, Doc, circle, ellipse, fmt, group, line, path, rect, save, shadow

W, H, B = 128, 192, 180
BODY = ("#FFF6E5", "#F2DDB4", "#E3C383")
CAP = ("#FFC46B", "#F2A541", "#D98A2B")
SCREEN = "#3B2A22"
GLOW = "#7FE0F0"


def rotor(cx, cy, phase, blur):
    """Hub with two blades; `phase` 0 shows the blades across, 1 nearly edge-on with a blur disc."""
    g = []
    if blur:
        g.append(ellipse(cx, cy - 3, 22, 6, fill="#FFFFFF", fo=0.45, stroke=OUT, sw=1.5, so=0.35))
    if phase == 0:
        g += [ellipse(cx - 10, cy - 3, 11, 3.4, fill="#9197A3", stroke=OUT, sw=2.2),
              ellipse(cx + 10, cy - 3, 11, 3.4, fill="#B8BCC4", stroke=OUT, sw=2.2)]
    else:
        g += [ellipse(cx - 5, cy - 3.5, 6, 3, fill="#9197A3", stroke=OUT, sw=2.2, tf="rotate(-18 %s %s)" % (cx - 5, cy - 3)),
              ellipse(cx + 5, cy - 2.5, 6, 3, fill="#B8BCC4", stroke=OUT, sw=2.2, tf="rotate(-18 %s %s)" % (cx + 5, cy - 3))]
    g += [rect(cx - 4, cy - 4, 8, 9, 3, fill="#6E7481", stroke=OUT, sw=2.2),
          circle(cx, cy - 4, 3.2, fill="#E0674F", stroke=OUT, sw=1.8)]
    return g


def drone_body(d, top, eyes="round", phase=0, hatch=False, tilt=0.0):
    cx = 64
    cy = top + 44
    it = []
    # arms up to the rotors
    for s in (-1, 1):
        it += [path("M%s %s Q%s %s %s %s" % (fmt(cx + s * 22), fmt(cy - 18), fmt(cx + s * 34), fmt(cy - 26),
                                             fmt(cx + s * 38), fmt(cy - 32)), stroke=OUT, sw=8),
               path("M%s %s Q%s %s %s %s" % (fmt(cx + s * 22), fmt(cy - 18), fmt(cx + s * 34), fmt(cy - 26),
                                             fmt(cx + s * 38), fmt(cy - 32)), stroke="#9197A3", sw=4)]
    it += rotor(cx - 38, cy - 32, phase, True)
    it += rotor(cx + 38, cy - 32, 1 - phase, True)
    # little skids
    it += [path("M%s %s l-6 10 h-6" % (fmt(cx - 16), fmt(cy + 26)), stroke=OUT, sw=6),
           path("M%s %s l6 10 h6" % (fmt(cx + 16), fmt(cy + 26)), stroke=OUT, sw=6),
           path("M%s %s l-6 10 h-6" % (fmt(cx - 16), fmt(cy + 26)), stroke="#9197A3", sw=2.5),
           path("M%s %s l6 10 h6" % (fmt(cx + 16), fmt(cy + 26)), stroke="#9197A3", sw=2.5)]
    # body: a round pod, orange cap on a cream shell
    shell = d.radial([(0, "#FFFFFF"), (0.55, BODY[0]), (1, BODY[2])], 0.35, 0.3, 0.75)
    capg = d.linear([(0, CAP[0]), (1, CAP[2])], 0, 0, 0.4, 1)
    it += [ellipse(cx, cy, 38, 31, fill=shell, stroke=OUT, sw=3),
           path("M%s %s A38 31 0 0 1 %s %s Q%s %s %s %s Z" % (
               fmt(cx - 38), fmt(cy - 2), fmt(cx + 38), fmt(cy - 2), fmt(cx), fmt(cy - 10), fmt(cx - 38), fmt(cy - 2)),
               fill=capg, stroke=OUT, sw=3),
           path("M%s %s a30 24 0 0 1 18 -16" % (fmt(cx - 28), fmt(cy - 10)), stroke="#FFE3A8", sw=4),
           ellipse(cx, cy + 22, 20, 5, fill=BODY[2], op=0.8)]
    # leaf sprout antenna
    it += [path("M%s %s q-2 -8 2 -14" % (fmt(cx), fmt(cy - 30)), stroke=OUT, sw=5),
           path("M%s %s q-2 -8 2 -14" % (fmt(cx), fmt(cy - 30)), stroke="#5FAE55", sw=2.5),
           path("M%s %s c4 -8 14 -8 16 -4 c-4 6 -12 8 -16 4 z" % (fmt(cx + 2), fmt(cy - 43)), fill="#7CC46A", stroke=OUT, sw=2.2),
           path("M%s %s c-4 -6 -12 -6 -14 -2 c4 5 10 6 14 2 z" % (fmt(cx + 1), fmt(cy - 42)), fill="#4FA34A", stroke=OUT, sw=2.2)]
    # face screen
    it += [rect(cx - 24, cy - 4, 48, 24, 12, fill=SCREEN, stroke=OUT, sw=2.5),
           path("M%s %s h16" % (fmt(cx - 17), fmt(cy)), stroke="#FFFFFF", sw=2.5, so=0.25)]
    ey = cy + 8
    if eyes == "round":
        it += [ellipse(cx - 10, ey, 4.5, 5.5, fill=GLOW), ellipse(cx + 10, ey, 4.5, 5.5, fill=GLOW),
               circle(cx - 11.5, ey - 2, 1.6, fill="#FFFFFF"), circle(cx + 8.5, ey - 2, 1.6, fill="#FFFFFF")]
    elif eyes == "happy":
        it += [path("M%s %s q5 -8 10 0" % (fmt(cx - 15), fmt(ey + 2)), stroke=GLOW, sw=3.5),
               path("M%s %s q5 -8 10 0" % (fmt(cx + 5), fmt(ey + 2)), stroke=GLOW, sw=3.5)]
    else:  # focused (planting): eyes look down
        it += [ellipse(cx - 10, ey + 2, 5, 3.5, fill=GLOW), ellipse(cx + 10, ey + 2, 5, 3.5, fill=GLOW)]
    it += [ellipse(cx - 20, ey + 5, 3.5, 2, fill="#F4A6A0", op=0.6), ellipse(cx + 20, ey + 5, 3.5, 2, fill="#F4A6A0", op=0.6)]
    # leaf badge on the side of the shell
    it.append(path("M%s %s c4 -6 10 -6 12 -2 c-3 5 -9 6 -12 2 z" % (fmt(cx + 24), fmt(cy - 2)), fill="#7CC46A", stroke=OUT, sw=2))
    if hatch:
        it += [rect(cx - 10, cy + 26, 20, 7, 3, fill="#6E7481", stroke=OUT, sw=2.5)]
    return group(it, tf="rotate(%s 64 %s)" % (fmt(tilt), fmt(cy))) if tilt else group(it)


def drone(state, frame):
    d = Doc(W, H)
    bob = (0, -3)[frame]
    top = 16 + bob
    cy = top + 44
    items = []
    # shadow on the ground below
    items.append(shadow(64, B, 26 - frame * 2, 6 - frame, op=0.16))
    if state == "Idle":
        items.append(drone_body(d, top, "round", frame, tilt=-4))
    elif state == "GetUp":
        beam = d.linear([(0, "#FFF1C4", 0.85), (1, "#FFF1C4", 0.15)], 0, 0, 0, 1)
        spread = (30, 34)[frame]
        items += [path("M%s %s L%s %s A%s 8 0 0 0 %s %s L%s %s Z" % (
                      fmt(64 - 10), fmt(cy + 30), fmt(64 - spread), fmt(B - 4), fmt(spread), fmt(64 + spread), fmt(B - 4),
                      fmt(64 + 10), fmt(cy + 30)), fill=beam),
                  ellipse(64, B - 4, spread, 8, fill="#FFF1C4", fo=0.5)]
        for (sx, sy, r) in (((48, 140, 3), (80, 118, 2.5), (70, 156, 2)), ((78, 146, 3), (52, 124, 2.5), (60, 160, 2)))[frame]:
            items.append(path("M%s %s l%s %s l%s %s l%s %s l%s %s l%s %s l%s %s l%s %s Z" % (
                fmt(sx), fmt(sy - r * 2), fmt(r * 0.6), fmt(r * 1.4), fmt(r * 1.4), fmt(r * 0.6), fmt(-r * 1.4), fmt(r * 0.6),
                fmt(-r * 0.6), fmt(r * 1.4), fmt(-r * 0.6), fmt(-r * 1.4), fmt(-r * 1.4), fmt(-r * 0.6),
                fmt(r * 1.4), fmt(-r * 0.6)), fill="#FFFFFF", stroke="#F2A541", sw=1.2))
        items.append(drone_body(d, top, "happy", frame, hatch=True))
    elif state == "GetDown":
        items.append(drone_body(d, top, "focus", frame, hatch=True))
        seeds = (((60, 98), (70, 120), (58, 146)), ((68, 106), (58, 130), (70, 156)))[frame]
        for i, (sx, sy) in enumerate(seeds):
            items.append(ellipse(sx, sy + bob, 3.4, 4.8, fill="#C48B55", stroke=OUT, sw=2,
                                 tf="rotate(%d %s %s)" % ((-20, 15, -10)[i], sx, sy + bob)))
        items.append(path("M54 %s l-3 6 M74 %s l3 6" % (fmt(cy + 34), fmt(cy + 34)), stroke=OUT, sw=2.5))
    elif state == "Carry":
        sway = (-2, 2)[frame]
        bx, by = 64 + sway, cy + 58
        items += [path("M58 %s L%s %s M70 %s L%s %s" % (fmt(cy + 30), fmt(bx - 14), fmt(by), fmt(cy + 30), fmt(bx + 14), fmt(by)),
                       stroke=OUT, sw=4.5),
                  path("M58 %s L%s %s M70 %s L%s %s" % (fmt(cy + 30), fmt(bx - 14), fmt(by), fmt(cy + 30), fmt(bx + 14), fmt(by)),
                       stroke="#E3C383", sw=2)]
        # a little crate full of goods
        items += [ellipse(bx - 8, by - 2, 9, 8, fill="#F2A541", stroke=OUT, sw=2.2),
                  ellipse(bx + 8, by - 3, 8, 8, fill="#E0674F", stroke=OUT, sw=2.2),
                  path("M%s %s q2 -6 6 -6" % (fmt(bx + 7), fmt(by - 10)), stroke="#4FA34A", sw=2.5),
                  ellipse(bx, by - 5, 6, 8, fill="#FFFFFF", stroke=OUT, sw=2.2),
                  rect(bx - 20, by, 40, 24, 5, fill="#A8703F", stroke=OUT, sw=3),
                  rect(bx - 20, by + 9, 40, 6, 0, fill="#8A5630"),
                  rect(bx - 20, by, 40, 24, 5, stroke=OUT, sw=3),
                  line(bx - 14, by + 4, bx + 6, by + 4, stroke="#C48B55", sw=2)]
        items.append(drone_body(d, top, "round", frame, hatch=True, tilt=3))
    d.add(items)
    return d


STATES = ["Idle", "GetUp", "GetDown", "Carry"]


def coin(d, cx, cy, r, squash=1.0, shadow_on=True, sw=3):
    """The gold coin of Item_0, seen turning when squash < 1."""
    it = []
    if shadow_on:
        it.append(shadow(cx, 57, 18 * max(squash, 0.4), 4))
    rx = r * squash
    if squash < 0.2:
        it += [rect(cx - 3, cy - r, 6, 2 * r, 3, fill="#D98A2B", stroke=OUT, sw=sw)]
        return it
    it += [ellipse(cx + (1 - squash) * 3, cy, rx, r, fill="#D98A2B", stroke=OUT, sw=sw),
           ellipse(cx, cy, rx, r, fill="#F2A541", stroke=OUT, sw=sw),
           ellipse(cx, cy, rx * 15 / 22, r * 15 / 22, fill="#E8912E"),
           ellipse(cx, cy, rx * 15 / 22, r * 15 / 22, stroke="#FFD27A", sw=2)]
    s = squash
    it.append(path("M%s %s h%s M%s %s h%s M%s %s v%s" % (
        fmt(cx - 5 * s), fmt(cy - 8), fmt(10 * s), fmt(cx - 5 * s), fmt(cy + 8), fmt(10 * s),
        fmt(cx), fmt(cy - 10), fmt(20)), stroke="#FFE9A8", sw=3.5 if s > 0.5 else 2.5))
    it.append(ellipse(cx - 9 * s, cy - 11, 4 * s, 2.5, fill="#FFF1C4", tf="rotate(-35 %s %s)" % (fmt(cx - 9 * s), fmt(cy - 11))))
    return it


def main():
    for st in STATES:
        for f in range(2):
            save(drone(st, f), "production", "Drone_%s_%d" % (st, f))
    # world coin: 0.5 x 0.5 units, pivot at the base; four frames of a slow turn
    for i, sq in enumerate((1.0, 0.62, 0.12, 0.62)):
        d = Doc(64, 64)
        d.add(coin(d, 32, 32, 22, sq))
        save(d, "production", "Coin_%d" % i)
