#pragma once
// Thin binding of the libslvs C API: the parameters, entities and constraints of one system.
// Handles are unique per kind and never 0 (each is its array index + 1).
#include <cstring>  // slvs.h uses memset without including it
#include <slvs.h>

#include <cstddef>
#include <vector>

namespace corvalen {

class SlvsSystem {
 public:
  Slvs_hEntity add_point_3d(Slvs_hGroup group, double x, double y, double z);
  // A 3D normal from the unit quaternion (w, x, y, z).
  Slvs_hEntity add_normal_3d(Slvs_hGroup group, double qw, double qx, double qy, double qz);
  Slvs_hEntity add_workplane(Slvs_hGroup group, Slvs_hEntity origin, Slvs_hEntity normal);
  Slvs_hEntity add_point_2d(Slvs_hGroup group, Slvs_hEntity workplane, double u, double v);
  Slvs_hEntity add_line_segment(Slvs_hGroup group, Slvs_hEntity workplane, Slvs_hEntity point_a,
                                Slvs_hEntity point_b);
  // Unused point and entity handles are 0; value is 0.0 for kinds without one.
  Slvs_hConstraint add_constraint(Slvs_hGroup group, int type, Slvs_hEntity workplane, double value,
                                  Slvs_hEntity point_a, Slvs_hEntity point_b, Slvs_hEntity entity_a,
                                  Slvs_hEntity entity_b);

  // Solves one group and returns libslvs's result (SLVS_RESULT_OKAY on success). libslvs writes its
  // parameters back whatever the result, so read values only after a success.
  int solve(Slvs_hGroup group);

  const Slvs_Entity& entity(Slvs_hEntity handle) const { return entities_.at(handle - 1); }
  const Slvs_Constraint& constraint(Slvs_hConstraint handle) const { return constraints_.at(handle - 1); }
  double param_value(Slvs_hParam handle) const { return params_.at(handle - 1).val; }
  std::size_t param_count() const { return params_.size(); }
  std::size_t entity_count() const { return entities_.size(); }
  std::size_t constraint_count() const { return constraints_.size(); }
  // Result and remaining degrees of freedom of the last solve.
  int result() const { return result_; }
  int dof() const { return dof_; }

 private:
  Slvs_hParam add_param(Slvs_hGroup group, double value);
  Slvs_hEntity add_entity(const Slvs_Entity& entity);

  std::vector<Slvs_Param> params_;
  std::vector<Slvs_Entity> entities_;
  std::vector<Slvs_Constraint> constraints_;
  int result_ = SLVS_RESULT_INCONSISTENT;
  int dof_ = 0;
};

}  // namespace corvalen
