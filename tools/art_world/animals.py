"""Wild animals: rabbit and boar, idle and move frames, facing left."""
import math

from svgkit import *

FUR, FUR_D, BELLY, PINK = "#D9C7B0", "#B8A088", "#F3EADD", "#F5A38B"


def rabbit(name, dy=0, stretch=1.0, ear=0, paws=0, air=False, blink=False, nose=0):
    W, H = 77, 77
    doc = Doc(W, H)
    g = 58
    sh = 0.7 if air else 1.0
    doc.add(shadow(40, g, 22 * sh, 5 * sh))
    # back foot, then body, front paw, head, ears
    bx, by = 44, 42 + dy
    doc.add(ellipse(54 + paws * 0.5, g - 3 + min(0, dy) * 0.4, 10, 5, fill=FUR_D, stroke=OUT, sw=2.5))
    doc.add(ellipse(bx, by, 20 * stretch, 14 / stretch, fill=FUR, stroke=OUT))
    doc.add(path(f"M{f(bx + 4)} {f(by + 10 / stretch)} Q{f(bx + 18 * stretch)} {f(by + 8)} {f(bx + 19 * stretch)} {f(by - 3)} "
                 f"Q{f(bx + 20 * stretch)} {f(by + 12)} {f(bx + 4)} {f(by + 10 / stretch)} Z", fill=FUR_D))
    doc.add(circle(bx + 20 * stretch, by - 4, 6, fill=WHITE, stroke=OUT, sw=2.5))
    doc.add(ellipse(30 - paws, g - 3 + min(0, dy) * 0.6, 6, 4, fill=FUR, stroke=OUT, sw=2.5))
    hx, hy = 26 - (stretch - 1) * 14, 33 + dy
    # ears (behind the head), swept back by `ear` degrees
    for k, (ex, a0) in enumerate(((hx + 6, 12), (hx + 1, 2))):
        a = a0 + ear
        doc.add(group([ellipse(ex, hy - 16, 4.8, 12, fill=FUR, stroke=OUT, sw=2.5),
                       ellipse(ex, hy - 15, 2.2, 8, fill=PINK)], transform=rot(a, ex, hy - 6)))
    doc.add(circle(hx, hy, 11.5, fill=FUR, stroke=OUT))
    doc.add(ellipse(hx - 2, hy + 6, 7, 4, fill=BELLY))
    if blink:
        doc.add(path(f"M{f(hx - 8)} {f(hy - 1)} Q{f(hx - 5.5)} {f(hy + 1.5)} {f(hx - 3)} {f(hy - 1)}", stroke=OUT, sw=2))
    else:
        doc.add(circle(hx - 5.5, hy - 1.5, 2.6, fill=OUT))
        doc.add(circle(hx - 6.3, hy - 2.5, 0.9, fill=WHITE))
    doc.add(ellipse(hx - 11, hy + 3 + nose, 2.2, 1.8, fill=PINK, stroke=OUT, sw=1.5))
    doc.add(ellipse(hx + 1, hy + 4, 2.5, 1.8, fill=PINK, fo=0.7))
    doc.body = [group(doc.body, transform="translate(0 13)")]  # head room for the ears in a hop
    save(f"characters/animals/{name}", doc, "rabbit 0.6x0.6 units, pivot bottom middle, facing left")


BOAR, BOAR_D, BOAR_L, MANE, SNOUT = "#8A5630", "#6B3F22", "#A8703F", "#4A2C18", "#C98A6A"


