#pragma once
// Artwork files written by the tests into a folder of their own, and DXF text written by hand.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace corvalen::testing {

class ArtworkFiles {
 public:
  ArtworkFiles()
      : folder_(std::filesystem::temp_directory_path() /
                ("corvalen-artwork-import-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    std::filesystem::create_directories(folder_);
  }
  ~ArtworkFiles() { std::filesystem::remove_all(folder_); }
  ArtworkFiles(const ArtworkFiles&) = delete;
  ArtworkFiles& operator=(const ArtworkFiles&) = delete;

  std::string write(const std::string& name, const std::string& text) const {
    const std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

 private:
  std::filesystem::path folder_;
};

// DXF group codes and values, one a line: the sections given (header, blocks) and the entities.
inline std::string dxf(const std::vector<std::string>& entities, const std::string& sections = "") {
  std::string text = sections + "0\nSECTION\n2\nENTITIES\n";
  for (const std::string& entity : entities) text += entity;
  return text + "0\nENDSEC\n0\nEOF\n";
}

inline std::string number(double value) {
  std::ostringstream out;
  out.precision(17);
  out << value;
  return out.str();
}

inline std::string circle(double x, double y, double r) {
  return "0\nCIRCLE\n8\n0\n10\n" + number(x) + "\n20\n" + number(y) + "\n40\n" + number(r) + "\n";
}

inline std::string line(double x1, double y1, double x2, double y2) {
  return "0\nLINE\n8\n0\n10\n" + number(x1) + "\n20\n" + number(y1) + "\n11\n" + number(x2) + "\n21\n" + number(y2) +
         "\n";
}

// Centre, major axis end relative to it, minor to major ratio, start and end parameters.
inline std::string ellipse(double x, double y, double mx, double my, double ratio, double start, double end) {
  return "0\nELLIPSE\n8\n0\n10\n" + number(x) + "\n20\n" + number(y) + "\n11\n" + number(mx) + "\n21\n" + number(my) +
         "\n40\n" + number(ratio) + "\n41\n" + number(start) + "\n42\n" + number(end) + "\n";
}

inline std::string closed_polyline(const std::vector<std::pair<double, double>>& points) {
  std::string text = "0\nLWPOLYLINE\n8\n0\n90\n" + std::to_string(points.size()) + "\n70\n1\n";
  for (const auto& [x, y] : points) text += "10\n" + number(x) + "\n20\n" + number(y) + "\n";
  return text;
}

inline std::string square(double size) { return closed_polyline({{0, 0}, {size, 0}, {size, size}, {0, size}}); }

}  // namespace corvalen::testing
