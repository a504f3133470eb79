#pragma once
// What the profile features (extrude, revolve, sweep, loft, rib, emboss) share: profile lookup,
// tool placement as a new body and checked combinations with a target body.
#include <functional>
#include <optional>
#include <string>

#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>

#include "core/features/modeling_context.h"
#include "core/kernel/booleans.h"
#include "core/records.h"

namespace corvalen::profile {

inline constexpr const char* kBooleanFailed = "Boolean operation produced an empty or invalid solid.";

// The record under the name, with the body surface records brought up to date first.
const SketchRecord* find_with_resync(ModelingContext& context, const std::string& name);

// The profile is present and holds some geometry.
bool has_geometry(const SketchRecord& record);

// Empty when the profile holds faces; else the sentence that refuses it to a feature that needs a
// closed profile, "{subject} holds no closed profile: ...", subject naming the sketch.
std::string open_profile_refusal(const SketchRecord& record, const std::string& subject);

// Along a surface record's normal, else along the normal of the profile's plane.
gp_Dir extrusion_direction(const SketchRecord& record);

// A tool counts only when it holds a solid with volume and passes the validity check.
bool is_valid_tool(const TopoDS_Shape& tool);

// The boolean, or a null shape when the kernel fails or the result is empty or not valid.
TopoDS_Shape checked_boolean(kernel::BooleanOp op, const TopoDS_Shape& a, const TopoDS_Shape& b);

// "New Body", or no body at all: the tool becomes the body target_body, else the next free name.
bool makes_new_body(const ModelingContext& context, const std::string& operation);
void store_new_body(ModelingContext& context, const std::string& target_body, const TopoDS_Shape& tool);

// "Join", "Cut" and "Intersect"; nullopt for any other text.
std::optional<kernel::BooleanOp> parse_operation(const std::string& operation);
std::string unknown_operation(const std::string& operation);
std::string target_not_found(const std::string& target_body);

// The sweep and loft rule: a new body, or the tool combined with target_body (which must exist),
// else with the last body. Returns the failure sentence, empty on success. kind_word names the
// feature in "{kind_word} boolean {operation} failed.".
std::string place_or_combine_with_last(ModelingContext& context, const TopoDS_Shape& tool,
                                       const std::string& operation, const std::string& target_body,
                                       const std::string& kind_word);

// Runs a compute step that returns its failure sentence (empty on success); an exception's text
// becomes the sentence.
std::string run_step(const std::function<std::string()>& step);

}  // namespace corvalen::profile
