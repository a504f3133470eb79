#pragma once
// The kernel's check of a shell in its solid (BRepCheck_Shell::InContext) with the same statuses, its
// orientation check reading each edge's uses from one index of the shell's faces instead of searching
// a face's edges for each of its edges (about n² steps on a face of n edges).
#include <BRepCheck_Shell.hxx>
#include <TopoDS_Shell.hxx>

namespace corvalen::kernel {

class IndexedShellResult : public BRepCheck_Shell {
 public:
  using BRepCheck_Shell::BRepCheck_Shell;

  void InContext(const TopoDS_Shape& context) override;
};

}  // namespace corvalen::kernel
