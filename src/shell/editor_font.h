// EditorFont as a Qt font and back, and the fonts of the controls that keep a font of their own
// whatever EditorFont says (the group list, the tab set, the notebook tabs).
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

#include "shell/editor_settings.h"

namespace orlu::shell {

[[nodiscard]] QFont ToQFont(const EditorFontSetting& font);
// Name, size in points and style from `font`; the colour is passed along (Qt's font dialog has none).
[[nodiscard]] EditorFontSetting FromQFont(const QFont& font, int color);
// The font's colour as a palette for its text roles; an empty palette for a colour left to the system.
[[nodiscard]] QPalette TextPalette(int color);
// "Arial 10": the name, one space, the size in points.
[[nodiscard]] QString FontCaption(const QFont& font);

// A font whose every property is set, so that it takes nothing from the font of its parent.
[[nodiscard]] QFont OwnFont(const QString& family, int pixelSize, bool bold, QFont::StyleHint hint);

// The own fonts of the main window: the notebook tabs, the group list and the page tab set.
[[nodiscard]] QFont NotebookTabFont();
[[nodiscard]] QFont GroupListFont();
[[nodiscard]] QFont PageTabFont();

}  // namespace orlu::shell
