#pragma once
// Saves images a person should look at (screenshots, icons) under the build folder.
#include <QImage>
#include <QString>

namespace corvalen::test {

// Writes `image` as PNG to <build>/tests/ui/artifacts/<name>.png and returns the path.
QString save_artifact(const QImage& image, const QString& name);

}  // namespace corvalen::test
