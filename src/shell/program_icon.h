// The program's picture (a TIE fighter seen from the front) and the toolbar's button pictures, all
// drawn here so they scale to any screen. desktop/orlu.svg draws the same program picture. An icon
// paints each size when it is first shown in it.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace orlu::shell {

[[nodiscard]] QPixmap ProgramPicture(int size);
[[nodiscard]] QIcon ProgramIcon();

enum class ToolbarPicture { New, Open, Save, Add, Insert, Delete, Discard, Check, UseTable, UseMap, Exit };
[[nodiscard]] QIcon ToolbarIcon(ToolbarPicture picture);

}  // namespace orlu::shell
