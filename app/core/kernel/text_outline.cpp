#include "core/kernel/text_outline.h"

#include <Font_BRepFont.hxx>
#include <Font_BRepTextBuilder.hxx>
#include <Font_FontMgr.hxx>
#include <Font_SystemFont.hxx>
#include <TopExp_Explorer.hxx>
#include <gp_Ax3.hxx>

#include <cmath>
#include <stdexcept>

namespace corvalen::kernel {
namespace {

constexpr const char* kFallbackFamily = "DejaVu Sans";

Handle(Font_SystemFont) installed_font(const std::string& family, Font_StrictLevel level) {
  Handle(Font_FontMgr) fonts = Font_FontMgr::GetInstance();
  Font_FontAspect aspect = Font_FontAspect_Regular;
  return fonts->FindFont(TCollection_AsciiString(family.c_str()), level, aspect, false);
}

}  // namespace

std::string resolved_font_family(const std::string& requested) {
  for (const std::string& family : {requested, std::string(kFallbackFamily)})
    if (Handle(Font_SystemFont) font = installed_font(family, Font_StrictLevel_Strict); !font.IsNull())
      return font->FontName().ToCString();
  Handle(Font_SystemFont) any = installed_font(requested, Font_StrictLevel_Any);
  if (any.IsNull()) throw std::runtime_error("No font is installed for text outlines.");
  return any->FontName().ToCString();
}

TopoDS_Shape text_faces(const std::string& text, const std::string& font_family, double size, const gp_XY& center) {
  if (!(size > 0) || !std::isfinite(size)) throw std::invalid_argument("Text font size must be greater than zero.");
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return {};
  Font_BRepFont font;
  if (!font.FindAndInit(resolved_font_family(font_family).c_str(), Font_FontAspect_Regular, size, Font_StrictLevel_Any))
    throw std::runtime_error("The font for text outlines could not be loaded.");
  Font_BRepTextBuilder builder;
  gp_Ax3 pen(gp_Pnt(center.X(), center.Y(), 0), gp::DZ(), gp::DX());
  TopoDS_Shape glyphs = builder.Perform(font, NCollection_String(text.c_str()), pen, Graphic3d_HTA_CENTER, Graphic3d_VTA_CENTER);
  if (glyphs.IsNull() || !TopExp_Explorer(glyphs, TopAbs_FACE).More()) return {};
  return glyphs;
}

}  // namespace corvalen::kernel
