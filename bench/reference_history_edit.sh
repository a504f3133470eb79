#!/bin/sh
# The other program's times for the block histories of incremental_speed_bench (sketch, extrude,
# fillet of the vertical edges and a through hole per block, one body per block): editing the first
# block's sketch and editing the last hole, each followed by its recompute, medians of five runs.
# Prints them only when `freecadcmd` is on PATH; otherwise says so and exits.
# Usage: bench/reference_history_edit.sh [FEATURES ...]   (default: 50 200 800)
. "$(dirname "$0")/freecad_reference.sh"
cat > "$script" <<'PY'
import statistics, sys, time
import FreeCAD as App, Part, Sketcher

def rectangle(sketch, cx, cy, w, h):
    p = [App.Vector(cx - w / 2, cy - h / 2, 0), App.Vector(cx + w / 2, cy - h / 2, 0),
         App.Vector(cx + w / 2, cy + h / 2, 0), App.Vector(cx - w / 2, cy + h / 2, 0)]
    for i in range(4):
        sketch.addGeometry(Part.LineSegment(p[i], p[(i + 1) % 4]))
    for i in range(4):
        sketch.addConstraint(Sketcher.Constraint("Coincident", i, 2, (i + 1) % 4, 1))
    return sketch.addConstraint(Sketcher.Constraint("DistanceX", 0, 1, 0, 2, w))

def build(doc, features):
    first_width = last_radius = None
    for g in range(features // 4):
        cx, cy = (g % 10) * 40.0, (g // 10) * 40.0
        body = doc.addObject("PartDesign::Body", "Body%d" % g)
        sketch = body.newObject("Sketcher::SketchObject", "Sketch%d" % g)
        width = rectangle(sketch, cx, cy, 30.0, 20.0)
        pad = body.newObject("PartDesign::Pad", "Pad%d" % g)
        pad.Profile = sketch
        pad.Length = 10.0
        doc.recompute()
        vertical = ["Edge%d" % (i + 1) for i, e in enumerate(pad.Shape.Edges)
                    if abs(e.Vertexes[0].Point.z - e.Vertexes[-1].Point.z) > 1e-6]
        fillet = body.newObject("PartDesign::Fillet", "Fillet%d" % g)
        fillet.Base = (pad, vertical)
        fillet.Radius = 2.0
        circle = body.newObject("Sketcher::SketchObject", "Circle%d" % g)
        circle.Placement = App.Placement(App.Vector(0, 0, 10), App.Rotation())
        circle.addGeometry(Part.Circle(App.Vector(cx, cy, 0), App.Vector(0, 0, 1), 3.0))
        radius = circle.addConstraint(Sketcher.Constraint("Radius", 0, 3.0))
        pocket = body.newObject("PartDesign::Pocket", "Pocket%d" % g)
        pocket.Profile = circle
        pocket.Type = "ThroughAll"
        if g == 0:
            first_width = (sketch, width)
        last_radius = (circle, radius)
    doc.recompute()
    return first_width, last_radius

def timed_edits(doc, target, values):
    sketch, constraint = target
    times = []
    for v in values:
        sketch.setDatum(constraint, App.Units.Quantity("%g mm" % v))
        start = time.perf_counter()
        doc.recompute()
        times.append(time.perf_counter() - start)
    return statistics.median(times) * 1000

for features in [int(a) for a in sys.argv[1:]] or [50, 200, 800]:
    doc = App.newDocument("blocks%d" % features)
    first, last = build(doc, features)
    first_ms = timed_edits(doc, first, [31, 30, 31, 30, 31])
    last_ms = timed_edits(doc, last, [3.25, 3.0, 3.25, 3.0, 3.25])
    print("%d features: edit the first feature %.0f ms, edit the last feature %.0f ms" % (features, first_ms, last_ms))
    App.closeDocument(doc.Name)
PY
freecadcmd -c "import sys; sys.argv = ['reference'] + '$*'.split(); exec(open('$script').read())"
