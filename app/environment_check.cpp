/*
 * Runs a small probe of each component and prints one line per result. A probe returns the text
 * for its success line or throws, and run_environment_check turns an exception into a failure
 * line. The first failure ends the run with status 1, so the components after it are not probed.
 */
#include "environment_check.h"

#include <cstring>  // slvs.h uses memset without including it
#include <slvs.h>

#include <QtGlobal>

#include <Standard_Version.hxx>

#include <cmath>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>

#include "core/kernel/guard.h"
#include "core/kernel/solid_check.h"

namespace corvalen {
namespace {

struct Component {
  const char* name;
  // Returns the text after the name on the success line; throws on failure.
  std::function<std::string()> probe;
};

std::string probe_qt() {
  const char* version = qVersion();
  // With position 0, rfind matches at the start alone, so a version with "6." further in is
  // refused.
  if (!version || std::string(version).rfind("6.", 0) != 0)
    throw std::runtime_error("Qt 6 runtime not found");
  return std::string(" ") + version;
}

std::string probe_kernel_layer() {
  // A box of 10 by 20 by 30 has the volume 6000; the small tolerance allows for rounding.
  double volume = kernel::probe_box_volume(10, 20, 30);
  if (std::abs(volume - 6000.0) > 1e-6) throw std::runtime_error("box volume check failed");
  return " 1.0.0";
}

// Solves a point that must lie 10 units from a dragged point, in one workplane.
std::string probe_solver() {
  double qw, qx, qy, qz;
  // The two axes (1,0,0) and (0,1,0) make the workplane's normal point along Z.
  Slvs_MakeQuaternion(1, 0, 0, 0, 1, 0, &qw, &qx, &qy, &qz);
  // Group 1 holds the workplane's origin and orientation, which stay fixed; group 2 holds the two
  // points. The second point starts at (3, 4), 5 units from the first, so the solver has to move
  // it to reach 10.
  Slvs_Param params[] = {
      Slvs_MakeParam(1, 1, 0.0), Slvs_MakeParam(2, 1, 0.0), Slvs_MakeParam(3, 1, 0.0),
      Slvs_MakeParam(4, 1, qw),  Slvs_MakeParam(5, 1, qx),  Slvs_MakeParam(6, 1, qy),
      Slvs_MakeParam(7, 1, qz),  Slvs_MakeParam(8, 2, 0.0), Slvs_MakeParam(9, 2, 0.0),
      Slvs_MakeParam(10, 2, 3.0), Slvs_MakeParam(11, 2, 4.0),
  };
  Slvs_Entity entities[] = {
      Slvs_MakePoint3d(101, 1, 1, 2, 3),        Slvs_MakeNormal3d(102, 1, 4, 5, 6, 7),
      Slvs_MakeWorkplane(200, 1, 101, 102),     Slvs_MakePoint2d(301, 2, 200, 8, 9),
      Slvs_MakePoint2d(302, 2, 200, 10, 11),
  };
  // The first constraint holds point 301 in place, the second sets its distance to 302. The
  // direction stays free, so the check below tests the distance and not a position.
  Slvs_Constraint constraints[] = {
      Slvs_MakeConstraint(1, 2, SLVS_C_WHERE_DRAGGED, 200, 0, 301, 0, 0, 0),
      Slvs_MakeConstraint(2, 2, SLVS_C_PT_PT_DISTANCE, 200, 10.0, 301, 302, 0, 0),
  };
  Slvs_System sys = {};
  sys.param = params;
  sys.params = static_cast<int>(std::size(params));
  sys.entity = entities;
  sys.entities = static_cast<int>(std::size(entities));
  sys.constraint = constraints;
  sys.constraints = static_cast<int>(std::size(constraints));
  // Starts as a failure, so that a call which sets no result cannot pass as solved.
  sys.result = SLVS_RESULT_INCONSISTENT;
  Slvs_Solve(&sys, 2);
  // Array positions are one below the parameter handles: params[9] is handle 10, the second
  // point's first coordinate.
  double dx = params[9].val - params[7].val, dy = params[10].val - params[8].val;
  if (sys.result != SLVS_RESULT_OKAY || std::abs(std::sqrt(dx * dx + dy * dy) - 10.0) > 1e-6)
    throw std::runtime_error("test system did not solve");
  return " (SolveSpace 2D constraint solver)";
}

std::string probe_occt() {
  std::string version = OCC_VERSION_COMPLETE;
  if (version.rfind("7.", 0) != 0) throw std::runtime_error("unsupported version " + version);
  return " (TKernel)";
}

}  // namespace

int run_environment_check(std::ostream& out) {
  out << "Corvalen Environment Verification:\n";
  const Component components[] = {
      {"Qt", probe_qt},
      {"Corvalen Kernel Layer", probe_kernel_layer},
      {"libslvs", probe_solver},
      {"OpenCASCADE B-Rep solid modeling kernel", probe_occt},
  };
  for (const Component& component : components) {
    std::string detail;
    std::string failure;
    try {
      detail = component.probe();
    } catch (const std::exception& e) {
      failure = e.what();
    } catch (...) {
      failure = "unknown failure";
    }
    if (!failure.empty()) {
      out << "  \u2716 " << component.name << ": " << failure << std::endl;
      return 1;
    }
    out << "  \u2714 " << component.name << detail << "\n";
  }
  out << "All Corvalen runtime dependencies verified successfully." << std::endl;
  return 0;
}

}  // namespace corvalen
