#pragma once
// Fillet and chamfer: one size on a set of edges of one body, by index or by filter.
#include <optional>
#include <string>
#include <vector>

#include "core/features/base_feature.h"
#include "core/features/feature_fields.h"
#include "core/kernel/fillet_chamfer.h"

namespace corvalen {

struct FilletParams {
  static constexpr FeatureType kind = FeatureType::FILLET;
  static constexpr std::string_view default_name = "Fillet";
  static constexpr kernel::EdgeBlend blend = kernel::EdgeBlend::Fillet;
  static constexpr const char* size_key = "radius";
  static const FieldTable<FilletParams>& fields();

  std::optional<std::string> body_name;
  double radius = 2.0;
  std::string selection_type = "all";  // "all", "vertical", "horizontal", "selected"
  std::vector<int> edge_indices;       // empty: stored as absent

  static constexpr double FilletParams::*size = &FilletParams::radius;
};

struct ChamferParams {
  static constexpr FeatureType kind = FeatureType::CHAMFER;
  static constexpr std::string_view default_name = "Chamfer";
  static constexpr kernel::EdgeBlend blend = kernel::EdgeBlend::Chamfer;
  static constexpr const char* size_key = "length";
  static const FieldTable<ChamferParams>& fields();

  std::optional<std::string> body_name;
  double length = 1.5;
  std::string selection_type = "all";
  std::vector<int> edge_indices;

  static constexpr double ChamferParams::*size = &ChamferParams::length;
};

// What a blend reads from its parameters, through its kind's field table.
struct BlendSettings {
  std::string body_name;  // empty: the last body
  double size = 0.0;
  std::string selection_type;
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
                   kernel::EdgeBlend kind);

  // The stored parameters as the kind's table reads them.
  virtual BlendSettings stored_settings() const = 0;

  // The user-facing sentence; `size` is already formatted, `error` is used by Apply only.
  virtual std::string message(Message which, const std::string& size, const std::string& error) const = 0;

 private:
  std::optional<TopoDS_Shape> try_blend(const TopoDS_Shape& solid, const std::vector<TopoDS_Edge>& edges,
                                        double size) const;

  kernel::EdgeBlend kind_;
};

// One blend kind: its Params name the kind, the size key and the field table.
template <class ParamsType>
class EdgeBlendKind : public EdgeBlendFeature {
 public:
  using Params = ParamsType;

  explicit EdgeBlendKind(std::string name = std::string(Params::default_name), const Params& params = {},
                         std::string feature_id = {})
      : EdgeBlendKind(std::move(name), write_fields(Params::fields(), params), std::move(feature_id)) {}
  EdgeBlendKind(std::string name, Value parameters, std::string feature_id)
      : EdgeBlendFeature(std::move(name), Params::kind, std::move(parameters), std::move(feature_id), Params::blend) {}

 protected:
  BlendSettings stored_settings() const override {
    const Params p = read_fields(Params::fields(), parameters, Reading::Stored);
    return {p.body_name.value_or(std::string()), p.*Params::size, p.selection_type, p.edge_indices};
  }
};

class FilletFeature : public EdgeBlendKind<FilletParams> {
 public:
  using EdgeBlendKind::EdgeBlendKind;

 protected:
  std::string message(Message which, const std::string& size, const std::string& error) const override;
};

class ChamferFeature : public EdgeBlendKind<ChamferParams> {
 public:
  using EdgeBlendKind::EdgeBlendKind;

 protected:
  std::string message(Message which, const std::string& size, const std::string& error) const override;
};

}  // namespace corvalen
