#pragma once
// Fillet and chamfer: one size on a set of edges of one body, by index or by filter.
#include <optional>
#include <string>
#include <vector>

#include "core/features/base_feature.h"
#include "core/kernel/fillet_chamfer.h"

namespace corvalen {

struct FilletParams {
  std::optional<std::string> body_name;
  double radius = 2.0;
  std::string selection_type = "all";  // "all", "vertical", "horizontal", "selected"
  std::vector<int> edge_indices;       // empty: stored as absent
};

struct ChamferParams {
  std::optional<std::string> body_name;
  double length = 1.5;
  std::string selection_type = "all";
  std::vector<int> edge_indices;
};

// The shared strategy: all edges at once; else edge by edge on the evolving solid, each edge re-found
// by midpoint and length; else a diagnosis telling overlapping blends from a size that is too large.
class EdgeBlendFeature : public BaseFeature {
 public:
  bool compute(ModelingContext& context) override;

 protected:
  enum class Message { Size, NoBodies, NothingSelected, NoMatchingEdges, Overlap, TooLarge, Apply };

  EdgeBlendFeature(std::string name, FeatureType type, Value parameters, std::string feature_id,
                   kernel::EdgeBlend kind, const char* size_key, double default_size);

  // The user-facing sentence; `size` is already formatted, `error` is used by Apply only.
  virtual std::string message(Message which, const std::string& size, const std::string& error) const = 0;

 private:
  std::optional<TopoDS_Shape> try_blend(const TopoDS_Shape& solid, const std::vector<TopoDS_Edge>& edges,
                                        double size) const;

  kernel::EdgeBlend kind_;
  const char* size_key_;
  double default_size_;
};

class FilletFeature : public EdgeBlendFeature {
 public:
  explicit FilletFeature(std::string name = "Fillet", FilletParams params = {}, std::string feature_id = {});
  FilletFeature(std::string name, Value parameters, std::string feature_id);

 protected:
  std::string message(Message which, const std::string& size, const std::string& error) const override;
};

class ChamferFeature : public EdgeBlendFeature {
 public:
  explicit ChamferFeature(std::string name = "Chamfer", ChamferParams params = {}, std::string feature_id = {});
  ChamferFeature(std::string name, Value parameters, std::string feature_id);

 protected:
  std::string message(Message which, const std::string& size, const std::string& error) const override;
};

}  // namespace corvalen
