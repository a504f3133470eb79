#pragma once
// The kernel's check of a wire on a face for crossings (BRepCheck_Wire::SelfIntersect) with the same
// answer, at a cost that grows with the pairs of edges whose boxes meet instead of with all pairs: the
// kernel's own check runs on small wires, each an edge of the wire with the later edges whose boxes
// on the face meet its own, side by side.
#include <Bnd_Box2d.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>

#include <cstddef>
#include <vector>

namespace corvalen::kernel {

class WireCrossingCheck {
 public:
  WireCrossingCheck(const TopoDS_Wire& wire, const TopoDS_Face& face) : wire_(wire), face_(face) {}

  // Finds each edge's curve and box on the face and the small wires to check; a failure of the
  // kernel there is a fault of the wire.
  void plan();

  // The small wires found by plan(), each checked by check_part from any thread.
  std::size_t parts() const { return parts_.size(); }
  void check_part(std::size_t index);

  // Whether the kernel's check finds the wire crossing itself on the face (or any other fault it
  // reports: an edge without a curve on the face, an empty parameter range, a failure).
  bool crosses() const;

  const TopoDS_Wire& wire() const { return wire_; }
  const TopoDS_Face& face() const { return face_; }

 private:
  void find_parts();

  TopoDS_Wire wire_;
  TopoDS_Face face_;
  bool fault_ = false;
  std::vector<TopoDS_Wire> parts_;
  std::vector<char> part_faults_;
};

}  // namespace corvalen::kernel
