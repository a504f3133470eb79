/*
 * Turns text into flat faces placed in a box on the plane z = 0. The family is first resolved to
 * an installed font, whose glyphs are laid out at the requested size and then moved and, if need
 * be, shrunk into the box. The size is therefore an upper limit, and text smaller than the box is
 * not enlarged. Text with nothing to draw gives a null shape, while a bad size or a font that
 * cannot be had throws.
 */
#include "core/kernel/text_outline.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <Font_BRepFont.hxx>
#include <Font_BRepTextBuilder.hxx>
#include <Font_FontMgr.hxx>
#include <Font_SystemFont.hxx>
#include <TopExp_Explorer.hxx>
#include <gp_Ax3.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/kernel/bounds.h"

namespace corvalen::kernel {
namespace {

constexpr const char* kFallbackFamily = "DejaVu Sans";

// Gives a null handle when nothing fits. FindFont takes the aspect by reference, hence the local
// variable; the final false keeps it from reporting a miss, which is an expected result here.
Handle(Font_SystemFont) installed_font(const std::string& family, Font_StrictLevel level) {
  Handle(Font_FontMgr) fonts = Font_FontMgr::GetInstance();
  Font_FontAspect aspect = Font_FontAspect_Regular;
  return fonts->FindFont(TCollection_AsciiString(family.c_str()), level, aspect, false);
}

// The outlines moved so that their lower-left corner lies on box_min, scaled down about it when they
// are wider or taller than the box.
TopoDS_Shape fitted_into_box(const TopoDS_Shape& outlines, const gp_XY& box_min, const gp_XY& box_max) {
  const Bounds bounds = bounding_box(outlines);
  const gp_XY size(bounds.max.X() - bounds.min.X(), bounds.max.Y() - bounds.min.Y());
  const gp_XY room = box_max - box_min;
  // One factor for both directions keeps the proportions: outlines 80 by 10 in a box 40 by 10 give
  // min(1, 0.5, 1) = 0.5, so 40 by 5.
  const double factor = std::min({1.0, room.X() / size.X(), room.Y() / size.Y()});
  gp_Trsf move;
  move.SetTranslation(gp_Vec(bounds.min, gp_Pnt(box_min.X(), box_min.Y(), 0)));
  gp_Trsf shrink;
  shrink.SetScale(gp_Pnt(box_min.X(), box_min.Y(), 0), factor);
  // The product applies the move first; scaling about box_min then leaves the corner where the
  // move put it.
  return BRepBuilderAPI_Transform(outlines, shrink * move, Standard_True).Shape();
}

}  // namespace

std::string resolved_font_family(const std::string& requested) {
  for (const std::string& family : {requested, std::string(kFallbackFamily)})
    if (Handle(Font_SystemFont) font = installed_font(family, Font_StrictLevel_Strict); !font.IsNull())
      return font->FontName().ToCString();
  // Reached only when neither family is installed under its exact name.
  Handle(Font_SystemFont) any = installed_font(requested, Font_StrictLevel_Any);
  if (any.IsNull()) throw std::runtime_error("No font is installed for text outlines.");
  return any->FontName().ToCString();
}

TopoDS_Shape text_faces(const std::string& text, const std::string& font_family, double size, const gp_XY& box_min,
                        const gp_XY& box_max) {
  // Written as a negation so that NaN is refused too.
  if (!(size > 0) || !std::isfinite(size)) throw std::invalid_argument("Text font size must be greater than zero.");
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return {};
  Font_BRepFont font;
  if (!font.FindAndInit(resolved_font_family(font_family).c_str(), Font_FontAspect_Regular, size, Font_StrictLevel_Any))
    throw std::runtime_error("The font for text outlines could not be loaded.");
  Font_BRepTextBuilder builder;
  TopoDS_Shape glyphs = builder.Perform(font, NCollection_String(text.c_str()), gp_Ax3(), Graphic3d_HTA_LEFT,
                                        Graphic3d_VTA_BOTTOM);
  // Also keeps fitted_into_box from measuring outlines that have no extent.
  if (glyphs.IsNull() || !TopExp_Explorer(glyphs, TopAbs_FACE).More()) return {};
  return fitted_into_box(glyphs, box_min, box_max);
}

}  // namespace corvalen::kernel
