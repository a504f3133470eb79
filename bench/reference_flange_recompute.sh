#!/bin/sh
# The other program's full recompute of the flange bearing mount sample, modelled feature by feature
# as the sample builds it (90 x 90 x 12 plate, R10 fillets of its vertical edges, R24 boss 18 high,
# a through bore of 26, four counterbored holes of 6.5 with counterbores of 11 x 3.5, 14 deep, one
# feature each): every feature touched, the document recomputed, then the final shape tessellated
# at the fineness of recompute_bench's meshes (0.05 mm, 0.5 rad), medians of the runs.
# Compare with: build/bench/recompute_bench --benchmark_filter='Sample.*/1$'
# Prints figures only when `freecadcmd` is on PATH; otherwise says so and exits.
# Usage: bench/reference_flange_recompute.sh [RUNS]   (default: 15)
. "$(dirname "$0")/freecad_reference.sh"
cat > "$script" <<'PY'
import statistics, sys, time
import FreeCAD as App, MeshPart, Part, Sketcher

def placed_sketch(body, name, z):
    sketch = body.newObject("Sketcher::SketchObject", name)
    sketch.Placement = App.Placement(App.Vector(0, 0, z), App.Rotation())
    return sketch

def rectangle(sketch, w, h):
    p = [App.Vector(-w / 2, -h / 2, 0), App.Vector(w / 2, -h / 2, 0),
         App.Vector(w / 2, h / 2, 0), App.Vector(-w / 2, h / 2, 0)]
    for i in range(4):
        sketch.addGeometry(Part.LineSegment(p[i], p[(i + 1) % 4]))
    for i in range(4):
        sketch.addConstraint(Sketcher.Constraint("Coincident", i, 2, (i + 1) % 4, 1))

def circle(sketch, x, y, r):
    sketch.addGeometry(Part.Circle(App.Vector(x, y, 0), App.Vector(0, 0, 1), r))

def hole(body, name, sketch, diameter):
    body.Document.recompute()  # the hole reads its sketch's shape as its properties are set
    h = body.newObject("PartDesign::Hole", name)
    h.Profile = sketch
    h.Threaded = False
    h.Diameter = diameter
    h.DrillPoint = "Flat"
    return h

def build(doc):
    body = doc.addObject("PartDesign::Body", "Body")
    plate = placed_sketch(body, "PlateSketch", 0)
    rectangle(plate, 90.0, 90.0)
    pad = body.newObject("PartDesign::Pad", "Plate")
    pad.Profile = plate
    pad.Length = 12.0
    doc.recompute()
    vertical = ["Edge%d" % (i + 1) for i, e in enumerate(pad.Shape.Edges)
                if abs(e.Vertexes[0].Point.z - e.Vertexes[-1].Point.z) > 1e-6]
    fillet = body.newObject("PartDesign::Fillet", "Fillets")
    fillet.Base = (pad, vertical)
    fillet.Radius = 10.0
    hub = placed_sketch(body, "HubSketch", 12.0)
    circle(hub, 0, 0, 24.0)
    boss = body.newObject("PartDesign::Pad", "Boss")
    boss.Profile = hub
    boss.Length = 18.0
    bore_sketch = placed_sketch(body, "BoreSketch", 30.0)
    circle(bore_sketch, 0, 0, 13.0)
    bore = hole(body, "Bore", bore_sketch, 26.0)
    bore.DepthType = "ThroughAll"
    for i, (x, y) in enumerate([(-31, -31), (31, -31), (31, 31), (-31, 31)]):
        mount_sketch = placed_sketch(body, "MountSketch%d" % i, 12.0)
        circle(mount_sketch, x, y, 3.25)
        mount = hole(body, "Mount%d" % i, mount_sketch, 6.5)
        mount.DepthType = "Dimension"
        mount.Depth = 14.0
        mount.HoleCutType = "Counterbore"
        mount.HoleCutDiameter = 11.0
        mount.HoleCutDepth = 3.5
    doc.recompute()
    return body

runs = int(sys.argv[1]) if len(sys.argv) > 1 else 15
doc = App.newDocument("flange")
body = build(doc)
broken = [o.Name for o in doc.Objects if not o.isValid()]
if broken:
    print("not built: " + ", ".join(broken))
    sys.exit(1)
shape = body.Shape
print("final shape: %d faces, %d edges, volume %.3f mm3" % (len(shape.Faces), len(shape.Edges), shape.Volume))
recompute_ms, total_ms, triangles = [], [], 0
for _ in range(runs):
    start = time.perf_counter()
    for o in doc.Objects:
        o.touch()
    doc.recompute()
    recomputed = time.perf_counter()
    # Shape.tessellate() would mesh at 0.1 rad: the mesher is called at 0.5 rad, as recompute_bench's.
    triangles = MeshPart.meshFromShape(Shape=body.Shape, LinearDeflection=0.05, AngularDeflection=0.5,
                                       Relative=False).CountFacets
    end = time.perf_counter()
    recompute_ms.append((recomputed - start) * 1000)
    total_ms.append((end - start) * 1000)
print("full recompute %.1f ms, with tessellation (0.05 mm, %d triangles) %.1f ms: medians of %d runs"
      % (statistics.median(recompute_ms), triangles, statistics.median(total_ms), runs))
PY
freecadcmd -c "import sys; sys.argv = ['reference'] + '$*'.split(); exec(open('$script').read())" 2>&1 |
  sed -n "s/.*\(final shape\|full recompute\|not built\)/\1/p"