def boar(name, dy=0, legs=(0, 0, 0, 0), blink=False, head=0, tail=0):
    W, H = 128, 102
    doc = Doc(W, H)
    g = 94
    doc.add(shadow(66, g, 46, 8))
    bx, by = 70, 56 + dy

    def leg(x, a, col):
        return group([rect(x - 6, by + 8, 12, g - 2 - (by + 8), rx=5, fill=col, stroke=OUT),
                      rect(x - 6, g - 10, 12, 8, rx=3, fill="#3B2A22")], transform=rot(a, x, by + 10))
    # far legs first
    doc.add(leg(56, legs[1], BOAR_D), leg(100, legs[3], BOAR_D))
    # body
    doc.add(ellipse(bx, by, 42, 26, fill=BOAR, stroke=OUT))
    doc.add(path(f"M{f(bx - 30)} {f(by + 16)} Q{f(bx)} {f(by + 30)} {f(bx + 36)} {f(by + 12)} "
                 f"Q{f(bx + 44)} {f(by - 4)} {f(bx + 36)} {f(by - 14)} Q{f(bx + 40)} {f(by + 18)} {f(bx - 30)} {f(by + 16)} Z",
                 fill=BOAR_D))
    doc.add(ellipse(bx - 12, by - 12, 18, 6, fill=BOAR_L, rot=-8))
    # bristly mane along the back
    mane = f"M{f(bx - 34)} {f(by - 14)}"
    for i in range(7):
        x = bx - 30 + i * 9
        y = by - 24 + abs(i - 3) * 1.5
        mane += f" L{f(x + 3)} {f(y - 8)} L{f(x + 7)} {f(y)}"
    mane += f" Q{f(bx + 10)} {f(by - 16)} {f(bx - 34)} {f(by - 10)} Z"
    doc.add(path(mane, fill=MANE, stroke=OUT, sw=2.5))
    # tail
    doc.add(path(f"M{f(bx + 40)} {f(by - 6)} Q{f(bx + 52)} {f(by - 14 + tail)} {f(bx + 48)} {f(by - 2 + tail)} "
                 f"Q{f(bx + 46)} {f(by + 4)} {f(bx + 52)} {f(by + 2)}", stroke=OUT, sw=3))
    # near legs
    doc.add(leg(40, legs[0], BOAR), leg(84, legs[2], BOAR))
    # head
    hx, hy = 34, 56 + dy + head
    doc.add(path(f"M{f(hx - 10)} {f(hy - 20)} L{f(hx - 4)} {f(hy - 34)} L{f(hx + 8)} {f(hy - 18)} Z", fill=BOAR_D, stroke=OUT,
                 sw=2.5))
    doc.add(path(smooth_closed([(hx + 14, hy - 18), (hx - 6, hy - 20), (hx - 20, hy - 8), (hx - 22, hy + 8),
                                (hx - 8, hy + 16), (hx + 12, hy + 14), (hx + 18, hy)], 0.4), fill=BOAR, stroke=OUT))
    doc.add(path(f"M{f(hx + 2)} {f(hy - 30)} L{f(hx + 8)} {f(hy - 40)} L{f(hx + 16)} {f(hy - 20)} Z", fill=BOAR, stroke=OUT,
                 sw=2.5))
    doc.add(path(f"M{f(hx + 6)} {f(hy - 28)} L{f(hx + 8)} {f(hy - 34)} L{f(hx + 12)} {f(hy - 22)} Z", fill=SNOUT))
    # snout
    doc.add(ellipse(hx - 24, hy + 6, 8, 9, fill=SNOUT, stroke=OUT))
    doc.add(ellipse(hx - 26, hy + 3, 1.6, 2.6, fill=OUT))
    doc.add(ellipse(hx - 22, hy + 9, 1.6, 2.6, fill=OUT))
    # tusk
    doc.add(path(f"M{f(hx - 14)} {f(hy + 12)} Q{f(hx - 18)} {f(hy + 4)} {f(hx - 12)} {f(hy)} Q{f(hx - 12)} {f(hy + 8)} "
                 f"{f(hx - 8)} {f(hy + 12)} Z", fill="#F3EADD", stroke=OUT, sw=2))
    # eye with a grumpy brow
    if blink:
        doc.add(path(f"M{f(hx - 10)} {f(hy - 6)} Q{f(hx - 7)} {f(hy - 3)} {f(hx - 3)} {f(hy - 6)}", stroke=OUT, sw=2.5))
    else:
        doc.add(circle(hx - 7, hy - 6, 3, fill=OUT))
        doc.add(circle(hx - 8, hy - 7, 1, fill=WHITE))
    doc.add(path(f"M{f(hx - 12)} {f(hy - 13)} L{f(hx - 1)} {f(hy - 10)}", stroke=OUT, sw=3))
    doc.body = [group(doc.body, transform="translate(4 0)")]
    save(f"characters/animals/{name}", doc, "boar 1.0x0.8 units, pivot bottom middle, facing left")


def main():
    rabbit("Rabbit_idle_0")
    rabbit("Rabbit_idle_1", dy=0.5, ear=-8, blink=True, nose=-1)
    hops = [dict(dy=2, stretch=0.92, ear=6), dict(dy=-6, stretch=1.12, ear=18, paws=4, air=True),
            dict(dy=-9, stretch=1.08, ear=24, paws=6, air=True), dict(dy=0, stretch=0.96, ear=10, paws=-2)]
    for i, p in enumerate(hops):
        rabbit(f"Rabbit_move_{i}", **p)
    boar("Boar_idle_0")
    boar("Boar_idle_1", dy=1, head=1.5, blink=True, tail=3)
    for i in range(4):
        ph = 2 * math.pi * i / 4
        s = math.sin(ph)
        c = math.cos(ph)
        boar(f"Boar_move_{i}", dy=-2 * abs(c), legs=(18 * s, -18 * s, -18 * s, 18 * s), head=-c, tail=2 * s)


if __name__ == "__main__":
    main()
