// EditorFont conversions.
#include "shell/editor_font.h"

#include <QFontInfo>

namespace orlu::shell {

// Converts the stored font setting to a QFont and back, turns its colour into a palette, and
// builds the fixed fonts of controls that keep their own. A QFont holds no colour, so the colour
// travels beside it: ToQFont leaves it out, FromQFont takes it as a parameter, and TextPalette
// applies it to text. The setting's sizes are in points, those given to OwnFont in pixels.
QFont ToQFont(const EditorFontSetting& setting) {
  QFont font(QString::fromStdString(setting.Name));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(setting.Size);
  font.setBold(setting.Bold);
  font.setItalic(setting.Italic);
  font.setUnderline(setting.Underline);
  font.setStrikeOut(setting.StrikeOut);
  return font;
}

EditorFontSetting FromQFont(const QFont& font, int color) {
  EditorFontSetting setting;
  setting.Name = font.family().toStdString();
  // pointSize() is -1 for a font sized in pixels; QFontInfo then gives the point size of the font
  // actually matched.
  setting.Size = font.pointSize() > 0 ? font.pointSize() : QFontInfo(font).pointSize();
  setting.Bold = font.bold();
  setting.Italic = font.italic();
  setting.Underline = font.underline();
  setting.StrikeOut = font.strikeOut();
  setting.Color = color;
  return setting;
}

QPalette TextPalette(int color) {
  QPalette palette;
  if (!IsRgbColor(color)) return palette;
  // Red sits in the lowest byte, the reverse of the usual 0xRRGGBB: 0x0000FF gives QColor(255, 0,
  // 0).
  const QColor text(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(role, text);
  return palette;
}

QString FontCaption(const QFont& font) {
  const int size = font.pointSize() > 0 ? font.pointSize() : QFontInfo(font).pointSize();
  return font.family() + QLatin1Char(' ') + QString::number(size);
}

QFont OwnFont(const QString& family, int pixelSize, bool bold, QFont::StyleHint hint) {
  QFont font(family);
  font.setStyleHint(hint);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setItalic(false);
  font.setUnderline(false);
  font.setStrikeOut(false);
  // Marks even the properties not set above, such as stretch and letter spacing, as explicit, so
  // that resolving against a parent's font replaces none of them.
  font.setResolveMask(QFont::AllPropertiesResolved);
  return font;
}

QFont NotebookTabFont() { return OwnFont(QStringLiteral("Small Fonts"), 9, true, QFont::SansSerif); }

QFont GroupListFont() {
  QFont font = OwnFont(QStringLiteral("Terminal"), 12, false, QFont::TypeWriter);
  // Unsmoothed, as the row delegate draws it: the list's measures and its rows then share one
  // font engine instead of loading the face twice before the first paint.
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

QFont PageTabFont() { return OwnFont(QStringLiteral("MS Sans Serif"), 13, false, QFont::SansSerif); }

}  // namespace orlu::shell
