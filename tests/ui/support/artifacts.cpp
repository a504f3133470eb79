/*
 * Saves a test's image as PNG, making the artifact folder first because QImage::save does not
 * create missing folders.
 */
#include "support/artifacts.h"

#include <QDir>

namespace corvalen::test {

QString save_artifact(const QImage& image, const QString& name) {
  const QDir dir(QStringLiteral(CORVALEN_UI_ARTIFACT_DIR));
  QDir().mkpath(dir.path());
  const QString path = dir.filePath(name + QStringLiteral(".png"));
  image.save(path, "PNG");
  return path;
}

}  // namespace corvalen::test
